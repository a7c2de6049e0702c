// Every way of failing to get a GL context, forced on the real programs: without a driver,
// without EGL, with neither OpenGL 3.3 core nor OpenGL ES 3.0, and with a context that cannot
// be made current. Headless,
// both 3-D programs name the cause and exit with 1; in a window fizz shows its error box and
// then an empty window, and yoyo a usable dialog with a blank drawing area. No X error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/window_driver.h"

namespace {

struct Failure {
  const char* name;
  const char* variable;
  const char* value;
  const char* variable2 = nullptr;  // a second one, where one does not make the failure
  const char* value2 = nullptr;
};

const Failure kFailures[] = {
    {"no driver", "LIBGL_DRIVERS_PATH", "/nonexistent"},
    {"no EGL", "__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent"},
    {"GL 2.1 and ES 2.0 only", "MESA_GL_VERSION_OVERRIDE", "2.1", "MESA_GLES_VERSION_OVERRIDE",
     "2.0"},
    {"cannot be made current", "LD_PRELOAD", REFUSES_CURRENT_PATH},
};

// The failure for the programs started from here on (not for this process, which needs no GL).
class Forced {
 public:
  explicit Forced(const Failure& f) : variable_(f.variable), variable2_(f.variable2) {
    setenv(f.variable, f.value, 1);
    if (f.variable2) setenv(f.variable2, f.value2, 1);
    // A preloaded library comes before a sanitiser's runtime: let the runtime allow it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    saved_asan_ = asan ? asan : "";
    had_asan_ = asan != nullptr;
    setenv("ASAN_OPTIONS", (saved_asan_ + ":verify_asan_link_order=0").c_str(), 1);
  }
  ~Forced() {
    unsetenv(variable_);
    if (variable2_) unsetenv(variable2_);
    if (had_asan_)
      setenv("ASAN_OPTIONS", saved_asan_.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }

 private:
  const char* variable_;
  const char* variable2_;
  std::string saved_asan_;
  bool had_asan_ = false;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GfxContextFailure, HeadlessTheProgramsSayWhyAndExitOne) {
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.name);
    Forced forced(f);
    for (const std::string& program : {std::string(FIZZ_PATH), std::string(YOYO_PATH)}) {
      SCOPED_TRACE(program);
      // Other runs of this test may share the temporary folder.
      const std::string err =
          ::testing::TempDir() + "gfx_failure_" + std::to_string(getpid()) + ".txt";
      const std::string cmd = program + " --headless --frames 5 > /dev/null 2> " + err;
      const int status = std::system(cmd.c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
      const std::string text = ReadFile(err);
      EXPECT_NE(text.find("no OpenGL context through EGL"), std::string::npos) << text;
      std::remove(err.c_str());
    }
  }
}

bool Background(uint32_t p) {
  return p == 0x0f0f23;
}
bool Pale(uint32_t p) {
  return ((p >> 16) & 0xff) > 100 && ((p >> 8) & 0xff) > 100 && (p & 0xff) > 100;
}
bool White(uint32_t p) {
  return (p & 0xffffff) == 0xffffff;
}

// Each failure meets both programs, each program both ways of presenting: the default tries
// the surfaceless display and then a window surface, the forced one a window surface only.
// The server offers GLX, which a failing driver once turned into an X error.
TEST(GfxContextFailure, InAWindowFizzShowsItsBoxAndYoyoABlankArea) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  bool forced_window = false;
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.name);
    Forced forced(f);
    for (const bool fizz : {true, false}) {
      SCOPED_TRACE(fizz ? "fizz" : "yoyo");
      SCOPED_TRACE(forced_window ? "window surface forced" : "default");
      if (forced_window)
        setenv("GFX_PRESENT", "window", 1);
      else
        unsetenv("GFX_PRESENT");
      forced_window = !forced_window;
      if (fizz) {
        // The box over the maximised window; after OK the window stays, empty and running.
        ASSERT_TRUE(d.Start(FIZZ_PATH, {}, "D3DX Error"));
        d.Key("Return");
        ASSERT_TRUE(d.WaitFor([&] { return !d.FindWindow("D3DX Error"); }));
        d.Target(d.FindWindow("Fizzmoor"));
        ASSERT_NE(d.WindowId(), 0u);
        Screenshot s;
        EXPECT_TRUE(d.WaitFor([&] {
          s = d.Shoot();
          return s.width == 1280 && Background(s.At(5, 5)) && Background(s.At(640, 512));
        }));
        // Still empty for a while (watched, not slept through).
        EXPECT_FALSE(d.WaitFor([&] { return d.Shoot().Count(0, 0, 1280, 1024, Pale) > 0; }, 1.0));
        EXPECT_TRUE(d.Running());
        d.Key("alt+F4");
      } else {
        // The drawing area stays black, and the dialog answers: F1 opens the About box.
        ASSERT_TRUE(d.Start(YOYO_PATH, {}, "yoyo"));
        Screenshot s;
        ASSERT_TRUE(d.WaitFor([&] {
          s = d.ShootWindow();
          return s.width == 393 && s.At(300, 5) == 0;
        }));
        const unsigned long main_window = d.WindowId();
        d.Key("F1");
        ASSERT_TRUE(d.WaitFor([&] { return d.FindWindow("About yoyo") != 0; }));
        d.Target(d.FindWindow("About yoyo"));
        d.Key("Return");
        ASSERT_TRUE(d.WaitFor([&] { return d.FindWindow("About yoyo") == 0; }));
        d.Target(main_window);
        EXPECT_FALSE(
            d.WaitFor([&] { return d.ShootWindow().Count(77, 0, 392, 375, White) > 0; }, 1.0));
        EXPECT_TRUE(d.Running());
        d.Key("Escape");
      }
      EXPECT_EQ(d.WaitExit(), 0);
    }
  }
  unsetenv("GFX_PRESENT");
}

// A stop signal ends fizz while its error box waits for OK, as it does at any other time: the
// box and the window go, with status 0, both ways of presenting.
TEST(GfxContextFailure, AStopSignalEndsFizzWithItsBoxOpen) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  Forced forced(kFailures[0]);
  for (const char* present : {"", "window"}) {
    SCOPED_TRACE(present);
    setenv("GFX_PRESENT", present, 1);
    ASSERT_TRUE(d.Start(FIZZ_PATH, {}, "D3DX Error"));
    d.Signal(SIGTERM);
    EXPECT_EQ(d.WaitExit(), 0);
    EXPECT_EQ(d.FindWindow("D3DX Error"), 0u);
  }
  unsetenv("GFX_PRESENT");
}

}  // namespace
