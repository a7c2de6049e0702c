// The renderer on a headless context, and on a window whose context cannot be made.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fizz/renderer.h"
#include "gfx/headless.h"

namespace {

// A window on a machine without any 3-D device.
class NoDeviceView : public gfx::View {
 public:
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
  // Empties the caller's pointer as well as returning the error, so Create is left with a code and
  // no context.
  gfx::Result CreateContext(std::unique_ptr<gfx::Context>& out) override {
    out.reset();
    return gfx::kNoDevice;
  }
};

struct Message {
  std::string caption, text;
};

// A renderer that records its message boxes instead of showing them.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    // Installed in the constructor, before a test can call Create, so a failure in Create is
    // recorded too.
    renderer.messageBox = [this](const std::string& c, const std::string& t) {
      messages.push_back({c, t});
    };
  }
  // A mesh of a few points, as the program draws its bubble.
  void MakePoints(Mesh& m) {
    m.SetVertexCount(3);
    m.SetTriangleCount(1);
    m.tris[0] = {0, 1, 2};
    m.verts[0] = {0.0, 0.0};
    m.verts[1] = {2.0, 0.0};
    m.verts[2] = {0.0, 2.0};
    for (int i = 0; i < 3; ++i) m.normals[i] = {0.0, 0.0, 1.0};
    m.emissive = {1.0, 1.0, 1.0, 1.0};
    m.SetMode(1, 1);
  }
  // Goes through the renderer's context, so it needs a Create that succeeded. It returns a
  // reference, which is why the tests copy a counter into an int before they act and compare
  // afterwards.
  const gfx::Stats& Stats() { return renderer.context->GetStats(); }

  Renderer renderer;
  std::vector<Message> messages;
};

TEST_F(RendererTest, NoDeviceShowsTheFixedTextOnceAndDrawsNothing) {
  NoDeviceView view;
  EXPECT_EQ(renderer.Create(&view), gfx::kNoDevice);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "D3DX Error");
  EXPECT_EQ(messages[0].text,
            "D3DXERR_NODIRECT3DDEVICEAVAILABLE\n\nNo suitable 3D device found.  Try enabling the "
            "reference rasterizer.");
  EXPECT_FALSE(renderer.ready);

  Mesh mesh;
  MakePoints(mesh);
  for (int frame = 0; frame < 3; ++frame) {
    // Frames are still attempted after the failed Create: BeginFrame and Draw report it by their
    // result, and EndFrame must bear being called without an open scene.
    EXPECT_EQ(renderer.BeginFrame(), gfx::kFail);
    EXPECT_EQ(renderer.Draw(&mesh), gfx::kFail);
    renderer.EndFrame();
  }
  // Still the one message from Create; a box for each frame would bury the user in them.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(mesh.packedDirty);  // not even prepared
  EXPECT_EQ(renderer.Release(), gfx::kOk);
}

TEST_F(RendererTest, OtherFailuresShowTheirNames) {
  // Create shows its own failure, so this gives the first message and the direct ShowError call
  // the second.
  EXPECT_EQ(renderer.Create(nullptr), gfx::kInvalidArg);
  renderer.ShowError(gfx::kFail);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "invalid argument");
  EXPECT_EQ(messages[1].text, "unspecified failure");
}

class HeadlessRenderer : public RendererTest {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests below can use the context
    // and camera without checking them.
    ASSERT_EQ(renderer.Create(&view), gfx::kOk);
    ASSERT_TRUE(renderer.ready);
  }
  gfx::HeadlessView view{800, 600};
};

TEST_F(HeadlessRenderer, ClientSizeSetsAspectAndProjection) {
  EXPECT_EQ(renderer.clientW, 800);
  EXPECT_EQ(renderer.clientH, 600);
  // The aspect is height over width, 600 / 800 = 0.75, not the more common width over height.
  EXPECT_EQ(renderer.camera.aspect, 0.75);
  // The projection is read only after a frame has run, since setting the size merely marks it
  // dirty.
  ASSERT_EQ(renderer.BeginFrame(), gfx::kOk);
  renderer.EndFrame();
  // Half of a 45 degree field of view is pi / 8, whose cotangent is about 2.414. The height keeps
  // that factor and the width gets 0.75 times it, about 1.811.
  const double cot = 1.0 / std::tan(M_PI / 8);
  EXPECT_NEAR(renderer.camera.proj->m[0][0], 0.75 * cot, 1e-6);
  EXPECT_NEAR(renderer.camera.proj->m[1][1], cot, 1e-6);
}

TEST_F(HeadlessRenderer, ResizesOnlyWhenTheClientSizeChanges) {
  const int before = Stats().resizes;  // the first size, taken during Create
  for (int i = 0; i < 2; ++i) {
    renderer.BeginFrame();
    renderer.EndFrame();
  }
  EXPECT_EQ(Stats().resizes, before);
  EXPECT_FALSE(renderer.camera.projDirty);

  view.SetSize(400, 400);
  renderer.BeginFrame();
  renderer.EndFrame();
  EXPECT_EQ(Stats().resizes, before + 1);
  EXPECT_EQ(renderer.context->Width(), 400);
  EXPECT_EQ(renderer.camera.aspect, 1.0);
  // Still dirty after the frame that took the new size: the projection for it is left to a later
  // frame.
  EXPECT_TRUE(renderer.camera.projDirty);

  // A minimised window keeps the last size and aspect.
  view.SetSize(0, 0);
  renderer.BeginFrame();
  renderer.EndFrame();
  EXPECT_EQ(Stats().resizes, before + 1);
  EXPECT_EQ(renderer.camera.aspect, 1.0);
}

TEST_F(HeadlessRenderer, ClearFlagsFollowTheSwitches) {
  // Flag 1 is the target and flag 2 the depth buffer. Depth is cleared only when clearDepth and
  // depthTest are both on, so {true, true, false} gives 1 and not 3.
  const struct {
    bool target, depth, test;
    uint32_t flags;
  } cases[] = {
      {true, true, true, 3},  {true, false, true, 1},   {true, true, false, 1},
      {false, true, true, 2}, {false, false, false, 0},
  };
  for (const auto& c : cases) {
    renderer.clearTarget = c.target;
    renderer.clearDepth = c.depth;
    renderer.depthTest = c.test;
    // The count shows that the flags checked below belong to this frame and were not left by the
    // case before.
    const int clears = Stats().clears;
    renderer.BeginFrame();
    renderer.EndFrame();
    EXPECT_EQ(Stats().clears, clears + 1);  // made even with no flags
    EXPECT_EQ(Stats().lastClearFlags, c.flags);
  }
}

TEST_F(HeadlessRenderer, DrawNeedsAMeshAndAScene) {
  Mesh mesh;
  MakePoints(mesh);
  EXPECT_EQ(renderer.Draw(&mesh), gfx::kFail);  // outside BeginFrame
  // A refused Draw returns before it touches the mesh: the vertices are not packed and no world
  // matrix is made.
  EXPECT_TRUE(mesh.packedDirty);
  EXPECT_FALSE(mesh.world);
  ASSERT_EQ(renderer.BeginFrame(), gfx::kOk);
  EXPECT_EQ(renderer.Draw(nullptr), gfx::kFail);
  EXPECT_EQ(renderer.Draw(&mesh), gfx::kOk);
  // The depth is 1 after a drawn mesh and after an invisible one alike, so Draw has to pop
  // whatever it pushes on either path.
  EXPECT_EQ(renderer.stack->Depth(), 1);
  renderer.EndFrame();
  EXPECT_EQ(renderer.Draw(&mesh), gfx::kFail);
  EXPECT_TRUE(messages.empty());
}

TEST_F(HeadlessRenderer, InvisibleMeshIsPreparedButNotPlaced) {
  Mesh mesh;
  MakePoints(mesh);
  // Replaces the mode from MakePoints so that there are lines to prepare: with edge selection 7
  // the single triangle gives nlines = 3.
  mesh.SetMode(3, 7);
  mesh.visible = false;
  const int draws = Stats().draws;
  ASSERT_EQ(renderer.BeginFrame(), gfx::kOk);
  // Skipping an invisible mesh counts as success, not as a failure.
  EXPECT_EQ(renderer.Draw(&mesh), gfx::kOk);
  EXPECT_FALSE(mesh.packedDirty);
  EXPECT_FALSE(mesh.linesDirty);
  EXPECT_EQ(mesh.packed[1].x, 2.0f);
  EXPECT_EQ(mesh.nlines, 3);
  EXPECT_FALSE(mesh.world);
  EXPECT_EQ(renderer.stack->Depth(), 1);
  EXPECT_EQ(Stats().draws, draws);
}

TEST_F(HeadlessRenderer, CullChangeIsSentOnce) {
  Mesh mesh;
  MakePoints(mesh);
  mesh.cullSel = 0;
  // The state after Create. Selection 0 turns it into 1 at the first Draw; the second Draw finds
  // it already set and sends nothing, hence one change for two draws.
  EXPECT_EQ(renderer.cull, 3u);
  const int changes = Stats().cullChanges;
  ASSERT_EQ(renderer.BeginFrame(), gfx::kOk);
  renderer.Draw(&mesh);
  renderer.Draw(&mesh);
  renderer.EndFrame();
  EXPECT_EQ(Stats().cullChanges, changes + 1);
  EXPECT_EQ(renderer.cull, 1u);
}

TEST_F(HeadlessRenderer, WorldMatrixScalesAndPlacesTheMesh) {
  Mesh mesh;
  MakePoints(mesh);
  mesh.scale = {2.0, 3.0, 4.0};
  mesh.position = {1.0, -2.0, 5.0};
  renderer.BeginFrame();
  renderer.Draw(&mesh);
  renderer.EndFrame();
  // Points are row vectors, so the translation stands in the last row and is applied after the
  // scale: (2, 0, 0) becomes (2 * 2 + 1, -2, 5) = (5, -2, 5).
  const float expect[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, -2, 5, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(mesh.world->m[i][j], expect[i][j]);
}

TEST_F(HeadlessRenderer, PointsShowWhereTheCameraSeesThem) {
  Mesh mesh;
  MakePoints(mesh);
  renderer.camera.eye = {0.0, 0.0, -30.0};
  renderer.camera.InvalidateView();
  // Without fog and on black, a pixel that no vertex touched reads as 0, so each non-zero pixel
  // counts as lit.
  renderer.fogOn = false;
  renderer.background = {0.0, 0.0, 0.0};
  renderer.BeginFrame();
  renderer.Draw(&mesh);
  renderer.EndFrame();
  std::vector<uint32_t> px;
  ASSERT_TRUE(renderer.context->ReadPixels(px));
  int lit = 0;
  for (uint32_t p : px) lit += p != 0;
  EXPECT_EQ(lit, 3);
  // Vertex (0, 2) is 4 scene units up at distance 30: 300 * cot(pi / 8) * 4 / 30 pixels.
  const int dy = static_cast<int>(300.0 / std::tan(M_PI / 8) * 4.0 / 30.0);
  // The offset truncates to 96, so rows 203 to 205 around the centre column are searched; row 0 is
  // the top. The 3 x 3 block allows a pixel of rounding, and the other two vertices lie well
  // outside it.
  int up = 0;
  for (int y = 300 - dy - 1; y <= 300 - dy + 1; ++y)
    for (int x = 399; x <= 401; ++x) up += px[y * 800 + x] != 0;
  EXPECT_EQ(up, 1);
}

TEST_F(HeadlessRenderer, ReleaseTwiceIsHarmless) {
  EXPECT_EQ(renderer.Release(), gfx::kOk);
  EXPECT_EQ(renderer.Release(), gfx::kOk);
  EXPECT_FALSE(renderer.ready);
  EXPECT_EQ(renderer.device, nullptr);
  // After Release a frame is refused through the result, though the device pointer is null.
  EXPECT_EQ(renderer.BeginFrame(), gfx::kFail);
}

TEST_F(HeadlessRenderer, LostContextIsRecreatedWhilePresenting) {
  Mesh mesh;
  MakePoints(mesh);
  renderer.camera.eye = {0.0, 0.0, -30.0};
  renderer.BeginFrame();
  renderer.Draw(&mesh);
  // The context goes after the drawing but before the present, so EndFrame is the first call that
  // can notice it.
  view.LoseContext();
  renderer.EndFrame();  // the present finds the loss and recovers
  EXPECT_TRUE(renderer.ready);
  EXPECT_EQ(renderer.context->TestState(), gfx::kOk);

  renderer.fogOn = false;
  renderer.background = {0.0, 0.0, 0.0};
  ASSERT_EQ(renderer.BeginFrame(), gfx::kOk);
  EXPECT_EQ(renderer.Draw(&mesh), gfx::kOk);
  renderer.EndFrame();
  std::vector<uint32_t> px;
  ASSERT_TRUE(renderer.context->ReadPixels(px));
  int lit = 0;
  for (uint32_t p : px) lit += p != 0;
  EXPECT_EQ(lit, 3);  // camera and states were given to the new context
  // A recovery that works is silent; the user sees no box.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
