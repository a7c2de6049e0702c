// The dot world's step four dots at a time. Positions and velocities are arrays of x, y, z
// triples; four dots are three 4-float vectors, turned into x, y and z vectors, stepped
// lane by lane with the same operations (and so the same roundings) as the one-by-one
// phases, and turned back. Uses the compiler's vector types; no platform header.
#include <cmath>
#include <cstring>
#include <limits>

#include "vorn/vornworld.h"

namespace {

typedef float f4 __attribute__((vector_size(16)));
typedef int i4 __attribute__((vector_size(16)));

f4 Load(const float* p) {
  f4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(float* p, f4 v) {
  std::memcpy(p, &v, sizeof v);
}

f4 Splat(float x) {
  return f4{x, x, x, x};
}

// a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3  <->  x, y, z of four dots. Every
// shuffle takes two lanes from each operand, which the SSE shuffle does in one step.
void Split(f4 a, f4 b, f4 c, f4& x, f4& y, f4& z) {
  const f4 x23 = __builtin_shufflevector(b, c, 2, 2, 5, 5);  // x2 . x3 .
  x = __builtin_shufflevector(a, x23, 0, 3, 4, 6);
  const f4 y01 = __builtin_shufflevector(a, b, 1, 1, 4, 4);  // y0 . y1 .
  const f4 y23 = __builtin_shufflevector(b, c, 3, 3, 6, 6);  // y2 . y3 .
  y = __builtin_shufflevector(y01, y23, 0, 2, 4, 6);
  const f4 z01 = __builtin_shufflevector(a, b, 2, 2, 5, 5);  // z0 . z1 .
  const f4 z23 = __builtin_shufflevector(c, c, 0, 0, 7, 7);  // z2 . z3 .
  z = __builtin_shufflevector(z01, z23, 0, 2, 4, 6);
}

void Join(f4 x, f4 y, f4 z, f4& a, f4& b, f4& c) {
  const f4 x0y0 = __builtin_shufflevector(x, y, 0, 0, 4, 4);  // x0 . y0 .
  const f4 z0x1 = __builtin_shufflevector(z, x, 0, 0, 5, 5);  // z0 . x1 .
  a = __builtin_shufflevector(x0y0, z0x1, 0, 2, 4, 6);
  const f4 y1z1 = __builtin_shufflevector(y, z, 1, 1, 5, 5);  // y1 . z1 .
  const f4 x2y2 = __builtin_shufflevector(x, y, 2, 2, 6, 6);  // x2 . y2 .
  b = __builtin_shufflevector(y1z1, x2y2, 0, 2, 4, 6);
  const f4 z2x3 = __builtin_shufflevector(z, x, 2, 2, 7, 7);  // z2 . x3 .
  const f4 y3z3 = __builtin_shufflevector(y, z, 3, 3, 7, 7);  // y3 . z3 .
  c = __builtin_shufflevector(z2x3, y3z3, 0, 2, 4, 6);
}

f4 Select(i4 mask, f4 yes, f4 no) {
  return mask ? yes : no;
}

// Four square roots: the compiler makes one vector instruction of them.
f4 Sqrt(f4 v) {
  return f4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
}

f4 Wrapped(f4 c, float lo, float hi) {
  return Select(c > Splat(hi), Splat(lo), Select(c < Splat(lo), Splat(hi), c));
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void vornworld::StepFours(int n) {
  const float s = strength * grav + 1e-8f;
  const bool twisting = twist != 0.0f;
  const f4 vs = Splat(s), tw = Splat(twisting ? twist : 0.0f), zero = Splat(0.0f);
  const f4 big = Splat(std::numeric_limits<float>::max());
  const f4 ax = Splat(attractor.x), ay = Splat(attractor.y), az = Splat(attractor.z);
  float* P = &pos[0].x;
  float* V = &vel[0].x;
  const float* K = damp.get();
  for (int i = 0; i < n; i += 4) {
    float* p = P + 3 * i;
    float* v = V + 3 * i;
    f4 px, py, pz, vx, vy, vz;
    Split(Load(p), Load(p + 4), Load(p + 8), px, py, pz);
    Split(Load(v), Load(v + 4), Load(v + 8), vx, vy, vz);

    // Attract.
    const f4 dx = ax - px, dy = ay - py, dz = az - pz;
    const f4 r = Sqrt(dx * dx + dy * dy + dz * dz);
    const f4 q = vs / r;
    f4 b = q * q;
    f4 t = b * tw / vs;
    const i4 ok = (b <= big) & (t <= big);
    b = Select(ok, b, zero);
    t = Select(ok, t, zero);
    const f4 gx = dx * b, gy = dy * b, gz = dz * b;
    if (twisting) {
      const f4 turn_x = vy, turn_y = -vx;  // vel x (0, 0, 1)
      const f4 tx = turn_x * t, ty = turn_y * t, tz = zero * t;
      const f4 ix = tx + gx, iy = ty + gy, iz = tz + gz;
      vx = vx + ix;
      vy = vy + iy;
      vz = vz + iz;
    } else {
      vx = vx + gx;
      vy = vy + gy;
      vz = vz + gz;
    }

    // Damp.
    const f4 k = Load(K + i);
    vx = vx * k;
    vy = vy * k;
    vz = vz * k;

    // Move and wrap.
    px = Wrapped(px + vx, min.x, max.x);
    py = Wrapped(py + vy, min.y, max.y);
    pz = Wrapped(pz + vz, min.z, max.z);

    f4 a, c, e;
    Join(vx, vy, vz, a, c, e);
    Store(v, a);
    Store(v + 4, c);
    Store(v + 8, e);
    Join(px, py, pz, a, c, e);
    Store(p, a);
    Store(p + 4, c);
    Store(p + 8, e);
  }
}
