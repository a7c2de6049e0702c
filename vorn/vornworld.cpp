// The dot world's operations. Every named intermediate is a float, so each result is
// rounded to 32 bits where it is assigned.
#include "vorn/vornworld.h"

#include <cmath>
#include <cstring>
#include <limits>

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

// The opposite bound for a coordinate past one; a coordinate equal to a bound stays.
float Wrapped(float c, float lo, float hi) {
  return c > hi ? lo : (c < lo ? hi : c);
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
  // Near what the damping sliders give at 390 and 314 (1 - 0.39^4, 1 - 0.314^4) but not
  // computed: these exact floats, 0.97686559 and 0.99027878, set every dot's damping.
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
  // Several dots at a time through all phases, with the very same roundings and per-dot
  // order as the phases one by one; the last few dots take the phases one by one.
  const int n = count, bulk = StepLanes(n);
  AttractRange(bulk, n);
  DampRange(bulk, n);
  MoveRange(bulk, n);
  WrapRange(bulk, n);
}

void vornworld::Attract() {
  AttractRange(0, count);
}
void vornworld::Damp() {
  DampRange(0, count);
}
void vornworld::Move() {
  MoveRange(0, count);
}
void vornworld::Wrap() {
  WrapRange(0, count);
}

void vornworld::Factors(float s, float tw, float dx, float dy, float dz, float& b, float& t) {
  const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float q = s / r;
  b = q * q;
  t = b * tw / s;
  // A dot exactly on the attractor (r = 0, where q is inf or NaN), or so near it that a
  // factor overflows, has no direction to be pulled in: both factors are 0, so pull and
  // turn vanish and the dot keeps its velocity for this step.
  const float big = std::numeric_limits<float>::max();
  if (!(b <= big && t <= big)) b = t = 0.0f;
}

void vornworld::AttractRange(int begin, int end) {
  const float s = strength * grav + 1e-8f;
  const v3 at = attractor;
  const bool twisting = twist != 0.0f;
  const float tw = twist;
  for (int i = begin; i < end; ++i) {
    const float dx = at.x - pos[i].x, dy = at.y - pos[i].y, dz = at.z - pos[i].z;
    float b, t;
    Factors(s, twisting ? tw : 0.0f, dx, dy, dz, b, t);
    const float px = dx * b, py = dy * b, pz = dz * b;
    v3& v = vel[i];
    if (!twisting) {
      v = v3(v.x + px, v.y + py, v.z + pz);
    } else {
      const float turn_x = v.y, turn_y = -v.x, turn_z = 0.0f;  // vel x (0, 0, 1)
      const float tx = turn_x * t, ty = turn_y * t, tz = turn_z * t;
      const float ix = tx + px, iy = ty + py, iz = tz + pz;
      v = v3(v.x + ix, v.y + iy, v.z + iz);
    }
  }
}

void vornworld::DampRange(int begin, int end) {
  for (int i = begin; i < end; ++i) {
    const float k = damp[i];
    vel[i] = v3(vel[i].x * k, vel[i].y * k, vel[i].z * k);
  }
}

void vornworld::MoveRange(int begin, int end) {
  for (int i = begin; i < end; ++i)
    pos[i] = v3(pos[i].x + vel[i].x, pos[i].y + vel[i].y, pos[i].z + vel[i].z);
}

void vornworld::WrapRange(int begin, int end) {
  for (int i = begin; i < end; ++i) {
    v3& p = pos[i];
    p = v3(Wrapped(p.x, min.x, max.x), Wrapped(p.y, min.y, max.y), Wrapped(p.z, min.z, max.z));
  }
}

void vornworld::MoveAttractor(v3 p) {
  attractor = p;
}
