// yoyo's device renderer, scene and frame, drawn without a display through a headless view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/context.h"
#include "gfx/headless.h"
#include "yoyo/devicerenderer.h"
#include "yoyo/fieldmodel.h"
#include "yoyo/frame.h"
#include "yoyo/scene.h"
#include "yoyo/scenemath.h"

namespace {

constexpr uint32_t kWhite = 0xffffff;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

int CountLit(const std::vector<uint32_t>& px) {
  int n = 0;
  for (uint32_t p : px) n += (p & 0xffffff) != 0 ? 1 : 0;
  return n;
}

// A 400 x 300 drawing area with a renderer built on it.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.SetWindow(&view);
    ASSERT_EQ(renderer.Create(), 0);
    ASSERT_TRUE(renderer.ready);
  }
  std::vector<uint32_t> Picture() {
    std::vector<uint32_t> px;
    EXPECT_TRUE(renderer.GetContext()->ReadPixels(px));
    return px;
  }
  gfx::HeadlessView view{400, 300};
  DeviceRenderer renderer;
};

// The scene attached to the renderer, the camera 5 units in front of the origin.
class SceneTest : public RendererTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(scene.Attach(&renderer, &view), 0);
    ASSERT_TRUE(renderer.ready);
    scene.eye = v3(0.0f, 0.0f, -5.0f);
    scene.up = v3(0.0f, 1.0f, 0.0f);
    D3DLIGHT2 light;
    light.color = {1.0f, 1.0f, 1.0f, 0.0f};
    light.direction = {0.0f, 0.0f, 1.0f};
    light.flags = D3DLIGHT_ACTIVE;
    ASSERT_EQ(renderer.SetLight(1, light), 0);
    cube.MakeCube();
    cube.FillBuffers();
  }
  int DrawCube() {
    scene.BeginFrame();
    scene.DrawObject(cube);
    scene.EndFrame();
    return CountLit(Picture());
  }
  Scene scene;
  SceneObject cube;
};

TEST(DeviceRendererTest, FixedProjectionAndClipVolumeOfTheArea) {
  DeviceRenderer r;
  const float expected[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 1}, {0, 0, -1, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(r.projection.m[i][j], expected[i][j]) << i << j;

  gfx::HeadlessView view(400, 300);
  r.SetWindow(&view);
  const Viewport& v = r.GetViewport();
  EXPECT_EQ(v.width, 400);
  EXPECT_EQ(v.height, 300);
  EXPECT_FLOAT_EQ(v.clipX, -1.0f);
  EXPECT_FLOAT_EQ(v.clipY, 0.75f);
  EXPECT_FLOAT_EQ(v.clipWidth, 2.0f);
  EXPECT_FLOAT_EQ(v.clipHeight, 1.5f);
}

// The headless context here is Mesa's software rasteriser, and the renderer says so.
TEST(DeviceRendererTest, CreateTellsASoftwareRasteriser) {
  DeviceRenderer r;
  gfx::HeadlessView view(64, 48);
  r.SetWindow(&view);
  EXPECT_FALSE(r.software);
  ASSERT_GE(r.Create(), 0);
  EXPECT_TRUE(r.ready);
  EXPECT_TRUE(r.software);
  r.Destroy();
}

TEST(DeviceRendererTest, WithoutADeviceNothingIsDrawnAndDestroyIsSafe) {
  DeviceRenderer r;
  r.Destroy();
  r.Destroy();
  EXPECT_FALSE(r.ready);
  EXPECT_EQ(r.Create(), 0);  // no window: nothing built
  EXPECT_FALSE(r.ready);
  D3DMATRIX m = IdentityMatrix();
  EXPECT_EQ(r.BeginScene(), E_FAIL);
  EXPECT_EQ(r.SetTransform(D3DTRANSFORMSTATE_WORLD, m), E_FAIL);
  EXPECT_EQ(r.SetMaterial(D3DMATERIAL{}), E_FAIL);
  EXPECT_EQ(r.SetLight(1, D3DLIGHT2{}), E_FAIL);
  DrawVertex v{};
  EXPECT_EQ(r.DrawPrimitive(D3DPT_POINTLIST, D3DFVF_VERTEX, &v, 1, 0), E_FAIL);
  EXPECT_EQ(r.Clear(), 0);
  EXPECT_EQ(r.Present(), 0);
  EXPECT_EQ(r.Rebuild(), 0);
}

TEST_F(RendererTest, LightSlotsOutsideZeroToNineAreRefused) {
  D3DLIGHT2 light;
  light.flags = D3DLIGHT_ACTIVE;
  ASSERT_EQ(renderer.SetLight(0, light), 0);
  for (int slot : {10, -1}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(renderer.SetLight(slot, light), E_FAIL);
  }
  EXPECT_TRUE(renderer.lightDescs[0]);
  for (int slot = 1; slot < DeviceRenderer::kLightSlots; ++slot)
    EXPECT_FALSE(renderer.lightDescs[slot]);
}

TEST_F(RendererTest, ProjectedPointsLandInTheClipVolume) {
  // View-space points at depth 2: x and y are doubled, then divided by the depth.
  const DrawVertex points[] = {
      {0.0f, 0.7f, 2.0f, 0, 0, 0, 0, 0},   // y 0.7 of 0.75: 10 pixels below the top
      {0.9f, 0.0f, 2.0f, 0, 0, 0, 0, 0},   // x 0.9 of 1: 380 pixels across
      {0.0f, -0.8f, 2.0f, 0, 0, 0, 0, 0},  // y -0.8: below the area
      {0.0f, 0.0f, 0.5f, 0, 0, 0, 0, 0},   // before the near plane
  };
  renderer.Clear();
  renderer.BeginScene();
  renderer.ApplyTransforms();
  EXPECT_EQ(renderer.DrawPrimitive(D3DPT_POINTLIST, D3DFVF_VERTEX, points, 4, D3DDP_DONOTLIGHT), 0);
  renderer.EndScene();
  EXPECT_EQ(renderer.Present(), 0);
  std::vector<uint32_t> px = Picture();
  EXPECT_EQ(CountLit(px), 2);
  auto near_lit = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (px[(y + dy) * 400 + x + dx] == kWhite) return true;
    return false;
  };
  EXPECT_TRUE(near_lit(200, 10));
  EXPECT_TRUE(near_lit(380, 150));
}

TEST_F(RendererTest, IndicesPastTheVerticesAreRefused) {
  DrawVertex v[3] = {};
  const uint16_t bad[3] = {0, 1, 3};
  renderer.BeginScene();
  EXPECT_EQ(renderer.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v, 3, bad, 3, 0),
            E_FAIL);
  EXPECT_EQ(renderer.DrawPrimitive(D3DPT_POINTLIST, D3DFVF_TLVERTEX, v, 3, 0),
            static_cast<HRESULT>(0x80070057u));
  renderer.EndScene();
}

TEST_F(SceneTest, LightsAreBackAfterARebuild) {
  scene.fillMode = 3;
  cube.color = {1.0f, 1.0f, 1.0f};
  cube.ambient = {0.0f, 0.0f, 0.0f};
  cube.emissive = {0.0f, 0.0f, 0.0f};
  const int lit = DrawCube();
  ASSERT_GT(lit, 1000);
  D3DLIGHT2 before = *renderer.lightDescs[1];

  view.SetSize(200, 100);
  ASSERT_EQ(renderer.Rebuild(), 0);
  EXPECT_TRUE(renderer.ready);
  EXPECT_FLOAT_EQ(renderer.GetViewport().clipY, 0.5f);
  EXPECT_EQ(renderer.GetContext()->Width(), 200);
  ASSERT_TRUE(renderer.lightDescs[1]);
  EXPECT_EQ(std::memcmp(renderer.lightDescs[1].get(), &before, sizeof before), 0);

  // A lost context is built anew on the next present; the light comes back with it.
  view.LoseContext();
  renderer.Present();
  ASSERT_TRUE(renderer.ready);
  EXPECT_GT(DrawCube(), 200);  // only the light can make a diffuse cube visible
}

TEST(SceneMathTest, NewObjectIsTurnedHalfAboutZ) {
  SceneObject o;
  v3 p = TransformPoint(v3(1.0f, 2.0f, 3.0f), WorldMatrix(o));
  EXPECT_FLOAT_EQ(p.x, -1.0f);
  EXPECT_FLOAT_EQ(p.y, -2.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);

  o.scale = v3(2.0f, 1.0f, 1.0f);
  o.position = v3(10.0f, 0.0f, 0.0f);
  p = TransformPoint(v3(1.0f, 0.0f, 0.0f), WorldMatrix(o));  // scaled, turned, moved
  EXPECT_FLOAT_EQ(p.x, 8.0f);
}

TEST(SceneMathTest, LookAtAndItsFallbacks) {
  struct Case {
    const char* name;
    v3 eye, at, up;
    v3 expectUp;  // the camera's up axis: column 2 of the matrix
  } cases[] = {
      {"plain", v3(0, 0, -10), v3(), v3(0, 1, 0), v3(0, 1, 0)},
      {"tilted up is straightened", v3(0, 0, -10), v3(), v3(0, 1, 1), v3(0, 1, 0)},
      {"up along the sight: (0,1,0)", v3(10, 0, 0), v3(), v3(-1, 0, 0), v3(0, 1, 0)},
      {"then (0,0,1)", v3(0, 10, 0), v3(), v3(0, 1, 0), v3(0, 0, 1)},
      {"no usable up: (0,1,0)", v3(0, 0, -10), v3(), v3(kNan, 0, 0), v3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3DMATRIX m;
    ASSERT_TRUE(LookAt(c.eye, c.at, c.up, m));
    EXPECT_NEAR(m.m[0][1], c.expectUp.x, 1e-6f);
    EXPECT_NEAR(m.m[1][1], c.expectUp.y, 1e-6f);
    EXPECT_NEAR(m.m[2][1], c.expectUp.z, 1e-6f);
    // The target lies straight ahead at its distance.
    v3 a = TransformPoint(c.at, m);
    EXPECT_NEAR(a.x, 0.0f, 1e-5f);
    EXPECT_NEAR(a.y, 0.0f, 1e-5f);
    EXPECT_NEAR(a.z, 10.0f, 1e-5f);
  }
  D3DMATRIX kept = IdentityMatrix();
  kept.m[3][0] = 7.0f;
  EXPECT_FALSE(LookAt(v3(1, 2, 3), v3(1, 2, 3), v3(0, 1, 0), kept));
  EXPECT_FALSE(LookAt(v3(kNan, 0, 0), v3(), v3(0, 1, 0), kept));
  EXPECT_EQ(kept.m[3][0], 7.0f);
}

TEST_F(SceneTest, DrawObjectStatesAndMaterialByMode) {
  struct Case {
    int mode, fillMode;
    uint32_t fill, cull;
    bool solidMaterial;
  } cases[] = {
      {1, 3, D3DFILL_WIREFRAME, D3DCULL_NONE, false},
      {2, 3, D3DFILL_POINT, D3DCULL_NONE, false},
      {3, 1, D3DFILL_SOLID, D3DCULL_CCW, true},
      {4, 1, D3DFILL_WIREFRAME, D3DCULL_NONE, false},
      {4, 2, D3DFILL_POINT, D3DCULL_NONE, false},
      {4, 3, D3DFILL_SOLID, D3DCULL_CCW, true},
  };
  SceneObject o;
  o.MakeCube();
  o.FillBuffers();
  o.color = {0.1f, 0.2f, 0.3f};
  o.emissive = {0.4f, 0.5f, 0.6f};
  o.ambient = {0.7f, 0.8f, 0.9f};
  o.specular = {0.15f, 0.25f, 0.35f};
  EXPECT_EQ(scene.material.power, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " fill " << c.fillMode);
    o.mode = c.mode;
    scene.fillMode = c.fillMode;
    scene.DrawObject(o);
    EXPECT_EQ(renderer.RenderState(D3DRENDERSTATE_FILLMODE), c.fill);
    EXPECT_EQ(renderer.RenderState(D3DRENDERSTATE_CULLMODE), c.cull);
    const D3DMATERIAL& m = scene.material;
    EXPECT_EQ(m.specular.g, 0.25f);
    if (c.solidMaterial) {
      EXPECT_EQ(m.diffuse.r, 0.1f);
      EXPECT_EQ(m.ambient.g, 0.8f);
      EXPECT_EQ(m.emissive.b, 0.6f);
      EXPECT_EQ(m.power, 12.0f);
    } else {
      EXPECT_EQ(m.emissive.r, 0.1f);  // the main colour glows
      EXPECT_EQ(m.diffuse.r, 0.0f);
      EXPECT_EQ(m.ambient.g, 0.0f);
    }
    // The world transform is back at rest afterwards.
    D3DMATRIX w;
    ASSERT_EQ(renderer.GetTransform(D3DTRANSFORMSTATE_WORLD, w), 0);
    EXPECT_EQ(w.m[3][0], 0.0f);
    EXPECT_EQ(w.m[0][0], 1.0f);
  }
  // The first wire-frame object met power 0; after a solid one the power stays 12.
  o.mode = 2;
  scene.DrawObject(o);
  EXPECT_EQ(scene.material.power, 12.0f);
}

TEST_F(SceneTest, FillModeShowsCornersEdgesOrFaces) {
  scene.fillMode = 2;
  const int points = DrawCube();
  scene.fillMode = 1;
  const int wire = DrawCube();
  scene.fillMode = 3;
  const int solid = DrawCube();
  EXPECT_GE(points, 4);
  EXPECT_LE(points, 8);
  EXPECT_GT(wire, 4 * points);
  EXPECT_GT(solid, 4 * wire);
}

TEST_F(SceneTest, FieldShowsTheCloudAsLinesAlongItsNormals) {
  SceneObject cloud;
  ASSERT_EQ(cloud.AllocVertices(1), 0);
  cloud.normals[0] = v3(1.0f, 0.0f, 0.0f);  // one point at the origin
  cloud.mode = 2;
  cloud.color = {1.0f, 1.0f, 1.0f};
  cloud.FillBuffers();
  FieldModel model;
  model.CreateYoyos(0);
  model.pilot->body.position = v3(0.0f, 500.0f, 0.0f);  // out of sight
  float time = 0.0f;
  FrameDrawer frame;
  frame.DrawFrame(scene, model, cloud, time, FrameSwitches{false, false, false});
  EXPECT_TRUE(cloud.drawFaces);
  const int point = CountLit(Picture());
  frame.DrawFrame(scene, model, cloud, time, FrameSwitches{false, false, true});
  EXPECT_FALSE(cloud.drawFaces);
  EXPECT_EQ(cloud.hairLength, 1.6f);
  const int line = CountLit(Picture());
  EXPECT_GE(point, 1);
  EXPECT_LE(point, 2);
  EXPECT_GT(line, 10);  // 1.6 units seen from about 34 away
}

TEST(FrameTest, OrbitAndRidingCameras) {
  Scene scene;
  FieldModel model;
  float time = 0.0f;
  PlaceCamera(scene, model, time, false);
  EXPECT_FLOAT_EQ(time, 0.003f);
  // Worked by hand: r = 34 + 30 sin(0.3121 x 0.003) = 34.028089, the eye at
  // (r sin 0.0024, 0, r cos 0.0024) = (0.0816673, 0, 34.027991).
  EXPECT_NEAR(scene.eye.x, 0.0816673, 1e-5);
  EXPECT_EQ(scene.eye.y, 0.0f);
  EXPECT_NEAR(scene.eye.z, 34.027991, 1e-4);
  EXPECT_EQ(scene.at.x, 0.0f);
  EXPECT_EQ(scene.up.y, 1.0f);
  // 499 frames on, t = 1.5: r = 34 + 30 sin(0.46815) = 47.537136, the eye at
  // (r sin 1.2, 0, r cos 1.2) = (44.306558, 0, 17.225222).
  for (int i = 0; i < 499; ++i) PlaceCamera(scene, model, time, false);
  EXPECT_NEAR(time, 1.5f, 1e-5f);
  EXPECT_NEAR(scene.eye.x, 44.306558, 1e-3);
  EXPECT_NEAR(scene.eye.z, 17.225222, 1e-3);
  time = 0.003f;

  // The pilot starts at (0, 11, 0) moving along (0.8, 0, 0.1).
  PlaceCamera(scene, model, time, true);
  EXPECT_FLOAT_EQ(time, 0.003f);
  // Twenty units behind it along its motion, worked by hand: 20 x (0.8, 0, 0.1) / 0.8062258.
  EXPECT_NEAR(scene.eye.x, -19.845558f, 1e-4f);
  EXPECT_NEAR(scene.eye.y, 11.0f, 1e-5f);
  EXPECT_NEAR(scene.eye.z, -2.4806947f, 1e-4f);
  EXPECT_EQ(scene.at.y, 11.0f);
  v3 f = model.Force(v3(0.0f, 11.0f, 0.0f));
  EXPECT_NEAR(scene.up.y, f.y / Length(f), 1e-6f);
  EXPECT_GT(scene.up.y, 0.9f);  // away from the ring below
}

}  // namespace
