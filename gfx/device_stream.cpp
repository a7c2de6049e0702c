// The device's stream buffers.
#include "gfx/device_stream.h"

#include <cstring>

#include "gfx/gl_api.h"

namespace gfx {

// For GL_ELEMENT_ARRAY_BUFFER the binding belongs to the vertex array object, so the one used for
// drawing must be bound here and in Put.
void StreamBuffer::Create(unsigned target) {
  target_ = target;
  for (Slot& s : slots_) glGenBuffers(1, &s.buffer);
  bound_ = 0;
  glBindBuffer(target_, slots_[0].buffer);
}

void StreamBuffer::Release() {
  for (Slot& s : slots_) {
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
    // Clearing the held bytes too keeps a later Put from matching a deleted buffer.
    s = Slot{};
  }
}

bool StreamBuffer::SlotHolds(const Slot& s, const void* data, size_t bytes) const {
  // Sizes are compared first, so memcmp stays within both blocks. Empty data never matches.
  return bytes == s.held.size() && bytes > 0 && std::memcmp(s.held.data(), data, bytes) == 0;
}

bool StreamBuffer::Holds(const void* data, size_t bytes) const {
  return SlotHolds(slots_[bound_], data, bytes);
}

bool StreamBuffer::Put(const void* data, size_t bytes) {
  ++puts_;
  // Comparing costs less than a copy, above all one into new storage, which the driver
  // allocates and clears.
  int pick = -1;
  // The search starts at the bound slot, so repeated data needs no switch.
  for (int i = 0; i < kSlots && pick < 0; ++i)
    if (SlotHolds(slots_[(bound_ + i) % kSlots], data, bytes)) pick = (bound_ + i) % kSlots;
  const bool copy = pick < 0;
  if (copy) {
    pick = 0;
    // With used at 5, 2, 7, 4 slot 1 is picked; unfilled slots, at 0, go first.
    for (int i = 1; i < kSlots; ++i)
      if (slots_[i].used < slots_[pick].used) pick = i;
  }
  const bool switched = pick != bound_;
  Slot& s = slots_[pick];
  s.used = puts_;
  bound_ = pick;
  if (switched) glBindBuffer(target_, s.buffer);
  if (copy) {
    // This fills whatever is bound to the target, so the bind above must come first.
    glBufferData(target_, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    const auto* p = static_cast<const uint8_t*>(data);
    s.held.assign(p, p + bytes);
  }
  return switched;
}

}  // namespace gfx
