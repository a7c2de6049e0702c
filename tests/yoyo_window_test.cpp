// The real yoyo window on a private Xvfb: the cloud fills in while the button counts down,
// the picture moves, "wire" and "point" change the cubes, "POV" rides the pilot, Escape ends;
// the about box opens from the drawing area's context menu and closes on Escape; the number
// fields keep their text clear of the border; a stop signal ends it with the menu open.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/window_driver.h"

namespace {

// The drawing area and the "Regenerate" button, in window pixels.
constexpr int kAreaX0 = 77, kAreaX1 = 392, kAreaY1 = 375;
constexpr int kButtonX1 = 75, kButtonY0 = 306, kButtonY1 = 326;

bool White(uint32_t p) {
  return (p & 0xffffff) == 0xffffff;
}
bool Coloured(uint32_t p) {
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return r != g || g != b;
}

int InArea(const Screenshot& s, bool (*pred)(uint32_t)) {
  return s.Count(kAreaX0, 0, kAreaX1, kAreaY1, pred);
}

bool SameButton(const Screenshot& a, const Screenshot& b) {
  if (a.width != 393 || b.width != 393) return false;
  for (int y = kButtonY0; y < kButtonY1; ++y)
    for (int x = 0; x < kButtonX1; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// A pop-up menu (grey over the black picture) with its corner at (mx, my).
bool MenuAt(const Screenshot& s, int mx, int my) {
  return s.width == 393 &&
         s.Count(mx + 5, my + 5, mx + 40, my + 15, [](uint32_t p) { return p == 0xc0c0c0; }) > 100;
}

// Coloured pixels whose four neighbours are coloured too: the inside of filled faces. Edges
// drawn as lines have next to none.
int FilledInArea(const Screenshot& s) {
  int n = 0;
  for (int y = 1; y < kAreaY1 - 1; ++y)
    for (int x = kAreaX0 + 1; x < kAreaX1 - 1; ++x)
      n += Coloured(s.At(x, y)) && Coloured(s.At(x - 1, y)) && Coloured(s.At(x + 1, y)) &&
           Coloured(s.At(x, y - 1)) && Coloured(s.At(x, y + 1));
  return n;
}

// A look at the window once the scene has moved twice since `from` (it moves every frame):
// whatever a frame changes had time to show, however slow the machine. Empty if it never did.
Screenshot TwoFramesLater(WindowDriver& d, const Screenshot& from) {
  Screenshot s = from;
  for (int i = 0; i < 2; ++i) {
    const Screenshot before = s;
    if (!d.WaitFor([&] {
          s = d.ShootWindow();
          return s.width == 393 && before.width == 393 &&
                 s.CountDiffering(before, kAreaX0, 0, kAreaX1, kAreaY1) > 0;
        }))
      return Screenshot{};
  }
  return s;
}

TEST(YoyoWindow, CloudCountdownFillModesRidingAndEscape) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "yoyo"));
  int x, y, w, h;
  ASSERT_TRUE(d.Geometry(x, y, w, h));
  EXPECT_EQ(w, 393);
  EXPECT_EQ(h, 375);

  // The start-up generation ends: the cloud is there and the caption stops changing.
  Screenshot done;
  ASSERT_TRUE(d.WaitFor(
      [&] {
        const Screenshot a = d.ShootWindow();
        done = TwoFramesLater(d, a);
        return a.width == 393 && InArea(a, White) > 300 && SameButton(a, done);
      },
      60.0));

  // A larger cloud fills in while the button counts down.
  d.Click(37, 143);
  d.Key("ctrl+a");
  d.Type("20000");
  d.Click(37, 316);
  Screenshot early;
  ASSERT_TRUE(d.WaitFor([&] {
    const Screenshot a = d.ShootWindow();
    early = TwoFramesLater(d, a);
    return early.width == 393 && !SameButton(a, early);
  }));
  Screenshot later;
  ASSERT_TRUE(d.WaitFor([&] {
    later = d.ShootWindow();
    return InArea(later, White) > InArea(early, White) + 300;
  }));
  EXPECT_FALSE(SameButton(later, early));  // the countdown went on

  // Cancelled, the caption holds still (and the button keeps the focus ring of the clicks).
  d.Click(37, 316);
  ASSERT_TRUE(d.WaitFor([&] {
    const Screenshot first = d.ShootWindow();
    return SameButton(first, TwoFramesLater(d, first));
  }));

  // The picture moves on its own.
  Screenshot a = d.ShootWindow();
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(a) > 100; }));

  // With "Stuff", solid cubes and yoyos: filled coloured faces; "wire" keeps only their
  // coloured edges, lines with no inside; "point" leaves only white corner points.
  Screenshot shot;
  d.Click(38, 36);
  d.Click(38, 61);
  EXPECT_TRUE(d.WaitFor([&] { return FilledInArea(shot = d.ShootWindow()) > 200; }))  // solid
      << FilledInArea(shot);
  d.Click(38, 85);
  EXPECT_TRUE(d.WaitFor([&] {
    shot = d.ShootWindow();
    const int coloured = InArea(shot, Coloured);
    return coloured > 100 && FilledInArea(shot) < coloured / 10;
  })) << InArea(shot, Coloured)
      << " coloured, " << FilledInArea(shot) << " inside faces";  // wire
  d.Click(38, 110);
  EXPECT_TRUE(d.WaitFor([&] { return InArea(d.ShootWindow(), Coloured) < 30; }));  // point

  // "POV": the camera rides behind the pilot, which stays in the middle of the picture.
  d.Click(38, 85);
  d.Click(19, 11);
  const int cx = (kAreaX0 + kAreaX1) / 2, cy = kAreaY1 / 2;
  auto pilot = [&](const Screenshot& s) {
    return s.width == 393 && s.Count(cx - 30, cy - 30, cx + 30, cy + 30, Coloured) > 20;
  };
  Screenshot riding;
  ASSERT_TRUE(d.WaitFor([&] { return pilot(riding = d.ShootWindow()); }));
  for (int i = 0; i < 3; ++i) {
    riding = TwoFramesLater(d, riding);
    EXPECT_TRUE(pilot(riding)) << i;
  }

  d.Key("Escape");
  EXPECT_EQ(d.WaitExit(), 0);
}

TEST(YoyoWindow, AboutFromTheDrawingAreaMenuClosesOnEscape) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "yoyo"));

  // The fields, as at start-up ("10.000" the widest text), keep the two columns inside their
  // sunken border white: the text starts clear of it.
  Screenshot s;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    return s.width == 393 && s.Count(0, 333, 38, 353, White) > 200;  // drawn up to "NPC"
  }));
  const struct {
    const char* name;
    int x, y;
  } fields[] = {{"Num Verts", 0, 133}, {"Nodes", 0, 174}, {"Rad", 38, 174},  {"Mass", 0, 215},
                {"Pow", 38, 215},      {"Level", 0, 262}, {"Rnge", 38, 262}, {"NPC", 0, 333}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(s.Count(f.x + 2, f.y + 2, f.x + 4, f.y + 18, White), 2 * 16);
    EXPECT_GT(s.Count(f.x + 4, f.y + 2, f.x + 30, f.y + 18, [](uint32_t p) { return !White(p); }),
              10);  // the text is there
  }

  // A right click on the drawing area pops up the menu (grey over the black picture) at the
  // pointer; its one command opens the about box.
  const int mx = kAreaX0 + 60, my = 60;
  d.Click(mx, my, 3);
  ASSERT_TRUE(d.WaitFor([&] { return MenuAt(s = d.ShootWindow(), mx, my); }));
  d.Click(mx + 20, my + 10);
  unsigned long about = 0;
  ASSERT_TRUE(d.WaitFor([&] { return (about = d.FindWindow("About yoyo")) != 0; }));

  // Escape cancels the box; the program goes on.
  const unsigned long main_window = d.WindowId();
  d.Target(about);
  d.Key("Escape");
  EXPECT_TRUE(d.WaitFor([&] { return d.FindWindow("About yoyo") == 0; }));
  EXPECT_TRUE(d.Running());
  d.Target(main_window);
  d.Key("Escape");
  EXPECT_EQ(d.WaitExit(), 0);
}

// A stop signal ends the program while its context menu is open, as at any other time: the
// menu's own loop lets go and the program ends with status 0. Under a window manager the menu
// loop used to show its hidden windows again, and spin.
TEST(YoyoWindow, AStopSignalEndsItWithTheMenuOpen) {
  WindowDriver d(WindowDriver::kWindowManager);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "yoyo"));
  const int mx = kAreaX0 + 60, my = 60;
  d.Click(mx, my, 3);
  ASSERT_TRUE(d.WaitFor([&] { return MenuAt(d.ShootWindow(), mx, my); }));
  d.WaitFor([] { return false; }, 1.0);  // the menu settles into its own loop
  d.Signal(SIGTERM);
  EXPECT_EQ(d.WaitExit(), 0);
}

}  // namespace
