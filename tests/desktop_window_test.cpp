// Every program under a window manager (and idler on a bare server too): minimising keeps it
// running, with frames going on where the program draws on its own; restoring shows the
// picture again and going on; only closing the window ends the program, with status 0.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/window_driver.h"

namespace {

struct Case {
  const char* name;
  const char* path;
  const char* title;
  WindowDriver::Desktop desktop;
  bool draws_on_its_own;  // curlicue's trees grow to their size and then the frames stop
};

const Case kCases[] = {
    {"vorn", VORN_PATH, "VornDots 19981107", WindowDriver::kWindowManager, true},
    {"idler", IDLER_PATH, "VornDots Win32", WindowDriver::kWindowManager, true},
    {"idler_bare", IDLER_PATH, "VornDots Win32", WindowDriver::kBare, true},
    {"curlicue", CURLICUE_PATH, "Spirals", WindowDriver::kWindowManager, false},
    {"fizz", FIZZ_PATH, "Fizzmoor", WindowDriver::kWindowManager, true},
    {"yoyo", YOYO_PATH, "yoyo", WindowDriver::kWindowManager, true},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Some pixels are none of the colours a window shows before its first frame (black, the grey
// of a form, fizz's night blue): a picture has been drawn. (The idler's specks soon gather
// into a small knot, so few are asked for.)
bool Drawn(const Screenshot& s) {
  return s.Count(0, 0, s.width, s.height,
                 [](uint32_t p) { return p != 0 && p != 0xc0c0c0 && p != 0x0f0f23; }) > 20;
}

class Minimise : public ::testing::TestWithParam<Case> {};

TEST_P(Minimise, KeepsRunningRestoresThePictureAndOnlyCloseEnds) {
  const Case& c = GetParam();
  WindowDriver d(c.desktop);
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(c.path, {}, c.title));
  Screenshot before;
  ASSERT_TRUE(d.WaitFor([&] {
    before = d.ShootWindow();
    return Drawn(before);
  }));

  d.Minimize();
  ASSERT_TRUE(d.WaitFor([&] { return !d.Viewable(); }));
  if (c.desktop == WindowDriver::kWindowManager) {
    EXPECT_TRUE(WindowDriver::Has(d.WmState(), "_NET_WM_STATE_HIDDEN"));
  }
  // Frames go on while the window is away, as wanted: the idle loop runs whenever the queue
  // is empty, minimised or not, and the animation advances per frame, so a program that
  // paused would show a different picture on restoring than one that never was minimised.
  // Half a second of processor time is many frames, and comes within the deadline however
  // busy the machine.
  const double cpu = d.CpuSeconds();
  ASSERT_GE(cpu, 0.0) << "ended on minimise with status " << d.ExitStatus();
  if (c.draws_on_its_own) {
    EXPECT_TRUE(d.WaitFor([&] { return d.CpuSeconds() > cpu + 0.5; }))
        << "no frames while minimised";
  } else {
    // A program that only draws when asked must not end while away: watched for a second.
    EXPECT_FALSE(d.WaitFor([&] { return !d.Running(); }, 1.0));
  }
  ASSERT_TRUE(d.Running()) << "ended on minimise with status " << d.ExitStatus();

  d.Restore();
  ASSERT_TRUE(d.WaitFor([&] { return d.Viewable(); }));
  Screenshot after;
  ASSERT_TRUE(d.WaitFor([&] {
    after = d.ShootWindow();
    return Drawn(after);
  }));
  if (c.draws_on_its_own) {
    EXPECT_TRUE(d.WaitFor([&] { return d.ShootWindow().CountDiffering(after) > 20; }))
        << "the picture stands still after restoring";
  }

  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Minimise, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
