// Every program's command line as a user meets it: --help, --version, a bad argument, no
// display, and the toolkit's -geometry on a real window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/window_driver.h"

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A path prefix of this test's own in the temporary directory.
std::string TempBase() {
  return testing::TempDir() + "cmdline_" + std::to_string(getpid()) + "_" +
         testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Runs `program args` through the shell with `env` in front (e.g. "env -u DISPLAY").
Result RunProgram(const std::string& env, const std::string& program, const std::string& args) {
  // ctest runs the tests of this file side by side, and other build trees may run them at the
  // same time: each test and process its own output files.
  const std::string base = TempBase();
  const std::string out = base + ".out", err = base + ".err";
  const std::string cmd = env + " " + program + " " + args + " >" + out + " 2>" + err;
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

struct Program {
  const char* name;
  const char* path;
};

const Program kPrograms[] = {{"vorn", VORN_PATH},
                             {"idler", IDLER_PATH},
                             {"curlicue", CURLICUE_PATH},
                             {"fizz", FIZZ_PATH},
                             {"yoyo", YOYO_PATH}};

int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// The smallest sizes: a program either writes its picture or says that the size leaves no
// drawing area (curlicue's side panel takes 97 pixels of the width); it never blames the file.
TEST(ProgramCommandLine, TinySizesWriteThePictureOrSayWhyNot) {
  const std::string png = TempBase() + ".png";
  for (const Program& p : kPrograms) {
    for (const char* size : {"1x1", "97x10", "98x1"}) {
      SCOPED_TRACE(std::string(p.name) + " " + size);
      std::remove(png.c_str());
      const Result r =
          RunProgram("env -u DISPLAY", p.path,
                     std::string("--headless --frames 2 --size ") + size + " --png " + png);
      EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
      EXPECT_NE(r.out.find(" fps"), std::string::npos);
      const bool written = std::ifstream(png).good();
      // Only curlicue's paint box can be 0 wide: the others keep a pixel or draw the form.
      if (std::string(p.name) == "curlicue" && std::string(size) != "98x1") {
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(written);
        EXPECT_EQ(r.err.rfind("curlicue: no drawing area (0x", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(std::string(" at --size ") + size + "; " + png + " not written\n"),
                  std::string::npos)
            << r.err;
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(written);
      }
    }
  }
  std::remove(png.c_str());
}

TEST(ProgramCommandLine, HelpVersionAndBadArguments) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string name = p.name;
    Result r = RunProgram("env -u DISPLAY", p.path, "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: " + name + " ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(RunProgram("env -u DISPLAY", p.path, "--frames 2 -h").status, 0);

    r = RunProgram("env -u DISPLAY", p.path, "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, name + " 1.0.0\n");

    // Wrapped for a terminal of 80 columns.
    std::istringstream lines(RunProgram("env -u DISPLAY", p.path, "--help").out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;

    r = RunProgram("env -u DISPLAY", p.path, "--headless --frames=abc");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err.rfind(name + ": --frames needs a whole number from 0 to 100000000, got 'abc'\n", 0),
        0u)
        << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos);
    r = RunProgram("env -u DISPLAY", p.path, "--bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(name + ": unknown option --bogus\n", 0), 0u) << r.err;
  }
}

// Without a display each program says so in one line that names the display it tried.
TEST(ProgramCommandLine, NoDisplayIsOneLineAndStatus1) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string name = p.name;
    Result r = RunProgram("env -u DISPLAY", p.path, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("DISPLAY"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;

    r = RunProgram("env DISPLAY=:12345", p.path, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              name + ": cannot open display \":12345\" (set DISPLAY, or run with --headless)\n");

    // -display wins over DISPLAY, and may come after the program's own options.
    r = RunProgram("env DISPLAY=:12345", p.path, "-display :23456");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\":23456"), std::string::npos) << r.err;
  }
}

// FLTK's -geometry places and sizes the main window; a size X cannot hold is refused.
TEST(ProgramCommandLine, GeometryPlacesTheWindow) {
  EXPECT_EQ(RunProgram("env -u DISPLAY", VORN_PATH, "-geometry 99999x1").status, 2);
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(VORN_PATH, {"-geometry", "300x250+37+41"}, "VornDots 19981107"));
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_TRUE(d.WaitFor([&] { return d.Geometry(x, y, w, h) && x == 37 && y == 41; }))
      << x << "," << y;
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 250);
}

}  // namespace
