// The device's stream buffers.
#include "gfx/device_stream.h"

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
}

void StreamBuffer::Put(const void* data, size_t bytes) {
  glBufferData(target_, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace gfx
