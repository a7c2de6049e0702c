// The spiral tree: stepping, stopping, spawning, inheritance and release of whole trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "curlicue/zk_spiral.h"

// Counts allocations and releases of spiral-sized blocks while `g_counting` is set, so a
// test can prove that destroying a tree releases each spiral exactly once.
namespace {
bool g_counting = false;
long g_spiral_news = 0;
long g_spiral_deletes = 0;
}  // namespace

// Kept out of line so the compiler pairs each delete with this new, not with malloc.
__attribute__((noinline)) void* operator new(std::size_t n) {
  if (g_counting && n == sizeof(zk_spiral)) ++g_spiral_news;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t n) noexcept {
  if (g_counting && p && n == sizeof(zk_spiral)) ++g_spiral_deletes;
  std::free(p);
}

namespace {

constexpr float kDt = 0.41f;
const float kDefaultPeriod = static_cast<float>(3.14159265359 / 5.974);

// A root set up as the program does with its default settings.
void SetUpRoot(zk_spiral& r, float period = kDefaultPeriod) {
  r.spawn_period = period;
  r.next_spawn = period * 0.1f + r.arc;
  r.spawn_delay = 3.7f;
}

// Steps until the root stops; returns the number of steps in which it moved.
int RunToStop(zk_spiral& r) {
  int moved = 0;
  for (int i = 0; i < 5000 && r.active; ++i) {
    const v3 before = r.pos;
    r.step(kDt);
    if (r.pos.x != before.x || r.pos.y != before.y) ++moved;
  }
  return moved;
}

long CountTree(const zk_spiral& s) {
  long n = 1;
  for (int i = 0; i < s.nkids; ++i) n += CountTree(*s.kids[static_cast<size_t>(i)]);
  return n;
}

TEST(Rotate2d, TurnsCounterClockwiseAndLeavesZ) {
  v3 v(1.0f, 0.0f, 7.0f);
  rotate2d(v, 1.5707963f);
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  EXPECT_EQ(v.z, 7.0f);

  v3 up(0.0f, 1.0f, 0.0f);
  rotate2d(up, 0.5f);  // both components come from the old values
  EXPECT_NEAR(up.x, -std::sin(0.5), 1e-7);
  EXPECT_NEAR(up.y, std::cos(0.5), 1e-7);
}

TEST(Spiral, ConstructorValues) {
  zk_spiral s(200);
  EXPECT_EQ(s.dir.y, 1.0f);
  EXPECT_EQ(s.turn, 0.1f);
  EXPECT_EQ(s.speed, 1.0f);
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.capacity, 200);
  EXPECT_EQ(s.kids.size(), 200u);
  EXPECT_EQ(s.next_spawn, 0.421f);
  EXPECT_EQ(s.depth, 1);
  EXPECT_EQ(s.max_depth, 3);
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(s.spawn_delay, 3.5f);
  EXPECT_EQ(s.parent_decay, -0.02f);
  EXPECT_EQ(s.start_dir, 1);
  EXPECT_EQ(s.parent, nullptr);
}

TEST(Spiral, RootMovesFor1053StepsThenStops) {
  zk_spiral r(200);
  r.mode = 0;
  EXPECT_EQ(RunToStop(r), 1053);
  EXPECT_FALSE(r.active);
  const v3 at = r.pos;
  r.step(kDt);
  EXPECT_EQ(r.pos.x, at.x);
  EXPECT_EQ(r.pos.y, at.y);
}

TEST(Spiral, TooSlowStopsAtFirstStepWithoutMoving) {
  zk_spiral s(200);
  s.speed = 0.00511f;
  s.pos = v3(2.0f, 3.0f, 0.0f);
  s.step(kDt);
  EXPECT_FALSE(s.active);
  EXPECT_EQ(s.pos.x, 2.0f);
  EXPECT_EQ(s.pos.y, 3.0f);
  EXPECT_EQ(s.arc, 0.0f);
}

TEST(Spiral, FirstStepMovesAlongHeadingAndTurns) {
  zk_spiral s(200);
  s.step(kDt);
  EXPECT_EQ(s.prev.y, 0.0f);
  EXPECT_NEAR(s.pos.y, 0.41f, 1e-7f);
  EXPECT_EQ(s.pos.x, 0.0f);  // the heading turns after the move
  EXPECT_NEAR(s.arc, 0.041f, 1e-8f);
  EXPECT_NEAR(s.dir.x, -std::sin(0.041), 1e-7);  // positive turn: counter-clockwise
  EXPECT_NEAR(std::hypot(s.dir.x, s.dir.y), 1.0, 1e-6);
  EXPECT_EQ(s.speed, 0.995f);
}

TEST(Spiral, FirstChildAfterATenthOfAPeriodStartsFromItsParent) {
  zk_spiral r(200);
  SetUpRoot(r);
  EXPECT_NEAR(r.next_spawn, 0.052588f, 1e-6f);
  r.step(kDt);  // arc 0.041: not yet
  EXPECT_EQ(r.nkids, 0);
  r.step(kDt);  // arc 0.082 passes 0.0526
  ASSERT_EQ(r.nkids, 1);
  EXPECT_NEAR(r.next_spawn, 1.1f * kDefaultPeriod, 1e-6f);

  const zk_spiral& c = *r.kids[0];
  EXPECT_EQ(c.parent, &r);
  EXPECT_EQ(c.depth, 2);
  EXPECT_EQ(c.pos.x, r.pos.x);
  EXPECT_EQ(c.pos.y, r.pos.y);
  EXPECT_EQ(c.prev.y, r.pos.y);
  EXPECT_EQ(c.dir.x, r.dir.x);
  EXPECT_EQ(c.arc, r.arc);
  EXPECT_EQ(c.spawn_period, r.spawn_period);
  EXPECT_EQ(c.spawn_delay, 3.7f);
  EXPECT_NEAR(c.next_spawn, kDefaultPeriod * 3.7f + r.arc, 1e-6f);
  EXPECT_EQ(c.parent_weight, 1.0f);
  EXPECT_EQ(c.capacity, 200);
  // k = 0 with start_dir 1: out-branching, at 0.31 of the parent's speed in its last step.
  EXPECT_TRUE(c.active);
  EXPECT_EQ(c.turn, -r.turn);
  EXPECT_NEAR(c.speed, 0.995f * 0.31f, 1e-7f);
  EXPECT_EQ(c.nkids, 0);  // born this step, first stepped in the next

  r.step(kDt);
  EXPECT_NE(r.kids[0]->pos.y, r.kids[0]->prev.y);
  // Its first step follows the parent's own speed and turn exactly.
  EXPECT_EQ(r.kids[0]->eff_speed, r.speed);
  EXPECT_EQ(r.kids[0]->eff_turn, r.turn);
}

enum Kind { kOut, kIn, kDead };

struct KindCase {
  int start_dir;
  int mode;
  Kind kinds[4];
};

TEST(Spiral, ChildrenTakeKindsFromParityStartDirAndMode) {
  const KindCase cases[] = {
      {1, 3, {kOut, kIn, kOut, kIn}},     {0, 3, {kIn, kOut, kIn, kOut}},
      {1, 2, {kIn, kIn, kIn, kIn}},       {1, 1, {kOut, kDead, kOut, kDead}},
      {0, 1, {kDead, kOut, kDead, kOut}}, {1, 0, {kDead, kDead, kDead, kDead}},
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "start_dir " << k.start_dir << " mode " << k.mode);
    zk_spiral r(200);
    r.start_dir = k.start_dir;
    r.mode = k.mode;
    r.eff_speed = 2.0f;
    for (int i = 0; i < 4; ++i) r.spawn();
    ASSERT_EQ(r.nkids, 4);  // inactive children still take their slots
    for (int i = 0; i < 4; ++i) {
      const zk_spiral& c = *r.kids[static_cast<size_t>(i)];
      SCOPED_TRACE(i);
      switch (k.kinds[i]) {
        case kOut:
          EXPECT_TRUE(c.active);
          EXPECT_EQ(c.turn, -0.1f);
          EXPECT_EQ(c.speed, 2.0f * 0.31f);
          break;
        case kIn:
          EXPECT_TRUE(c.active);
          EXPECT_EQ(c.turn, 0.1f);
          EXPECT_EQ(c.speed, 2.0f * 0.14f);
          break;
        case kDead:
          EXPECT_FALSE(c.active);
          break;
      }
    }
  }
}

TEST(Spiral, ModeZeroGrowsOnlyTheRoot) {
  zk_spiral r(200);
  SetUpRoot(r);
  r.mode = 0;
  RunToStop(r);
  EXPECT_GT(r.nkids, 10);
  for (int i = 0; i < r.nkids; ++i) {
    const zk_spiral& c = *r.kids[static_cast<size_t>(i)];
    EXPECT_FALSE(c.active);
    EXPECT_EQ(c.nkids, 0);
    EXPECT_EQ(c.pos.y, c.prev.y);  // never stepped
  }
}

TEST(Spiral, ThirdGenerationNeverSpawns) {
  zk_spiral r(200);
  r.spawn();
  r.kids[0]->spawn();
  ASSERT_EQ(r.kids[0]->nkids, 1);
  zk_spiral& g = *r.kids[0]->kids[0];
  EXPECT_EQ(g.depth, 3);
  g.arc = 1000.0f;
  g.next_spawn = 0.1f;
  for (int i = 0; i < 10; ++i) g.step(kDt);
  g.spawn();
  EXPECT_EQ(g.nkids, 0);
  EXPECT_EQ(g.next_spawn, 0.1f);  // left unchanged, so the test keeps firing harmlessly
}

TEST(Spiral, HoldsAtMost199Children) {
  zk_spiral r(200);
  SetUpRoot(r, 1e-4f);
  r.mode = 0;
  for (int i = 0; i < 400; ++i) r.step(kDt);
  EXPECT_EQ(r.nkids, 199);
  EXPECT_EQ(r.kids[199], nullptr);
}

TEST(Spiral, NegativePeriodGivesNoChildren) {
  zk_spiral r(200);
  SetUpRoot(r, -kDefaultPeriod);
  RunToStop(r);
  EXPECT_LT(r.next_spawn, 0.0f);
  EXPECT_EQ(r.nkids, 0);
}

TEST(Spiral, ZeroDecayKeepsAChildOnItsParentsRates) {
  zk_spiral r(200);
  r.parent_decay = 0.0f;
  r.spawn();
  zk_spiral& c = *r.kids[0];
  for (int i = 0; i < 200; ++i) {
    r.step(kDt);
    ASSERT_EQ(c.parent_weight, 1.0f);
    ASSERT_EQ(c.eff_speed, r.speed);
    ASSERT_EQ(c.eff_turn, r.turn);
  }
}

TEST(Spiral, DefaultDecayFadesTheParentBy51Steps) {
  zk_spiral r(200);
  r.spawn();
  zk_spiral& c = *r.kids[0];
  r.step(kDt);  // weight 1 in the first step
  EXPECT_EQ(c.eff_speed, r.speed);
  for (int i = 2; i <= 50; ++i) {
    const float own = c.speed;
    r.step(kDt);
    ASSERT_GT(c.parent_weight, 0.0f) << "step " << i;
    // Between the child's own speed and its parent's.
    ASSERT_GT(c.eff_speed, own);
    ASSERT_LT(c.eff_speed, r.speed);
  }
  r.step(kDt);
  EXPECT_EQ(c.parent_weight, 0.0f);
  const float own_speed = c.speed;
  const float own_turn = c.turn;
  r.step(kDt);
  EXPECT_EQ(c.eff_speed, own_speed);
  EXPECT_EQ(c.eff_turn, own_turn);
}

TEST(Spiral, PositiveDecayExtrapolatesPastTheParent) {
  zk_spiral r(200);
  r.parent_decay = 0.5f;
  r.spawn();
  zk_spiral& c = *r.kids[0];
  r.step(kDt);
  r.step(kDt);
  EXPECT_EQ(c.parent_weight, 2.0f);
  EXPECT_GT(c.eff_speed, r.speed);  // weight 1.5: beyond the parent's own speed
  EXPECT_GT(c.eff_turn, r.turn);
}

TEST(Spiral, InactiveSpiralFreezesItsSubtree) {
  zk_spiral r(200);
  r.spawn();
  r.kids[0]->spawn();
  zk_spiral& g = *r.kids[0]->kids[0];
  r.kids[0]->active = false;
  ASSERT_TRUE(g.active);
  for (int i = 0; i < 5; ++i) r.step(kDt);
  EXPECT_EQ(g.arc, 0.0f);
  EXPECT_EQ(g.pos.y, 0.0f);
}

TEST(SpiralTree, DestroyingAFullTreeReleasesEverySpiralOnce) {
  g_spiral_news = g_spiral_deletes = 0;
  g_counting = true;
  auto* r = new zk_spiral(200);
  SetUpRoot(*r);
  RunToStop(*r);
  const long size = CountTree(*r);
  delete r;
  g_counting = false;
  EXPECT_GT(size, 1000);
  EXPECT_EQ(g_spiral_news, size);
  EXPECT_EQ(g_spiral_deletes, size);
}

TEST(SpiralTree, DestroyingADeepChainDoesNotRecurse) {
  // Far deeper than any stack could unwind one frame per generation.
  auto root = std::make_unique<zk_spiral>(1);
  zk_spiral* tail = root.get();
  for (int i = 0; i < 300000; ++i) {
    tail->kids[0] = std::make_unique<zk_spiral>(1);
    tail->nkids = 1;
    tail = tail->kids[0].get();
  }
  root.reset();
  SUCCEED();
}

}  // namespace
