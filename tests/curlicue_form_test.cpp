// The curlicue form without a display: settings read on rebuild, the buttons, pausing,
// the mapping from world to paint-box pixels, and resistance to extreme edit texts.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "curlicue/regrowth.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "curlicue/world_to_pixel.h"
#include "form/application.h"
#include "tests/given_settings.h"
#include "tests/layout_check.h"

using curlicue::TForm1;

namespace {

// Tests the curlicue form by driving it as a user would and stepping it by hand. The fixture
// builds a new form for each test; Frames runs the idle loop, which grows and draws the trees, and
// the tests read the roots' fields and the pixels of PaintBox1. A rebuild is recognised by an arc
// of 0 and a box wholly in the form's colour. Regrowth gets its times from the tests, while the
// pixel mapping and the layout are tested outside the fixture.
constexpr form::Color kFormColor = form::Rgb(128, 0, 64);
// Divided as double and then narrowed, about 0.52588; 5.974 is the frequency the form starts with.
// The exact comparisons below rest on the same steps.
const float kDefaultPeriod = static_cast<float>(3.14159265359 / 5.974);

class CurlicueForm : public testing::Test {
 protected:
  // Declared before the form, which is built from it, and so destroyed after it.
  form::Application app{true};
  TForm1 f{app};

  form::Canvas& Box() { return f.PaintBox1.GetCanvas(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.RunIdle();
  }
  int CountBox(form::Color c) {
    int n = 0;
    for (int y = 0; y < Box().Height(); ++y)
      for (int x = 0; x < Box().Width(); ++x) n += Box().Pixel(x, y) == c ? 1 : 0;
    return n;
  }
  bool BoxIsCleared() { return CountBox(kFormColor) == Box().Width() * Box().Height(); }
  void Type(form::Edit& e, const std::string& text) {
    for (char c : text) e.UserType(c);
  }
  // Replaces the whole text at once, unlike Type, which adds to it key by key; 13 is Enter, which
  // makes the form read its settings.
  void SetAndEnter(form::Edit& e, const std::string& text) {
    e.SetText(text);
    e.UserType(13);
  }
};

TEST_F(CurlicueForm, StartsWithTwoRootsAroundTheCentreOnACleanBox) {
  EXPECT_EQ(f.Caption().rfind("Spirals", 0), 0u);
  EXPECT_EQ(Box().Width(), 500);
  EXPECT_EQ(Box().Height(), 583);
  EXPECT_TRUE(BoxIsCleared());

  const zk_spiral& a = *f.RootA;
  const zk_spiral& b = *f.RootB;
  EXPECT_EQ(a.pos.x, 0.0f);
  EXPECT_EQ(a.pos.y, -0.24f);
  EXPECT_EQ(a.dir.y, 1.0f);
  EXPECT_EQ(b.pos.x, 0.0f);
  EXPECT_EQ(b.pos.y, 0.24f);
  EXPECT_EQ(b.dir.y, -1.0f);
  EXPECT_EQ(b.turn, a.turn);  // the same sense: images of each other under a half turn

  for (const zk_spiral* r : {&a, &b}) {
    EXPECT_EQ(r->spawn_period, kDefaultPeriod);
    EXPECT_NEAR(r->spawn_period, 0.52588f, 1e-5f);
    EXPECT_EQ(r->next_spawn, kDefaultPeriod * 0.1f);
    EXPECT_EQ(r->out_size, 0.31f);
    EXPECT_EQ(r->in_size, 0.14f);
    EXPECT_EQ(r->spawn_delay, 3.7f);
    EXPECT_EQ(r->parent_decay, -0.02f);
    // Two bits: 1 follows CheckBox1 and 2 follows CheckBox2, as the toggles in a later test show
    // (3, then 2, then 0).
    EXPECT_EQ(r->mode, 3);
    EXPECT_EQ(r->start_dir, 1);
  }
  EXPECT_EQ(f.MultButton.Caption(), "/");
  EXPECT_EQ(f.Button3.Caption(), "Start Out");
}

TEST_F(CurlicueForm, FirstFrameDrawsBothRootsThroughTheCentre) {
  Frames(1);
  // One frame carries each root past the centre from its start 0.24 away, so the two lines
  // overlap.
  EXPECT_GT(f.RootA->pos.y, 0.0f);
  EXPECT_LT(f.RootB->pos.y, 0.0f);
  // x = (0 + 23) * 500 / 46 = 250; y = (18 - y) * 583 / 36: RootA runs from 295 up to 288
  // (left out), RootB from 287 down to 294 (left out).
  EXPECT_EQ(f.OffsetX, 250.0f);
  // Negative because y grows upwards in the world and downwards in the box.
  EXPECT_NEAR(f.ScaleY, -583.0f / 36.0f, 1e-5f);
  for (int y = 287; y <= 295; ++y) EXPECT_EQ(Box().Pixel(250, y), form::clWhite) << y;
  EXPECT_EQ(Box().Pixel(250, 286), kFormColor);
  EXPECT_EQ(Box().Pixel(250, 296), kFormColor);
  // RootA paints 295 to 289 and RootB 287 to 293: seven pixels each, five of them shared, nine in
  // all.
  EXPECT_EQ(CountBox(form::clWhite), 9);
}

TEST_F(CurlicueForm, TypingChangesNothingUntilEnter) {
  form::Edit* edits[] = {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4, &f.Edit5};
  for (form::Edit* e : edits) {
    SCOPED_TRACE(e->Hint());
    // Gives the trees an arc and white pixels to lose, so that the zero and the clean box below
    // can only come from Enter.
    Frames(5);
    const float arc = f.RootA->arc;
    Type(*e, "7");
    EXPECT_EQ(f.RootA->arc, arc);
    EXPECT_FALSE(BoxIsCleared());
    e->UserType(13);
    EXPECT_EQ(f.RootA->arc, 0.0f);
    EXPECT_TRUE(BoxIsCleared());
    EXPECT_EQ(e->Text().back(), '7');  // Enter itself adds nothing
  }
  // The typed 7 lands at the end of each text: 0.31 becomes 0.317, and 5.974 becomes 5.9747.
  EXPECT_EQ(f.RootA->out_size, 0.317f);
  EXPECT_EQ(f.RootB->in_size, 0.147f);
  EXPECT_EQ(f.RootA->spawn_delay, 3.77f);
  EXPECT_EQ(f.RootB->parent_decay, -0.027f);
  EXPECT_EQ(f.RootA->spawn_period, static_cast<float>(3.14159265359 / 5.9747));
}

TEST_F(CurlicueForm, SpawnFrequencyGivesThePeriod) {
  struct Case {
    std::string text;
    bool mult;
    float period;
  };
  const float pi = static_cast<float>(3.14159265359);
  // A text that gives no number, and zero of either sign, count as frequency 1 and so give pi.
  // Dividing by 1e-45 would give a period above 1e45, past the largest float (about 3.4e38), so
  // the period stops there.
  const Case cases[] = {
      {"", false, pi},
      {"abc", false, pi},
      {"0", false, pi},
      {"-0", false, pi},
      {"2", false, pi / 2.0f},
      {"2", true, pi * 2.0f},
      {"-5.974", false, -kDefaultPeriod},
      {"1e-45", false, std::numeric_limits<float>::max()},  // saturates, never infinite
      {"1e999", true, std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" mult " + std::to_string(c.mult));
    if (f.MultMode != c.mult) f.MultButton.Click();
    SetAndEnter(f.Edit1, c.text);
    EXPECT_FLOAT_EQ(f.RootA->spawn_period, c.period);
    EXPECT_EQ(f.RootB->spawn_period, f.RootA->spawn_period);
  }
}

TEST_F(CurlicueForm, NegativeFrequencyGrowsTreesWithoutChildren) {
  SetAndEnter(f.Edit1, "-5.974");
  // Long enough for the roots to stop, which the next line checks for RootA, so the child counts
  // are taken over a whole growth.
  Frames(1100);
  EXPECT_FALSE(f.RootA->active);
  EXPECT_EQ(f.RootA->nkids, 0);
  EXPECT_EQ(f.RootB->nkids, 0);
}

TEST_F(CurlicueForm, PauseTwiceContinuesTheSameTrees) {
  Frames(3);
  // Kept to tell going on from starting anew: the same root with a larger arc was not rebuilt.
  const zk_spiral* a = f.RootA.get();
  const float arc = a->arc;
  const int white = CountBox(form::clWhite);
  f.Button4.Click();
  EXPECT_TRUE(f.Paused);
  Frames(3);
  EXPECT_EQ(f.RootA->arc, arc);
  EXPECT_EQ(CountBox(form::clWhite), white);
  f.Button4.Click();
  Frames(1);
  EXPECT_EQ(f.RootA.get(), a);
  EXPECT_GT(f.RootA->arc, arc);
  EXPECT_GT(CountBox(form::clWhite), white);
}

TEST_F(CurlicueForm, StartBeginsNewTreesAndEndsAPause) {
  Frames(10);
  // Paused first, so that Start has a pause to end; the single frame at the end shows that growth
  // goes on.
  f.Button4.Click();
  f.Button1.Click();
  EXPECT_FALSE(f.Paused);
  EXPECT_EQ(f.RootA->arc, 0.0f);
  EXPECT_TRUE(BoxIsCleared());
  Frames(1);
  EXPECT_GT(f.RootA->arc, 0.0f);
}

TEST_F(CurlicueForm, MultButtonTogglesCaptionAndPeriodAndRestarts) {
  const float pi_times = static_cast<float>(3.14159265359 * 5.974);
  const struct {
    const char* caption;
    float period;
  } steps[] = {{"X", pi_times}, {"/", kDefaultPeriod}};
  for (const auto& s : steps) {
    Frames(4);
    f.MultButton.Click();
    EXPECT_EQ(f.MultButton.Caption(), s.caption);
    EXPECT_EQ(f.RootA->spawn_period, s.period);
    EXPECT_EQ(f.RootA->arc, 0.0f);
    EXPECT_TRUE(BoxIsCleared());
  }
}

TEST_F(CurlicueForm, StartDirButtonAndCheckBoxesRebuildWithNewSettings) {
  Frames(4);
  f.Button3.Click();
  EXPECT_EQ(f.Button3.Caption(), "Start In");
  EXPECT_EQ(f.RootA->start_dir, 0);
  EXPECT_EQ(f.RootB->start_dir, 0);
  EXPECT_EQ(f.RootA->arc, 0.0f);
  f.Button3.Click();
  EXPECT_EQ(f.Button3.Caption(), "Start Out");
  EXPECT_EQ(f.RootA->start_dir, 1);

  Frames(4);
  f.CheckBox1.UserToggle();
  EXPECT_EQ(f.RootA->mode, 2);
  EXPECT_EQ(f.RootA->arc, 0.0f);
  f.CheckBox2.UserToggle();
  EXPECT_EQ(f.RootB->mode, 0);
  Frames(300);
  // Mode 0 has both bits off: a child may be listed, but none may grow.
  for (int i = 0; i < f.RootA->nkids; ++i) EXPECT_FALSE(f.RootA->kids[i]->active);
}

TEST_F(CurlicueForm, ResizeRestartsAndStretchesTheWorldToTheNewBox) {
  Frames(20);
  // The side panel takes 97 of the 800 pixels, which leaves 703 for the box.
  f.SimulateResize(800, 600);
  EXPECT_EQ(Box().Width(), 703);
  EXPECT_EQ(Box().Height(), 600);
  EXPECT_EQ(f.RootA->arc, 0.0f);
  EXPECT_TRUE(BoxIsCleared());
  Frames(1);
  // x = 23 * 703 / 46 = 351.5; y = (18 + 0.24) * 600 / 36 = 304 for RootA's start.
  EXPECT_EQ(Box().Pixel(351, 303), form::clWhite);
  // 351.5 is truncated to 351, so the next column stays empty; 300 is the height of the world's
  // centre, 18 * 600 / 36.
  EXPECT_EQ(Box().Pixel(352, 300), kFormColor);
}

// Tab goes through the side panel in its described order and on round to the first control
// again; Shift+Tab goes the other way.
TEST_F(CurlicueForm, TabOrderGoesRoundBothWays) {
  const std::vector<form::Control*> order{&f.Edit4,      &f.Edit5, &f.Button3,   &f.CheckBox2,
                                          &f.Edit3,      &f.Edit2, &f.CheckBox1, &f.Button2,
                                          &f.MultButton, &f.Edit1, &f.Button4,   &f.Button1};
  f.Edit4.SetFocus();
  for (size_t i = 1; i <= 2 * order.size(); ++i) {
    SCOPED_TRACE(i);
    f.SelectNext(true);
    EXPECT_TRUE(order[i % order.size()]->Focused());
  }
  // After 24 steps the focus is back on Edit4, index 0; the first step back gives (12 - 1) % 12 =
  // 11, Button1.
  for (size_t i = 1; i <= order.size(); ++i) {
    SCOPED_TRACE(i);
    f.SelectNext(false);
    EXPECT_TRUE(order[(order.size() - i) % order.size()]->Focused());
  }
}

TEST_F(CurlicueForm, ExtremeTextsKeepTheProgramDrawing) {
  const struct {
    form::Edit* edit;
    const char* text;
  } cases[] = {
      {&f.Edit2, "1e999"},
      {&f.Edit3, "-3e38"},
      {&f.Edit5, "1e999"},
      {&f.Edit5, "nan"},
      {&f.Edit4, "-1e999"},
      {&f.Edit1, "1e-999"},
      {&f.Edit1, "0.0000000000000000000000000000000000000000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Put back after the case, so that each one upsets a single field and the others hold their
    // starting values.
    const std::string keep = c.edit->Text();
    SetAndEnter(*c.edit, c.text);
    Frames(1100);
    EXPECT_FALSE(f.RootA->active);
    EXPECT_GT(CountBox(form::clWhite), 100);
    SetAndEnter(*c.edit, keep);
  }
  // Far past the range of float and double alike; the size is held at the largest float and does
  // not become infinite.
  SetAndEnter(f.Edit2, std::string(5000, '9'));
  EXPECT_EQ(f.RootA->out_size, std::numeric_limits<float>::max());
}

TEST(WorldToPixel, TruncatesTowardsZeroAndHoldsFarValues) {
  const float inf = std::numeric_limits<float>::infinity();
  // With scale 500 / 46 and offset 250, 1.0 gives 260.87 and so 260. -23.1 gives -1.09 and so -1,
  // where rounding down would give -2. Far values are held at 2^30 either way, which fits an int;
  // NaN gives no pixel.
  const struct {
    float world;
    bool ok;
    int pixel;
  } cases[] = {
      {0.0f, true, 250},          {1.0f, true, 260},    {-0.05f, true, 249},
      {-23.1f, true, -1},         {-23.0f, true, 0},    {1e20f, true, 1 << 30},
      {-1e20f, true, -(1 << 30)}, {inf, true, 1 << 30}, {-inf, true, -(1 << 30)},
      {std::nanf(""), false, 0},
  };
  const float scale = 500.0f / 46.0f;
  const float offset = 23.0f * scale;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world);
    int p = 0;
    EXPECT_EQ(WorldToPixel(c.world, scale, offset, p), c.ok);
    if (c.ok) {
      EXPECT_EQ(p, c.pixel);
    }
  }
  int p = 0;
  EXPECT_FALSE(WorldToPixel(inf, 0.0f, 1.0f, p));  // inf * 0 is no number
}

}  // namespace

namespace {

// The screensaver's regrowth: still trees stay for the pause, then new ones come with
// settings from the ranges that look good; growing trees are never cut short before the
// longest allowed time.
TEST_F(CurlicueForm, RegrowthWaitsForStillTreesThenVariesTheSettings) {
  Regrowth regrowth(f, 7);
  // Times are made up and handed in, so minutes pass without waiting.
  const Regrowth::Clock::time_point t0{};
  EXPECT_FALSE(regrowth.AfterFrame(t0));
  Frames(100);
  EXPECT_TRUE(Regrowth::Growing(*f.RootA));
  EXPECT_FALSE(regrowth.AfterFrame(t0 + std::chrono::seconds(60)));  // still growing

  Frames(1000);  // the roots stop after 1053 steps
  EXPECT_FALSE(Regrowth::Growing(*f.RootA) || Regrowth::Growing(*f.RootB));
  const auto still = t0 + std::chrono::seconds(61);
  // The pause is counted from this call, the first to find both trees still: one millisecond short
  // of it nothing happens yet.
  EXPECT_FALSE(regrowth.AfterFrame(still));
  EXPECT_FALSE(regrowth.AfterFrame(still + Regrowth::kPause - std::chrono::milliseconds(1)));
  EXPECT_TRUE(regrowth.AfterFrame(still + Regrowth::kPause));
  EXPECT_EQ(f.RootA->arc, 0.0f);  // a new root that has not turned yet
  EXPECT_TRUE(Regrowth::Growing(*f.RootA));
  EXPECT_TRUE(BoxIsCleared());

  // Many new trees: frequency 2.5..12, out-branching always on, both start directions seen.
  bool dirs[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    regrowth.NewTrees();
    const float period = f.RootA->spawn_period;
    // The highest frequency gives the shortest period: pi / 12 is about 0.262 and pi / 2.5 about
    // 1.257. The factors leave room for rounding.
    EXPECT_GE(period, static_cast<float>(3.14159265359 / 12.0) * 0.999f);
    EXPECT_LE(period, static_cast<float>(3.14159265359 / 2.5) * 1.001f);
    EXPECT_EQ(f.RootA->mode & 1, 1);
    EXPECT_EQ(f.RootA->start_dir, f.StartDir);
    dirs[f.StartDir] = true;
  }
  EXPECT_TRUE(dirs[0] && dirs[1]);
}

// Trees that somehow never stop are replaced after the longest allowed time all the same.
TEST_F(CurlicueForm, RegrowthReplacesTreesThatNeverStop) {
  Regrowth regrowth(f, 1);
  const Regrowth::Clock::time_point t0{};
  regrowth.AfterFrame(t0);
  // Ten frames are far short of the 1053 steps a root takes, so only the time since the first call
  // can bring the replacement.
  Frames(10);
  EXPECT_FALSE(regrowth.AfterFrame(t0 + Regrowth::kLongest - std::chrono::milliseconds(1)));
  EXPECT_GT(f.RootA->arc, 0.0f);
  EXPECT_TRUE(regrowth.AfterFrame(t0 + Regrowth::kLongest));
  EXPECT_EQ(f.RootA->arc, 0.0f);
}

// The command line sets the panel as a user would; the fields take effect together.
TEST_F(CurlicueForm, CommandLineSettingsSetThePanel) {
  // Frequency 2 with --multiply gives pi * 2, about 6.28, where dividing would give 1.57; --no-in
  // clears bit 2 of the mode and leaves 1.
  ApplySettings(f, GivenSettings(Settings(), {"--frequency", "2", "--no-in", "--out-size", "0.5",
                                              "--start", "in", "--multiply", "--spawn-delay", "1.5",
                                              "--parent-decay", "-0.1"}));
  EXPECT_EQ(f.Edit1.Text(), "2");
  EXPECT_FALSE(f.CheckBox2.Checked());
  EXPECT_TRUE(f.CheckBox1.Checked());
  EXPECT_EQ(f.StartDir, 0);
  EXPECT_EQ(f.Button3.Caption(), "Start In");
  EXPECT_TRUE(f.MultMode);
  EXPECT_EQ(f.MultButton.Caption(), "X");
  for (zk_spiral* root : {f.RootA.get(), f.RootB.get()}) {
    EXPECT_FLOAT_EQ(root->spawn_period, static_cast<float>(3.14159265359 * 2));
    EXPECT_EQ(root->mode, 1);
    EXPECT_FLOAT_EQ(root->out_size, 0.5f);
    EXPECT_FLOAT_EQ(root->spawn_delay, 1.5f);
    EXPECT_FLOAT_EQ(root->parent_decay, -0.1f);
    EXPECT_EQ(root->start_dir, 0);
  }
  EXPECT_TRUE(BoxIsCleared());
  // Turns the switches the other way, so this call must undo what the first one set: mode 1
  // becomes 3 again.
  ApplySettings(f, GivenSettings(Settings(), {"--start", "out", "--no-multiply", "--in"}));
  EXPECT_EQ(f.StartDir, 1);
  EXPECT_FALSE(f.MultMode);
  EXPECT_EQ(f.RootA->mode, 3);
}

// The panel stays whole at its minimum, at any scale; the spirals' box and the text below the
// title may go.
TEST(CurlicueLayout, ControlsStayWholeAndApartAtTheMinimumSize) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    // Made before the application and the form, so that both are built at this scale.
    layout_check::ScaleFor scaled(scale);
    form::Application app{true};
    TForm1 f{app};
    EXPECT_EQ(layout_check::FaultsAtMinimumSize(f), "");
    // At the minimum the box gives up all its width and the client area is the panel alone.
    EXPECT_EQ(f.PaintBox1.Width(), 0);
    EXPECT_EQ(f.ClientWidth(), f.Panel1.Width());
  }
}

}  // namespace
