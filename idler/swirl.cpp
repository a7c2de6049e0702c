// The swirl's three stages. Every stored quantity is a 32-bit float; the guards keep speck
// motion finite and bounded whatever the attractors and strength are set to.
#include "idler/swirl.h"

#include <algorithm>
#include <cmath>

namespace {

// Wraps one coordinate into [-1, 1] as repeated subtraction or addition of 2 would; a
// non-finite coordinate reports false so that the caller can restart it.
bool WrapCoordinate(float& p) {
  if (!std::isfinite(p)) return false;
  if (p > 1.0f) {
    if (p <= 3.0f) {
      p -= 2.0f;
    } else {
      // fmod is exact, so this equals the repeated subtraction (which would never end for
      // values too large to change by 2).
      p = std::fmod(p, 2.0f);
      if (p > 1.0f) p -= 2.0f;
    }
  } else if (p < -1.0f) {
    if (p >= -3.0f) {
      p += 2.0f;
    } else {
      p = std::fmod(p, 2.0f);
      if (p < -1.0f) p += 2.0f;
    }
  }
  return true;
}

}  // namespace

Swirl::Swirl(int32_t count_, Rng& rng)
    : specks(static_cast<size_t>(std::max<int32_t>(count_, 0))),
      count(std::max<int32_t>(count_, 0)),
      attractors(1) {
  Scatter(rng);
}

void Swirl::Scatter(Rng& rng) {
  for (int32_t i = 0; i < count; ++i) {
    Speck& s = specks[i];
    s.pos.x = static_cast<float>((rng.Next() % 2000) * 0.001 - 1.0);
    s.pos.y = static_cast<float>((rng.Next() % 2000) * 0.001 - 1.0);
    s.vel.x = static_cast<float>((rng.Next() % 2000) * 0.001 - 1.0);
    s.vel.y = static_cast<float>((rng.Next() % 2000) * 0.001 - 1.0);
    s.pos.z = 0.0f;
    s.vel.z = 0.0f;
    s.vel.x = static_cast<float>(s.vel.x * 0.001);
    s.vel.y = static_cast<float>(s.vel.y * 0.001);
    s.vel.z = static_cast<float>(s.vel.z * 0.001);
    s.damping = static_cast<float>((static_cast<double>(i) / count) * 0.001 + 0.9975);
  }
}

void Swirl::Step(int32_t t) {
  Steer(t);
  Pull();
  Move();
}

void Swirl::Steer(int32_t t) {
  phase = static_cast<float>(t) * rate;
  const float xstep = xfreq / static_cast<float>(count);
  const float ystep = yfreq / static_cast<float>(count);
  for (int32_t i = 1; i < nattractors; ++i) {
    const float fi = static_cast<float>(i);
    attractors[i].pos.x = std::sin(phase * xfreq + fi * xstep);
    attractors[i].pos.y = std::cos(phase * yfreq + fi * ystep);
  }
}

void Swirl::Pull() {
  for (int32_t a = 0; a < nattractors; ++a) {
    const v3 ap = attractors[a].pos;
    for (int32_t i = 0; i < count; ++i) {
      Speck& s = specks[i];
      const float dx = ap.x - s.pos.x;
      const float dy = ap.y - s.pos.y;
      const float dz = ap.z - s.pos.z;
      const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
      const float k = strength / (len * len);
      // On the attractor (or so close that the pull overflows) the direction is undefined:
      // this attractor leaves the speck alone for this step.
      if (!std::isfinite(k)) continue;
      const float vx = s.vel.x + dx * k;
      const float vy = s.vel.y + dy * k;
      const float vz = s.vel.z + dz * k;
      if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(vz)) continue;
      s.vel.x = vx;
      s.vel.y = vy;
      s.vel.z = vz;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    Speck& s = specks[i];
    const float f = damping * s.damping;
    s.vel.x *= f;
    s.vel.y *= f;
    s.vel.z *= f;
  }
}

void Swirl::Move() {
  for (int32_t i = 0; i < count; ++i) {
    Speck& s = specks[i];
    s.pos.x += s.vel.x;
    s.pos.y += s.vel.y;
    s.pos.z += s.vel.z;
    // A coordinate that became infinite or NaN cannot be wrapped: restart it at rest.
    if (!WrapCoordinate(s.pos.x)) s.pos.x = s.vel.x = 0.0f;
    if (!WrapCoordinate(s.pos.y)) s.pos.y = s.vel.y = 0.0f;
    if (!std::isfinite(s.pos.z)) s.pos.z = s.vel.z = 0.0f;
  }
}
