// curlicue's real window under Xvfb: white curves grow on the form's colour, a new spawn
// frequency takes effect on Enter, "Pause" freezes the picture and releases it again, and
// "START" clears it and begins anew; Tab goes round the side panel, whose labels start at
// their left edges.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_util.h"
#include "tests/window_driver.h"

namespace {

using test_util::IsWhite;

constexpr uint32_t kFormColor = 0x800040;  // RGB(128, 0, 64)
constexpr int kBoxW = 500, kBoxH = 583;    // the paint box, left of the panel
// Control centres in window pixels: the panel starts at x 500.
constexpr int kButtonX = 548, kStartY = 24, kPauseY = 55;
constexpr int kEdit1X = 570, kEdit1Y = 88;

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

// Ink of the white labels on the panel's RGB(102, 0, 85): the panel has no green.
bool LabelInk(uint32_t p) {
  return ((p >> 8) & 255) > 0x40;
}

// The leftmost and rightmost columns in [x0, x1) x [y0, y1) that hold ink, or -1.
void InkColumns(const Screenshot& s, int x0, int y0, int x1, int y1, int& first, int& last) {
  first = last = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (LabelInk(s.At(x, y))) {
        if (first < 0) first = x;
        last = x;
      }
}

TEST(CurlicueWindow, TabGoesRoundTheSidePanelAndLabelsStartAtTheirLeft) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "Spirals"));
  // Panel2 starts at (501, 1) in the window.
  constexpr int kPanelX = 501, kPanelY = 1;

  // Each label's text starts at its Left (the first letter's own side bearing aside) and
  // stays clear of the control to its right.
  // Each label up to the control on its right: the check boxes at 32, the edits at 48.
  const struct {
    const char* caption;
    int left, top, right;
  } labels[] = {
      {"Out", 12, 119, 32}, {"In", 20, 144, 32}, {"Spn Dly", 2, 173, 48}, {"Parent", 8, 199, 48}};
  Screenshot s;
  ASSERT_TRUE(d.WaitFor([&] {  // until the panel is drawn, "Parent" the last label
    s = d.ShootWindow();
    return s.width == 597 &&
           s.Count(kPanelX, kPanelY + 199, kPanelX + 48, kPanelY + 212, LabelInk) > 20;
  }));
  for (const auto& l : labels) {
    SCOPED_TRACE(l.caption);
    int first, last;
    InkColumns(s, kPanelX, kPanelY + l.top, kPanelX + l.right, kPanelY + l.top + 13, first, last);
    EXPECT_GE(first, kPanelX + l.left);
    EXPECT_LE(first, kPanelX + l.left + 1);
    EXPECT_LT(last, kPanelX + l.right - 1);  // a clear column before the next control
  }

  // MultButton (ninth in the tab order) shows "/" or "X": the dark pixels of the caption,
  // inside the focus mark, nearly double for "X".
  constexpr int kMultX = kPanelX + 30, kMultY = kPanelY + 79;
  auto caption_ink = [&] {
    s = d.ShootWindow();
    if (s.width != 597) return -1;
    return s.Count(kMultX + 3, kMultY + 4, kMultX + 11, kMultY + 15,
                   [](uint32_t p) { return (p & 255) < 0x80; });
  };
  const int slash = caption_ink();
  ASSERT_GT(slash, 4);

  // From Edit4, the first in the order, Shift+Tab goes back round past START to MultButton.
  d.Click(kPanelX + 48 + 23, kPanelY + 166 + 10);
  for (int i = 0; i < 4; ++i) d.Key("shift+Tab");
  d.Key("space");
  int ink = 0;
  EXPECT_TRUE(d.WaitFor([&] { return (ink = caption_ink()) > slash * 3 / 2; }))
      << "no \"X\": " << ink << " dark pixels against " << slash << " for \"/\"";

  // Twelve Tabs go once round, through START back to the first control, to MultButton again.
  for (int i = 0; i < 12; ++i) d.Key("Tab");
  d.Key("space");
  EXPECT_TRUE(d.WaitFor([&] { return (ink = caption_ink()) == slash; }))
      << "no \"/\" again: " << ink << " dark pixels against " << slash;
}

}  // namespace
