// The C library's rand as an object of our own: the same sequence as an unseeded glibc
// rand (seed 1, its additive feedback generator of 31 words with taps 3 and 31), without
// the library's lock and call. A program owns one and passes it to whatever draws from it.
#pragma once

#include <cstdint>

class CRand {
 public:
  static constexpr int kMax = 0x7fffffff;  // glibc's RAND_MAX

  CRand() { Seed(1); }

  // What srand(seed) does to the library's generator.
  void Seed(uint32_t seed) {
    if (seed == 0) seed = 1;
    int32_t word = static_cast<int32_t>(seed);  // a seed above 2^31 starts negative, as in glibc
    r_[0] = seed;
    for (int i = 1; i < kDeg; ++i) {
      // 16807 * word mod (2^31 - 1), without overflow (Schrage's method), as glibc does.
      const int32_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;  // in range for any int32_t word
      if (word < 0) word += 2147483647;
      r_[i] = static_cast<uint32_t>(word);
    }
    back_ = 0;
    for (int i = 0; i < 10 * kDeg; ++i) Next();
  }

  // One draw, 0..kMax.
  int Next() {
    const int front = back_ + kSep < kDeg ? back_ + kSep : back_ + kSep - kDeg;
    r_[front] += r_[back_];
    back_ = back_ + 1 < kDeg ? back_ + 1 : 0;
    return static_cast<int>(r_[front] >> 1);
  }

  // Moves on by n draws.
  void Skip(int n) {
    for (int i = 0; i < n; ++i) Next();
  }

 private:
  static constexpr int kDeg = 31;  // words of state
  static constexpr int kSep = 3;   // distance between the two taps
  uint32_t r_[kDeg];
  int back_;  // the older tap; the newer one is kSep words ahead
};
