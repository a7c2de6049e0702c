// Bubble ring: building, one step stage by stage on small fixtures, and the attached mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fizz/bubble.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Dist(Vec2 a, Vec2 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(Bubble, BuildCountsPoints) {
  // The count follows the circumference times the density: 2 pi * 1 * 10 = 62.8 gives 63, and 2 pi
  // * 8 * 70 = 3518.6 gives 3519. Tiny, negative and NaN products fall back to 3, the fewest
  // points that enclose an area. With 65535 points the mesh's extra hub vertex gets index 65535,
  // the last that 16 bits hold.
  const struct {
    double radius, density;
    int count;
  } cases[] = {
      {1.0, 10.0, 63},
      {8.0, 70.0, 3519},
      {0.01, 1.0, 3},
      {0.0, 0.0, 3},
      {-5.0, 10.0, 3},
      // Beyond what an int or the mesh's 16-bit indices hold.
      {1e300, 1e300, 65535},
      {std::numeric_limits<double>::quiet_NaN(), 1.0, 3},
  };
  // One bubble serves all cases, so Build must also replace a larger ring with a smaller one, as
  // from 3519 points to 3.
  Bubble b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    b.Build(c.radius, c.density);
    EXPECT_EQ(b.count, c.count);
    EXPECT_EQ(b.nedges, c.count);
    // The last edge closes the loop: with 63 points it joins point 62 to point 0.
    EXPECT_EQ(b.edges[c.count - 1].a, c.count - 1);
    EXPECT_EQ(b.edges[c.count - 1].b, 0);
  }
}

TEST(Bubble, FirstPointsRunClockwiseFromTheTop) {
  for (auto [r, d] : {std::pair{1.0, 10.0}, std::pair{8.0, 70.0}}) {
    Bubble b;
    b.Build(r, d);
    const int n = b.count;
    EXPECT_EQ(b.pos[0].x, 0.0);
    EXPECT_EQ(b.pos[0].y, r);
    // Sine for x and cosine for y put point 0 at the top and make a growing angle run clockwise.
    EXPECT_EQ(b.pos[1].x, r * std::sin(kTwoPi / n));
    EXPECT_EQ(b.pos[1].y, r * std::cos(kTwoPi / n));
    EXPECT_EQ(b.edges[1].a, 1);
    EXPECT_EQ(b.edges[1].b, 2);
    EXPECT_NEAR(b.Center().x, 0.0, 1e-12);
    EXPECT_NEAR(b.Center().y, 0.0, 1e-12);
  }
}

TEST(Bubble, SpringsStartAtRest) {
  Bubble b;
  b.Build(0.01, 1.0);
  ASSERT_EQ(b.count, 3);
  for (int e = 0; e < 3; ++e) {
    const Spring& s = b.springs[e];
    EXPECT_EQ(s.rest, Dist(b.pos[b.edges[e].a], b.pos[b.edges[e].b]));
    EXPECT_EQ(s.value, s.rest);
    EXPECT_EQ(s.speed, 0.0);
    // These are 0.1f and 0.4f widened to double; the double literals 0.1 and 0.4 would not compare
    // equal.
    EXPECT_EQ(s.stiffness, 0.10000000149011612);
    EXPECT_EQ(s.damping, 0.4000000059604645);
  }
}

TEST(Bubble, ConstructorMakesTheDefaultLoop) {
  Bubble b;
  EXPECT_EQ(b.count, 63);
  EXPECT_EQ(b.mesh, nullptr);
  // The constructor leaves a stiffer, more damped loop (0.6f and 0.8f) than a plain Build, which
  // sets 0.1f and 0.4f. A test that wants its own constants must therefore set them after Build.
  EXPECT_EQ(b.springs[10].stiffness, 0.6000000238418579);
  EXPECT_EQ(b.springs[10].damping, 0.800000011920929);
  EXPECT_EQ(b.vel[5].x, 0.0);
}

TEST(Bubble, MoveToShiftsPositionsAndHistory) {
  Bubble b;
  b.MoveTo(3.0, -2.0);
  EXPECT_NEAR(b.Center().x, 3.0, 1e-12);
  EXPECT_NEAR(b.Center().y, -2.0, 1e-12);
  EXPECT_NEAR(b.prev[0].x, 3.0, 1e-12);
  // Point 0 starts at (0, 1), so its history has to land on (3, -1) together with its position.
  EXPECT_NEAR(b.prev[0].y, -1.0, 1e-12);
}

TEST(Bubble, SurfaceTensionAloneMovesEveryPointInward) {
  Bubble b;             // 63 points, radius 1
  b.SetStiffness(0.0);  // springs then keep every length they find
  b.Step();
  // Each point is pulled by 0.03f along the unit vector to each neighbour. The sideways parts
  // cancel and each inward part is sin(pi / n), so with 63 points the radius shrinks by about
  // 0.00299.
  const double shift = 0.029999999329447746 * 2.0 * std::sin(3.141592653589793 / 63);
  for (int i = 0; i < b.count; ++i) {
    SCOPED_TRACE(i);
    const double r = std::hypot(b.pos[i].x, b.pos[i].y);
    EXPECT_NEAR(r, 1.0 - shift, 1e-12);
    // Radial: the angle is unchanged.
    EXPECT_NEAR(b.pos[i].x * b.prev[i].y - b.pos[i].y * b.prev[i].x, 0.0, 1e-12);
    EXPECT_EQ(b.vel[i].x, b.pos[i].x - b.prev[i].x);
  }
}

TEST(Bubble, SpringsPushTheShrunkEdgesBack) {
  Bubble b;
  b.Build(8.0, 70.0);
  b.SetStiffness(1.0);
  b.SetDamping(0.5789999961853027);
  const double rest = b.springs[0].rest;
  // The tension's inward shift does not scale with the radius, so it is divided by 8 to get the
  // fraction by which the ring, and with it each edge, shrinks.
  const double shrunk = rest * (1.0 - 0.029999999329447746 * 2.0 * std::sin(M_PI / b.count) / 8);
  b.Step();
  // Edge 0 is the first spring to act, so it still measures the length left by the tension.
  const double speed = (rest - shrunk) * 1.0 * (1.0 - 0.5789999961853027);
  // The acceleration is the missing length times the stiffness, here 1. Damping then keeps 1 -
  // 0.579 = 0.421 of the speed, so the edge regains about 42% of what it lost and stays short of
  // its rest length.
  EXPECT_NEAR(b.springs[0].accel, rest - shrunk, 1e-15);
  EXPECT_NEAR(b.springs[0].speed, speed, 1e-15);
  EXPECT_NEAR(b.springs[0].value, shrunk + speed, 1e-13);
  EXPECT_GT(b.springs[0].value, shrunk);
  EXPECT_LT(b.springs[0].value, rest);
}

// A loop of three points on one spot feels no tension and no spring: only the walls act.
class CoincidentLoop : public ::testing::Test {
 protected:
  // Build runs anew for each case because a step changes the springs. Position and history are set
  // alike and the velocity is zero, so the step begins exactly at the given spot.
  void SetUpAt(double x, double y) {
    b.Build(0.01, 1.0);
    for (int i = 0; i < 3; ++i) b.pos[i] = b.prev[i] = {x, y};
    b.SetVelocity(0.0, 0.0);
  }
  Bubble b;
};

TEST_F(CoincidentLoop, WallsMirrorEachCoordinate) {
  const struct {
    double in, out;
  } cases[] = {
      {11.5, 10.5},   {-30.0, 8.0},   {11.0, 11.0},
      {-11.0, -11.0}, {-11.5, -10.5}, {40.0, -18.0},  // mirrored once about 11 and left there
      {0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    SetUpAt(c.in, -c.in);
    b.Step();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(b.pos[i].x, c.out);
      // The y walls mirror symmetrically, except where the order of the two tests shows.
      if (c.in != 40.0) {
        EXPECT_EQ(b.pos[i].y, -c.out);
      }
      // The velocity is the whole displacement of the step, mirroring included: 11.5 is reflected
      // to 22 - 11.5 = 10.5 and leaves with -1.
      EXPECT_EQ(b.vel[i].x, c.out - c.in);
    }
  }
}

TEST_F(CoincidentLoop, SpringsStillUpdateWithoutMovingThePoints) {
  SetUpAt(2.0, 3.0);
  const double rest = b.springs[0].rest;
  b.SetStiffness(0.5);
  b.SetDamping(0.25);
  b.Step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.pos[i].x, 2.0);
    EXPECT_EQ(b.pos[i].y, 3.0);
  }
  // The springs keep the rest length from Build although the edges now have length 0, so the full
  // rest length counts as missing. A quarter is damped away, and the new value is 0 plus that
  // speed.
  EXPECT_EQ(b.springs[0].accel, rest * 0.5);
  EXPECT_EQ(b.springs[0].speed, rest * 0.5 * 0.75);
  EXPECT_EQ(b.springs[0].value, rest * 0.5 * 0.75);
}

TEST(Bubble, AttachBuildsAHubFan) {
  Bubble b;
  Mesh m;
  b.MoveTo(1.0, 2.0);
  b.Attach(&m);
  const int n = b.count;
  ASSERT_EQ(m.nverts, n + 1);
  ASSERT_EQ(m.ntris, n);
  // Attach copies the positions at full size; only Step writes them halved.
  EXPECT_EQ(m.verts[5].x, b.pos[5].x);
  EXPECT_NEAR(m.verts[n].x, 1.0, 1e-12);
  EXPECT_NEAR(m.verts[n].y, 2.0, 1e-12);
  for (int i = 0; i <= n; ++i) EXPECT_EQ(m.normals[i].z, 1.0);
  // The hub is the vertex after the ring's last point, and triangle i is (hub, i, i + 1), with the
  // last one wrapping to point 0.
  EXPECT_EQ(m.tris[0].a, n);
  EXPECT_EQ(m.tris[0].b, 0);
  EXPECT_EQ(m.tris[0].c, 1);
  EXPECT_EQ(m.tris[n - 1].b, n - 1);
  EXPECT_EQ(m.tris[n - 1].c, 0);
}

TEST(Bubble, StepWritesHalvedPointsAndHubIntoTheMesh) {
  Bubble b;
  Mesh m;
  b.Build(8.0, 70.0);
  b.Attach(&m);
  b.SetVelocity(0.1, -0.05);
  // Cleared here so that the check below proves Step marked the mesh for repacking.
  m.packedDirty = false;
  b.Step();
  const int n = b.count;
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) {
    // Summed in index order because the hub is compared exactly, and another order of additions
    // could round differently.
    sx += b.pos[i].x;
    sy += b.pos[i].y;
  }
  EXPECT_TRUE(m.packedDirty);
  EXPECT_EQ(m.verts[0].x, 0.5 * b.pos[0].x);
  EXPECT_EQ(m.verts[1234].y, 0.5 * b.pos[1234].y);
  EXPECT_EQ(m.verts[n].x, 0.5 * (sx / n));
  EXPECT_EQ(m.verts[n].y, 0.5 * (sy / n));
  EXPECT_NEAR(m.verts[n].x, 0.05, 1e-9);  // the loop drifted by its velocity
}

TEST(Bubble, DetachedMeshIsLeftAlone) {
  Bubble b;
  Mesh m;
  b.Attach(&m);
  const double before = m.verts[0].y;
  m.packedDirty = false;
  b.Attach(nullptr);
  b.Step();
  EXPECT_EQ(b.mesh, nullptr);
  EXPECT_EQ(m.verts[0].y, before);
  EXPECT_FALSE(m.packedDirty);
  // The ring itself did move, so the unchanged mesh is due to the detaching and not to an idle
  // step.
  EXPECT_NE(b.pos[0].y, before);
}

}  // namespace
