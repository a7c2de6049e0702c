// The 3-D layer: matrix builders and stack, and a headless context drawing real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/context.h"
#include "gfx/headless.h"
#include "gfx/matrix.h"

namespace {

using gfx::Matrix;
using gfx::Vec3;

constexpr float kPi = 3.14159265358979f;

TEST(GfxMatrix, LookAtIsLeftHanded) {
  // From -z towards the origin: x stays right, y up, z into the screen.
  const Matrix v = gfx::LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  const float expect[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 10, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(v.m[i][j], expect[i][j]) << i << "," << j;

  // From +x towards the origin, left-handed: the world's +z axis points right.
  const Matrix s = gfx::LookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0});
  EXPECT_FLOAT_EQ(s.m[2][0], 1.0f);   // world z into view x
  EXPECT_FLOAT_EQ(s.m[0][2], -1.0f);  // world x into view z
  EXPECT_FLOAT_EQ(s.m[3][2], 5.0f);
}

TEST(GfxMatrix, LookAtWithoutDirectionGivesNoNaN) {
  const Matrix v = gfx::LookAtLH({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
  for (auto& row : v.m)
    for (float f : row) EXPECT_FALSE(std::isnan(f));
}

TEST(GfxMatrix, PerspectiveTakesHeightOverWidth) {
  const Matrix p = gfx::PerspectiveFovLH(kPi / 4, 0.75f, 0.1f, 100.0f);
  const float cot = 1.0f / std::tan(kPi / 8);
  EXPECT_NEAR(p.m[0][0], 0.75f * cot, 1e-5);
  EXPECT_NEAR(p.m[1][1], cot, 1e-5);
  const float q = 100.0f / (100.0f - 0.1f);
  EXPECT_FLOAT_EQ(p.m[2][2], q);
  EXPECT_EQ(p.m[2][3], 1.0f);
  EXPECT_FLOAT_EQ(p.m[3][2], -q * 0.1f);
  EXPECT_EQ(p.m[3][3], 0.0f);
  // Depth 0 at the near plane, 1 at the far plane.
  for (float z : {0.1f, 100.0f}) {
    const float zc = z * p.m[2][2] + p.m[3][2];
    EXPECT_NEAR(zc / z, z == 0.1f ? 0.0f : 1.0f, 1e-6);
  }
}

TEST(GfxMatrix, StackMultipliesOnTheRightAndKeepsItsBase) {
  gfx::MatrixStack s;
  Matrix t = gfx::Identity();
  t.m[3][0] = 5.0f;  // move x by 5
  Matrix sc = gfx::Identity();
  sc.m[0][0] = 2.0f;  // then scale x by 2
  s.Push();
  s.MultMatrix(t);
  s.MultMatrix(sc);
  EXPECT_EQ(s.Depth(), 2);
  EXPECT_EQ(s.GetTop().m[3][0], 10.0f);  // (0 + 5) * 2
  EXPECT_TRUE(s.Pop());
  EXPECT_EQ(s.GetTop().m[3][0], 0.0f);
  EXPECT_FALSE(s.Pop());
  EXPECT_EQ(s.Depth(), 1);
  s.MultMatrix(t);
  s.LoadIdentity();
  EXPECT_EQ(s.GetTop().m[3][0], 0.0f);
}

TEST(GfxResult, CodesAndTexts) {
  EXPECT_EQ(gfx::kFail, static_cast<int32_t>(0x80004005u));
  EXPECT_TRUE(gfx::Failed(gfx::kNoDevice));
  EXPECT_FALSE(gfx::Failed(gfx::kOk));
  EXPECT_EQ(gfx::ResultText(gfx::kNoDevice), "no 3-D device available");
  EXPECT_EQ(gfx::ResultText(static_cast<gfx::Result>(0x80001234u)), "unknown result 0x80001234");
}

// A 65 x 65 headless context looking from (0, 0, -10) at the origin with a 90 degree field
// of view: world (x, y, 0) lands at (32.5 + 3.25 x, 32.5 - 3.25 y), inside pixel 32 for 0.
class GfxHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(view.CreateContext(ctx), gfx::kOk);
    dev = &ctx->GetDevice();
    dev->SetTransform(gfx::Transform::View, gfx::LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    dev->SetTransform(gfx::Transform::Projection,
                      gfx::PerspectiveFovLH(kPi / 2, 1.0f, 1.0f, 100.0f));
    ctx->SetClearColor(0xff000000);
    ctx->Clear(gfx::kClearTarget | gfx::kClearDepth);
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> px;
    EXPECT_TRUE(ctx->ReadPixels(px));
    return px.at(static_cast<size_t>(y) * 65 + x);
  }
  int Lit() {
    std::vector<uint32_t> px;
    EXPECT_TRUE(ctx->ReadPixels(px));
    int n = 0;
    for (uint32_t p : px) n += p != 0;
    return n;
  }
  static gfx::Material Emissive(float r, float g, float b) {
    gfx::Material m;
    m.emissive = {r, g, b, 1};
    return m;
  }
  static gfx::Vertex V(float x, float y, float z = 0.0f) { return {x, y, z, 0, 0, -1, 0, 0}; }

  gfx::HeadlessView view{65, 65};
  std::unique_ptr<gfx::Context> ctx;
  gfx::Device* dev = nullptr;
};

TEST_F(GfxHeadless, ClearColourAndPersistentBackBuffer) {
  ctx->SetClearColor(0xff4c4c66);
  ctx->Clear(gfx::kClearTarget);
  EXPECT_EQ(Pixel(0, 0), 0x4c4c66u);
  EXPECT_EQ(ctx->UpdateFrame(), gfx::kOk);
  ctx->SetClearColor(0xff112233);
  ctx->Clear(0);  // flags 0 clear nothing
  EXPECT_EQ(ctx->UpdateFrame(), gfx::kOk);
  EXPECT_EQ(Pixel(64, 64), 0x4c4c66u);
  EXPECT_EQ(ctx->GetStats().lastClearFlags, 0u);
  EXPECT_EQ(ctx->GetStats().presents, 2);
}

TEST_F(GfxHeadless, PointsLandWherePerspectiveAndViewPutThem) {
  dev->SetMaterial(Emissive(1, 1, 1));
  const gfx::Vertex pts[] = {V(0, 0), V(5, 0), V(0, 5)};
  ASSERT_EQ(dev->DrawPrimitive(gfx::Primitive::Points, pts, 3, 0), gfx::kOk);
  EXPECT_EQ(Pixel(32, 32), 0xffffffu);
  EXPECT_EQ(Pixel(48, 32), 0xffffffu);  // +x to the right
  EXPECT_EQ(Pixel(32, 16), 0xffffffu);  // +y up
  EXPECT_EQ(Lit(), 3);
}

TEST_F(GfxHeadless, ResizeGivesAClearedBufferOfTheNewSize) {
  ctx->SetClearColor(0xffffffff);
  ctx->Clear(gfx::kClearTarget);
  ASSERT_EQ(ctx->Resize(20, 10), gfx::kOk);
  EXPECT_EQ(ctx->Width(), 20);
  std::vector<uint32_t> px;
  ASSERT_TRUE(ctx->ReadPixels(px));
  EXPECT_EQ(px.size(), 200u);
  EXPECT_EQ(px[0], 0u);
  // Nothing empty or absurd reaches GL.
  EXPECT_EQ(ctx->Resize(0, -5), gfx::kOk);
  EXPECT_EQ(ctx->Width(), 1);
  EXPECT_EQ(ctx->Height(), 1);
}

TEST_F(GfxHeadless, CullingFollowsScreenWinding) {
  dev->SetMaterial(Emissive(1, 1, 1));
  // On screen: top, bottom right, bottom left is clockwise, the front face.
  const gfx::Vertex cw[] = {V(0, 5), V(5, -5), V(-5, -5)};
  const gfx::Vertex ccw[] = {V(0, 5), V(-5, -5), V(5, -5)};
  const struct {
    gfx::Cull cull;
    bool cw_drawn, ccw_drawn;
  } cases[] = {
      {gfx::Cull::CounterClockwise, true, false},
      {gfx::Cull::Clockwise, false, true},
      {gfx::Cull::None, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cull));
    dev->SetCull(c.cull);
    for (const auto* tri : {cw, ccw}) {
      ctx->Clear(gfx::kClearTarget);
      dev->DrawPrimitive(gfx::Primitive::Triangles, tri, 3, 0);
      EXPECT_EQ(Pixel(32, 34) != 0, tri == cw ? c.cw_drawn : c.ccw_drawn);
    }
  }
}

TEST_F(GfxHeadless, DirectionalLightTravelsAlongItsDirection) {
  gfx::Material m;
  m.diffuse = {1, 0, 0, 1};
  dev->SetMaterial(m);
  dev->SetCull(gfx::Cull::None);
  const gfx::Vertex tri[] = {V(0, 5), V(5, -5), V(-5, -5)};  // normals towards the eye
  gfx::Light light;
  light.diffuse = {1, 1, 1, 1};
  dev->LightEnable(0, true);
  for (float dz : {1.0f, -1.0f}) {
    light.direction = {0, 0, dz};
    dev->SetLight(0, light);
    ctx->Clear(gfx::kClearTarget);
    dev->DrawPrimitive(gfx::Primitive::Triangles, tri, 3, 0);
    // Travelling away from the eye it lights the faces that look at the eye.
    EXPECT_EQ(Pixel(32, 34), dz > 0 ? 0xff0000u : 0u);
  }
  // Unlit drawing ignores light and material: plain white.
  ctx->Clear(gfx::kClearTarget);
  dev->DrawPrimitive(gfx::Primitive::Points, tri, 1, gfx::kDrawUnlit);
  EXPECT_EQ(Pixel(32, 16), 0xffffffu);
}

TEST_F(GfxHeadless, LinearFogByDistanceFromTheEye) {
  dev->SetMaterial(Emissive(1, 1, 1));
  dev->SetFog(true);
  dev->SetFogColor(0x000000ff);
  dev->SetFogRange(0.0f, 50.0f);
  const gfx::Vertex p[] = {V(0, 0, 0)};  // 10 from the eye: 80 % own colour
  dev->DrawPrimitive(gfx::Primitive::Points, p, 1, 0);
  const uint32_t c = Pixel(32, 32);
  EXPECT_NEAR(static_cast<int>(c >> 16), 204, 2);
  EXPECT_NEAR(static_cast<int>(c & 0xff), 255, 1);
}

TEST_F(GfxHeadless, DepthTestKeepsTheNearerSurface) {
  dev->SetCull(gfx::Cull::None);
  const gfx::Vertex near_tri[] = {V(0, 5, -1), V(5, -5, -1), V(-5, -5, -1)};
  const gfx::Vertex far_tri[] = {V(0, 5, 1), V(5, -5, 1), V(-5, -5, 1)};
  dev->SetMaterial(Emissive(1, 0, 0));
  dev->DrawPrimitive(gfx::Primitive::Triangles, near_tri, 3, 0);
  dev->SetMaterial(Emissive(0, 0, 1));
  dev->DrawPrimitive(gfx::Primitive::Triangles, far_tri, 3, 0);
  EXPECT_EQ(Pixel(32, 34), 0xff0000u);
  dev->SetDepthTest(false);
  dev->DrawPrimitive(gfx::Primitive::Triangles, far_tri, 3, 0);
  EXPECT_EQ(Pixel(32, 34), 0x0000ffu);
}

// Draws of one shape that differ only in world and material are merged into instanced draws:
// the picture must be the one the same draws make one by one (each with a vertex of its own, so
// that none is merged), overlaps going to the later draw, over more draws than one merge
// holds, with a light, a fog switched on midway and a read between.
TEST_F(GfxHeadless, SameShapeDrawsLookAsDrawnOneByOne) {
  gfx::Light light;
  light.diffuse = {0.6f, 0.5f, 0.4f, 1};
  light.direction = {0.3f, -0.2f, 1};
  dev->SetLight(2, light);
  dev->LightEnable(2, true);
  dev->SetDepthTest(false);
  dev->SetCull(gfx::Cull::None);
  const auto draw = [&](bool alone) {
    dev->SetFog(false);
    dev->SetFogRange(9.0f, 12.0f);
    ctx->Clear(gfx::kClearTarget);
    std::vector<uint32_t> px, mid;
    for (int i = 0; i < 21; ++i) {
      std::vector<gfx::Vertex> v = {V(-2, -2), V(-2, 2), V(2, 2), V(2, -2)};
      if (alone) v.push_back(V(static_cast<float>(i), 0));
      const uint16_t idx[] = {0, 1, 2, 0, 2, 3};
      Matrix w = gfx::Identity();
      w.m[3][0] = -8.0f + 0.8f * i;
      w.m[3][1] = static_cast<float>(i % 3) - 1.0f;
      w.m[3][2] = 0.1f * i;
      dev->SetTransform(gfx::Transform::World, w);
      gfx::Material m = Emissive(i % 5 / 8.0f, i % 7 / 12.0f, i % 3 / 4.0f);
      m.diffuse = {i % 4 / 6.0f, 0.3f, 0.2f, 1};
      dev->SetMaterial(m);
      if (i == 13) dev->SetFog(true);
      if (i == 17) {
        EXPECT_TRUE(ctx->ReadPixels(mid));
      }
      EXPECT_EQ(dev->DrawIndexedPrimitive(gfx::Primitive::Triangles, v.data(),
                                          static_cast<int>(v.size()), idx, 6, 0),
                gfx::kOk);
    }
    EXPECT_TRUE(ctx->ReadPixels(px));
    px.insert(px.end(), mid.begin(), mid.end());
    return px;
  };
  const std::vector<uint32_t> merged = draw(false), alone = draw(true);
  ASSERT_EQ(merged.size(), alone.size());
  EXPECT_EQ(merged, alone);
  std::vector<uint32_t> colours(merged.begin(), merged.begin() + 65 * 65);
  std::sort(colours.begin(), colours.end());
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 15);
}

// The depth buffer comes with the first draw that tests depth: it must then start at the far
// depth, and keep working across resizes.
TEST_F(GfxHeadless, DepthTestFirstUsedLateOrAfterAResize) {
  dev->SetCull(gfx::Cull::None);
  const gfx::Vertex near_tri[] = {V(0, 5, -1), V(5, -5, -1), V(-5, -5, -1)};
  const gfx::Vertex far_tri[] = {V(0, 5, 1), V(5, -5, 1), V(-5, -5, 1)};
  auto draw = [&](const gfx::Vertex* tri, float r, float g, float b) {
    dev->SetMaterial(Emissive(r, g, b));
    ASSERT_EQ(dev->DrawPrimitive(gfx::Primitive::Triangles, tri, 3, 0), gfx::kOk);
  };
  dev->SetDepthTest(false);
  draw(near_tri, 1, 1, 1);
  ASSERT_EQ(ctx->Resize(65, 65), gfx::kOk);
  ctx->Clear(gfx::kClearTarget | gfx::kClearDepth);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    dev->SetDepthTest(true);
    draw(far_tri, 0, 0, 1);
    EXPECT_EQ(Pixel(32, 34), 0x0000ffu);
    draw(near_tri, 1, 0, 0);
    draw(far_tri, 0, 1, 0);
    EXPECT_EQ(Pixel(32, 34), 0xff0000u);
    ASSERT_EQ(ctx->Resize(65, 65), gfx::kOk);
  }
}

TEST_F(GfxHeadless, IndexedDrawingChecksItsArguments) {
  dev->SetMaterial(Emissive(1, 1, 1));
  const gfx::Vertex pts[] = {V(0, 0), V(5, 0)};
  const uint16_t line[] = {0, 1};
  const uint16_t beyond[] = {0, 2};
  EXPECT_EQ(dev->DrawIndexedPrimitive(gfx::Primitive::Lines, pts, 2, line, 2, 0), gfx::kOk);
  EXPECT_EQ(Pixel(40, 32), 0xffffffu);
  EXPECT_EQ(dev->DrawIndexedPrimitive(gfx::Primitive::Lines, pts, 2, beyond, 2, 0),
            gfx::kInvalidArg);
  EXPECT_EQ(dev->DrawPrimitive(gfx::Primitive::Points, nullptr, 4, 0), gfx::kInvalidArg);
  EXPECT_EQ(dev->DrawPrimitive(gfx::Primitive::Points, pts, -1, 0), gfx::kInvalidArg);
  EXPECT_EQ(dev->SetLight(8, gfx::Light{}), gfx::kInvalidArg);
  EXPECT_EQ(dev->SetTexture(0, nullptr), gfx::kOk);
}

TEST_F(GfxHeadless, LostContextIsReportedAndANewOneWorks) {
  EXPECT_EQ(ctx->TestState(), gfx::kOk);
  view.LoseContext();
  EXPECT_EQ(ctx->TestState(), gfx::kContextLost);
  EXPECT_EQ(ctx->UpdateFrame(), gfx::kContextLost);
  EXPECT_EQ(ctx->Clear(gfx::kClearTarget), gfx::kFail);
  EXPECT_EQ(dev->SetCull(gfx::Cull::None), gfx::kFail);
  ctx.reset();
  ASSERT_EQ(view.CreateContext(ctx), gfx::kOk);
  ctx->SetClearColor(0xff00ff00);
  ctx->Clear(gfx::kClearTarget);
  EXPECT_EQ(Pixel(5, 5), 0x00ff00u);
  EXPECT_EQ(ctx->UpdateFrame(), gfx::kOk);
}

}  // namespace
