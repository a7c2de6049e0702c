// The fizz window under Xvfb: maximised, pale points on night blue that leave trails, Enter
// and Escape ignored, Alt+F4 ending the program with status 0.
#include <gtest/gtest.h>

#include "tests/window_driver.h"

namespace {

constexpr uint32_t kBackground = 0x0f0f23;

// The points are pale: every channel well above the background's.
bool IsPoint(uint32_t p) {
  return ((p >> 16) & 0xff) > 100 && ((p >> 8) & 0xff) > 100 && (p & 0xff) > 100;
}

TEST(FizzWindow, MaximisedPointsTrailsKeysAndClose) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "Fizzmoor"));

  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && w == 1280 && h == 1024; }))
      << w << "x" << h;

  // The ring of points on the background. The window fills the screen, so the whole screen is
  // shot: a window shot leaves out the GL child window, whose visual differs from its form's.
  Screenshot s;
  int points = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.Shoot();
    if (s.width != 1280 || s.At(5, 5) != kBackground) return false;  // until the GL view shows
    points = s.Count(0, 0, s.width, s.height, IsPoint);
    return points > 500;
  })) << points;
  EXPECT_EQ(s.At(640, 100), kBackground);  // above the ring
  EXPECT_EQ(s.At(1275, 1019), kBackground);

  // After frame 100 the trails pile up into a band.
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.Shoot();
    return s.Count(0, 0, s.width, s.height, IsPoint) > 20 * points;
  }));

  d.Key("Return");
  d.Key("Escape");
  const Screenshot before = d.Shoot();
  ASSERT_TRUE(d.WaitFor([&] { return d.Shoot().CountDiffering(before) > 100; }));
  EXPECT_TRUE(d.Running());

  d.Key("alt+F4");
  EXPECT_EQ(d.WaitExit(), 0);
}

}  // namespace
