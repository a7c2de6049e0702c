// Every program started at a size: with -geometry its window looks exactly as the default
// window does once the window manager has resized it to that size (the controls keep their
// places and sizes, nothing is stretched), and with --size its drawing area is that size. Each
// window keeps a minimum size in which its controls stay whole, and on a desktop of many dots
// per inch its controls and fonts grow with the desktop's scale.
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
  // The smallest client area, worked out by hand from the design: the controls' far edges
  // (and a panel's bevel), the drawing area gone.
  int min_width, min_height;
  // Where the controls are in a window of that size and in the default one alike (the same
  // leaving-outs as above).
  std::vector<Area> whole;
};

const Case kCases[] = {
    // The band's sliders and "}" end at 481, inside the band's one-pixel bevel; the band is
    // 113 high.
    {"vorn",
     VORN_PATH,
     "VornDots 19981107",
     {{50, 0, -1, 113}},
     0,
     113,
     482,
     113,
     {{50, 0, 481, 113}}},
    // The three hidden fields, which their keys show, end at 105 x 101.
    {"idler", IDLER_PATH, "VornDots Win32", {{8, 8, 25, 25}}, 0, 0, 105, 101, {{8, 8, 25, 25}}},
    // The 97-wide panel: its top panel (256 high), the title (24) and its bevel.
    {"curlicue", CURLICUE_PATH, "Spirals", {{-97, 0, -1, -1}}, 97, 0, 97, 282, {{-97, 0, -1, 281}}},
    {"fizz", FIZZ_PATH, "Fizzmoor", {}, 0, 0, 1, 1, {}},
    // The strip: 51 dialog units wide (77 pixels), its last label ending at 226 (367).
    {"yoyo",
     YOYO_PATH,
     "yoyo",
     {{0, 0, 75, 305}, {0, 326, 75, -1}},
     75,
     0,
     77,
     367,
     {{0, 0, 75, 305}, {0, 326, 75, 367}}},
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

// How many pixels of `areas` differ between `a` and `b`, which may differ in size; -1 when an
// area is not the same size in both.
int AreasDiffering(const std::vector<Area>& areas, const Screenshot& a, const Screenshot& b) {
  if (a.width == 0 || b.width == 0) return -1;
  int n = 0;
  for (const Area& r : areas) {
    const int ax = Edge(r.x0, a.width), ay = Edge(r.y0, a.height);
    const int bx = Edge(r.x0, b.width), by = Edge(r.y0, b.height);
    const int w = Edge(r.x1, a.width) - ax, h = Edge(r.y1, a.height) - ay;
    if (w != Edge(r.x1, b.width) - bx || h != Edge(r.y1, b.height) - by) return -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += a.At(ax + x, ay + y) != b.At(bx + x, by + y) ? 1 : 0;
  }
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
  for (const Case& c : kCases) {
    out.push_back({c, 700, 500});
    // Small: down to the window's minimum size.
    out.push_back({c, std::max(300, c.min_width), std::max(200, c.min_height)});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Programs, StartSize, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                           return std::string(i.param.c.name) + "_" +
                                  std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class MinimumSize : public ::testing::TestWithParam<Case> {};

// The window manager is told the minimum, keeps the window there when asked for less, and the
// controls there look as they do in the default window: whole, in their places.
TEST_P(MinimumSize, KeepsTheControlsWholeWhenTheWindowManagerShrinksTheWindow) {
  const Case& c = GetParam();
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(c.path, {}, c.title));
  if (std::string(c.name) == "fizz") {  // it opens maximised
    d.SetMaximized(false);
    ASSERT_TRUE(
        d.WaitFor([&] { return !WindowDriver::Has(d.WmState(), "_NET_WM_STATE_MAXIMIZED_VERT"); }));
  }
  ASSERT_TRUE(d.Focus());  // a focused control looks the same in both windows
  Screenshot design, last;
  int steady = 0;
  ASSERT_TRUE(d.WaitFor([&] {
    design = d.ShootWindow();
    steady =
        ControlsDrawn(c, design) && AreasDiffering(c.whole, design, last) == 0 ? steady + 1 : 0;
    last = design;
    return steady >= 3;
  }));
  int min_w = 0, min_h = 0, max_w = 0, max_h = 0;
  ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
  EXPECT_EQ(min_w, c.min_width);
  EXPECT_EQ(min_h, c.min_height);
  EXPECT_EQ(max_w, 0);

  d.ResizeTo(std::max(c.min_width / 2, 1), std::max(c.min_height / 2, 1));
  int x, y, cw, ch;
  EXPECT_TRUE(d.WaitFor([&] {
    return d.Geometry(x, y, cw, ch) && cw == c.min_width && ch == c.min_height;
  })) << cw
      << "x" << ch;
  Screenshot small;
  int differing = -1;
  EXPECT_TRUE(d.WaitFor([&] {
    small = d.ShootWindow();
    return (differing = AreasDiffering(c.whole, design, small)) == 0;
  })) << differing
      << " pixels of the controls differ";
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);

  // A drawing area too small for the controls: the window grows to keep them whole, and its
  // minimum stays theirs (fizz has no controls).
  if (c.whole.empty()) return;
  ASSERT_TRUE(d.Start(c.path, {"--size", "1x1"}, c.title));
  EXPECT_TRUE(d.WaitFor([&] {
    return d.Geometry(x, y, cw, ch) && cw == std::max(c.min_width, 1 + c.extra_width) &&
           ch == std::max(c.min_height, 1 + c.extra_height);
  })) << cw
      << "x" << ch;
  ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
  EXPECT_EQ(min_w, c.min_width);
  EXPECT_EQ(min_h, c.min_height);
  ASSERT_TRUE(d.Focus());
  EXPECT_TRUE(d.WaitFor([&] {
    small = d.ShootWindow();
    return (differing = AreasDiffering(c.whole, design, small)) == 0;
  })) << differing
      << " pixels of the controls differ";
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, MinimumSize, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// Rows from the top of the client area down to the first black one, along column 1: vorn's
// band, over its black drawing area.
int BandHeight(const Screenshot& s) {
  int y = 0;
  while (y < s.height && s.At(1, y) != 0) ++y;
  return y;
}

// The rows of [x0, x1) x [y0, y1) that hold dark pixels: the height of a label's text.
int InkHeight(const Screenshot& s, int x0, int y0, int x1, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y)
    if (s.Count(x0, y, x1, y + 1, [](uint32_t p) { return (p & 0xff) < 0x60; }) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? 0 : last - first + 1;
}

// vorn on desktops of 96 and 192 dpi (Xft.dpi) and with --scale: the window, the band, the
// minimum and the text all grow with the scale; the dots' area is larger, not magnified.
TEST(Scale, ControlsAndFontsFollowXftDpiAndScale) {
  const struct {
    const char* resources;
    std::vector<std::string> args;
    double scale;
    int width, height, band, min_width;
  } cases[] = {
      {"", {}, 1.0, 490, 602, 113, 482},
      {"Xft.antialias:\t1\nXft.dpi:\t192\n", {}, 2.0, 980, 1204, 226, 963},
      {"Xft.dpi:\t192\n", {"--scale", "1"}, 1.0, 490, 602, 113, 482},  // asked for wins
      {"", {"--scale", "1.5"}, 1.5, 735, 903, 170, 723},
  };
  int ink_at_1 = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.resources) + " " + (c.args.empty() ? "" : c.args[1]));
    WindowDriver d(2000, 1600, WindowDriver::kWindowManager);
    ASSERT_TRUE(d.DisplayReady());
    d.SetResources(c.resources);
    ASSERT_TRUE(d.Start(VORN_PATH, c.args, "VornDots 19981107"));
    int x, y, w, h;
    EXPECT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && w == c.width; })) << w;
    EXPECT_EQ(h, c.height);
    int min_w = 0, min_h = 0, max_w = 0, max_h = 0;
    ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
    EXPECT_EQ(min_w, c.min_width);
    EXPECT_EQ(min_h, c.band);
    // "Twist", designed at (66, 2) in 29 x 17.
    const auto at = [&](int v) { return static_cast<int>(v * c.scale + 0.5); };
    Screenshot s;
    int ink = 0;
    EXPECT_TRUE(d.WaitFor([&] {
      s = d.ShootWindow();
      if (s.width != c.width) return false;
      ink = InkHeight(s, at(66), at(2), at(95), at(19));
      return BandHeight(s) == c.band && ink > 5;
    })) << BandHeight(s)
        << " " << ink;
    if (c.scale == 1.0) ink_at_1 = ink;
    if (c.scale == 2.0) {
      EXPECT_GE(ink, 2 * ink_at_1 - 2) << ink_at_1;
    }
    d.Close();
    EXPECT_EQ(d.WaitExit(), 0);
  }
}

// At 192 dpi on a 1600x1200 screen the start windows outgrow it (vorn 980x1204, idler
// 1244x1312): each starts inside the work area, title bar and all, its controls whole.
TEST(Scale, StartWindowFitsTheWorkArea) {
  WindowDriver d(1600, 1200, WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  d.SetResources("Xft.dpi:\t192\n");
  int wx, wy, ww, wh;
  ASSERT_TRUE(d.WorkArea(wx, wy, ww, wh));
  for (const Case& c : kCases) {
    if (c.whole.empty()) continue;  // fizz opens maximised
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(d.Start(c.path, {}, c.title));
    int x = 0, y = 0, w = 0, h = 0;
    // The title bar lies above the client area: there must be room for it.
    EXPECT_TRUE(d.WaitFor([&] {
      return d.Geometry(x, y, w, h) && w > 0 && x >= wx && y > wy + 10 && x + w <= wx + ww &&
             y + h <= wy + wh;
    })) << w
        << "x" << h << "+" << x << "+" << y;
    int min_w = 0, min_h = 0, max_w = 0, max_h = 0;
    ASSERT_TRUE(d.SizeHints(min_w, min_h, max_w, max_h));
    EXPECT_GE(w, min_w);
    EXPECT_GE(h, min_h);
    EXPECT_GE(min_w, 2 * c.min_width - 2);  // the controls grew with the scale
    d.Close();
    EXPECT_EQ(d.WaitExit(), 0);
  }
}

}  // namespace
