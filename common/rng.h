// The 32-bit linear congruential generator shared by the form programs: state 1 at start,
// draws 0..32767 from bits 16 to 30 of each new state. A program owns one and passes it on.
#pragma once

#include <cstdint>

class Rng {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_ = 1;
};
