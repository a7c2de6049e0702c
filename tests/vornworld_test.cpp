// The dot world against the figures it is known by: start-up state, first placement, the
// colour spread, clamping, wrapping and the attractor's edge cases.
#include "vorn/vornworld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST(VornWorld, StartsWithThousandDotsAndDefaults) {
  vornworld w(10000);
  EXPECT_EQ(w.capacity, 10000);
  EXPECT_EQ(w.count, 1000);
  EXPECT_EQ(w.attractor.x, 0.0f);
  EXPECT_EQ(w.attractor.y, 0.0f);
  EXPECT_EQ(w.strength, 0.1f);
  EXPECT_EQ(w.grav, 1.0f);
  EXPECT_EQ(w.twist, 2.382f);
  EXPECT_EQ(Bits(w.dampa), 0x3f7a13ddu);
  EXPECT_EQ(Bits(w.dampb), 0x3f7d82e9u);
  EXPECT_EQ(w.size.x, 20.0f);
  EXPECT_EQ(w.size.y, 20.0f);
}

TEST(VornWorld, FirstDotAndNumberOfTriples) {
  vornworld w(10000);
  EXPECT_NEAR(w.pos[0].x, -5.766f, 0.0005f);
  EXPECT_NEAR(w.pos[0].y, 3.312f, 0.0005f);
  EXPECT_EQ(w.pos[0].z, 0.0f);

  // Accepted on the second triple. Worked by hand from state 1: draws 4 to 6 are 1090, 11656
  // and 7117, so x = (7117 x 0.0001 - 1) x 20 and y = (11656 x 0.0001 - 1) x 20, which in
  // 32-bit floats are the bits 0xc0b88314 (-5.7660007) and 0x4053f7ca (3.3119988).
  Rng r;
  for (int expected : {346, 130, 10982, 1090, 11656, 7117}) EXPECT_EQ(r.Next(), expected);
  EXPECT_EQ(Bits(w.pos[0].x), 0xc0b88314u);
  EXPECT_EQ(Bits(w.pos[0].y), 0x4053f7cau);

  // 1000 dots took 4113 triples of draws.
  Rng replay;
  for (int i = 0; i < 4113 * 3; ++i) replay.Next();
  EXPECT_EQ(w.rng.State(), replay.State());
}

TEST(VornWorld, StartingVelocityIsPerpendicularWithFixedSpeed) {
  vornworld w(10000);
  const float speed = 0.0051f * 2.91f * 2.0f;
  for (int i : {0, 1, 500, 999}) {
    const v3 p = w.pos[i], v = w.vel[i];
    EXPECT_NEAR(std::hypot(v.x, v.y), speed, 1e-6f);
    EXPECT_NEAR(p.x * v.x + p.y * v.y, 0.0f, 1e-5f);
    EXPECT_LT(std::hypot(p.x, p.y), 10.0f);
  }
}

TEST(VornWorld, ColoursOfTheThousandDotSpread) {
  vornworld w(10000);
  struct Case {
    int dot;
    int r, g, b;
  } cases[] = {{0, 191, 191, 191},
               {250, 215, 250, 250},
               {500, 236, 236, 146},
               {750, 250, 166, 166},
               {999, 254, 127, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dot);
    EXPECT_EQ(w.color[c.dot].r, c.r);
    EXPECT_EQ(w.color[c.dot].g, c.g);
    EXPECT_EQ(w.color[c.dot].b, c.b);
    EXPECT_EQ(w.color[c.dot].zero, 0);
  }
}

TEST(VornWorld, DampingSpreadsFromAOneStepShortOfB) {
  vornworld w(10000);
  EXPECT_EQ(w.damp[0], w.dampa);
  // Worked out in 32-bit floats from the bit patterns of a and b: step = (b - a) / 1000 is
  // 1.3413191e-05, and 999 x step + a rounds to the bits 0x3f7d8208 (0.99026537).
  EXPECT_EQ(Bits(w.damp[999]), 0x3f7d8208u);
  EXPECT_LT(w.damp[999], w.dampb);

  const DotColor before = w.color[321];
  w.SetDamping(0.5f, 0.5f);
  for (int i = 0; i < w.count; ++i) ASSERT_EQ(w.damp[i], 0.5f);
  EXPECT_EQ(w.color[321].r, before.r);
  EXPECT_EQ(w.color[321].g, before.g);
  EXPECT_EQ(w.color[321].b, before.b);
}

TEST(VornWorld, SetCountClampsAndShrinkingKeepsDots) {
  vornworld w(10000);
  EXPECT_EQ(w.SetCount(20000), 10000);
  EXPECT_EQ(w.count, 10000);

  const v3 p = w.pos[10], v = w.vel[10];
  EXPECT_EQ(w.SetCount(50), 50);
  EXPECT_EQ(w.pos[10].x, p.x);
  EXPECT_EQ(w.vel[10].y, v.y);
  // Damping and colours re-spread over 50 dots: the last is blue-violet again.
  EXPECT_EQ(w.color[49].g, 127);
  EXPECT_EQ(w.damp[0], w.dampa);
}

TEST(VornWorld, WrapMovesToTheOppositeFaceKeepingVelocity) {
  vornworld w(10000);
  w.SetCount(3);
  w.pos[0] = v3(std::nextafter(10.0f, 11.0f), 0.0f, 0.0f);
  w.pos[1] = v3(std::nextafter(-10.0f, -11.0f), 0.0f, 0.0f);
  w.pos[2] = v3(10.0f, -10.0f, 0.0f);
  w.vel[0] = v3(0.25f, 0.0f, 0.0f);
  w.Wrap();
  EXPECT_EQ(w.pos[0].x, -10.0f);
  EXPECT_EQ(w.vel[0].x, 0.25f);
  EXPECT_EQ(w.pos[1].x, 10.0f);
  EXPECT_EQ(w.pos[2].x, 10.0f);
  EXPECT_EQ(w.pos[2].y, -10.0f);
}

TEST(VornWorld, PullWithoutTwistIsStraightTowardTheAttractor) {
  vornworld w(10000);
  w.SetCount(1);
  w.twist = 0.0f;
  w.pos[0] = v3(4.0f, 0.0f, 0.0f);
  w.vel[0] = v3();
  w.Attract();
  // s = 0.1, r = 4: pull magnitude s^2 / r = 0.0025 toward -x.
  EXPECT_NEAR(w.vel[0].x, -0.0025f, 1e-9f);
  EXPECT_EQ(w.vel[0].y, 0.0f);
}

TEST(VornWorld, ZeroGravityKeepsTwistFinite) {
  vornworld w(10000);
  w.SetCount(1);
  w.grav = 0.0f;
  w.pos[0] = v3(1.0f, 0.0f, 0.0f);
  w.vel[0] = v3(0.0f, 1.0f, 0.0f);
  w.Attract();
  EXPECT_TRUE(std::isfinite(w.vel[0].x));
  EXPECT_TRUE(std::isfinite(w.vel[0].y));
}

TEST(VornWorld, DotOnTheAttractorKeepsItsVelocity) {
  vornworld w(10000);
  w.SetCount(2);
  w.MoveAttractor(v3(1.5f, -2.0f, 0.0f));
  w.pos[0] = v3(1.5f, -2.0f, 0.0f);
  w.vel[0] = v3(0.01f, 0.02f, 0.0f);
  w.pos[1] = v3(0.0f, 0.0f, 0.0f);
  w.vel[1] = v3();
  w.Attract();
  EXPECT_EQ(w.vel[0].x, 0.01f);
  EXPECT_EQ(w.vel[0].y, 0.02f);
  EXPECT_GT(w.vel[1].x, 0.0f);  // the other dot is pulled as usual
}

// Step runs four dots at a time; it must match the phases run one after the other, bit for
// bit, with or without twist, for counts that leave a tail.
TEST(VornWorld, StepMatchesThePhasesInOrder) {
  for (float twist : {2.382f, 0.0f}) {
    SCOPED_TRACE(twist);
    vornworld a(10000), b(10000);
    for (vornworld* w : {&a, &b}) {
      w->SetCount(9999);
      w->twist = twist;
      w->MoveAttractor(v3(0.25f, -1.5f, 0.0f));
      w->pos[5] = w->attractor;  // a dot on the attractor
      w->pos[6] = v3(0.25f, std::nextafter(-1.5f, 0.0f), 0.0f);
    }
    for (int s = 0; s < 50; ++s) {
      a.Step();
      b.Attract();
      b.Damp();
      b.Move();
      b.Wrap();
    }
    for (int i = 0; i < a.count; ++i) {
      ASSERT_EQ(Bits(a.pos[i].x), Bits(b.pos[i].x)) << i;
      ASSERT_EQ(Bits(a.pos[i].y), Bits(b.pos[i].y)) << i;
      ASSERT_EQ(Bits(a.vel[i].x), Bits(b.vel[i].x)) << i;
      ASSERT_EQ(Bits(a.vel[i].y), Bits(b.vel[i].y)) << i;
      ASSERT_EQ(a.vel[i].z, 0.0f);
    }
  }
}

TEST(VornWorld, LongRunsStayFiniteFlatAndInTheBox) {
  vornworld w(10000);
  w.SetCount(10000);
  w.MoveAttractor(v3(0.3f, -0.7f, 0.0f));
  for (int s = 0; s < 300; ++s) w.Step();
  for (int i = 0; i < w.count; ++i) {
    ASSERT_EQ(w.pos[i].z, 0.0f);
    ASSERT_EQ(w.vel[i].z, 0.0f);
    ASSERT_TRUE(std::isfinite(w.pos[i].x) && std::isfinite(w.pos[i].y));
    ASSERT_LE(std::fabs(w.pos[i].x), 10.0f);
    ASSERT_LE(std::fabs(w.pos[i].y), 10.0f);
  }
}

}  // namespace
