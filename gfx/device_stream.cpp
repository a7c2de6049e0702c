// The device's stream buffers.
#include "gfx/device_stream.h"

#include <cstring>

#include "gfx/gl_api.h"

namespace gfx {

void StreamBuffer::Create(unsigned target) {
  target_ = target;
  glGenBuffers(1, &buffer_);
  glBindBuffer(target_, buffer_);
}

void StreamBuffer::Release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  held_.clear();
}

bool StreamBuffer::Holds(const void* data, size_t bytes) const {
  return bytes == held_.size() && bytes > 0 && std::memcmp(held_.data(), data, bytes) == 0;
}

void StreamBuffer::Put(const void* data, size_t bytes) {
  // Comparing costs less than new storage, which the driver allocates and clears.
  if (Holds(data, bytes)) return;
  glBufferData(target_, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
  const auto* p = static_cast<const uint8_t*>(data);
  held_.assign(p, p + bytes);
}

}  // namespace gfx
