// The idler's real window under Xvfb: white specks on black, the swirl gathering at the
// mouse, a click pushing it apart, and the Trails box turning on coloured trails.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_util.h"
#include "tests/window_driver.h"

namespace {

using test_util::IsBlack;
using test_util::IsWhite;

// Trail colours have every channel between 126 and 255, and are not plain white.
bool IsTrail(uint32_t p) {
  return !IsWhite(p) && ((p >> 16) & 0xff) >= 126 && ((p >> 8) & 0xff) >= 126 && (p & 0xff) >= 126;
}

TEST(IdlerWindow, SpecksFollowTheMouseAndLeaveTrails) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "VornDots Win32"));
  Screenshot s;
  const int kAway = 40;  // keep clear of the check box in the top-left corner
  auto white_in = [&s](int x0, int y0, int x1, int y1) { return s.Count(x0, y0, x1, y1, IsWhite); };

  // White specks on black, nothing else outside the check box.
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    if (s.width < 600 || s.height < 600) return false;
    const int w = s.width, h = s.height;
    const int white = white_in(kAway, 0, w, h) + white_in(0, kAway, kAway, h);
    const int other =
        s.Count(kAway, 0, w, h, [](uint32_t p) { return !IsWhite(p) && !IsBlack(p); });
    return white > 300 && white <= 955 && other == 0;
  }));

  // The attractor follows the mouse: specks gather around it.
  const int mx = 470, my = 170, r = 40;
  d.MoveTo(mx, my);
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return white_in(mx - r, my - r, mx + r, my + r) > 150;
  })) << white_in(mx - r, my - r, mx + r, my + r);

  // A click turns the pull into a push: the place under the mouse empties.
  d.Click(mx, my);
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return white_in(mx - r, my - r, mx + r, my + r) < 20;
  })) << white_in(mx - r, my - r, mx + r, my + r);

  // A second click pulls again, so the specks whirl; then Trails on: nothing is cleared any
  // more and coloured trails accumulate.
  d.Click(mx, my);
  d.Click(16, 16);
  int trail = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    trail = s.Count(kAway, kAway, s.width, s.height, IsTrail);
    return trail > 5000;
  })) << trail;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return s.Count(kAway, kAway, s.width, s.height, IsTrail) > trail + 1000;
  }));
}

// Under a window manager the window can be resized, smaller and larger: the specks spread
// over the new client area and every pixel of it is repainted (black or a speck, no grey).
TEST(IdlerWindow, ResizesSmallerAndLarger) {
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "VornDots Win32"));
  EXPECT_TRUE(
      d.WaitFor([&] { return WindowDriver::Has(d.AllowedActions(), "_NET_WM_ACTION_RESIZE"); }));
  int min_w, min_h, max_w, max_h;
  ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
  EXPECT_TRUE(max_w == 0 || max_w > min_w) << min_w << " " << max_w;

  const int kAway = 40;  // the check box's corner
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{320, 240}, Size{800, 700}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    d.ResizeTo(size.w, size.h);
    int x, y, w = 0, h = 0;
    ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && w == size.w && h == size.h; }))
        << w << "x" << h;
    Screenshot s;
    int other = -1, white = 0;
    ASSERT_TRUE(d.WaitFor([&] {
      s = d.ShootWindow();
      if (s.width != size.w || s.height != size.h) return false;
      other =
          s.Count(kAway, 0, s.width, s.height,
                  [](uint32_t p) { return !IsWhite(p) && !IsBlack(p); }) +
          s.Count(0, kAway, kAway, s.height, [](uint32_t p) { return !IsWhite(p) && !IsBlack(p); });
      white = s.Count(kAway, kAway, s.width, s.height, IsWhite);
      return other == 0 && white > 10;
    })) << "other "
        << other << " white " << white;
  }
  EXPECT_TRUE(d.Running());
}

}  // namespace
