// Bubble ring step: move, surface tension, walls, edge springs, velocities, mesh update.
#include "fizz/bubble.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The centre vertex has the index n, so this is the largest ring whose indices all fit the
// uint16_t of a triangle.
constexpr int kMaxPoints = 65535;

// v / |v|, or v itself when it has no length.
Vec2 Unit(Vec2 v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len == 0.0) return v;
  return {v.x / len, v.y / len};
}

// Mirrors about -11, then about 11.
double Wall(double c) {
  // A coordinate of -12 becomes -10 and 12 becomes 10; values from -11 to 11 pass unchanged.
  if (c < -11.0) c = -22.0 - c;
  if (c > 11.0) c = 22.0 - c;
  return c;
}

}  // namespace

void Spring::Update() {
  // The speed is updated first and the new speed moves the value. With stiffness 0.6, damping 0.8,
  // rest 1, value 2 and speed 0, accel is -0.6, speed -0.12 and the value becomes 1.88.
  accel = (rest - value) * stiffness;
  speed = (speed + accel) * (1.0 - damping);
  value = value + speed;
}

Bubble::Bubble() {
  // Build comes first because the calls after it work on the points and springs it makes. Radius 1
  // and density 10 give 63 points.
  Build(1.0, 10.0);
  MoveTo(0.0, 0.0);
  SetVelocity(0.0, 0.0);
  SetStiffness(0.6f);
  SetDamping(0.8f);
}

// Replaces the whole ring. Stiffness and damping are not carried over to the new springs, and an
// attached mesh is not resized, so set the former and call Attach again afterwards.
void Bubble::Build(double radius, double density) {
  pos.reset();
  prev.reset();
  vel.reset();
  scratch.reset();
  edges.reset();
  springs.reset();
  count = 0;
  nedges = 0;

  // Density is points per unit of circumference, and the 0.5 rounds to the nearest count. A NaN
  // fails both comparisons below and leaves the minimum of 3.
  const double want = radius * density * kTwoPi + 0.5;
  // Compared before converting: a huge or NaN count would not fit an int.
  int n = 3;
  if (want >= kMaxPoints)
    n = kMaxPoints;
  else if (want >= 3.0)
    n = static_cast<int>(want);

  pos = std::make_unique<Vec2[]>(n);
  scratch = std::make_unique<Vec2[]>(n);
  prev = std::make_unique<Vec2[]>(n);
  vel = std::make_unique<Vec2[]>(n);
  edges = std::make_unique<Edge[]>(n);
  springs = std::make_unique<Spring[]>(n);
  count = n;
  nedges = n;

  const double delta = kTwoPi / n;
  double theta = 0.0;
  for (int i = 0; i < n; ++i) {
    pos[i] = {radius * std::sin(theta), radius * std::cos(theta)};
    prev[i] = pos[i];
    vel[i] = {0.0, 0.0};
    edges[i] = {i, i + 1};
    theta += delta;
  }
  // Closes the ring: the loop gave the last edge the end n, which is past the last point.
  edges[n - 1].b = 0;

  for (int e = 0; e < n; ++e) {
    const Vec2 a = pos[edges[e].a];
    const Vec2 b = pos[edges[e].b];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    Spring& s = springs[e];
    // Rest lengths are measured on the finished ring, so a new bubble starts with no spring
    // pulling.
    s.rest = std::sqrt(dx * dx + dy * dy);
    s.value = s.rest;
    s.speed = 0.0;
  }
  centerDirty = true;
}

// Lays the mesh out as a fan: the ring points, then the centre as vertex n, and one triangle for
// each edge. Step rewrites only the vertices, so triangles and normals must be set here. Null
// detaches the mesh.
void Bubble::Attach(Mesh* m) {
  mesh = m;
  if (!m) return;
  const int n = count;
  m->SetVertexCount(n + 1);
  m->SetTriangleCount(n);
  for (int i = 0; i < n; ++i) m->verts[i] = {pos[i].x, pos[i].y};
  const Vec2 c = Center();
  m->verts[n] = {c.x, c.y};
  for (int i = 0; i <= n; ++i) m->normals[i] = {0.0, 0.0, 1.0};
  for (int e = 0; e < n; ++e)
    m->tris[e] = {static_cast<uint16_t>(n), static_cast<uint16_t>(edges[e].a),
                  static_cast<uint16_t>(edges[e].b)};
}

void Bubble::SetStiffness(double k) {
  for (int e = 0; e < nedges; ++e) springs[e].stiffness = k;
}

void Bubble::SetDamping(double d) {
  for (int e = 0; e < nedges; ++e) springs[e].damping = d;
}

void Bubble::SetVelocity(double vx, double vy) {
  for (int i = 0; i < count; ++i) vel[i] = {vx, vy};
}

void Bubble::MoveTo(double x, double y) {
  const Vec2 c = Center();
  const double dx = x - c.x;
  const double dy = y - c.y;
  for (int i = 0; i < count; ++i) {
    pos[i].x += dx;
    pos[i].y += dy;
    // prev shifts along with pos, so the jump does not count as motion.
    prev[i].x += dx;
    prev[i].y += dy;
  }
  centerDirty = true;
}

Vec2 Bubble::Center() {
  // The mean is cached until centerDirty is set, so code that moves points must set it. Build
  // makes at least 3 points, so the division is never by zero.
  if (centerDirty) {
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 0; i < count; ++i) {
      sx += pos[i].x;
      sy += pos[i].y;
    }
    center = {sx / count, sy / count};
    centerDirty = false;
  }
  return center;
}

// Velocity is not integrated from forces: it is read off at the end as the whole displacement of
// the step. Tension, wall reflections and spring corrections thus all carry into the next step,
// and prev must be saved before anything moves.
void Bubble::Step() {
  const int n = count;
  for (int i = 0; i < n; ++i) prev[i] = pos[i];

  for (int i = 0; i < n; ++i) {
    pos[i].x += vel[i].x;
    pos[i].y += vel[i].y;
  }
  centerDirty = true;

  // Surface tension: toward the inside of each bend. The way in to a point is the way out of
  // the one before, so each segment's direction is worked out once.
  for (int i = 0; i < n; ++i) {
    const Vec2& before = pos[i == 0 ? n - 1 : i - 1];
    scratch[i] = Unit({pos[i].x - before.x, pos[i].y - before.y});
  }
  const double tension = 0.03f;
  // The directions were all stored before any point moves, so the order of points does not matter.
  // On a straight run in equals out and nothing moves; at a corner from (1, 0) to (0, 1) the point
  // shifts by (-0.03, 0.03).
  for (int i = 0; i < n; ++i) {
    const Vec2& in = scratch[i];
    const Vec2& out = scratch[i == n - 1 ? 0 : i + 1];
    pos[i].x += tension * (out.x - in.x);
    pos[i].y += tension * (out.y - in.y);
  }

  for (int i = 0; i < n; ++i) {
    pos[i].y = Wall(pos[i].y);
    pos[i].x = Wall(pos[i].x);
  }

  // Each spring sees the positions left by the springs before it.
  for (int e = 0; e < nedges; ++e) {
    Vec2& a = pos[edges[e].a];
    Vec2& b = pos[edges[e].b];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    Spring& s = springs[e];
    // The measured length replaces the stored value, so only the spring's speed lasts from step to
    // step. With length 2 and an updated value of 1.88, h is -0.06 and each end moves 0.06 towards
    // the other.
    s.value = len;
    s.Update();
    const double h = (s.value - len) * 0.5;
    // Two points in the same place give no direction to push along, so they are left where they
    // are.
    if (len != 0.0) {
      const double ux = dx / len;
      const double uy = dy / len;
      b.x += ux * h;
      b.y += uy * h;
      a.x -= ux * h;
      a.y -= uy * h;
    }
  }

  for (int i = 0; i < n; ++i) vel[i] = {pos[i].x - prev[i].x, pos[i].y - prev[i].y};

  centerDirty = true;
  if (mesh) {
    for (int i = 0; i < n; ++i) mesh->verts[i] = {0.5 * pos[i].x, 0.5 * pos[i].y};
    const Vec2 c = Center();
    mesh->verts[n] = {0.5 * c.x, 0.5 * c.y};
    mesh->packedDirty = true;
  }
}
