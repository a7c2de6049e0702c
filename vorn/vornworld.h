// The dot world: up to `capacity` dots pulled toward a movable attractor inside a flat box,
// each with its own damping and a colour fixed by its index. Plain data, no drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "common/rng.h"
#include "common/v3.h"

// A dot's colour: red, green, blue and a zero byte; read as a little-endian integer it is
// the 0x00BBGGRR colour value the window draws with.
struct DotColor {
  uint8_t r, g, b, zero;
};

class vornworld {
 public:
  v3 min;
  v3 max;
  v3 size;  // max - min
  float strength;
  float grav;   // 0..4 from the "Grav" slider
  float twist;  // 0..6 from the "Twist" slider
  float dampa;  // damping of the first dot
  float dampb;  // damping the spread approaches at the last dot
  int capacity;
  int count;  // live dots: slots [0, count)
  std::unique_ptr<v3[]> pos;
  std::unique_ptr<v3[]> vel;  // world units per step
  std::unique_ptr<float[]> damp;
  std::unique_ptr<DotColor[]> color;
  v3 attractor;

  // Dot placement draws from this generator; it starts at state 1 and is never seeded.
  Rng rng;

  explicit vornworld(int capacity);

  void SetBox(v3 lo, v3 hi);
  // Clamps n (at least 1) to capacity, places new dots, re-spreads damping; returns count.
  int SetCount(int n);
  void NewDot(int i);
  void SetDamping(float a, float b);
  void Step();
  void Attract();
  void Damp();
  void Move();
  void Wrap();
  void MoveAttractor(v3 p);

 private:
  // For a dot at (dx, dy, dz) from the attractor: the pull factor b = (s / r)^2 and the
  // turn factor t = b * tw / s; both 0 where the dot has no direction to be pulled in.
  static void Factors(float s, float tw, float dx, float dy, float dz, float& b, float& t);
  void AttractRange(int begin, int end);
  void DampRange(int begin, int end);
  void MoveRange(int begin, int end);
  void WrapRange(int begin, int end);
  // All four phases for the first dots of [0, n), as many at a time as the processor's
  // vectors hold; returns how many it stepped (the rest are fewer than one vector's worth).
  int StepLanes(int n);
};
