// The dot world's step several dots at a time, as many as the processor's vectors hold: 16
// with AVX-512, 8 with AVX2, 4 otherwise. Positions and velocities are arrays of x, y, z
// triples; W dots are three W-float vectors, turned into x, y and z vectors, stepped lane by
// lane with the same operations (and so the same roundings) as the one-by-one phases, and
// turned back. Uses the compiler's vector types; no platform header. Other compilers and
// processors (clang, WebAssembly) leave every dot to the one-by-one phases, which give the
// same results bit for bit.
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "vorn/vornworld.h"

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

namespace {

// What a step needs of the world, read once.
struct StepArgs {
  float s, tw;
  bool twisting;
  v3 at, lo, hi;
  float* P;
  float* V;
  const float* K;
  int n;
};

// Each width is compiled for the instructions that have it. The functions take and return
// nothing but plain data, so no vector crosses from code built for one set into another.
namespace sixteens {
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")
constexpr int W = 16;
#include "vorn/vornworld_lanes.inc"
#pragma GCC pop_options
}  // namespace sixteens

namespace eights {
#pragma GCC push_options
#pragma GCC target("avx2")
constexpr int W = 8;
#include "vorn/vornworld_lanes.inc"
#pragma GCC pop_options
}  // namespace eights

namespace fours {
constexpr int W = 4;
#include "vorn/vornworld_lanes.inc"
}  // namespace fours

}  // namespace

int vornworld::StepLanes(int n) {
  const bool twisting = twist != 0.0f;
  const StepArgs w{strength * grav + 1e-8f,
                   twisting ? twist : 0.0f,
                   twisting,
                   attractor,
                   min,
                   max,
                   &pos[0].x,
                   &vel[0].x,
                   damp.get(),
                   n};
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
    return sixteens::StepLanes(w);
  if (__builtin_cpu_supports("avx2")) return eights::StepLanes(w);
  return fours::StepLanes(w);
}

#else

int vornworld::StepLanes(int) {
  return 0;
}

#endif
