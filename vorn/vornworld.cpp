// The dot world's operations. Every named intermediate is a float, so each result is
// rounded to 32 bits where it is assigned.
#include "vorn/vornworld.h"

#include <cmath>
#include <cstring>

namespace {

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Carried in double like the rest of one expression; callers round where they store.
double Length(const v3& v) {
  const double x = v.x, y = v.y, z = v.z;
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

vornworld::vornworld(int capacity_) {
  SetBox(v3(-10.0f, -10.0f, 0.0f), v3(10.0f, 10.0f, 0.0f));
  capacity = capacity_ > 0 ? capacity_ : 1;
  pos.reset(new v3[capacity]);
  vel.reset(new v3[capacity]);
  damp.reset(new float[capacity]);
  color.reset(new DotColor[capacity]);
  count = 0;
  attractor = v3();
  strength = 0.1f;
  grav = 1.0f;
  twist = 2.382f;
  dampa = FromBits(0x3f7a13dd);
  dampb = FromBits(0x3f7d82e9);
  SetCount(1000);
}

void vornworld::SetBox(v3 lo, v3 hi) {
  min = lo;
  max = hi;
  size = v3(max.x - min.x, max.y - min.y, max.z - min.z);
}

int vornworld::SetCount(int n) {
  if (n > capacity) n = capacity;
  if (n < 1) n = 1;
  for (int k = 0; k < n - count; ++k) NewDot(count + k);
  count = n;
  SetDamping(dampa, dampb);
  return count;
}

void vornworld::NewDot(int i) {
  v3 c;
  for (;;) {
    const int r1 = rng.Next(), r2 = rng.Next(), r3 = rng.Next();
    float px = static_cast<float>(r3 % 20000) * 0.0001f;
    float py = static_cast<float>(r2 % 20000) * 0.0001f;
    float pz = static_cast<float>(r1 % 20000) * 0.0001f;
    c = v3(px - 1.0f, py - 1.0f, pz - 1.0f);
    c = v3(c.x * size.x, c.y * size.y, c.z * size.z);
    if (Length(c) < max.x) break;
  }
  pos[i] = c;
  const float len = static_cast<float>(Length(pos[i]));
  v3 dir = len > 0.0f ? v3(pos[i].x / len, pos[i].y / len, pos[i].z / len) : pos[i];
  v3 v(dir.x * -0.0051f, dir.y * -0.0051f, dir.z * -0.0051f);
  v = v3(v.y, -v.x, 0.0f);  // v x (0, 0, 1)
  v = v3(v.x * 2.91f, v.y * 2.91f, v.z * 2.91f);
  v = v3(v.x * 2.0f, v.y * 2.0f, v.z * 2.0f);
  vel[i] = v;
}

void vornworld::SetDamping(float a, float b) {
  const float step = (b - a) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    damp[i] = static_cast<float>(i) * step + a;
    const float e = static_cast<float>(i) * 1.570795f / static_cast<float>(count);
    uint8_t bytes[3];
    for (int k = 1, j = 0; k <= 5; k += 2, ++j) {
      const double s = std::sin(static_cast<double>(static_cast<float>(k) * e));
      const float g = static_cast<float>(0.25 * s + 0.75);
      const float h = g * 255.0f;
      bytes[j] = static_cast<uint8_t>(h);
    }
    color[i] = DotColor{bytes[0], bytes[1], bytes[2], 0};
  }
  dampa = a;
  dampb = b;
}

void vornworld::Step() {
  Attract();
  Damp();
  Move();
  Wrap();
}

void vornworld::Attract() {
  const float s = strength * grav + 1e-8f;
  const v3 at = attractor;
  v3* p = pos.get();
  v3* v = vel.get();
  const int n = count;
  // A dot exactly on the attractor has no direction to be pulled in: b is 0 for it, so
  // pull and turn vanish and it keeps its velocity for this step.
  if (twist == 0.0f) {
    for (int i = 0; i < n; ++i) {
      const v3 d(at.x - p[i].x, at.y - p[i].y, at.z - p[i].z);
      const double r = Length(d);
      float b = r > 0.0 ? static_cast<float>(s / r) : 0.0f;
      b = b * b;
      const v3 pull(d.x * b, d.y * b, d.z * b);
      v[i] = v3(v[i].x + pull.x, v[i].y + pull.y, v[i].z + pull.z);
    }
  } else {
    const float tw = twist;
    for (int i = 0; i < n; ++i) {
      const v3 d(at.x - p[i].x, at.y - p[i].y, at.z - p[i].z);
      const double r = Length(d);
      float b = r > 0.0 ? static_cast<float>(s / r) : 0.0f;
      b = b * b;
      const v3 pull(d.x * b, d.y * b, d.z * b);
      const v3 turn(v[i].y, -v[i].x, 0.0f);  // vel x (0, 0, 1)
      const float t = static_cast<float>(static_cast<double>(b) * tw / s);
      const v3 tt(turn.x * t, turn.y * t, turn.z * t);
      const v3 inner(tt.x + pull.x, tt.y + pull.y, tt.z + pull.z);
      v[i] = v3(v[i].x + inner.x, v[i].y + inner.y, v[i].z + inner.z);
    }
  }
}

void vornworld::Damp() {
  for (int i = 0; i < count; ++i) {
    const float d = damp[i];
    vel[i] = v3(vel[i].x * d, vel[i].y * d, vel[i].z * d);
  }
}

void vornworld::Move() {
  for (int i = 0; i < count; ++i)
    pos[i] = v3(pos[i].x + vel[i].x, pos[i].y + vel[i].y, pos[i].z + vel[i].z);
}

void vornworld::Wrap() {
  for (int i = 0; i < count; ++i) {
    v3& p = pos[i];
    if (p.x > max.x)
      p.x = min.x;
    else if (p.x < min.x)
      p.x = max.x;
    if (p.y > max.y)
      p.y = min.y;
    else if (p.y < min.y)
      p.y = max.y;
    if (p.z > max.z)
      p.z = min.z;
    else if (p.z < min.z)
      p.z = max.z;
  }
}

void vornworld::MoveAttractor(v3 p) {
  attractor = p;
}
