// The fizz window under Xvfb: maximised, pale points on night blue that leave trails, Enter
// and Escape ignored, Alt+F4 ending the program with status 0.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/window_driver.h"

namespace {

constexpr uint32_t kBackground = 0x0f0f23;

// The points are pale: every channel well above the background's.
bool IsPoint(uint32_t p) {
  return ((p >> 16) & 0xff) > 100 && ((p >> 8) & 0xff) > 100 && (p & 0xff) > 100;
}

// Both ways of showing 3-D frames: read back (this machine's software GL) and the EGL window
// surface (a hardware driver's), which shares its GL context with the frames' own states.
class FizzPresent : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { setenv("GFX_PRESENT", GetParam(), 1); }
  void TearDown() override { unsetenv("GFX_PRESENT"); }
};

TEST_P(FizzPresent, MaximisedPointsTrailsKeysAndClose) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "Fizzmoor"));

  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && w == 1280 && h == 1024; }))
      << w << "x" << h;

  // The ring of points on the background. The window fills the screen, so the whole screen is
  // shot, the child window of the window surface included. From the moment the window maps it shows
  // the background, never the form's grey.
  Screenshot s;
  int points = 0;
  bool grey = false;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.Shoot();
    grey = grey || s.At(5, 5) == 0xc0c0c0;
    if (s.width != 1280 || s.At(5, 5) != kBackground) return false;  // until the GL view shows
    points = s.Count(0, 0, s.width, s.height, IsPoint);
    return points > 500;
  })) << points;
  EXPECT_FALSE(grey);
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

// Under a window manager the window opens in its maximised state, filling the work area
// below the title bar; it can be restored, resized (the picture filling the new size) and
// maximised again.
TEST_P(FizzPresent, OpensMaximisedRestoresResizesAndMaximisesAgain) {
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "Fizzmoor"));
  int ax, ay, aw, ah;
  ASSERT_TRUE(d.WorkArea(ax, ay, aw, ah));
  int x = 0, y = 0, w = 0, h = 0;
  auto maximised = [&] {
    const auto state = d.WmState();
    return WindowDriver::Has(state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           WindowDriver::Has(state, "_NET_WM_STATE_MAXIMIZED_HORZ") && d.Geometry(x, y, w, h) &&
           w == aw && y > ay && y + h <= ay + ah && h > ah * 9 / 10;
  };
  ASSERT_TRUE(d.WaitFor(maximised)) << x << "," << y << " " << w << "x" << h;
  const auto actions = d.AllowedActions();
  for (const char* a : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                        "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_MINIMIZE"})
    EXPECT_TRUE(WindowDriver::Has(actions, a)) << a;
  int min_w, min_h, max_w, max_h;
  ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
  EXPECT_TRUE(max_w == 0 || max_w > aw) << max_w;

  // The whole client area shows the picture: background up to the bottom-right corner.
  // Then the trails pile up, which the picture keeps through the resizes below.
  Screenshot s;
  int points = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    points = s.Count(0, 0, s.width, s.height, IsPoint);
    return s.width == w && s.At(w - 3, h - 3) == kBackground && points > 500;
  }));
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return s.Count(0, 0, s.width, s.height, IsPoint) > 10 * points;
  }));

  d.SetMaximized(false);
  ASSERT_TRUE(d.WaitFor([&] {
    return !WindowDriver::Has(d.WmState(), "_NET_WM_STATE_MAXIMIZED_VERT") &&
           d.Geometry(x, y, w, h) && w < aw / 2;
  })) << w
      << "x" << h;

  d.ResizeTo(640, 480);
  ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && w == 640 && h == 480; }))
      << w << "x" << h;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    // The window's own background is the same blue: points in the lower right half show
    // that the frames cover the new size.
    return s.width == 640 && s.At(3, 3) == kBackground && s.At(636, 476) == kBackground &&
           s.At(320, 30) == kBackground && s.Count(320, 240, 640, 480, IsPoint) > 20;
  }));

  d.SetMaximized(true);
  ASSERT_TRUE(d.WaitFor(maximised)) << w << "x" << h;
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, FizzPresent, testing::Values("pixels", "window"));

}  // namespace
