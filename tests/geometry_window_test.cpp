// Every program started at a size: with -geometry its window looks exactly as the default
// window does once the window manager has resized it to that size (the controls keep their
// places and sizes, nothing is stretched), and with --size its drawing area is that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/window_driver.h"

namespace {

struct Area {
  int x0, y0, x1, y1;  // negative: counted from the client area's right or bottom edge
};

struct Case {
  const char* name;
  const char* path;
  const char* title;
  // Where the controls are; those that change on their own (vorn's labels, yoyo's countdown on
  // its Regenerate button) left out, and vorn's overlapping buttons, which a focus change may
  // draw in another order.
  std::vector<Area> controls;
  // What the controls add to the drawing area's width and height.
  int extra_width, extra_height;
};

const Case kCases[] = {
    {"vorn", VORN_PATH, "VornDots 19981107", {{50, 0, -1, 113}}, 0, 113},
    {"idler", IDLER_PATH, "VornDots Win32", {{8, 8, 25, 25}}, 0, 0},
    {"curlicue", CURLICUE_PATH, "Spirals", {{-97, 0, -1, -1}}, 97, 0},
    {"fizz", FIZZ_PATH, "Fizzmoor", {}, 0, 0},
    {"yoyo", YOYO_PATH, "yoyo", {{0, 0, 75, 305}, {0, 326, 75, -1}}, 75, 0},
};

struct Param {
  Case c;
  int width, height;
};

void PrintTo(const Param& p, std::ostream* os) {
  *os << p.c.name << " " << p.width << "x" << p.height;
}

// An area's edge in a client area of `size`, kept inside it: a small window cuts controls off.
int Edge(int v, int size) {
  return std::clamp(v < 0 ? size + 1 + v : v, 0, size);
}

// How many pixels of the controls differ between `a` and `b`; -1 when their sizes differ.
int ControlsDiffering(const Case& c, const Screenshot& a, const Screenshot& b) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return -1;
  int n = 0;
  for (const Area& r : c.controls)
    n += a.CountDiffering(b, Edge(r.x0, a.width), Edge(r.y0, a.height), Edge(r.x1, a.width),
                          Edge(r.y1, a.height));
  return n;
}

// The controls show: not one colour, as a window is before it is first drawn.
bool ControlsDrawn(const Case& c, const Screenshot& s) {
  if (s.width == 0) return false;
  const uint32_t first = s.At(0, 0);
  int n = 0;
  for (const Area& r : c.controls)
    n += s.Count(Edge(r.x0, s.width), Edge(r.y0, s.height), Edge(r.x1, s.width),
                 Edge(r.y1, s.height), [&](uint32_t p) { return p != first; });
  return c.controls.empty() || n > 50;
}

class StartSize : public ::testing::TestWithParam<Param> {};

TEST_P(StartSize, GeometryLooksAsAResizedWindowAndSizeIsTheDrawingArea) {
  const Case& c = GetParam().c;
  const int w = GetParam().width, h = GetParam().height;
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  int x, y, cw, ch;

  // Started at the size: the controls once they are drawn.
  ASSERT_TRUE(d.Start(c.path, {"-geometry", size}, c.title));
  ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, cw, ch) && cw == w && ch == h; }))
      << cw << "x" << ch;
  ASSERT_TRUE(d.Focus());  // a focused control looks the same in both windows
  Screenshot started, last;
  int steady = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    started = d.ShootWindow();
    steady = ControlsDrawn(c, started) && ControlsDiffering(c, started, last) == 0 ? steady + 1 : 0;
    last = started;
    return steady >= 3;
  }));
  d.Close();
  ASSERT_EQ(d.WaitExit(), 0);

  // The default window resized by the window manager: the same controls, pixel for pixel.
  ASSERT_TRUE(d.Start(c.path, {}, c.title));
  if (std::string(c.name) == "fizz") {  // it opens maximised
    d.SetMaximized(false);
    ASSERT_TRUE(
        d.WaitFor([&] { return !WindowDriver::Has(d.WmState(), "_NET_WM_STATE_MAXIMIZED_VERT"); }));
  }
  d.ResizeTo(w, h);
  ASSERT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, cw, ch) && cw == w && ch == h; }))
      << cw << "x" << ch;
  ASSERT_TRUE(d.Focus());
  Screenshot resized;
  int differing = -1;
  EXPECT_TRUE(d.WaitFor([&] {
    resized = d.ShootWindow();
    return (differing = ControlsDiffering(c, started, resized)) == 0;
  })) << differing
      << " pixels of the controls differ";
  d.Close();
  ASSERT_EQ(d.WaitExit(), 0);

  // --size gives the drawing area, the controls around it.
  ASSERT_TRUE(d.Start(c.path, {"--size", size}, c.title));
  EXPECT_TRUE(d.WaitFor([&] {
    return d.Geometry(x, y, cw, ch) && cw == w + c.extra_width && ch == h + c.extra_height;
  })) << cw
      << "x" << ch;
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
}

std::vector<Param> Params() {
  std::vector<Param> out;
  for (const Case& c : kCases)
    for (auto [w, h] : {std::pair{700, 500}, std::pair{300, 200}}) out.push_back({c, w, h});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Programs, StartSize, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                           return std::string(i.param.c.name) + "_" +
                                  std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace
