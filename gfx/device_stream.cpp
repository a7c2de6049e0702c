// The device's stream buffers. Writes go through an unsynchronised map of a part no queued draw
// reads (a software rasteriser would otherwise finish its queued work before each copy); the
// browser's GL has no mapping, and copies with glBufferSubData instead.
#include "gfx/device_stream.h"

#include <algorithm>
#include <cstring>

#include "gfx/gl_api.h"

namespace gfx {

void StreamBuffer::Create(unsigned target, size_t capacity) {
  target_ = target;
  capacity_ = capacity;
  glGenBuffers(1, &buffer_);
  glBindBuffer(target_, buffer_);
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  head_ = 0;
}

void StreamBuffer::Release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
}

size_t StreamBuffer::Put(const void* data, size_t bytes) {
  // Offsets stay 32-byte aligned: whole vertices, and indices at an even byte.
  const size_t padded = (bytes + 31) & ~static_cast<size_t>(31);
  if (head_ + padded > capacity_) {
    capacity_ = std::max(capacity_, padded);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    head_ = 0;
  }
  const size_t at = head_;
  head_ += padded;
#ifdef __EMSCRIPTEN__
  glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
#else
  void* p =
      glMapBufferRange(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (p) {
    std::memcpy(p, data, bytes);
    glUnmapBuffer(target_);
  } else {
    glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
  }
#endif
  return at;
}

}  // namespace gfx
