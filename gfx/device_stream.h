// Internal to the 3-D layer: a buffer object that draws from memory are copied into, filled
// front to back and given fresh storage (orphaned) when full, so that no copy waits for the
// draws that read the earlier parts.
#pragma once

#include <cstddef>

namespace gfx {

class StreamBuffer {
 public:
  // `target`: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; the buffer stays bound to it.
  void Create(unsigned target, size_t capacity);
  void Release();
  // Copies `bytes` bytes in and returns their offset in the buffer.
  size_t Put(const void* data, size_t bytes);
  unsigned Name() const { return buffer_; }

 private:
  unsigned target_ = 0;
  unsigned buffer_ = 0;
  size_t capacity_ = 0;
  size_t head_ = 0;
};

}  // namespace gfx
