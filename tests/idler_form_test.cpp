// The idler's form without a display: start-up settings, the two steps of a frame, the erase
// modes and colours on the canvas, clicks, mouse mapping and the edit fields' repair.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "form/application.h"
#include "idler/settings.h"
#include "idler/tform1.h"
#include "tests/given_settings.h"
#include "tests/layout_check.h"

using idler::TForm1;

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr form::Color kBlack = 0x000000;
constexpr form::Color kWhite = 0xffffff;

struct IdlerForm : ::testing::Test {
  form::Application app{true};
  TForm1 f{app, kSeed};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.RunIdle());
  }
  // A swirl scattered from the same seed as the form's.
  std::unique_ptr<Swirl> Reference() {
    rng.Seed(kSeed);
    return std::make_unique<Swirl>(955, rng);
  }
  std::pair<int, int> PixelOf(const Speck& s) const {
    const float hx = f.ClientWidth() * 0.5f, hy = f.ClientHeight() * 0.5f;
    return {static_cast<int>(hx * s.pos.x + hx), static_cast<int>(hy * s.pos.y + hy)};
  }
  Rng rng;
};

TEST_F(IdlerForm, StartsWithTheSettingsOfItsEdits) {
  EXPECT_NE(f.Caption().find("VornDots Win32 "), std::string::npos);
  EXPECT_NE(f.Caption().find(" 19981021 "), std::string::npos);
  EXPECT_EQ(f.ClientWidth(), TForm1::kClientWidth);
  EXPECT_EQ(f.ClientHeight(), TForm1::kClientHeight);
  EXPECT_FALSE(f.Trails.Checked());
  const std::pair<form::Edit*, const char*> edits[] = {
      {&f.Clear, "0"}, {&f.XFreq, "2"}, {&f.YFreq, "3.1"}};
  for (auto [e, text] : edits) {
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(e->Text(), text);
  }
  EXPECT_EQ(f.Clear.Hint(), "Erase Delta");
  EXPECT_EQ(f.eraseDelta, 0);
  EXPECT_EQ(f.swirl->xfreq, 2.0f);
  EXPECT_EQ(f.swirl->yfreq, 3.1f);
  EXPECT_EQ(f.frame, 0);
  auto ref = Reference();
  EXPECT_EQ(std::memcmp(f.swirl->specks.data(), ref->specks.data(), sizeof(Speck) * 955), 0);
  EXPECT_EQ(f.GetCanvas().Pixel(300, 300), kBlack);
}

TEST_F(IdlerForm, FirstFrameStepsAtOneLessEraseDeltaThenAtOne) {
  // A second attractor makes the time argument move specks, so both steps show.
  f.Clear.SetText("5");
  ASSERT_EQ(f.eraseDelta, 5);
  auto ref = Reference();
  for (Swirl* w : {f.swirl.get(), ref.get()}) {
    w->attractors.resize(2);
    w->nattractors = 2;
    w->xfreq = 2.0f;
    w->yfreq = 3.1f;
  }
  Frames(1);
  EXPECT_EQ(f.frame, 1);
  EXPECT_FLOAT_EQ(f.swirl->phase, 0.0021f);
  ref->Step(-4);
  ref->Step(1);
  EXPECT_EQ(std::memcmp(f.swirl->specks.data(), ref->specks.data(), sizeof(Speck) * 955), 0);
}

TEST_F(IdlerForm, TrailsOffShowsExactlyTheSpecksInWhiteOnBlack) {
  f.Trails.SetChecked(true);
  Frames(30);  // leaves coloured trails, which the next plain frame must clear
  f.Trails.SetChecked(false);
  const std::pair<int, int> sizes[] = {{622, 656}, {622, 656}, {622, 656}, {300, 200},
                                       {300, 200}, {700, 700}, {700, 700}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(w);
    f.SimulateResize(w, h);
    Frames(1);
    std::set<std::pair<int, int>> specks;
    for (const Speck& s : f.swirl->specks) specks.insert(PixelOf(s));
    const form::Canvas& c = f.GetCanvas();
    int white = 0, stray = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        const form::Color p = c.Pixel(x, y);
        const bool speck = specks.count({x, y}) > 0;
        white += p == kWhite;
        stray += speck ? p != kWhite : p != kBlack;
      }
    EXPECT_LE(white, 955);
    EXPECT_GT(white, 700);
    EXPECT_EQ(stray, 0);
  }
}

// Each channel: cos(k c) x 64.5 + 127.5 + 63, truncated; c = phase x (i / n) x 4.
int Channel(double k, double c) {
  return static_cast<int>(std::cos(k * c) * 64.5 + 127.5 + 63);
}

TEST_F(IdlerForm, TrailsColourEachSpeckByPhaseAndIndexAndKeepThePicture) {
  f.Trails.SetChecked(true);
  Frames(999);
  const form::Canvas& c = f.GetCanvas();
  auto lit = [&c] {
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) != kBlack;
    return n;
  };
  const int before = lit();
  Frames(1);
  EXPECT_GT(lit(), before);
  const double phase = 1000 * 0.0021;
  for (int i : {0, 477, 954}) {
    SCOPED_TRACE(i);
    const double cc = phase * i / 955.0 * 4;
    // Later specks draw over earlier ones; look only where speck i was drawn last.
    const auto at = PixelOf(f.swirl->specks[i]);
    bool covered = false;
    for (int j = i + 1; j < 955; ++j) covered |= PixelOf(f.swirl->specks[j]) == at;
    if (covered) continue;
    const form::Color p = c.Pixel(at.first, at.second);
    EXPECT_NEAR(static_cast<int>(p & 0xff), Channel(0.71, cc), 1);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), Channel(1.11, cc), 1);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), Channel(1.0, cc), 1);
  }
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const form::Color p = c.Pixel(x, y);
      if (p == kBlack) continue;
      for (int shift : {0, 8, 16}) ASSERT_GE(static_cast<int>((p >> shift) & 0xff), 126);
    }
}

// A new size starts from the form's black, smaller or larger: the trails drawn at the old
// scale would not fit the new one. Later frames draw again.
TEST_F(IdlerForm, ResizingStartsTheTrailsAfresh) {
  f.Trails.SetChecked(true);
  for (auto [w, h] : {std::pair{400, 300}, std::pair{700, 650}}) {
    SCOPED_TRACE(w);
    Frames(50);
    f.SimulateResize(w, h);
    const form::Canvas& c = f.GetCanvas();
    ASSERT_EQ(c.Width(), w);
    int lit = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) lit += c.Pixel(x, y) != kBlack;
    EXPECT_EQ(lit, 0);
    Frames(1);
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) lit += c.Pixel(x, y) != kBlack;
    EXPECT_GT(lit, 100);
  }
}

TEST_F(IdlerForm, TrailsWithEraseDeltaBlackOutTheIntermediatePositions) {
  f.Trails.SetChecked(true);
  f.Clear.SetText("3");
  auto ref = Reference();
  ref->xfreq = 2.0f;
  ref->yfreq = 3.1f;
  form::Canvas& c = f.GetCanvas();
  c.SetBrushColor(kWhite);
  c.FillRect(0, 0, c.Width(), c.Height());
  Frames(1);
  ref->Step(-2);
  std::set<std::pair<int, int>> drawn;
  for (const Speck& s : f.swirl->specks) drawn.insert(PixelOf(s));
  int erased = 0;
  for (const Speck& s : ref->specks) {
    const auto at = PixelOf(s);
    if (drawn.count(at) || at.first >= c.Width() || at.second >= c.Height()) continue;
    EXPECT_EQ(c.Pixel(at.first, at.second), kBlack);
    ++erased;
  }
  EXPECT_GT(erased, 100);  // most specks move less than a pixel per step
  int kept = 0;            // nothing else is cleared
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) kept += c.Pixel(x, y) == kWhite;
  EXPECT_GT(kept, c.Width() * c.Height() - 2 * 955);
}

TEST_F(IdlerForm, ClicksTurnThePullIntoAFifthSizedPushAndBack) {
  const float start = f.swirl->strength;
  f.SimulateClick(300, 300);
  EXPECT_FLOAT_EQ(f.swirl->strength, -8.2e-7f);
  f.SimulateClick(300, 300);
  EXPECT_FLOAT_EQ(f.swirl->strength, start);
  f.SimulateClick(12, 12);  // on the check box: not the form's click
  EXPECT_EQ(f.swirl->strength, start);
  f.swirl->strength = 0.0f;
  f.SimulateClick(300, 300);
  EXPECT_EQ(f.swirl->strength, 0.0f);
}

TEST_F(IdlerForm, MouseMapsTheClientAreaOntoTheSquare) {
  const v3& a = f.swirl->attractors[0].pos;
  f.SimulateMouseMove(0, 0);
  EXPECT_EQ(a.x, -1.0f);
  EXPECT_EQ(a.y, -1.0f);
  f.SimulateMouseMove(621, 655);
  EXPECT_LT(a.x, 1.0f);
  EXPECT_LT(a.y, 1.0f);
  EXPECT_NEAR(a.x, 1.0 - 2.0 / 622, 1e-6);
  EXPECT_NEAR(a.y, 1.0 - 2.0 / 656, 1e-6);
  f.SimulateMouseMove(311, 328);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.y, 0.0f);
}

TEST_F(IdlerForm, EmptyClientAreaDrawsNothingAndKeepsTheAttractor) {
  f.SimulateMouseMove(311, 164);
  f.SimulateResize(0, 0);
  f.SimulateMouseMove(5, 5);
  EXPECT_EQ(f.swirl->attractors[0].pos.x, 0.0f);
  EXPECT_EQ(f.swirl->attractors[0].pos.y, -0.5f);
  Frames(3);
  EXPECT_EQ(f.GetCanvas().Width() * f.GetCanvas().Height(), 0);
  f.SimulateResize(1, 1);  // every speck lands on the one pixel
  Frames(1);
  EXPECT_EQ(f.GetCanvas().Pixel(0, 0), kWhite);
  for (const Speck& s : f.swirl->specks) ASSERT_TRUE(std::isfinite(s.pos.x));
}

TEST_F(IdlerForm, CountersWrapInsteadOfOverflowing) {
  f.Clear.SetText("-2147483648");
  EXPECT_EQ(f.eraseDelta, INT32_MIN);
  f.frame = INT32_MAX;
  Frames(2);
  EXPECT_EQ(f.frame, INT32_MIN + 1);
  EXPECT_TRUE(std::isfinite(f.swirl->phase));
}

TEST_F(IdlerForm, EditsRepairTheirTextAndSettle) {
  struct Case {
    form::Edit* edit;
    std::string text, shown;
  } cases[] = {
      {&f.Clear, "12a", "12"},
      {&f.Clear, "a12", "0"},
      {&f.Clear, std::string(5000, '9'), std::string(5000, '9')},
      {&f.XFreq, "2.5x", "2.500000"},
      {&f.YFreq, "3.1", "3.1"},
      {&f.YFreq, "1e39x", "340282346638528859811704183484516925440.000000"},
      {&f.XFreq, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    c.edit->SetText(c.text);
    EXPECT_EQ(c.edit->Text(), c.shown);
  }
  EXPECT_EQ(f.eraseDelta, INT32_MAX);
  EXPECT_EQ(f.swirl->xfreq, 0.0f);
  EXPECT_EQ(f.swirl->yfreq, FLT_MAX);
}

// The command line toggles the box and writes the hidden field as a user would.
TEST_F(IdlerForm, CommandLineSettingsSetTrailsAndEraseDelta) {
  ApplySettings(f, GivenSettings(Settings(), {"--trails", "--erase", "7", "--trails"}));
  EXPECT_TRUE(f.Trails.Checked());
  EXPECT_EQ(f.Clear.Text(), "7");
  EXPECT_EQ(f.eraseDelta, 7);
  ApplySettings(f, GivenSettings(Settings(), {"--no-trails", "--erase", "-2147483648"}));
  EXPECT_FALSE(f.Trails.Checked());
  EXPECT_EQ(f.eraseDelta, INT32_MIN);
  Frames(2);  // the far-off delta steps as any other
}

// The check box and the hidden fields (shown by their keys) keep their room at any scale.
TEST(IdlerLayout, ControlsStayWholeAndApartAtTheMinimumSize) {
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    layout_check::ScaleFor scaled(scale);
    form::Application app{true};
    TForm1 f{app, kSeed};
    EXPECT_EQ(layout_check::FaultsAtMinimumSize(f), "");
  }
}

}  // namespace
