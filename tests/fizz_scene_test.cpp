// The fizz window's set-up and frames, run headless through EGL, and the --headless program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fizz/scene_app.h"
#include "form/application.h"
#include "form/desktop/png_file.h"

namespace {

// 0.14 * 255 = 35.7 is cut to 35 = 0x23; rounding would give 0x24 and make every background pixel
// count as lit.
constexpr uint32_t kBackground = 0x0f0f23;  // 0.06, 0.06, 0.14 times 255, truncated

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance();
    dlg = app.dialog.get();
    ASSERT_TRUE(dlg->renderer && dlg->renderer->ready);
    // A fixed small size keeps the pixel counts independent of the size the window starts with.
    dlg->SimulateResize(320, 240);
  }
  void TearDown() override { app.ExitInstance(); }
  // One idle call runs one frame. A failed assertion leaves only this helper, and the test itself
  // goes on.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(framework.RunIdle());
  }
  const gfx::Stats& Stats() { return dlg->renderer->context->GetStats(); }
  int Lit() {
    std::vector<uint32_t> px;
    // An ASSERT needs a function returning void, so this one can only be an EXPECT.
    EXPECT_TRUE(dlg->renderer->context->ReadPixels(px));
    int n = 0;
    for (uint32_t p : px) n += p != kBackground;
    return n;
  }

  // Declared before the app, which is built with a reference to it and is destroyed first.
  form::Application framework{true};
  CSceneApp app{framework};
  CSceneDlg* dlg = nullptr;
};

TEST_F(SceneTest, SetUpDrawsTheBigBubbleAsPoints) {
  EXPECT_EQ(dlg->Caption(), "Fizzmoor");
  EXPECT_EQ(dlg->bubble.count, 3519);
  EXPECT_EQ(dlg->bubble.mesh, &dlg->mesh);
  // One vertex more than the bubble's count of 3519.
  EXPECT_EQ(dlg->mesh.nverts, 3520);
  EXPECT_EQ(dlg->mesh.mode, 1);
  EXPECT_EQ(dlg->mesh.edgeSel, 1);
  EXPECT_EQ(dlg->mesh.cullSel, 0);
  EXPECT_EQ(dlg->bubble.springs[0].stiffness, 1.0);
  EXPECT_EQ(dlg->bubble.springs[0].damping, 0.5789999961853027);
  EXPECT_FALSE(dlg->renderer->clearDepth);
  EXPECT_FALSE(dlg->renderer->depthTest);
  EXPECT_EQ(dlg->sceneTime, 0.0);
}

TEST_F(SceneTest, FirstFrameTint) {
  Frames(1);
  // The time step is 0.01f widened to double, and the constants below are widened floats too. The
  // comparisons are exact, so plain 0.01 or 0.8 would fail.
  const double t = 0.009999999776482582;
  EXPECT_EQ(dlg->sceneTime, t);
  const double base = 0.800000011920929, swing = 0.20000000298023224;
  EXPECT_EQ(dlg->mesh.emissive.r, base + swing * std::sin(0.6999499797821045 * t));
  EXPECT_EQ(dlg->mesh.emissive.g, base + swing * std::sin(0.7475500106811523 * t));
  EXPECT_EQ(dlg->mesh.emissive.b, base + swing * std::sin(0.6557499766349792 * t));
  EXPECT_EQ(dlg->mesh.emissive.a, 0.0);
  EXPECT_GT(dlg->mesh.emissive.r, 0.8);
  EXPECT_EQ(dlg->renderer->camera.eye.z, -30.0);
}

TEST_F(SceneTest, Frame100StillClearsAndFrame101LeavesTrails) {
  Frames(100);
  EXPECT_EQ(dlg->sceneTime, 0.9999999776482582);  // 100 sums of the widened 0.01f
  EXPECT_TRUE(dlg->renderer->clearTarget);
  EXPECT_EQ(Stats().lastClearFlags, gfx::kClearTarget);
  // Taken while each frame still clears, so it counts the points of a single frame.
  const int cleared = Lit();

  Frames(1);
  EXPECT_EQ(dlg->sceneTime, 1.0099999774247408);
  EXPECT_FALSE(dlg->renderer->clearTarget);
  EXPECT_EQ(Stats().lastClearFlags, 0u);

  // The points show over the background, and without clearing their trails pile up.
  Frames(99);
  // Makes sure the baseline is a real picture; against a count near zero the doubling below would
  // prove nothing.
  EXPECT_GT(cleared, 100);
  EXPECT_GT(Lit(), 2 * cleared);
}

TEST_F(SceneTest, EnterAndEscapeChangeNothing) {
  EXPECT_TRUE(dlg->SimulateKey(form::kReturn));
  EXPECT_TRUE(dlg->SimulateKey(form::kEscape));
  Frames(1);
  EXPECT_FALSE(dlg->QuitPosted());
  EXPECT_GT(dlg->sceneTime, 0.0);
}

TEST_F(SceneTest, MenuCommandsQuitAndOthersAreIgnored) {
  EXPECT_FALSE(dlg->OnCommand(1234));
  EXPECT_FALSE(dlg->QuitPosted());
  for (int id : {CSceneDlg::kCmdExit, CSceneDlg::kCmdClose}) {
    EXPECT_TRUE(dlg->OnCommand(id));
    EXPECT_TRUE(dlg->QuitPosted());
  }
  // Once the quit is posted no frame runs any more.
  const double t = dlg->sceneTime;
  // The idle call must still return true here, as Frames asserts it; only the scene time stands
  // still.
  Frames(2);
  EXPECT_EQ(dlg->sceneTime, t);
}

TEST(FizzHeadless, WritesThePictureOfTheLastFrame) {
  const std::string png = ::testing::TempDir() + "fizz_headless.png";
  // A picture left by an earlier run would otherwise let the test pass without a new one.
  std::remove(png.c_str());
  // 150 frames go past frame 100, so the picture holds trails as well as the points.
  const std::string cmd = std::string(PROGRAM_PATH) +
                          " --headless --frames 150 --size 200x150 --png " + png + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(form::ReadPng(png, w, h, px));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);
  EXPECT_EQ(px[0], kBackground);
  int lit = 0;
  for (uint32_t p : px) lit += p != kBackground;
  EXPECT_GT(lit, 200);

  // Asking for frames without --headless must end with a non-zero status.
  EXPECT_NE(std::system((std::string(PROGRAM_PATH) + " --frames 3 2> /dev/null").c_str()), 0);
}

}  // namespace
