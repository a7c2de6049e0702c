// curlicue's real window under Xvfb: white curves grow on the form's colour, a new spawn
// frequency takes effect on Enter, "Pause" freezes the picture and releases it again, and
// "START" clears it and begins anew.
#include <gtest/gtest.h>

#include <string>

#include "tests/window_driver.h"

namespace {

constexpr uint32_t kFormColor = 0x800040;  // RGB(128, 0, 64)
constexpr int kBoxW = 500, kBoxH = 583;    // the paint box, left of the panel
// Control centres in window pixels: the panel starts at x 500.
constexpr int kButtonX = 548, kStartY = 24, kPauseY = 55;
constexpr int kEdit1X = 570, kEdit1Y = 88;

bool IsWhite(uint32_t p) {
  return p == 0xffffff;
}

int White(const Screenshot& s) {
  return s.Count(0, 0, kBoxW, kBoxH, IsWhite);
}
int Other(const Screenshot& s) {
  return s.Count(0, 0, kBoxW, kBoxH, [](uint32_t p) { return !IsWhite(p) && p != kFormColor; });
}
// Pixels of the paint box that differ (the edit field's caret blinks outside it).
int BoxDiff(const Screenshot& a, const Screenshot& b) {
  if (a.width < kBoxW || b.width < kBoxW || a.height < kBoxH || b.height < kBoxH) return -1;
  int n = 0;
  for (int y = 0; y < kBoxH; ++y)
    for (int x = 0; x < kBoxW; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

TEST(CurlicueWindow, CurvesGrowPauseFreezesStartClears) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "Spirals"));

  Screenshot s;
  // Two shots a moment apart that agree: nothing is being drawn.
  auto settled = [&] {
    const Screenshot before = d.ShootWindow();
    WindowDriver::Nap(300);
    s = d.ShootWindow();
    return BoxDiff(before, s) == 0;
  };

  // The default trees grow to their full size and stop: white curves on the form's colour.
  ASSERT_TRUE(d.WaitFor([&] { return settled() && White(s) > 5000 && Other(s) == 0; }))
      << "white " << White(s) << " other " << Other(s);

  // A high spawn frequency, taken on Enter, grows trees large enough to take seconds.
  d.Click(kEdit1X, kEdit1Y);
  d.Key("ctrl+a");
  d.Type("500");
  d.Key("Return");
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return White(s) > 8000;
  }));

  // Pause: the picture stops changing.
  d.Click(kButtonX, kPauseY);
  ASSERT_TRUE(d.WaitFor(settled));
  const Screenshot frozen = s;
  EXPECT_FALSE(d.WaitFor([&] { return BoxDiff(d.ShootWindow(), frozen) != 0; }, 0.5));

  // Pause again: the same trees grow on, over what was drawn.
  d.Click(kButtonX, kPauseY);
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return White(s) > White(frozen) + 20000;
  })) << White(s)
      << " after " << White(frozen);
  int lost = 0;
  for (int y = 0; y < kBoxH; ++y)
    for (int x = 0; x < kBoxW; ++x) lost += IsWhite(frozen.At(x, y)) && !IsWhite(s.At(x, y));
  EXPECT_EQ(lost, 0);

  // START: the picture is cleared and new trees begin. The default frequency, typed without
  // Enter, is read by START's rebuild: its small trees leave most of the old white area
  // in the form's colour again, however long they have grown by the time of the shot.
  const Screenshot before = s;
  const int before_start = White(before);
  d.Click(kEdit1X, kEdit1Y);
  d.Key("ctrl+a");
  d.Type("5.974");
  d.Click(kButtonX, kStartY);
  int cleared = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    cleared = 0;
    for (int y = 0; y < kBoxH; ++y)
      for (int x = 0; x < kBoxW; ++x)
        cleared += IsWhite(before.At(x, y)) && s.At(x, y) == kFormColor;
    return cleared > before_start / 4;
  })) << cleared
      << " of " << before_start << " cleared";
  EXPECT_EQ(Other(s), 0);
}

}  // namespace
