// The yoyo field model: nodes, field, sampler, yoyo motion and scene object arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "yoyo/fieldmodel.h"
#include "yoyo/sceneobject.h"

namespace {

float Len(const v3& a) {
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

void ExpectV3(const v3& a, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, x, tol);
  EXPECT_NEAR(a.y, y, tol);
  EXPECT_NEAR(a.z, z, tol);
}

// The sampler's coordinate for one draw, written from the arithmetic it promises.
float CoordOf(int r) {
  return (static_cast<float>(r % 10000) * 0.0002f - 1.0f) * 20.0f;
}

// Every test samples from a generator of its own, fresh from its unseeded state.
class ModelTest : public ::testing::Test {
 protected:
  CRand rand;
};

// A model with one node of mass 3 and power 2 at the origin.
class OneNodeTest : public ModelTest {
 protected:
  void SetUp() override { model.PlaceNodes(1, 10.0f, 3.0f, 2.0f); }
  FieldModel model;
};

TEST_F(ModelTest, StartsWithSixNodesOnTheRingAndFortyFourYoyos) {
  FieldModel m;
  ASSERT_EQ(m.nodeCount, 6);
  EXPECT_FLOAT_EQ(m.level, 0.25f);
  EXPECT_FLOAT_EQ(m.range, 0.01f);
  EXPECT_FLOAT_EQ(m.delta, 0.1f);
  EXPECT_FLOAT_EQ(m.radius, 10.0f);
  ExpectV3(m.nodes[0].pos, 10.0f, 0.0f, 0.0f);
  ExpectV3(m.nodes[1].pos, 5.0f, 8.660254f, 0.0f);
  ExpectV3(m.nodes[3].pos, -10.0f, 0.0f, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(m.nodes[5].mass, 3.0f);
  EXPECT_FLOAT_EQ(m.nodes[5].pow, 2.0f);
  EXPECT_EQ(m.yoyoCount, 44);
  ASSERT_TRUE(m.pilot);
  EXPECT_EQ(m.pilot->model, &m);
  ExpectV3(m.pilot->body.position, 0.0f, 11.0f, 0.0f);
  ExpectV3(m.pilot->vel, 0.8f, 0.0f, 0.1f);
  // Six nodes at distance 10, each 3 / 10^2.
  EXPECT_NEAR(m.FieldAt(v3()), 0.18f, 1e-6f);
}

TEST_F(ModelTest, PlaceNodesEdgeCounts) {
  FieldModel m;
  m.PlaceNodes(1, 25.0f, 2.0f, 3.0f);
  ASSERT_EQ(m.nodeCount, 1);
  ExpectV3(m.nodes[0].pos, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(m.radius, 25.0f);

  for (int32_t count : {0, -4}) {
    SCOPED_TRACE(count);
    m.PlaceNodes(count, 10.0f, 3.0f, 2.0f);
    EXPECT_EQ(m.nodeCount, 0);
    EXPECT_EQ(m.FieldAt(v3(1.0f, 2.0f, 3.0f)), 0.0f);
    v3 g = m.Gradient(v3(1.0f, 2.0f, 3.0f));
    ExpectV3(g, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  // Too many to allocate: no nodes rather than a failure later.
  m.PlaceNodes(INT32_MAX, 10.0f, 3.0f, 2.0f);
  EXPECT_EQ(m.nodeCount, 0);
}

TEST_F(OneNodeTest, FieldGradientAndForceFollowTheNode) {
  EXPECT_FLOAT_EQ(model.FieldAt(v3(2.0f, 0.0f, 0.0f)), 0.75f);
  EXPECT_FLOAT_EQ(model.FieldAt(v3(0.0f, 3.0f, 4.0f)), 0.12f);

  // Worked by hand: the field 3 / r^2 a step of 0.1 further along each axis, less its value
  // 0.12 at r = 5, times 0.3 / 0.1 = 3: x (3 / 26.01 - 0.12) * 3, y (3 / 25.01 - 0.12) * 3.
  v3 g = model.Gradient(v3(5.0f, 0.0f, 0.0f));
  EXPECT_NEAR(g.x, -0.0139792, 1e-6);
  EXPECT_NEAR(g.y, -0.000143942, 1e-6);
  EXPECT_LT(g.x, 0.0f);  // towards the node

  v3 f = model.Force(v3(2.0f, 0.0f, 0.0f));
  ExpectV3(f, 0.75f, 0.0f, 0.0f);
  f = model.Force(v3(0.0f, -3.0f, 4.0f));
  ExpectV3(f, 0.0f, -0.12f * 0.6f, 0.12f * 0.8f);
  // At the node itself the push has no direction.
  ExpectV3(model.Force(v3()), 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(ModelTest, SampleFillsTheBandWithNormalsTowardsRisingField) {
  FieldModel m;
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(50), 0);
  EXPECT_EQ(m.Sample(cloud, 0.25f, 0.01f, 0, 10, rand), 10);
  EXPECT_EQ(m.Sample(cloud, 0.25f, 0.01f, 10, 0, rand), 50);  // batch 0: up to the end
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    const v3& p = cloud.positions[i];
    const v3& n = cloud.normals[i];
    float h = m.FieldAt(p);
    EXPECT_GE(h, 0.24f);
    EXPECT_LE(h, 0.26f);
    for (float c : {p.x, p.y, p.z}) {
      EXPECT_GE(c, -20.0f);
      EXPECT_LE(c, 19.996f);
    }
    EXPECT_NEAR(Len(n), 1.0f, 1e-5f);
    v3 ahead(p.x + 0.05f * n.x, p.y + 0.05f * n.y, p.z + 0.05f * n.z);
    EXPECT_GT(m.FieldAt(ahead), h);
  }
}

TEST_F(ModelTest, SampleAtOrPastItsLimitDrawsNothing) {
  FieldModel m;
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(20), 0);
  EXPECT_EQ(m.Sample(cloud, 0.25f, 0.01f, 20, 10, rand), 20);
  EXPECT_EQ(m.Sample(cloud, 0.25f, 0.01f, 25, 0, rand), 25);
  int next = DrawRand(rand);
  rand = CRand();
  EXPECT_EQ(next, DrawRand(rand));  // the generator did not move
}

TEST_F(ModelTest, FailingSlotReturnsItsIndexAfterTenThousandCandidates) {
  FieldModel m;
  m.PlaceNodes(0, 10.0f, 3.0f, 2.0f);  // field 0 everywhere: the band is never reached
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(20), 0);
  cloud.positions[3] = v3(7.0f, 7.0f, 7.0f);
  EXPECT_EQ(m.Sample(cloud, 0.25f, 0.01f, 3, 10, rand), 3);
  ExpectV3(cloud.positions[3], 7.0f, 7.0f, 7.0f, 0.0f);
  int next = DrawRand(rand);
  rand = CRand();
  for (int i = 0; i < 3 * FieldModel::kMaxCandidates; ++i) DrawRand(rand);
  EXPECT_EQ(next, DrawRand(rand));  // exactly three draws per candidate
}

TEST_F(ModelTest, BandContainingZeroAcceptsOnlyRealFieldValues) {
  FieldModel m;
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(30), 0);
  EXPECT_EQ(m.Sample(cloud, 0.0f, 0.05f, 0, 0, rand), 30);
  for (int i = 0; i < 30; ++i) {
    float h = m.FieldAt(cloud.positions[i]);
    EXPECT_GT(h, 0.0f);
    EXPECT_LE(h, 0.05f);
  }
}

TEST_F(OneNodeTest, CandidateOnANodeIsRejectedAndDrawsComeZYX) {
  int r[6];
  for (int& x : r) x = DrawRand(rand);
  // Put the node exactly where the first candidate falls; accept every finite value.
  model.nodes[0].pos = v3(CoordOf(r[2]), CoordOf(r[1]), CoordOf(r[0]));
  rand = CRand();
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(1), 0);
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(model.Sample(cloud, 0.0f, inf, 0, 1, rand), 1);
  ExpectV3(cloud.positions[0], CoordOf(r[5]), CoordOf(r[4]), CoordOf(r[3]), 0.0f);
  EXPECT_TRUE(std::isfinite(Len(cloud.normals[0])));
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The batch evaluation must give FieldAt's bits at every point: in the band, on a node
// (infinite), far away, and past the float range, for the usual power 2 and another.
TEST_F(ModelTest, FieldAtBatchGivesFieldAtBitForBit) {
  struct Case {
    const char* name;
    int32_t nodes;
    float radius, mass, pow;
  } cases[] = {{"start-up", 6, 10.0f, 3.0f, 2.0f}, {"power 1.5", 5, 7.0f, 2.0f, 1.5f},
               {"one node", 1, 10.0f, 3.0f, 2.0f}, {"no nodes", 0, 10.0f, 3.0f, 2.0f},
               {"overflow", 3, 4.0f, 3e38f, 2.0f}, {"negative", 4, 9.0f, -1.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldModel m;
    m.PlaceNodes(c.nodes, c.radius, c.mass, c.pow);
    const v3 node = c.nodes > 0 ? m.nodes[0].pos : v3();
    CRand draws;
    for (int b = 0; b < 2000; ++b) {
      float x[FieldModel::kBatch], y[FieldModel::kBatch], z[FieldModel::kBatch];
      float out[FieldModel::kBatch];
      for (int j = 0; j < FieldModel::kBatch; ++j) {
        x[j] = CoordOf(DrawRand(draws));
        y[j] = CoordOf(DrawRand(draws)) * (b % 3 == 0 ? 0.001f : 1.0f);
        z[j] = CoordOf(DrawRand(draws)) * (b % 2 == 0 ? 0.0f : 1.0f);
      }
      x[b % FieldModel::kBatch] = node.x;  // one lane exactly on a node
      y[b % FieldModel::kBatch] = node.y;
      z[b % FieldModel::kBatch] = node.z;
      m.FieldAtBatch(x, y, z, out);
      for (int j = 0; j < FieldModel::kBatch; ++j) {
        const float want = m.FieldAt(v3(x[j], y[j], z[j]));
        ASSERT_EQ(Bits(out[j]), Bits(want)) << "point " << x[j] << ", " << y[j] << ", " << z[j];
      }
    }
  }
}

// Sampling tries candidates several at a time; the points it takes, their order and where
// the generator stands afterwards must be those of trying them one by one.
TEST_F(ModelTest, SampleTakesThePointsOfOneByOneCandidates) {
  struct Case {
    float level, range;
  } cases[] = {{0.25f, 0.01f}, {0.25f, 0.002f}, {2.0f, 0.5f}, {0.0f, 1000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    FieldModel m;
    SceneObject cloud;
    ASSERT_EQ(cloud.AllocVertices(40), 0);
    CRand draws, replay;
    ASSERT_EQ(m.Sample(cloud, c.level, c.range, 0, 25, draws), 25);
    ASSERT_EQ(m.Sample(cloud, c.level, c.range, 25, 0, draws), 40);
    for (int i = 0; i < 40; ++i) {
      v3 P;
      float H;
      do {
        const int r1 = DrawRand(replay), r2 = DrawRand(replay), r3 = DrawRand(replay);
        P = v3(CoordOf(r3), CoordOf(r2), CoordOf(r1));
        H = m.FieldAt(P);
      } while (!(c.level - c.range <= H && H <= c.level + c.range));
      ASSERT_EQ(Bits(cloud.positions[i].x), Bits(P.x)) << i;
      ASSERT_EQ(Bits(cloud.positions[i].y), Bits(P.y)) << i;
      ASSERT_EQ(Bits(cloud.positions[i].z), Bits(P.z)) << i;
    }
    EXPECT_EQ(DrawRand(draws), DrawRand(replay));
  }
}

// With many nodes the work gives way between slices: stopped and gone on again, the sampler
// and the yoyos end exactly where work that runs through does.
TEST_F(ModelTest, WorkThatGivesWayEndsAsWorkThatRunsThrough) {
  struct Run {
    FieldModel m;
    SceneObject cloud;
    int sample_calls = 0, update_calls = 0;
  };
  auto run = [](bool interrupted, Run& out) {
    CRand r;
    out.m.PlaceNodes(3000, 10.0f, 0.006f, 2.0f);  // the start-up field, spread
    int asked = 0;
    if (interrupted) out.m.giveWay = [&asked] { return ++asked % 2 == 1; };
    ASSERT_EQ(out.cloud.AllocVertices(12), 0);
    for (int32_t at = 0; at < 12 && out.sample_calls < 1000; ++out.sample_calls)
      at = out.m.Sample(out.cloud, 0.25f, 0.01f, at, 12, r);
    for (int rounds = 0; rounds < 2 && out.update_calls < 1000; ++out.update_calls)
      rounds += out.m.UpdateYoyos() ? 1 : 0;
    out.m.giveWay = nullptr;
  };
  Run whole, sliced;
  run(false, whole);
  run(true, sliced);
  EXPECT_EQ(whole.sample_calls, 1);
  EXPECT_GT(sliced.sample_calls, 1);
  EXPECT_EQ(whole.update_calls, 2);
  EXPECT_GT(sliced.update_calls, 2);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(std::memcmp(&whole.cloud.positions[i], &sliced.cloud.positions[i], sizeof(v3)), 0);
    EXPECT_EQ(std::memcmp(&whole.cloud.normals[i], &sliced.cloud.normals[i], sizeof(v3)), 0);
  }
  ASSERT_EQ(whole.m.yoyoCount, sliced.m.yoyoCount);
  for (int i = 0; i < whole.m.yoyoCount; ++i)
    EXPECT_EQ(std::memcmp(&whole.m.yoyos[i]->body.position, &sliced.m.yoyos[i]->body.position,
                          sizeof(v3)),
              0)
        << i;
}

TEST_F(ModelTest, CreateYoyosColoursAndPlacesARow) {
  FieldModel m;
  m.CreateYoyos(1);
  ASSERT_EQ(m.yoyoCount, 1);
  const Yoyo& one = *m.yoyos[0];
  EXPECT_EQ(one.model, &m);
  EXPECT_FLOAT_EQ(one.body.color.r, 1.0f);
  EXPECT_FLOAT_EQ(one.body.color.g, 0.0f);
  EXPECT_NEAR(one.body.color.b, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(one.body.emissive.r, 0.0f);
  EXPECT_FLOAT_EQ(one.body.emissive.g, 0.4f);
  EXPECT_NEAR(one.body.emissive.b, 0.4f, 1e-6f);
  ExpectV3(one.body.position, 16.5f, 20.0f, 3.5f, 0.0f);
  ExpectV3(one.vel, 0.0f, 0.0f, 0.0f, 0.0f);
  ExpectV3(one.body.scale, 0.3f, 0.3f, 0.3f, 0.0f);
  EXPECT_EQ(one.body.vertexCount, 8);

  m.CreateYoyos(3);
  ASSERT_EQ(m.yoyoCount, 3);
  const SceneObject& first = m.yoyos[0]->body;
  EXPECT_FLOAT_EQ(first.color.g, 1.0f);
  EXPECT_FLOAT_EQ(first.emissive.r, 0.4f);
  ExpectV3(first.position, -16.5f, 20.0f, -3.5f, 0.0f);
  const SceneObject& mid = m.yoyos[1]->body;
  EXPECT_NEAR(mid.color.b, (std::cos(0.5 * 12.566) + 1.0) * 0.5, 1e-6);
  ExpectV3(mid.position, 0.0f, 20.0f, 0.0f, 0.0f);
}

TEST_F(ModelTest, NoYoyosLeavesOnlyThePilotMoving) {
  for (int32_t n : {0, -5}) {
    SCOPED_TRACE(n);
    FieldModel m;
    m.CreateYoyos(n);
    EXPECT_EQ(m.yoyoCount, 0);
    v3 before = m.pilot->body.position;
    m.UpdateYoyos();
    EXPECT_NE(m.pilot->body.position.x, before.x);
  }
}

TEST_F(ModelTest, SlowYoyoLeavesAtMinimumSpeedInItsOldDirection) {
  FieldModel m;
  m.PlaceNodes(0, 10.0f, 3.0f, 2.0f);  // no field: nothing pulls
  Yoyo& y = *m.pilot;
  y.body.position = v3(1.0f, 2.0f, 3.0f);
  y.vel = v3(0.006f, 0.0f, 0.008f);
  y.Step();
  ExpectV3(y.body.position, 1.006f, 2.0f, 3.008f);
  EXPECT_NEAR(Len(y.vel), 0.02f, 1e-7f);
  ExpectV3(y.vel, 0.012f, 0.0f, 0.016f, 1e-7f);

  y.vel = v3();
  y.Step();
  ExpectV3(y.vel, 0.0f, 0.0f, 0.0f, 0.0f);  // no direction to stretch along
  ExpectV3(y.body.position, 1.006f, 2.0f, 3.008f);

  Yoyo loose;  // no model: stays put
  loose.Step();
  ExpectV3(loose.body.position, 0.0f, 11.0f, 0.0f, 0.0f);
  ExpectV3(loose.vel, 0.8f, 0.0f, 0.1f, 0.0f);
}

TEST_F(OneNodeTest, YoyoInsideTheSurfaceIsPushedOutAndKeepsFalling) {
  Yoyo& y = *model.pilot;
  y.body.position = v3(0.0f, 3.3f, 0.0f);  // the surface lies at sqrt(12) = 3.46
  y.vel = v3(0.0f, -0.5f, 0.0f);
  y.Step();
  // Worked by hand with the field 3 / r^2: the gradient at (0, 3.3, 0) is (-0.000758,
  // -0.047900, -0.000758); four steps against it reach (0.003033, 3.491598, 0.003033), the
  // first point outside r = sqrt(12); the velocity 0.5 x 0.9997 down plus the gradient,
  // (-0.000758, -0.547750, -0.000758), then moves it to (0.002275, 2.943849, 0.002275) and is
  // kept times 0.98.
  ExpectV3(y.body.position, 0.0022746f, 2.9438487f, 0.0022746f, 2e-5f);
  ExpectV3(y.vel, -0.00074304f, -0.53679458f, -0.00074304f, 2e-5f);
}

TEST_F(ModelTest, PushOutStopsAtItsBoundWhenTheLevelIsNeverReached) {
  FieldModel m;
  m.level = -1.0f;  // positive masses: every point is inside
  Yoyo& y = *m.pilot;
  y.body.position = v3(0.0f, 5.0f, 0.0f);
  y.vel = v3();
  v3 g = m.Gradient(y.body.position);
  y.Step();
  // Pushed kMaxPushOut times against the same gradient, then moved by it once.
  float steps = FieldModel::kMaxPushOut - 1.0f;
  ExpectV3(y.body.position, -steps * g.x, 5.0f - steps * g.y, -steps * g.z, 1e-2f);
  EXPECT_GT(m.FieldAt(y.body.position), m.level);
}

TEST_F(OneNodeTest, YoyoOnANodeStaysFinite) {
  Yoyo& y = *model.pilot;
  y.body.position = v3();
  y.vel = v3(0.1f, 0.0f, 0.0f);
  y.Step();
  ExpectV3(y.body.position, 0.1f * 0.9997f, 0.0f, 0.0f);
  EXPECT_TRUE(std::isfinite(Len(y.vel)));
}

TEST(SceneObjectTest, StartValues) {
  SceneObject o;
  EXPECT_EQ(o.mode, 4);
  EXPECT_EQ(o.vertexCount, 0);
  EXPECT_EQ(o.triangleCount, 0);
  EXPECT_FLOAT_EQ(o.color.b, 0.9f);
  EXPECT_FLOAT_EQ(o.specular.b, 0.1f);
  EXPECT_FLOAT_EQ(o.ambient.r, 0.1f);
  EXPECT_EQ(o.hairLength, 0.0f);
  EXPECT_TRUE(o.drawFaces);
  EXPECT_EQ(o.orientation.z, 1.0f);
  EXPECT_EQ(o.orientation.w, 0.0f);
  EXPECT_FALSE(o.buffersReady);
}

TEST(SceneObjectTest, CubeKeepsModeAndPacksItsBuffers) {
  SceneObject o;
  o.mode = 2;
  o.color = {1.0f, 1.0f, 1.0f};
  o.MakeCube();
  EXPECT_EQ(o.mode, 2);
  EXPECT_FLOAT_EQ(o.color.r, 0.8f);  // Reset ran
  ASSERT_EQ(o.vertexCount, 8);
  ASSERT_EQ(o.triangleCount, 12);
  ExpectV3(o.positions[6], 1.0f, 1.0f, 1.0f, 0.0f);
  ExpectV3(o.normals[3], -1.0f, -1.0f, 1.0f, 0.0f);
  EXPECT_EQ(o.triangles[11].v[2], 6);

  o.texCoords[2] = v3(9.0f, 0.25f, 0.75f);
  o.triangles[1].v[0] = 65536 + 5;  // only the low 16 bits reach the index buffer
  o.FillBuffers();
  ASSERT_TRUE(o.buffersReady);
  const DrawVertex& d = o.vertexBuffer[2];
  EXPECT_EQ(d.x, 1.0f);
  EXPECT_EQ(d.y, -1.0f);
  EXPECT_EQ(d.z, 1.0f);
  EXPECT_EQ(d.nx, 1.0f);
  EXPECT_EQ(d.u, 0.25f);
  EXPECT_EQ(d.v, 0.75f);
  EXPECT_EQ(o.indexBuffer[3], 5);
  EXPECT_EQ(o.indexBuffer[35], 6);
}

TEST(SceneObjectTest, AllocationTooLargeLeavesTheObjectEmpty) {
  SceneObject o;
  o.MakeCube();
  o.FillBuffers();
  EXPECT_EQ(o.AllocVertices(INT32_MAX), 1);
  EXPECT_EQ(o.vertexCount, 0);
  EXPECT_FALSE(o.positions || o.normals || o.texCoords);
  EXPECT_EQ(o.AllocVertices(-1), 1);
  EXPECT_EQ(o.AllocTriangles(INT32_MAX), 1);
  EXPECT_EQ(o.triangleCount, 0);
  EXPECT_FALSE(o.triangles);
  EXPECT_FALSE(o.buffersReady);

  struct Case {
    int32_t vertices, triangles;
    int code;
  } cases[] = {{100000000, 0, 1}, {0, 400000000, 2}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SceneObject s;
    s.vertexCount = c.vertices;  // counts alone: the buffers are sized from them
    s.triangleCount = c.triangles;
    EXPECT_EQ(s.AllocBuffers(), c.code);
    EXPECT_EQ(s.buffersReady, c.code == 0);
    if (c.code != 0) {
      EXPECT_FALSE(s.vertexBuffer || s.indexBuffer);
    }
    s.vertexCount = s.triangleCount = 0;
  }
}

TEST(SceneObjectTest, AxisAngleNormalisesTheAxis) {
  SceneObject o;
  o.SetAxisAngle(v3(0.0f, 0.0f, 2.0f), 3.14159265f);
  EXPECT_NEAR(o.orientation.z, 1.0f, 1e-6f);
  EXPECT_NEAR(o.orientation.w, 0.0f, 1e-6f);
  o.SetAxisAngle(v3(3.0f, 4.0f, 0.0f), 1.0f);
  EXPECT_NEAR(o.orientation.x, 0.6f * std::sin(0.5), 1e-6);
  EXPECT_NEAR(o.orientation.y, 0.8f * std::sin(0.5), 1e-6);
  o.SetAxisAngle(v3(), 1.0f);
  EXPECT_EQ(o.orientation.x, 0.0f);
  EXPECT_NEAR(o.orientation.w, std::cos(0.5), 1e-6);
}

}  // namespace
