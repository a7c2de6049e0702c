// The real vorn window on a private Xvfb: dots on black below the controls, the buttons and
// sliders respond to the mouse, a right click freezes the picture; the help dialog's texts
// fit their labels.
#include <gtest/gtest.h>

#include "tests/window_driver.h"

namespace {

bool Lit(uint32_t p) {
  return (p & 0xffffff) != 0;
}
bool Black(uint32_t p) {
  return (p & 0xffffff) == 0;
}

TEST(VornWindow, DotsMoveRespondAndPause) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "VornDots 19981107"));
  int x, y, w, h;
  ASSERT_TRUE(d.Geometry(x, y, w, h));
  EXPECT_EQ(w, 490);
  EXPECT_EQ(h, 602);

  // About a thousand coloured dots on black below the 113-pixel band (before the first frame
  // the area is the form's grey, which counts as lit).
  Screenshot first;
  ASSERT_TRUE(d.WaitFor([&] {
    first = d.ShootWindow();
    return first.width == 490 && first.Count(0, 113, 490, 600, Lit) > 500 &&
           first.Count(0, 113, 490, 600, Black) > 200000;
  }));
  const int lit = first.Count(0, 113, 490, 600, Lit);
  EXPECT_LE(lit, 1000);
  EXPECT_GT(first.Count(0, 113, 490, 600, Black), 200000);
  // Not all grey: the dots carry their colours.
  EXPECT_GT(first.Count(0, 113, 490, 600,
                        [](uint32_t p) {
                          const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                          return r != g || g != b;
                        }),
            100);
  // The band itself is the grey of the controls.
  EXPECT_EQ(first.At(250, 108) & 0xffffff, 0xc0c0c0u);

  // The dots move; "Back" and a drag of the Num slider are taken without trouble.
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(first) > 50; }));
  d.Click(20, 40);
  d.MoveTo(140, 92);  // the Num slider's thumb, at position 99
  d.Press(1);
  const Screenshot held = d.ShootWindow();
  d.MoveTo(300, 92);
  // The toolkit takes a move read together with the release as part of it: release once the
  // thumb has followed.
  ASSERT_TRUE(
      d.WaitFor([&] { return d.ShootWindow().CountDiffering(held, 290, 84, 310, 100) > 20; }));
  d.Release(1);
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().Count(0, 113, 490, 600, Lit) > 2000; }));

  // A right click on the drawing area stops the frames: the picture holds still.
  d.Click(245, 400, 3);
  Screenshot a, b;
  ASSERT_TRUE(d.WaitFor([&] {
    a = d.ShootWindow();
    WindowDriver::Nap(200);
    b = d.ShootWindow();
    return b.CountDiffering(a) == 0;
  }));
  // Another right click resumes them.
  d.Click(245, 400, 3);
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(b) > 50; }));
  EXPECT_TRUE(d.Running());
}

// A click in a slider's channel moves its thumb one page (2 of 1000) towards the click, not
// to it; held, the thumb goes on towards the pointer. The Num slider shows it in the count.
TEST(VornWindow, AClickInASlidersChannelMovesItOnePage) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "VornDots 19981107"));
  Screenshot start;
  ASSERT_TRUE(d.WaitFor([&] {
    start = d.ShootWindow();
    return start.width == 490 && start.Count(0, 113, 490, 600, Black) > 200000;
  }));
  d.Click(470, 92);  // far right of the Num slider's channel
  // The count under the frame rate changes: the click was taken.
  ASSERT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(start, 3, 17, 50, 30) > 0; }));
  // 1020 dots, not the thousands a jump to the click would give.
  for (int i = 0; i < 5; ++i) EXPECT_LE(d.ShootWindow().Count(0, 113, 490, 600, Lit), 1100);

  d.MoveTo(470, 92);
  d.Press(1);
  EXPECT_TRUE(d.WaitFor([&] { return d.ShootWindow().Count(0, 113, 490, 600, Lit) > 2000; }));
  d.Release(1);
  EXPECT_TRUE(d.Running());
}

// The help texts wrap within their labels: the third ends above the credits line, with the
// gap of the design between them, and each text starts at its label's left edge.
TEST(VornWindow, HelpTextsFitTheirLabels) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(PROGRAM_PATH, {}, "VornDots 19981107"));
  const unsigned long main_window = d.WindowId();
  d.Click(22, 88);  // "Huh ?"
  unsigned long help = 0;
  ASSERT_TRUE(d.WaitFor([&] { return (help = d.FindWindow("Ooby Blabby")) != 0; }));
  d.Target(help);

  auto ink = [](uint32_t p) { return ((p >> 16) & 255) < 0x80; };  // black text on grey
  Screenshot s;
  ASSERT_TRUE(d.WaitFor([&] {
    s = d.ShootWindow();
    // Drawn down to "Cool.", the last control.
    return s.width == 279 && s.Count(100, 316, 180, 333, ink) > 20;
  }));
  // Label3 is 144..185, Label4's centred line starts at 192.
  EXPECT_EQ(s.Count(16, 185, 263, 192, ink), 0);
  EXPECT_GT(s.Count(16, 144, 263, 185, ink), 300);
  // "VornDots ..." and "it is the attractor ..." start at 16.
  for (int top : {16, 144}) {
    SCOPED_TRACE(top);
    int first = -1;
    for (int x = 10; x < 30 && first < 0; ++x)
      if (s.Count(x, top, x + 1, top + 13, ink) > 0) first = x;
    EXPECT_GE(first, 16);
    EXPECT_LE(first, 17);
  }

  d.Key("Return");  // "Cool."
  EXPECT_TRUE(d.WaitFor([&] { return d.FindWindow("Ooby Blabby") == 0; }));
  d.Target(main_window);
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
}

}  // namespace
