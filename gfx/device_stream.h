// Internal to the 3-D layer: a buffer object that draws from memory are copied into, given new
// storage (orphaned) for every copy. The driver keeps the old storage for the draws queued on it,
// so no copy waits for them, and each draw's buffer holds just its own data: a software
// rasteriser fetches vertices up to the buffer's end, which in a large ring buffer costs more
// than the copy (measured with llvmpipe, bench/yoyo_bench.cpp). Data equal to what the buffer
// holds already is not copied again: a scene's draws of one shape (yoyo's cubes) share one
// storage, and can be drawn as instances of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class StreamBuffer {
 public:
  // `target`: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; the buffer stays bound to it.
  void Create(unsigned target);
  void Release();
  // Copies `bytes` bytes in, at offset 0, unless the buffer holds just those already.
  void Put(const void* data, size_t bytes);
  // Whether the buffer holds just `bytes` bytes of `data`.
  bool Holds(const void* data, size_t bytes) const;
  unsigned Name() const { return buffer_; }

 private:
  unsigned target_ = 0;
  unsigned buffer_ = 0;
  std::vector<uint8_t> held_;  // what the buffer holds
};

}  // namespace gfx
