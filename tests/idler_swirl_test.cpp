// The swirl against hand-computed figures: constants, scattering, the three stages, wrapping
// and the guards that keep every speck finite and inside the square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "idler/swirl.h"

namespace {

// Builds swirls from generators in a known state and compares specks, attractors and phase with
// figures worked out independently. The start-up tests cover the constructor's constants and
// random draws; later ones call Steer, Pull or Move alone, or Step for a whole frame. A one-speck
// fixture takes scatter and damping out of the sums, so single results can be predicted. Where two
// runs must agree exactly, or a constant must be exact, raw bytes are compared instead of rounded
// values.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// One speck with every damping factor 1, so that a step changes velocity only by the pull.
struct SwirlOneSpeck : ::testing::Test {
  // The order of these members matters: the swirl's constructor draws from rng, and s refers into
  // the swirl's specks, so a test must not resize that vector.
  Rng rng;
  Swirl swirl{1, rng};
  Speck& s = swirl.specks[0];
  void SetUp() override {
    swirl.damping = 1.0f;
    s.damping = 1.0f;
    s.vel = v3();
  }
};

TEST(SwirlStart, ConstantsHaveTheirBitPatterns) {
  Rng rng;
  Swirl w(955, rng);
  // Exact bits are compared because EXPECT_FLOAT_EQ would accept a value up to four units in the
  // last place away.
  EXPECT_EQ(Bits(w.rate), 0x3B09A027u);
  EXPECT_EQ(Bits(w.damping), 0x3F7FFFFDu);
  EXPECT_EQ(Bits(w.strength), 0x368992BBu);
  EXPECT_EQ(w.count, 955);
  EXPECT_EQ(w.specks.size(), 955u);
  EXPECT_EQ(w.phase, 0.0f);
  EXPECT_EQ(w.xfreq, 1.0f);
  EXPECT_EQ(w.yfreq, 2.0f);
  ASSERT_EQ(w.nattractors, 1);
  ASSERT_EQ(w.attractors.size(), 1u);
  EXPECT_EQ(w.attractors[0].pos.x, 0.0f);
  EXPECT_EQ(w.attractors[0].pos.y, 0.0f);
}

TEST(SwirlStart, ScatterFollowsTheGeneratorDraws) {
  // The generator written out: state = state * 22695477 + 1, draw = bits 16..30.
  uint32_t state = 12345;
  // The unsigned arithmetic wraps modulo 2^32 as the generator needs, and the mask leaves draws of
  // 0 to 32767.
  auto draw = [&state] {
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7fff);
  };
  Rng rng;
  rng.Seed(12345);
  Swirl w(955, rng);
  for (int i = 0; i < w.count; ++i) {
    SCOPED_TRACE(i);
    const Speck& s = w.specks[i];
    // Initialisers in one declaration run from left to right, so the draws are taken in the order
    // x, y of the position, then x, y of the velocity. Another order would pair the figures
    // wrongly.
    const int px = draw() % 2000, py = draw() % 2000, vx = draw() % 2000, vy = draw() % 2000;
    // The float nearest to the decimal -1.000 .. 0.999.
    EXPECT_EQ(s.pos.x, static_cast<float>((px - 1000) / 1000.0));
    EXPECT_EQ(s.pos.y, static_cast<float>((py - 1000) / 1000.0));
    // Velocities are a thousandth of the position scale: a draw of 0 gives -0.001 and 1999 gives
    // 0.000999.
    EXPECT_NEAR(s.vel.x, (vx / 1000.0 - 1.0) / 1000.0, 1e-9);
    EXPECT_NEAR(s.vel.y, (vy / 1000.0 - 1.0) / 1000.0, 1e-9);
    EXPECT_EQ(s.pos.z, 0.0f);
    EXPECT_EQ(s.vel.z, 0.0f);
    EXPECT_NEAR(s.damping, 0.9975 + 0.001 * i / 955.0, 1e-7);
  }
  // Damping rises evenly with the index: speck 0 has 0.9975 and speck 954 has 0.9975 + 0.001 x 954
  // / 955, just short of 0.9985.
  EXPECT_EQ(w.specks[0].damping, 0.9975f);
  EXPECT_LT(w.specks[954].damping, 0.9985f);
  EXPECT_EQ(rng.State(), state);  // four draws per speck, no more
}

TEST(SwirlStart, FirstSpeckFromTheStartState) {
  Rng rng;  // state 1: the first draw is 22695478 >> 16 = 346
  Swirl w(1, rng);
  // 346 is below 2000, so the remainder leaves it alone, and (346 - 1000) / 1000 = -0.654.
  EXPECT_FLOAT_EQ(w.specks[0].pos.x, -0.654f);
}

TEST(SwirlStart, SameSeedSameStart) {
  Rng a, b, c;
  a.Seed(777);
  b.Seed(777);
  c.Seed(778);
  Swirl wa(955, a), wb(955, b), wc(955, c);
  EXPECT_EQ(std::memcmp(wa.specks.data(), wb.specks.data(), sizeof(Speck) * 955), 0);
  EXPECT_NE(std::memcmp(wa.specks.data(), wc.specks.data(), sizeof(Speck) * 955), 0);
}

TEST(SwirlStart, EmptyAndNegativeCountsMakeNoSpecks) {
  Rng rng;
  for (int32_t n : {0, -5}) {
    Swirl w(n, rng);
    // A negative count is stored as 0, and stepping an empty swirl must work too. The generator
    // stays in its start state 1 because no speck means no draw.
    EXPECT_EQ(w.count, 0);
    EXPECT_TRUE(w.specks.empty());
    w.Step(1);
    EXPECT_EQ(rng.State(), 1u);
  }
}

TEST(SwirlSteer, PhaseDependsOnlyOnTheLastTimeArgument) {
  Rng rng;
  Swirl w(10, rng);
  w.Step(5);
  w.Step(5);
  // Phase is the time argument x 0.0021, not a running sum: the second Step(5) still gives 0.0105,
  // not 0.021.
  EXPECT_FLOAT_EQ(w.phase, 0.0105f);
  for (int i = 0; i < 50; ++i) w.Step(i * 37);
  w.Step(1000);
  EXPECT_FLOAT_EQ(w.phase, 2.1f);
  w.Step(-1000);
  EXPECT_FLOAT_EQ(w.phase, -2.1f);
}

TEST(SwirlSteer, WithOneAttractorFrequenciesChangeNothing) {
  Rng a, b;
  Swirl wa(955, a), wb(955, b);
  wb.xfreq = 17.0f;
  wb.yfreq = -0.3f;
  // Both generators begin in the same state, so the two swirls differ only in their frequencies.
  // The first attractor is placed by hand and Steer must leave it there.
  for (Swirl* w : {&wa, &wb}) w->attractors[0].pos = v3(0.3f, -0.2f, 0.0f);
  for (int t = 1; t <= 200; ++t) {
    wa.Step(t);
    wb.Step(t);
  }
  EXPECT_EQ(std::memcmp(wa.specks.data(), wb.specks.data(), sizeof(Speck) * 955), 0);
  EXPECT_EQ(wb.attractors[0].pos.x, 0.3f);
  EXPECT_EQ(wb.attractors[0].pos.y, -0.2f);
}

TEST(SwirlSteer, FurtherAttractorsFollowThePathDividedBySpeckCount) {
  Rng rng;
  Swirl w(955, rng);
  // The vector and nattractors have to be changed together, since the count is kept separately
  // from the vector's size.
  w.attractors.resize(3);
  w.nattractors = 3;
  w.attractors[0].pos = v3(0.5f, 0.5f, 0.0f);
  w.Steer(100);
  const double phase = 0.21;  // 100 * 0.0021
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    // With the default frequencies 1 and 2, attractor 1 gets x = sin(0.21 + 1 / 955), about
    // 0.2095. The offset is divided by the 955 specks, not by the number of attractors.
    EXPECT_NEAR(w.attractors[i].pos.x, std::sin(phase * 1.0 + i * 1.0 / 955), 1e-6);
    EXPECT_NEAR(w.attractors[i].pos.y, std::cos(phase * 2.0 + i * 2.0 / 955), 1e-6);
  }
  EXPECT_EQ(w.attractors[0].pos.x, 0.5f);
}

TEST_F(SwirlOneSpeck, PullFallsOffAsOneOverDistance) {
  struct Case {
    float x, strength, dvx;
  } cases[] = {
      {0.5f, 4.1e-6f, -8.2e-6f},  // towards the attractor at the origin: strength / 0.5
      {0.1f, 4.1e-6f, -4.1e-5f},  // five times closer, five times the pull
      {-0.5f, 4.1e-6f, 8.2e-6f}, {0.5f, -8.2e-7f, 1.64e-6f},  // negative strength pushes away
      {0.1f, -8.2e-7f, 8.2e-6f},  // most strongly close to the attractor
      {0.5f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.strength);
    s.pos = v3(c.x, 0.0f, 0.0f);
    // Pull adds to the velocity, so it is cleared for each row; otherwise the rows would pile up.
    s.vel = v3();
    swirl.strength = c.strength;
    swirl.Pull();
    // The tolerance is relative to the expected change, so the row with zero strength allows no
    // change at all.
    EXPECT_NEAR(s.vel.x, c.dvx, std::fabs(c.dvx) * 1e-5);
    EXPECT_EQ(s.vel.y, 0.0f);
    EXPECT_EQ(s.vel.z, 0.0f);
  }
}

TEST_F(SwirlOneSpeck, WithoutStrengthSpecksCoastAndSlowDown) {
  swirl.strength = 0.0f;
  swirl.damping = 0.9999998f;
  s.damping = 0.9975f;
  s.pos = v3(0.0f, 0.0f, 0.0f);
  s.vel = v3(0.001f, -0.0005f, 0.0f);
  swirl.Step(1);
  EXPECT_NEAR(s.vel.x, 0.001 * 0.9975 * 0.9999998, 1e-9);
  // The speck starts at 0 and ends where the damped velocity takes it, so damping has to be
  // applied before the move within a step.
  EXPECT_NEAR(s.pos.x, 0.001 * 0.9975 * 0.9999998, 1e-9);
  EXPECT_NEAR(s.vel.y, -0.0005 * 0.9975 * 0.9999998, 1e-9);
}

TEST_F(SwirlOneSpeck, OnTheAttractorThePullIsSkipped) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  // Squaring such small offsets in float gives zero, or for 1e-20 a subnormal near 1e-40 whose
  // reciprocal overflows. Dividing by either would put infinity or NaN into the velocity.
  const v3 places[] = {v3(0.0f, 0.0f, 0.0f), v3(tiny, 0.0f, 0.0f), v3(1e-20f, 1e-20f, 0.0f),
                       v3(0.0f, -1e-30f, 0.0f)};
  for (const v3& p : places) {
    SCOPED_TRACE(p.x);
    SCOPED_TRACE(p.y);
    s.pos = p;
    s.vel = v3(1e-4f, 0.0f, 0.0f);
    swirl.Step(1);
    EXPECT_TRUE(std::isfinite(s.vel.x) && std::isfinite(s.vel.y));
    EXPECT_TRUE(std::isfinite(s.pos.x) && std::isfinite(s.pos.y));
    EXPECT_LE(std::fabs(s.pos.x), 1.0f);
    EXPECT_LE(std::fabs(s.pos.y), 1.0f);
  }
}

TEST_F(SwirlOneSpeck, MoveWrapsAsOftenAsNeeded) {
  swirl.strength = 0.0f;
  // A wrap shifts by the square's width of 2: 0.5 + 5 = 5.5 becomes -0.5 after three. The sums are
  // exact in binary, so they can be compared with EXPECT_EQ, and both edges, -1 and 1, belong to
  // the square.
  struct Case {
    float pos, vel, want;
  } cases[] = {
      {0.5f, 0.75f, -0.75f},                         // one wrap
      {0.5f, 5.0f, -0.5f},                           // three wraps in one step
      {0.5f, -7.0f, -0.5f},                          // three wraps the other way
      {0.25f, 1001.0f, -0.75f},                      // five hundred and one wraps
      {0.5f, 0.5f, 1.0f},                            // exactly on the edge: stays
      {-0.5f, -0.5f, -1.0f},    {0.5f, 2.5f, 1.0f},  // 3 wraps once to 1 and stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    for (int axis = 0; axis < 2; ++axis) {
      // Both vectors are cleared first so that one axis moves at a time and nothing carries over
      // from the previous row.
      s.pos = v3();
      s.vel = v3();
      (axis ? s.pos.y : s.pos.x) = c.pos;
      (axis ? s.vel.y : s.vel.x) = c.vel;
      swirl.Move();
      EXPECT_EQ(axis ? s.pos.y : s.pos.x, c.want);
      EXPECT_EQ(axis ? s.vel.y : s.vel.x, c.vel);  // wrapping keeps the motion
    }
  }
}

TEST_F(SwirlOneSpeck, NonFiniteOrHugeMotionEndsInsideTheSquare) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float v : {inf, -inf, nan, 1e30f, -3e38f}) {
    SCOPED_TRACE(v);
    s.pos = v3(0.5f, -0.5f, 0.0f);
    s.vel = v3(v, v, 0.0f);
    // Taking 2 from 1e30 leaves a float unchanged, so wrapping by repeated subtraction alone would
    // never end.
    swirl.Move();  // must return
    // Written as two comparisons joined by &&, this also fails for NaN, which compares false with
    // everything.
    EXPECT_TRUE(s.pos.x >= -1.0f && s.pos.x <= 1.0f);
    EXPECT_TRUE(s.pos.y >= -1.0f && s.pos.y <= 1.0f);
    EXPECT_TRUE(std::isfinite(s.vel.x));
  }
  // An overflowing damping factor: the speck restarts at rest instead of becoming NaN.
  swirl.damping = 3e38f;
  s.pos = v3(0.5f, 0.5f, 0.0f);
  // 10 x 3e38 = 3e39 is beyond FLT_MAX, about 3.4e38, so damping turns this velocity into
  // infinity.
  s.vel = v3(10.0f, 10.0f, 0.0f);
  swirl.Step(1);
  EXPECT_EQ(s.pos.x, 0.0f);
  EXPECT_EQ(s.vel.x, 0.0f);
}

TEST(SwirlRun, SpecksStayInTheSquareAndFlat) {
  Rng rng;
  rng.Seed(4242);
  Swirl w(955, rng);
  w.attractors.resize(2);
  w.nattractors = 2;
  const float strengths[] = {4.1e-6f, -8.2e-7f, 4e-3f, -4e-3f, 0.0f};
  for (int t = 1; t <= 1500; ++t) {
    // The first attractor is moved by hand before each step and its y reaches 1.2, outside the
    // square; Steer places the second one.
    w.attractors[0].pos = v3(std::sin(t * 0.01f), std::cos(t * 0.013f) * 1.2f, 0.0f);
    // The strength changes every 300 steps, from pull to push, then to far stronger versions of
    // both, then to none; step 1500 comes round to the first again.
    w.strength = strengths[(t / 300) % 5];
    w.Step(t);
  }
  for (int i = 0; i < w.count; ++i) {
    SCOPED_TRACE(i);
    const Speck& s = w.specks[i];
    EXPECT_TRUE(s.pos.x >= -1.0f && s.pos.x <= 1.0f) << s.pos.x;
    EXPECT_TRUE(s.pos.y >= -1.0f && s.pos.y <= 1.0f) << s.pos.y;
    EXPECT_EQ(s.pos.z, 0.0f);
    EXPECT_EQ(s.vel.z, 0.0f);
    EXPECT_TRUE(std::isfinite(s.vel.x) && std::isfinite(s.vel.y));
  }
}

}  // namespace
