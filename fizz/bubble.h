// The bubble ring: a closed loop of point masses held by damped edge springs, pulled inward by
// surface tension inside reflecting walls at +-11. After each step it writes its points,
// halved, into the attached Mesh (fizz/mesh.h), which it does not own.
#pragma once

#include <cstdint>
#include <memory>

#include "fizz/mesh.h"

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

// A damped follower dragging `value` toward `rest`.
class Spring {
 public:
  void Update();

  double rest = 0.0;
  // Float literals kept in doubles on purpose: the spring runs on 0.100000001490116 and
  // 0.400000005960464, not on 0.1 and 0.4, and the pictures follow.
  double stiffness = 0.1f;
  double damping = 0.4f;  // fraction of speed lost per update
  double value = 0.0;
  double speed = 0.0;
  double accel = 0.0;
};

class Bubble {
 public:
  struct Edge {
    int32_t a = 0;
    int32_t b = 0;
  };

  // The default loop: 63 points of radius 1 around the origin, at rest.
  Bubble();
  Bubble(const Bubble&) = delete;
  Bubble& operator=(const Bubble&) = delete;

  // A new circle of trunc(radius * density * 2 pi + 0.5) points, at least 3 and at most 65535
  // (the mesh's 16-bit indices); a density or radius that gives no number makes 3.
  void Build(double radius, double density);
  // Sizes `m` for count + 1 vertices (the last is the hub) and count fan triangles.
  void Attach(Mesh* m);
  void SetStiffness(double k);
  void SetDamping(double d);
  void SetVelocity(double vx, double vy);
  void MoveTo(double x, double y);
  Vec2 Center();
  void Step();

  Mesh* mesh = nullptr;  // not owned
  int32_t count = 0;
  std::unique_ptr<Vec2[]> pos;
  std::unique_ptr<Vec2[]> prev;
  std::unique_ptr<Vec2[]> vel;      // distance per step
  std::unique_ptr<Vec2[]> scratch;  // direction of each segment into its point
  int32_t nedges = 0;
  std::unique_ptr<Edge[]> edges;
  std::unique_ptr<Spring[]> springs;  // one per edge
  Vec2 center;
  bool centerDirty = true;
};
