// Each toy as a screensaver on a private Xvfb: drawing into a window the test made (and
// nowhere else), following its size, ending when it goes; drawing on the root window; every
// stop signal ending a running toy with status 0; full screen through the window manager.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/test_util.h"
#include "tests/window_driver.h"

// Last: its macros (None, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

using test_util::Slurp;

constexpr uint32_t kMagenta = 0xff00ff;  // the test window's own background

struct Toy {
  const char* name;
  const char* path;
};
void PrintTo(const Toy& t, std::ostream* os) {
  *os << t.name;
}
const Toy kToys[] = {{"vorn", VORN_PATH},
                     {"idler", IDLER_PATH},
                     {"curlicue", CURLICUE_PATH},
                     {"fizz", FIZZ_PATH},
                     {"yoyo", YOYO_PATH}};

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// The picture's most common colour, taken as its background.
uint32_t Background(const Screenshot& s) {
  std::map<uint32_t, int> counts;
  for (uint32_t p : s.pixels) ++counts[p & 0xffffff];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The box around everything that is not background; false when there is nothing.
bool ForegroundBox(const Screenshot& s, int& x0, int& y0, int& x1, int& y1) {
  const uint32_t bg = Background(s);
  x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if ((s.At(x, y) & 0xffffff) != bg) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 >= 0;
}

// The toy's picture fills a w x h window: none of the window's own background is left, and
// what is drawn spreads over the picture around its middle, as every toy centres its scene.
bool PictureFills(const Screenshot& s, int w, int h) {
  if (s.width != w || s.height != h) return false;
  if (s.Count(0, 0, w, h, [](uint32_t p) { return (p & 0xffffff) == kMagenta; }) > 0) return false;
  int x0, y0, x1, y1;
  if (!ForegroundBox(s, x0, y0, x1, y1)) return false;
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  return std::abs(cx - w / 2.0) < 0.08 * w && std::abs(cy - h / 2.0) < 0.08 * h &&
         x1 - x0 > w / 4 && y1 - y0 > h / 4;
}

// The toy started as a daemon would start it, its standard error kept in a file of the
// test's own; `env` goes in front (e.g. "XSCREENSAVER_WINDOW=0x400001").
bool LaunchAsDaemon(WindowDriver& d, const Toy& toy, const std::string& env,
                    const std::string& args, const std::string& err) {
  return d.Launch("/bin/sh", {"-c", "exec env " + env + " " + toy.path + " " + args + " 2>" + err});
}

std::string ErrFile(const Toy& toy) {
  return testing::TempDir() + "saver_" + std::to_string(getpid()) + "_" + toy.name + ".err";
}

// What the driver does not offer: windows of kinds a daemon might hand out, and what other
// clients asked of a window, over a connection of the test's own.
class OwnConnection {
 public:
  explicit OwnConnection(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
  ~OwnConnection() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool Ok() const { return dpy_ != nullptr; }
  unsigned long InputOnlyWindow() {
    const Window w = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 10, 10, 200, 100, 0, 0, InputOnly,
                                   CopyFromParent, 0, nullptr);
    XMapWindow(dpy_, w);
    XSync(dpy_, False);
    return w;
  }
  void Destroy(unsigned long w) {
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
  }
  // Some client (the toy) follows the window's size and end.
  bool Watched(unsigned long w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy_, w, &a) && (a.all_event_masks & StructureNotifyMask);
  }

 private:
  Display* dpy_;
};

class SaverWindow : public testing::TestWithParam<Toy> {};

// A daemon that unblanks while the toy starts destroys the window at any moment: before the
// toy looks at it, while it starts, once it follows the window, after its first picture.
// Each is the normal end: status 0 and nothing said.
TEST_P(SaverWindow, AHostWindowGoneAtAnyMomentOfStartUpIsTheNormalEnd) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  OwnConnection own(d.Display());
  ASSERT_TRUE(own.Ok());
  const Toy& toy = GetParam();
  const std::string err = ErrFile(toy);
  enum Moment { kBeforeStart, kAtOnce, kWatched, kPictureShown };
  for (Moment moment : {kBeforeStart, kAtOnce, kWatched, kPictureShown}) {
    SCOPED_TRACE(moment);
    const unsigned long win = d.CreateWindow(100, 80, 320, 200, kMagenta);
    ASSERT_NE(win, 0u);
    if (moment == kBeforeStart) d.DestroyTarget();
    // The daemon's two ways of naming the window.
    if (moment == kAtOnce) {
      ASSERT_TRUE(LaunchAsDaemon(d, toy, "XSCREENSAVER_WINDOW=" + Hex(win), "", err));
    } else {
      ASSERT_TRUE(LaunchAsDaemon(d, toy, "", "--window-id " + Hex(win), err));
    }
    if (moment == kWatched) {
      ASSERT_TRUE(d.WaitFor([&] { return own.Watched(win); }));
    }
    if (moment == kPictureShown) {
      ASSERT_TRUE(d.WaitFor([&] {
        const Screenshot s = d.ShootWindow();
        return s.width == 320 && s.At(160, 100) != kMagenta;
      }));
    }
    if (moment != kBeforeStart) d.DestroyTarget();
    EXPECT_EQ(d.WaitExit(), 0);
    EXPECT_EQ(Slurp(err), "");
  }
  std::remove(err.c_str());
}

// A window that takes input only cannot show a picture: said plainly, before anything is made
// for it (no raw X errors), with status 1.
TEST_P(SaverWindow, AnInputOnlyWindowIsRefusedPlainly) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  OwnConnection own(d.Display());
  ASSERT_TRUE(own.Ok());
  const unsigned long win = own.InputOnlyWindow();
  const Toy& toy = GetParam();
  const std::string err = ErrFile(toy);
  ASSERT_TRUE(LaunchAsDaemon(d, toy, "", "--window-id " + Hex(win), err));
  EXPECT_EQ(d.WaitExit(), 1);
  EXPECT_EQ(Slurp(err), std::string(toy.name) + ": the window " + Hex(win) +
                            " cannot be drawn into: it is an input-only window\n");
  std::remove(err.c_str());
  own.Destroy(win);
}

TEST_P(SaverWindow, DrawsIntoTheGivenWindowOnlyFollowsItsSizeAndEndsWithIt) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  const unsigned long win = d.CreateWindow(100, 80, 480, 300, kMagenta);
  ASSERT_NE(win, 0u);
  Screenshot before;
  ASSERT_TRUE(d.WaitFor([&] {
    before = d.Shoot();
    return before.At(300, 200) == kMagenta;
  }));

  ASSERT_TRUE(d.Launch(GetParam().path, {"--window-id", Hex(win)}));
  Screenshot shot;
  ASSERT_TRUE(d.WaitFor([&] { return PictureFills(shot = d.ShootWindow(), 480, 300); }))
      << "background " << std::hex << Background(shot);
  // The picture moves on, and nothing outside the window changed.
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(shot) > 20; }));
  const Screenshot screen = d.Shoot();
  EXPECT_EQ(screen.CountDiffering(before, 0, 0, 1280, 80), 0);
  EXPECT_EQ(screen.CountDiffering(before, 0, 380, 1280, 1024), 0);
  EXPECT_EQ(screen.CountDiffering(before, 0, 80, 100, 380), 0);
  EXPECT_EQ(screen.CountDiffering(before, 580, 80, 1280, 380), 0);

  // A larger window: the picture takes the new size (the window's own background shows in
  // the new part until it does).
  d.ResizeTo(720, 520);
  EXPECT_TRUE(d.WaitFor([&] { return PictureFills(shot = d.ShootWindow(), 720, 520); }))
      << "background " << std::hex << Background(shot);

  d.DestroyTarget();
  EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Toys, SaverWindow, testing::ValuesIn(kToys),
                         [](const testing::TestParamInfo<Toy>& i) { return i.param.name; });

// A compositing desktop may hand out a window with an alpha channel: the picture must be
// opaque there, not shown as transparent.
TEST(SaverWindow32, ThePictureIsOpaqueInAWindowWithAlpha) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  const unsigned long win = d.CreateArgbWindow(50, 40, 320, 200);
  if (win == 0) GTEST_SKIP() << "no 32-bit visual on this server";
  ASSERT_TRUE(d.Launch(VORN_PATH, {"--window-id", Hex(win)}));
  EXPECT_TRUE(d.WaitFor([&] {
    return d.RawPixel(5, 5) >> 24 == 0xff && d.RawPixel(315, 195) >> 24 == 0xff;
  })) << std::hex
      << d.RawPixel(5, 5);
  d.DestroyTarget();
  EXPECT_EQ(d.WaitExit(), 0);
}

TEST(SaverRoot, DrawsOnTheWholeScreenAndEndsOnSigterm) {
  WindowDriver d(800, 600);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Launch(CURLICUE_PATH, {"--root"}));
  // curlicue's paint box colour from corner to corner, its trees in the middle.
  Screenshot s;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.Shoot();
    return s.width == 800 && s.At(0, 0) == 0x800040 && s.At(799, 599) == 0x800040 &&
           PictureFills(s, 800, 600);
  }));
  d.Signal(SIGTERM);
  EXPECT_EQ(d.WaitExit(), 0);
}

TEST(SaverSignals, EachStopSignalEndsTheProgramWithStatusZero) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    // In its own window, and in another's.
    ASSERT_TRUE(d.Start(VORN_PATH, {}, "VornDots"));
    d.Signal(sig);
    EXPECT_EQ(d.WaitExit(), 0);
    // Running once it draws: the root window then changes (it keeps the last picture of the
    // round before).
    const Screenshot before = d.Shoot();
    ASSERT_TRUE(d.Launch(IDLER_PATH, {"--root", "--max-fps", "0"}));
    ASSERT_TRUE(d.WaitFor([&] { return d.Shoot().CountDiffering(before) > 100; }));
    d.Signal(sig);
    EXPECT_EQ(d.WaitExit(), 0);
  }
}

// Full screen through the window manager: --fullscreen starts there with the drawing area
// alone, F11 toggles, Escape leaves (yoyo: F11 only, its Escape ends the program).
TEST(FullScreen, StartsTogglesAndLeaves) {
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  const auto full = [&] {
    int x, y, w, h;
    return WindowDriver::Has(d.WmState(), "_NET_WM_STATE_FULLSCREEN") && d.Geometry(x, y, w, h) &&
           w == 1280 && h == 1024;
  };
  const auto windowed = [&] {
    int x, y, w, h;
    return !WindowDriver::Has(d.WmState(), "_NET_WM_STATE_FULLSCREEN") && d.Geometry(x, y, w, h) &&
           w < 1280;
  };

  ASSERT_TRUE(d.Start(VORN_PATH, {"--fullscreen"}, "VornDots"));
  ASSERT_TRUE(d.WaitFor(full)) << [&] {
    int x, y, w, h;
    d.Geometry(x, y, w, h);
    std::string st;
    for (auto& a : d.WmState()) st += a + " ";
    return st + std::to_string(w) + "x" + std::to_string(h);
  }();
  // Dots on black over the whole screen: the band of controls is hidden.
  EXPECT_TRUE(d.WaitFor([&] {
    const Screenshot s = d.ShootWindow();
    const auto grey = [](uint32_t p) { return (p & 0xffffff) == 0xc0c0c0; };
    const auto lit = [](uint32_t p) { return (p & 0xffffff) != 0; };
    return s.width == 1280 && s.Count(0, 0, 1280, 120, grey) == 0 &&
           s.Count(0, 0, 1280, 1024, lit) > 100;
  }));
  d.Key("Escape");
  EXPECT_TRUE(d.WaitFor(windowed));
  d.Key("F11");
  EXPECT_TRUE(d.WaitFor(full));
  d.Key("F11");
  EXPECT_TRUE(d.WaitFor(windowed));
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);

  ASSERT_TRUE(d.Start(YOYO_PATH, {}, "yoyo"));
  d.Key("F11");
  EXPECT_TRUE(d.WaitFor(full));
  d.Key("Escape");
  EXPECT_EQ(d.WaitExit(), 0);
}

}  // namespace
