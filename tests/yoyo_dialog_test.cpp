// The yoyo dialog without a display: start-up generation and its countdown, regeneration from
// the edit fields, bounds on typed counts, new yoyos, layout, resizing and the keys. Also the
// edit fields' number reading.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "form/application.h"
#include "form/form.h"
#include "gfx/context.h"
#include "tests/given_settings.h"
#include "tests/layout_check.h"
#include "yoyo/fieldtext.h"
#include "yoyo/settings.h"
#include "yoyo/yoyodlg.h"

// Arrays that the scene objects ask for without exceptions fail from this many bytes on, as
// they would with the memory gone.
size_t g_nothrow_arrays_fail_from = SIZE_MAX;

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  if (n >= g_nothrow_arrays_fail_from) return nullptr;
  try {
    return ::operator new[](n);
  } catch (...) {
    return nullptr;
  }
}

namespace {

TEST(FieldTextTest, ReadsAsAtoiWithSaturation) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"1600", 1600},
      {"  -7x", -7},
      {"+12 3", 12},
      {"-", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
      {"99999999999999999999999999", INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldInt(c.text), c.value);
  }
  // Only the first 99 characters count.
  EXPECT_EQ(FieldInt(std::string(98, ' ') + "5"), 5);
  EXPECT_EQ(FieldInt(std::string(99, ' ') + "5"), 0);
  EXPECT_EQ(FieldInt(std::string(5000, '9')), INT32_MAX);
}

TEST(FieldTextTest, ReadsAsAtofWithinTheFloatRange) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"", 0.0f},         {"x1", 0.0f},         {"10.000", 10.0f}, {" 2.5e-1x", 0.25f},
      {"-.5", -0.5f},     {"3.", 3.0f},         {"1e", 1.0f},      {"7e+1", 70.0f},
      {"1e400", FLT_MAX}, {"-1e400", -FLT_MAX}, {"1e-400", 0.0f},  {"0.0001e-999999999999", 0.0f},
      {"nan", 0.0f},      {"inf", 0.0f},        {"0x10", 0.0f},    {"1e39", FLT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldFloat(c.text), c.value);
  }
  EXPECT_EQ(FieldFloat(std::string(5000, '9')), FLT_MAX);
  EXPECT_EQ(FieldFormat("cancel %d", -1), "cancel -1");
  EXPECT_EQ(FieldFormat("%.3f", 0.01f), "0.010");
}

// A headless application with the dialog built as at start-up.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { dlg = std::make_unique<CYoyoDlg>(); }
  // Stops the start-up generation, so that the button regenerates.
  void Cancel() {
    if (dlg->generating) dlg->Regenerate.Click();
    ASSERT_FALSE(dlg->generating);
  }
  form::Application app{true};
  std::unique_ptr<CYoyoDlg> dlg;
};

TEST_F(DialogTest, StartUpFieldsAndCountdownToACompleteCloud) {
  EXPECT_EQ(dlg->NumVerts.Text(), "1600");
  EXPECT_EQ(dlg->Nodes.Text(), "6");
  EXPECT_EQ(dlg->Rad.Text(), "10.000");
  EXPECT_EQ(dlg->Mass.Text(), "3.000");
  EXPECT_EQ(dlg->Pow.Text(), "2.000");
  EXPECT_EQ(dlg->Level.Text(), "0.250");
  EXPECT_EQ(dlg->Rnge.Text(), "0.010");
  EXPECT_EQ(dlg->NPC.Text(), "44");
  EXPECT_EQ(dlg->scene.fillMode, 3);
  EXPECT_FALSE(dlg->Tex.Checked() || dlg->Wire.Checked() || dlg->Point.Checked());
  ASSERT_TRUE(dlg->generating);
  EXPECT_EQ(dlg->generated, 10);

  dlg->Frame();
  EXPECT_EQ(dlg->Regenerate.Caption(), "cancel 1579");
  dlg->Frame();
  EXPECT_EQ(dlg->Regenerate.Caption(), "cancel 1569");
  int frames = 2;
  while (dlg->generating && frames < 1000) {
    dlg->Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 159);  // ten points per frame, done at N - 1
  EXPECT_EQ(dlg->Regenerate.Caption(), "Regenerate");
  EXPECT_GE(dlg->generated, 1599);
  EXPECT_GT(dlg->time, 0.0f);
  // The cloud shows in the drawing area.
  ASSERT_TRUE(dlg->renderer.ready);
  std::vector<uint32_t> px;
  ASSERT_TRUE(dlg->renderer.GetContext()->ReadPixels(px));
  int white = 0;
  for (uint32_t p : px) white += (p & 0xffffff) == 0xffffff ? 1 : 0;
  EXPECT_GT(white, 300);
}

TEST_F(DialogTest, ZeroPointsCompleteOnTheNextFrame) {
  Cancel();
  dlg->NumVerts.SetText("0");
  dlg->Regenerate.Click();
  EXPECT_TRUE(dlg->generating);
  EXPECT_EQ(dlg->NumVerts.Text(), "0");
  dlg->Frame();
  EXPECT_FALSE(dlg->generating);
  EXPECT_EQ(dlg->Regenerate.Caption(), "Regenerate");
}

// A cloud that cannot have its memory is said, not left blank in silence; the dialog goes
// on, and regenerates once memory is there again. First the points themselves (1600 of 12
// bytes each), then only the draw buffer (32 bytes a point).
TEST_F(DialogTest, ACloudWithoutMemoryIsSaidAndTheDialogGoesOn) {
  struct Case {
    size_t fail_from;
    const char* said;
    const char* num_verts;
    bool drawable;  // an empty cloud's buffers are had
  } cases[] = {{1600 * 12, "Not enough memory for 1600 points.\n", "0", true},
               {1600 * 32, "Not enough memory to draw 1600 points.\n", "1600", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Cancel();
    testing::internal::CaptureStderr();
    g_nothrow_arrays_fail_from = c.fail_from;
    dlg->Regenerate.Click();
    g_nothrow_arrays_fail_from = SIZE_MAX;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(dlg->NumVerts.Text(), c.num_verts);
    EXPECT_EQ(dlg->cloud->buffersReady, c.drawable);
    Cancel();
    dlg->NumVerts.SetText("1600");
    dlg->Regenerate.Click();
    EXPECT_TRUE(dlg->cloud->buffersReady);
    EXPECT_EQ(dlg->cloud->vertexCount, 1600);
  }
}

TEST_F(DialogTest, NoNodesNeverCompletesUntilCancelled) {
  Cancel();
  dlg->Nodes.SetText("0");
  dlg->Regenerate.Click();
  EXPECT_EQ(dlg->Nodes.Text(), "0");
  EXPECT_EQ(dlg->Mass.Text(), "");
  EXPECT_EQ(dlg->Pow.Text(), "");
  EXPECT_EQ(dlg->NPC.Text(), "44");  // a new model always brings 44 yoyos
  for (int i = 0; i < 3; ++i) {
    dlg->Frame();
    EXPECT_EQ(dlg->Regenerate.Caption(), "cancel 1599");
  }
  dlg->Regenerate.Click();
  EXPECT_FALSE(dlg->generating);
  EXPECT_EQ(dlg->Regenerate.Caption(), "Regenerate");
}

TEST_F(DialogTest, CancelKeepsThePartialCloud) {
  for (int i = 0; i < 5; ++i) dlg->Frame();
  dlg->Regenerate.Click();
  EXPECT_FALSE(dlg->generating);
  EXPECT_EQ(dlg->generated, 60);
  dlg->Frame();
  EXPECT_EQ(dlg->generated, 60);
  const SceneObject& cloud = *dlg->cloud;
  ASSERT_TRUE(cloud.buffersReady);
  EXPECT_EQ(cloud.vertexCount, 1600);
  EXPECT_EQ(cloud.vertexBuffer[59].x, cloud.positions[59].x);
  // The slots not sampled show as the last found point, not as a dot at the origin.
  EXPECT_EQ(cloud.vertexBuffer[1599].y, cloud.positions[59].y);
}

TEST_F(DialogTest, FieldsAreReadInOrderAndBounded) {
  Cancel();
  const FieldModel* before = dlg->model.get();
  dlg->NumVerts.SetText("-5");
  dlg->Regenerate.Click();
  EXPECT_EQ(dlg->model.get(), before);  // a negative count restores the fields
  EXPECT_EQ(dlg->NumVerts.Text(), "1600");

  // Counts beyond the guards give the guards (one at a time: together they would make the
  // first frames slow).
  dlg->NumVerts.SetText("0");
  dlg->Nodes.SetText("5000000");
  dlg->Rad.SetText("12.5");
  dlg->Mass.SetText("2");
  dlg->Pow.SetText("1e999");
  dlg->Level.SetText("0.5");
  dlg->Rnge.SetText(std::string(3000, '7'));
  dlg->Regenerate.Click();
  EXPECT_EQ(dlg->Nodes.Text(), std::to_string(CYoyoDlg::kMaxNodes));
  EXPECT_EQ(dlg->Rad.Text(), "12.500");
  EXPECT_EQ(dlg->Mass.Text(), "2.000");
  EXPECT_EQ(dlg->model->nodes[0].pow, FLT_MAX);
  EXPECT_EQ(dlg->Level.Text(), "0.500");
  EXPECT_EQ(dlg->model->range, FLT_MAX);
  dlg->Frame();  // a frame still comes back
  EXPECT_FALSE(dlg->generating);

  dlg->NumVerts.SetText("99999999999999999999");
  dlg->Nodes.SetText("6");
  dlg->Regenerate.Click();
  EXPECT_EQ(dlg->NumVerts.Text(), std::to_string(CYoyoDlg::kMaxVerts));
  EXPECT_TRUE(dlg->generating);
}

TEST_F(DialogTest, NewReplacesOnlyTheYoyos) {
  const SceneObject* cloud = dlg->cloud.get();
  dlg->NPC.SetText("0");
  dlg->New.Click();
  EXPECT_EQ(dlg->model->yoyoCount, 0);
  ASSERT_TRUE(dlg->model->pilot);
  EXPECT_EQ(dlg->cloud.get(), cloud);
  dlg->Frame();

  dlg->NPC.SetText("4000000000");
  dlg->New.Click();
  EXPECT_EQ(dlg->model->yoyoCount, CYoyoDlg::kMaxYoyos);
  EXPECT_EQ(dlg->NPC.Text(), std::to_string(CYoyoDlg::kMaxYoyos));
}

TEST_F(DialogTest, LayoutInDialogUnitsAndResizing) {
  EXPECT_EQ(dlg->ClientWidth(), 393);
  EXPECT_EQ(dlg->ClientHeight(), 375);
  const struct {
    const form::Control& c;
    int left, top, width, height;
  } places[] = {
      {dlg->POV, 0, 0, 38, 23},          {dlg->Field, 39, 0, 38, 23},
      {dlg->Point, 0, 98, 77, 24},       {dlg->NumVerts, 0, 133, 75, 20},
      {dlg->Regenerate, 0, 306, 75, 20}, {dlg->New, 38, 333, 36, 20},
      {dlg->DrawArea, 77, 0, 315, 375},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.top);
    EXPECT_EQ(p.c.Left(), p.left);
    EXPECT_EQ(p.c.Top(), p.top);
    EXPECT_EQ(p.c.Width(), p.width);
    EXPECT_EQ(p.c.Height(), p.height);
  }
  dlg->SimulateResize(500, 300);
  EXPECT_EQ(dlg->DrawArea.Left(), 77);
  EXPECT_EQ(dlg->DrawArea.Width(), 425);
  EXPECT_EQ(dlg->DrawArea.Height(), 300);
  ASSERT_TRUE(dlg->renderer.ready);
  EXPECT_EQ(dlg->renderer.GetViewport().width, 425);
  EXPECT_EQ(dlg->renderer.GetContext()->Width(), 425);
  dlg->SimulateResize(40, 10);  // narrower than the strip: the area keeps a pixel
  EXPECT_EQ(dlg->DrawArea.Width(), 1);
  dlg->Frame();
}

// At twice the scale the strip is twice as wide and the drawing area starts and ends where the
// strip's doubled width says; at its minimum, at any scale, the strip stays whole.
TEST(DialogLayout, ScaledStripAndMinimumSize) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    layout_check::ScaleFor scaled(scale);
    form::Application app{true};
    CYoyoDlg dlg;
    if (scale == 2.0) {
      EXPECT_EQ(dlg.ClientWidth(), 786);
      EXPECT_EQ(dlg.POV.Width(), 76);
      EXPECT_EQ(dlg.Field.Left(), 78);
      EXPECT_EQ(dlg.NumVerts.Top(), 266);
      dlg.SimulateResize(1000, 600);
      EXPECT_EQ(dlg.DrawArea.Left(), 154);
      EXPECT_EQ(dlg.DrawArea.Width(), 850);
    }
    EXPECT_EQ(layout_check::FaultsAtMinimumSize(dlg), "");
  }
}

TEST_F(DialogTest, FillModeButtons) {
  dlg->Wire.Click();
  EXPECT_EQ(dlg->scene.fillMode, 1);
  dlg->Point.Click();
  EXPECT_EQ(dlg->scene.fillMode, 2);
  dlg->Tex.Click();
  EXPECT_EQ(dlg->scene.fillMode, 3);
}

TEST_F(DialogTest, AboutBoxFromF1) {
  EXPECT_TRUE(dlg->SimulateKey(form::kF1));
  app.SetOnIdle([](bool&) {});
  app.RunIdle();  // the box opens from the event loop (and closes at once without a display)
  CAboutDlg about;
  EXPECT_EQ(about.Caption(), "About yoyo");
  EXPECT_EQ(about.Text.Caption(), "yoyo Version 1.0");
  EXPECT_EQ(about.OK.Caption(), "OK");
  EXPECT_EQ(about.ClientWidth(), 326);
  EXPECT_EQ(about.ClientHeight(), 89);
  // Escape cancels the box as a standard dialog's Escape does; other keys are left alone.
  EXPECT_FALSE(about.SimulateKey('A'));
  EXPECT_EQ(about.ModalResult(), form::mrNone);
  EXPECT_TRUE(about.SimulateKey(form::kEscape));
  EXPECT_EQ(about.ModalResult(), form::mrCancel);
}

// The context menu with the about command is offered over the drawing area too: the
// dialog's own mouse events fire there, not only on the strip's grey background.
TEST_F(DialogTest, DrawingAreaLeavesTheMouseToTheDialog) {
  int right_presses = 0;
  dlg->OnMouseDown = [&](form::Form&, form::MouseButton b, form::ShiftState, int, int) {
    right_presses += b == form::MouseButton::Right ? 1 : 0;
  };
  const int x = dlg->DrawArea.Left() + dlg->DrawArea.Width() / 2;
  const int y = dlg->DrawArea.Height() / 2;
  dlg->SimulateMouseDown(form::MouseButton::Right, x, y);
  EXPECT_EQ(right_presses, 1);
  dlg->SimulateMouseDown(form::MouseButton::Right, 5, 5);  // on "POV": the button's own
  EXPECT_EQ(right_presses, 1);
}

TEST_F(DialogTest, EnterDoesNothingAndEscapeEnds) {
  EXPECT_TRUE(dlg->SimulateKey(form::kReturn));
  EXPECT_TRUE(dlg->model);
  EXPECT_TRUE(dlg->generating);
  EXPECT_TRUE(dlg->SimulateKey(form::kEscape));
  EXPECT_FALSE(dlg->model);
  EXPECT_FALSE(dlg->cloud);
  EXPECT_FALSE(dlg->renderer.ready);
  dlg->Frame();  // an idle pass after the end draws nothing and does not fail
  dlg->Regenerate.Click();
  dlg->New.Click();
}

// The command line types the fields and regenerates (cancelling the start-up generation
// first), and clicks the fill and camera buttons, as a user would.
TEST_F(DialogTest, CommandLineSettingsRegenerateFromTheFields) {
  ApplySettings(
      *dlg, GivenSettings(Settings(), {"--vertices", "200", "--nodes", "3", "--radius", "5",
                                       "--mass", "2", "--power", "1.5", "--level", "0.5", "--range",
                                       "0.05", "--fill", "wire", "--pov"}));
  EXPECT_TRUE(dlg->generating);
  EXPECT_EQ(dlg->cloud->vertexCount, 200);
  EXPECT_EQ(dlg->NumVerts.Text(), "200");
  EXPECT_EQ(dlg->Nodes.Text(), "3");
  EXPECT_EQ(dlg->Rad.Text(), "5.000");
  EXPECT_EQ(dlg->Mass.Text(), "2.000");
  EXPECT_EQ(dlg->Pow.Text(), "1.500");
  EXPECT_FLOAT_EQ(dlg->level, 0.5f);
  EXPECT_FLOAT_EQ(dlg->range, 0.05f);
  EXPECT_EQ(dlg->scene.fillMode, 1);
  EXPECT_TRUE(dlg->Wire.Checked());
  EXPECT_TRUE(dlg->POV.Checked());
  ApplySettings(*dlg, GivenSettings(Settings(), {"--fill", "point", "--no-pov"}));
  EXPECT_EQ(dlg->scene.fillMode, 2);
  EXPECT_TRUE(dlg->Point.Checked() && !dlg->Wire.Checked());
  EXPECT_FALSE(dlg->POV.Checked());
  EXPECT_EQ(dlg->cloud->vertexCount, 200);  // no field given: no new generation
}

}  // namespace
