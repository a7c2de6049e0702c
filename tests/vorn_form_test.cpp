// vorn's window logic without a display: the headless application drives the same form.
#include <gtest/gtest.h>

#include "form/application.h"
#include "form/link_settings.h"
#include "tests/given_settings.h"
#include "tests/layout_check.h"
#include "vorn/settings.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

using vorn::TForm1;

namespace {

class VornForm : public ::testing::Test {
 protected:
  form::Application app{true};
  TOKBottomDlg dlg;
  TForm1 f{app, dlg};
  vornworld& w() { return *f.World; }
};

TEST_F(VornForm, StartUpSlidersAndCaptions) {
  EXPECT_EQ(f.TrackBar1.Position(), 396);
  EXPECT_EQ(f.TrackBar2.Position(), 250);
  EXPECT_EQ(f.TrackBar3.Position(), 390);
  EXPECT_EQ(f.TrackBar4.Position(), 314);
  EXPECT_EQ(f.TrackBar5.Position(), 99);
  EXPECT_EQ(f.TrackBar3.LineSize(), 0);
  EXPECT_EQ(f.TrackBar1.PageSize(), 2);
  EXPECT_EQ(f.LabelFPS.Caption(), "Hz");
  EXPECT_EQ(f.LabelNum.Caption(), "100");
  EXPECT_EQ(f.Button4.Caption(), "}");
  EXPECT_EQ(f.Button5.Caption(), "Mouse");
  EXPECT_TRUE(f.Linked);
  EXPECT_EQ(w().twist, 2.382f);  // assigning positions ran no handler
}

TEST_F(VornForm, SlidersSetTheWorld) {
  // Exact values: a slider's value is position x 0.001 rounded to float once, so a 32-bit
  // 0.001 (twist 2.37600017 at 396) shows here.
  struct Case {
    form::TrackBar* slider;
    int position;
    float vornworld::*field;
    float expected;
  };
  const Case cases[] = {
      {&f.TrackBar1, 0, &vornworld::twist, 0.0f},
      {&f.TrackBar1, 396, &vornworld::twist, 2.376f},
      {&f.TrackBar1, 700, &vornworld::twist, 4.2f},
      {&f.TrackBar1, 999, &vornworld::twist, 5.994f},
      {&f.TrackBar2, 396, &vornworld::grav, 1.584f},
      {&f.TrackBar2, 11, &vornworld::grav, 0.044f},
      {&f.TrackBar2, 500, &vornworld::grav, 2.0f},
      {&f.TrackBar3, 700, &vornworld::dampa, 0.759900033f},
      {&f.TrackBar3, 999, &vornworld::dampa, 0.00399395265f},
      {&f.TrackBar4, 389, &vornworld::dampb, 0.977101982f},
  };
  for (const Case& c : cases) {
    c.slider->UserMove(c.position);
    EXPECT_EQ(w().*c.field, c.expected) << "position " << c.position;
  }

  // Linked damping: Damp B follows Damp A, every dot gets the same factor 1 - 0.5^4.
  f.TrackBar3.UserMove(500);
  EXPECT_EQ(f.TrackBar4.Position(), 500);
  for (int i = 0; i < w().count; ++i) ASSERT_FLOAT_EQ(w().damp[i], 0.9375f);

  // Position 1000 stops a dot where it is.
  f.TrackBar4.UserMove(1000);
  EXPECT_EQ(f.TrackBar3.Position(), 1000);
  EXPECT_EQ(w().damp[0], 0.0f);
}

TEST_F(VornForm, UnlinkedDampBLeavesDampA) {
  f.Button4Click();
  EXPECT_EQ(f.Button4.Caption(), "-");
  EXPECT_FALSE(f.Linked);
  const float a = w().dampa;
  const int pos_a = f.TrackBar3.Position();
  f.TrackBar4.UserMove(200);
  EXPECT_EQ(f.TrackBar3.Position(), pos_a);
  EXPECT_EQ(w().dampa, a);
  EXPECT_EQ(w().damp[0], a);
  EXPECT_FLOAT_EQ(w().dampb, 1.0f - 0.2f * 0.2f * 0.2f * 0.2f);
}

TEST_F(VornForm, LinkButtonTwiceGivesOneDamping) {
  f.Button4.Click();
  f.Button4.Click();
  EXPECT_EQ(f.Button4.Caption(), "}");
  EXPECT_EQ(f.TrackBar4.Position(), f.TrackBar3.Position());
  for (int i = 1; i < w().count; ++i) ASSERT_EQ(w().damp[i], w().damp[0]);
}

TEST_F(VornForm, VelocityButtonsUndoEachOther) {
  for (int s = 0; s < 20; ++s) w().Step();
  std::vector<v3> before(w().vel.get(), w().vel.get() + w().count);
  auto same = [&] {
    for (int i = 0; i < w().count; ++i)
      if (w().vel[i].x != before[i].x || w().vel[i].y != before[i].y) return false;
    return true;
  };
  f.Button1.Click();
  EXPECT_FALSE(same());
  f.Button1.Click();
  EXPECT_TRUE(same());
  f.Button2.Click();
  EXPECT_EQ(w().vel[7].x, before[7].y);  // a quarter turn: (y, -x)
  EXPECT_EQ(w().vel[7].y, -before[7].x);
  f.Button3.Click();
  EXPECT_TRUE(same());
}

TEST_F(VornForm, NumSliderSetsCount) {
  struct Case {
    int position, count;
  } cases[] = {{0, 1}, {500, 5000}, {1000, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    f.TrackBar5.UserMove(c.position);
    EXPECT_EQ(w().count, c.count);
    EXPECT_EQ(f.LabelNum.Caption(), std::to_string(c.count));
  }
}

TEST_F(VornForm, TimerShowsFramesOfTheLastTick) {
  for (int i = 0; i < 3; ++i) app.RunIdle();
  f.Timer1.Tick();
  EXPECT_EQ(f.LabelFPS.Caption(), "3Hz");
  EXPECT_EQ(f.LabelNum.Caption(), "1000");
  EXPECT_EQ(f.Frames, 0);
}

TEST_F(VornForm, RightClickPausesAndResumes) {
  const int y = 300;  // on the drawing area
  f.SimulateMouseDown(form::MouseButton::Right, 100, y);
  EXPECT_FALSE(app.HasOnIdle());
  EXPECT_FALSE(app.RunIdle());
  f.Timer1.Tick();
  EXPECT_EQ(f.LabelFPS.Caption(), "0Hz");
  f.SimulateMouseDown(form::MouseButton::Right, 100, y);
  EXPECT_TRUE(app.RunIdle());
  EXPECT_EQ(f.Frames, 1);
}

TEST_F(VornForm, DraggingPutsTheAttractorUnderThePointer) {
  // Client 490 x 602 below a 113-pixel band: 24.5 x 24.45 pixels per unit.
  f.SimulateMouseDown(form::MouseButton::Left, 10, 50);  // on the controls band
  f.SimulateMouseMove(300, 400);
  EXPECT_FALSE(f.Dragging);
  EXPECT_EQ(w().attractor.x, 0.0f);

  f.SimulateMouseDown(form::MouseButton::Left, 245, 357);
  EXPECT_EQ(w().attractor.x, 0.0f);  // pressing alone does not move it
  f.SimulateMouseMove(294, 406);
  EXPECT_FLOAT_EQ(w().attractor.x, 2.0f);
  EXPECT_FLOAT_EQ(w().attractor.y, 49.0f / 24.45f);
  EXPECT_EQ(w().attractor.z, 0.0f);
  f.SimulateMouseUp(form::MouseButton::Left, 294, 406);
  f.SimulateMouseMove(100, 500);
  EXPECT_FLOAT_EQ(w().attractor.x, 2.0f);
}

TEST_F(VornForm, ResizeRescalesTheBox) {
  f.SimulateResize(600, 413);
  EXPECT_EQ(f.Scale.x, 30.0f);
  EXPECT_EQ(f.Scale.y, 15.0f);
  EXPECT_EQ(f.Offset.x, 300.0f);
  EXPECT_EQ(f.Offset.y, 263.0f);

  // No drawing area at all: frames draw nothing and dragging leaves the attractor alone.
  f.SimulateResize(0, 113);
  app.RunIdle();
  f.SimulateMouseDown(form::MouseButton::Left, 0, 200);
  f.SimulateMouseMove(5, 5);
  EXPECT_EQ(w().attractor.x, 0.0f);
}

TEST_F(VornForm, FrameDrawsColouredDotsOnBlack) {
  app.RunIdle();
  const form::Canvas& c = f.GetCanvas();
  int black = 0, lit = 0;
  for (int y = 113; y < 601; ++y)
    for (int x = 0; x < 490; ++x) (c.Pixel(x, y) == 0 ? black : lit)++;
  EXPECT_GT(lit, 500);
  EXPECT_LE(lit, 1000);
  EXPECT_GT(black, 200000);
  // Dot 0's pixel carries its colour.
  int x, y;
  f.Project(w().pos[0], x, y);
  EXPECT_EQ(c.Pixel(x, y), form::Rgb(191, 191, 191));
}

TEST_F(VornForm, AutoPathStaysInTheBoxAndAutoTimeSaturates) {
  f.Button5.Click();
  EXPECT_EQ(f.Button5.Caption(), "Auto");
  for (int i = 0; i < 2000; ++i) {
    f.AutoStep();
    ASSERT_GE(w().attractor.x, -8.74f);
    ASSERT_LE(w().attractor.x, 4.74f);
    ASSERT_EQ(w().attractor.z, -8.0f * 0.0f);
  }
  f.AutoTime = 131072.0f;
  f.AutoStep();
  EXPECT_EQ(f.AutoTime, 131072.015625f);
  f.AutoTime = 262144.0f;
  f.AutoStep();
  EXPECT_EQ(f.AutoTime, 262144.0f);
}

// The command line moves the controls as a user would, in the order given: the handlers
// run, so the world follows, and linked damping sliders move together.
TEST_F(VornForm, CommandLineSettingsMoveTheControls) {
  ApplySettings(
      f, GivenSettings(Settings(), {"--no-linked", "--dots", "5000", "--twist", "3", "--gravity",
                                    "1", "--damp-a", "0", "--damp-b", "1", "--auto"}));
  EXPECT_EQ(f.TrackBar5.Position(), 500);
  EXPECT_EQ(w().count, 5000);
  EXPECT_EQ(f.LabelNum.Caption(), "5000");
  EXPECT_EQ(f.TrackBar1.Position(), 500);
  EXPECT_FLOAT_EQ(w().twist, 3.0f);
  EXPECT_FLOAT_EQ(w().grav, 1.0f);
  EXPECT_EQ(f.TrackBar3.Position(), 0);
  EXPECT_EQ(f.TrackBar4.Position(), 1000);
  EXPECT_EQ(w().dampa, 1.0f);
  EXPECT_EQ(w().dampb, 0.0f);
  EXPECT_FALSE(f.Linked);
  EXPECT_EQ(f.Button4.Caption(), "-");
  EXPECT_TRUE(f.AutoMode);
  EXPECT_EQ(f.Button5.Caption(), "Auto");

  // Linked, as at start: the last damping given sets both; on/off settings already in
  // their state click nothing.
  TOKBottomDlg dlg2;
  TForm1 g(app, dlg2);
  ApplySettings(g, GivenSettings(Settings(), {"--linked", "--no-auto", "--damp-a", "0.2",
                                              "--damp-b", "0.5", "--dots", "1"}));
  EXPECT_TRUE(g.Linked);
  EXPECT_FALSE(g.AutoMode);
  EXPECT_EQ(g.TrackBar3.Position(), 500);
  EXPECT_EQ(g.TrackBar4.Position(), 500);
  EXPECT_EQ(g.World->dampa, g.World->dampb);
  EXPECT_EQ(g.World->count, 1);
  ApplySettings(g, GivenSettings(Settings(), {"--dots", "10000", "--twist", "0.0031"}));
  EXPECT_EQ(g.World->count, 10000);
  EXPECT_EQ(g.TrackBar1.Position(), 1);  // the nearest step of the slider
}

// A page keeps the controls in its address: what the address keeps of a form, read back and
// applied to a new one, leaves it in the same state, to the bit of every damping, whatever
// way the sliders and the link between them were moved.
TEST(VornLink, TheAddressOfAFormBringsANewFormToItsState) {
  form::Application app{true};
  TOKBottomDlg dlg;
  const struct {
    const char* name;
    void (*change)(TForm1&);
    const char* query;
  } cases[] = {
      {"twist", [](TForm1& f) { f.TrackBar1.UserMove(123); }, "twist=0.74"},
      {"unlinked, Damp B",
       [](TForm1& f) {
         f.Button4.Click();
         f.TrackBar4.UserMove(800);
       },
       "no-linked&damp-b=0.8"},
      {"unlinked apart, relinked",
       [](TForm1& f) {
         f.Button4.Click();
         f.TrackBar3.UserMove(100);
         f.TrackBar4.UserMove(900);
         f.Button4.Click();
       },
       "damp-a=0.1&damp-b=0.1"},
      {"unlinked apart",
       [](TForm1& f) {
         f.Button4.Click();
         f.TrackBar4.UserMove(900);
         f.TrackBar3.UserMove(100);
       },
       "no-linked&damp-a=0.1&damp-b=0.9"},
      {"linked, Damp A back at its start", [](TForm1& f) { f.TrackBar3.UserMove(390); },
       "damp-b=0.39"},
      {"dots, gravity, auto",
       [](TForm1& f) {
         f.TrackBar5.UserMove(1000);
         f.TrackBar2.UserMove(7);
         f.Button5.Click();
       },
       "dots=10000&gravity=0.028&auto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1 a(app, dlg);
    const auto start = CurrentSettings(a);
    c.change(a);
    const std::string query = form::LinkQuery("", CurrentSettings(a), start, Settings());
    EXPECT_EQ(query, c.query);
    const form::LinkReading reading = form::ReadLinkQuery(query, Settings(), {});
    EXPECT_EQ(reading.problems, "");
    TForm1 b(app, dlg);
    ApplySettings(b, reading.settings);
    const vornworld &x = *a.World, &y = *b.World;
    EXPECT_EQ(y.count, x.count);
    EXPECT_EQ(y.twist, x.twist);
    EXPECT_EQ(y.grav, x.grav);
    EXPECT_EQ(y.dampa, x.dampa) << query;
    EXPECT_EQ(y.dampb, x.dampb) << query;
    EXPECT_EQ(b.Linked, a.Linked);
    EXPECT_EQ(b.AutoMode, a.AutoMode);
    EXPECT_EQ(b.TrackBar3.Position(), a.TrackBar3.Position());
    EXPECT_EQ(b.TrackBar4.Position(), a.TrackBar4.Position());
  }
}

// Shrunk to its minimum, at any scale, the band keeps its sliders whole and apart; only the
// dots' area below it goes.
TEST(VornLayout, ControlsStayWholeAndApartAtTheMinimumSize) {
  for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    layout_check::ScaleFor scaled(scale);
    form::Application app{true};
    TOKBottomDlg dlg;
    TForm1 f{app, dlg};
    EXPECT_EQ(layout_check::FaultsAtMinimumSize(f), "");
    EXPECT_EQ(f.ClientHeight(), f.TopPanel.Height());
  }
}

}  // namespace
