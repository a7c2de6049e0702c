// Internal to the 3-D layer: the buffer objects that draws from memory are copied into. Each
// copy fills one buffer from its start, given new storage where its size changes, so each
// draw's buffer holds just its own data: a software rasteriser fetches vertices up to the
// buffer's end, which in a large ring buffer costs more than the copy (measured with llvmpipe,
// bench/yoyo_bench.cpp); a copy of the size a buffer has is written into its storage, which
// the driver renews itself where draws still read it. Data equal to what one of the buffers
// holds already is not copied again but drawn from there: a scene's draws of one shape (yoyo's
// cubes) share one storage, and can be drawn as instances of it, and a frame's unchanged
// point cloud between them keeps a buffer of its own from frame to frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class StreamBuffer {
 public:
  // `target`: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; a buffer stays bound to it.
  void Create(unsigned target);
  void Release();
  // Binds a buffer that holds just `bytes` bytes of `data`, copying them into the least
  // recently used one unless one holds them already. True when another buffer is bound now.
  bool Put(const void* data, size_t bytes);
  // Whether the bound buffer holds just `bytes` bytes of `data`.
  bool Holds(const void* data, size_t bytes) const;
  // The bound buffer.
  unsigned Name() const { return slots_[bound_].buffer; }

 private:
  // Enough for the kinds of data a frame draws in turn (shapes, a cloud, its hairs).
  static constexpr int kSlots = 4;
  struct Slot {
    unsigned buffer = 0;
    std::vector<uint8_t> held;  // what the buffer holds
    uint64_t used = 0;          // when it was last bound, by the count of puts
  };
  bool SlotHolds(const Slot& s, const void* data, size_t bytes) const;
  unsigned target_ = 0;
  Slot slots_[kSlots];
  int bound_ = 0;
  uint64_t puts_ = 0;
};

}  // namespace gfx
