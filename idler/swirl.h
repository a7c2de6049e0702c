// The idler's simulation: specks drifting on the square [-1, 1]² with wrapped edges, pulled
// towards attractors by a force falling off as one over the distance. Draws nothing; the
// form steps it and reads the speck positions and the phase.
#pragma once

#include <cstdint>
#include <vector>

#include "common/rng.h"
#include "common/v3.h"

// One moving point. Attractors are specks too; of an attractor only `pos` is used.
struct Speck {
  v3 pos;                // x and y in [-1, 1] after every step; z stays 0
  v3 vel;                // added to pos once per step; z stays 0
  float damping = 1.0f;  // the speck's own velocity retention per step
};

class Swirl {
 public:
  // Creates `count` specks (negative counts as 0) and one attractor at the origin, then
  // scatters the specks with draws from `rng`.
  Swirl(int32_t count, Rng& rng);

  std::vector<Speck> specks;  // `count` elements
  int32_t count;
  float phase = 0.0f;    // last step's time argument times `rate`
  float rate = 0.0021f;  // phase per unit of time argument
  float xfreq = 1.0f;    // frequencies of the path of attractors 1 and up
  float yfreq = 2.0f;
  std::vector<Speck> attractors;  // element 0 is steered from outside (the mouse)
  int32_t nattractors = 1;
  float damping = 0.9999998f;  // global velocity retention per step
  float strength = 4.1e-6f;    // signed pull; negative pushes away

  // Random start positions (-1.000..0.999), velocities (at most 0.001 per step per axis)
  // and damping factors rising evenly along the speck index.
  void Scatter(Rng& rng);
  // One step at time argument t: Steer, Pull, Move.
  void Step(int32_t t);

  void Steer(int32_t t);
  void Pull();
  void Move();
};
