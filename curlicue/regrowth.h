// curlicue as a screensaver: new trees a few seconds after the current ones stop growing,
// each time with other settings (spawn frequency, which children grow, the first child's
// direction) drawn from ranges that give full, well-spread trees. Pairs with tform1.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

#include "curlicue/tform1.h"

class Regrowth {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kPause{3};  // still trees stay this long
  // Trees that somehow keep growing are replaced after this long all the same.
  static constexpr std::chrono::seconds kLongest{120};

  Regrowth(curlicue::TForm1& form, uint32_t seed);

  // Called after each frame: new trees once the current ones have been still for kPause.
  // Returns true when it started new ones.
  bool AfterFrame(Clock::time_point now = Clock::now());
  // Writes new settings into the form's controls and rebuilds the trees.
  void NewTrees();

  // Whether the tree of `root` still grows.
  static bool Growing(const zk_spiral& root);

 private:
  curlicue::TForm1& form_;
  std::mt19937 rng_;
  Clock::time_point started_{};
  Clock::time_point still_since_{};
  bool started_set_ = false;
  bool still_ = false;
};
