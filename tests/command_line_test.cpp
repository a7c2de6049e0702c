// Every program's command line as a user meets it: --help, --version, a bad argument, no
// display, and the toolkit's -geometry on a real window.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "form/desktop/png_file.h"
#include "tests/test_util.h"
#include "tests/window_driver.h"

namespace {

using test_util::Slurp;

struct Result {
  int status = -1;
  std::string out, err;
};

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

// --size is the drawing area's size, whatever the program puts beside it (vorn's band,
// curlicue's panel, yoyo's strip), down to a single pixel; the picture is the drawing area,
// drawn at that size from the first frame on (fizz once drew its first frame at the size it
// started with, and its buffers then came out black).
TEST(ProgramCommandLine, SizeIsTheDrawingAreasAndThePictures) {
  const std::string png = TempBase() + ".png";
  const struct {
    int width, height, frames;
  } kSizes[] = {{1, 1, 2}, {75, 50, 2}, {640, 480, 1}, {333, 517, 3}};
  for (const Program& p : kPrograms) {
    for (const auto& s : kSizes) {
      const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
      SCOPED_TRACE(std::string(p.name) + " " + size);
      std::remove(png.c_str());
      const Result r = RunProgram(
          "env -u DISPLAY", p.path,
          "--headless --frames " + std::to_string(s.frames) + " --size " + size + " --png " + png);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find(" fps"), std::string::npos);
      int w = 0, h = 0;
      std::vector<uint32_t> px;
      ASSERT_TRUE(form::ReadPng(png, w, h, px));
      EXPECT_EQ(w, s.width);
      EXPECT_EQ(h, s.height);
      if (s.width < 100) continue;
      // A picture, not one colour (an empty buffer, a panel's grey).
      const uint32_t first = px[0];
      EXPECT_GT(std::count_if(px.begin(), px.end(), [&](uint32_t c) { return c != first; }), 4);
    }
  }
  std::remove(png.c_str());
}

// A picture that cannot be written says why in the system's words and leaves what was at the
// path as it was; "-" puts the picture on standard output and the rate on standard error.
TEST(ProgramCommandLine, APictureThatCannotBeWrittenSaysWhy) {
  const std::string folder = TempBase() + ".d";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Root gets a full device of its own: the system's is not to be put at stake.
  std::string full = "/dev/full";
  if (geteuid() == 0) {
    full = folder + "/full";
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  const struct {
    std::string path, reason;
  } cases[] = {{folder, "Is a directory"},
               {folder + "/missing/x.png", "No such file or directory"},
               {full, "No space left on device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result r =
        RunProgram("env -u DISPLAY", VORN_PATH, "--headless --frames 1 --png " + c.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn: cannot write " + c.path + ": " + c.reason + "\n");
  }
  struct stat st;
  EXPECT_EQ(stat(full.c_str(), &st), 0) << "the device was removed";
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  const Result r = RunProgram("env -u DISPLAY", VORN_PATH, "--headless --frames 1 --png -");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(r.err.find(" fps\n"), std::string::npos) << r.err;
  std::system(("rm -rf '" + folder + "'").c_str());
}

// A child process of the test's own: `argv` with DISPLAY set to `display` (unset when empty),
// stderr on a pipe (`err`); with `few_fds`, standard input closed and only three descriptors
// allowed.
struct Child {
  pid_t pid = -1;
  int err = -1;
};
Child Spawn(const std::vector<std::string>& argv, const std::string& display, bool few_fds) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display.c_str(), 1);
    if (few_fds) {
      close(STDIN_FILENO);
      const rlimit three{3, 3};
      setrlimit(RLIMIT_NOFILE, &three);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Waits up to 60 s for the child's end: its exit status, 128 + the signal that ended it, or -1
// (the child is then killed).
int WaitChild(Child& c) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(c.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (done == 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    status = -1;
  } else {
    status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(c.err);
  return status;
}

// Reads the child's stderr up to the first line's end (up to 60 s).
std::string FirstLine(const Child& c) {
  std::string line;
  pollfd p{c.err, POLLIN, 0};
  char ch;
  while (poll(&p, 1, 60000) == 1 && read(c.err, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

// A display that never answers: a program opening it waits in its start-up, before any window
// exists. It listens on the abstract socket that Xlib tries first for ":N".
class SilentDisplay {
 public:
  SilentDisplay() {
    for (int n = 6000 + getpid() % 20000, tries = 0; tries < 200; ++n, ++tries) {
      fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
      std::memcpy(a.sun_path + 1, path.data(), path.size());
      const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(fd_, 8) == 0) {
        name_ = ":" + std::to_string(n);
        return;
      }
      close(fd_);
      fd_ = -1;
    }
  }
  ~SilentDisplay() {
    for (int c : clients_) close(c);
    if (fd_ >= 0) close(fd_);
  }
  const std::string& Name() const { return name_; }
  // Waits (up to 60 s) for a program to connect.
  bool WaitClient() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 60000) != 1) return false;
    const int c = accept(fd_, nullptr, nullptr);
    if (c >= 0) clients_.push_back(c);
    return c >= 0;
  }

 private:
  int fd_ = -1;
  std::string name_;
  std::vector<int> clients_;
};

// A stop signal before any window exists (the program still waits for its display) ends the
// program at once with status 0, in its own window's start-up and as a screensaver.
TEST(ProgramCommandLine, AStopSignalBeforeTheWindowEndsAtOnceWithStatus0) {
  SilentDisplay display;
  ASSERT_FALSE(display.Name().empty());
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  int turn = 0;
  for (const Program& p : kPrograms) {
    for (const char* mode : {"", "--root"}) {
      const int sig = signals[turn++ % 3];
      SCOPED_TRACE(std::string(p.name) + " " + mode + " signal " + std::to_string(sig));
      std::vector<std::string> argv{p.path};
      if (*mode) argv.push_back(mode);
      Child c = Spawn(argv, display.Name(), false);
      ASSERT_GT(c.pid, 0);
      ASSERT_TRUE(display.WaitClient());
      kill(c.pid, sig);
      EXPECT_EQ(WaitChild(c), 0);
    }
  }
}

// Without a descriptor to spare for the stop signals' pipe the program says so, and a stop
// signal still ends it with status 0.
TEST(ProgramCommandLine, NoPipeForTheStopSignalsIsSaidAndTheyStillEndTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's own start-up needs more descriptors than the limit leaves";
#endif
  Child c = Spawn({VORN_PATH, "--headless", "--frames", "100000000"}, "", true);
  ASSERT_GT(c.pid, 0);
  EXPECT_EQ(FirstLine(c),
            "vorn: a stop signal will end the program at once (no pipe: Too many open files)");
  kill(c.pid, SIGTERM);
  EXPECT_EQ(WaitChild(c), 0);
}

// An exception that ends a program gives status 1 and its text on stderr (it used to abort):
// here idler's picture of 16384 x 16384 pixels, made with its form, which 1 GB of address space
// cannot hold. The other programs meet such a failure in a handler, which shows it and goes on,
// or as a context that cannot be had; they end the same way through the same code.
TEST(ProgramCommandLine, AnExceptionThatEndsTheProgramIsSaidWithStatus1) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
  const Result r = RunProgram("ulimit -v 1000000; env -u DISPLAY", IDLER_PATH,
                              "--headless --frames 1 --size 16384x16384");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "idler: std::bad_alloc\n");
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

    // As a screensaver the same words, naming the display.
    for (const char* saver : {"--root", "--window-id 0x400001"}) {
      SCOPED_TRACE(saver);
      r = RunProgram("env -u DISPLAY", p.path, saver);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                name + ": no display: DISPLAY is not set (set it, or run with --headless)\n");
      r = RunProgram("env DISPLAY=:12345", p.path, saver);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                name + ": cannot open display \":12345\" (set DISPLAY, or run with --headless)\n");
    }
    r = RunProgram("env -u DISPLAY XSCREENSAVER_WINDOW=0x400001", p.path, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("DISPLAY is not set"), std::string::npos) << r.err;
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
  EXPECT_EQ(w, 482);  // held to the width the band's controls need
  EXPECT_EQ(h, 250);
}

// Whether `pid` waits in the kernel for a FIFO's reader (seen a few polls in a row, so that a
// passing call is not taken for the wait).
bool WaitsForAReader(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int seen = 0; std::chrono::steady_clock::now() < end;) {
    const std::string wchan = Slurp("/proc/" + std::to_string(pid) + "/wchan");
    std::istringstream call(Slurp("/proc/" + std::to_string(pid) + "/syscall"));
    long number = -1;
    call >> number;
    const bool waiting = wchan == "wait_for_partner" || wchan == "fifo_open" ||
                         ((wchan.empty() || wchan == "0") && number == SYS_openat);
    seen = waiting ? seen + 1 : 0;
    if (seen == 5) return true;
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A picture or clip for a FIFO that nobody reads waits for a reader, as a write to a FIFO
// does; a stop signal still ends the program then, at once, saying what was not written.
TEST(ProgramCommandLine, AStopSignalEndsAWaitForAFifosReader) {
  const std::string fifo = TempBase() + ".fifo";
  const struct {
    const char* option;
    int signal;
  } cases[] = {{"--png", SIGTERM}, {"--record", SIGINT}, {"--png", SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " signal " + std::to_string(c.signal));
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Child child = Spawn({IDLER_PATH, "--headless", "--frames", "3", c.option, fifo}, "", false);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitsForAReader(child.pid));
    kill(child.pid, c.signal);
    std::string err;
    pollfd p{child.err, POLLIN, 0};
    char buf[256];
    for (ssize_t n; poll(&p, 1, 60000) == 1 && (n = read(child.err, buf, sizeof buf)) > 0;)
      err.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(WaitChild(child), 1);
    EXPECT_EQ(err, "idler: stopped before " + fifo + " was written\n");
  }
  std::remove(fifo.c_str());
}

// Nothing is written that the user did not ask for: a headless run and a window used with the
// keyboard leave an empty home folder empty (FLTK 1.3 writes its preference files on every
// start unless kept from them), and the system's FLTK preferences as they were.
TEST(ProgramCommandLine, ARunWritesNoFileOfItsOwnAccord) {
  const std::string home = TempBase() + ".home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  const char* system_prefs = "/etc/fltk/fltk.org/fltk.prefs";
  struct stat before {};
  const bool had = stat(system_prefs, &before) == 0;
  const std::string listing = "ls -A '" + home + "'";

  const Result r = RunProgram("env -u DISPLAY HOME=" + home, VORN_PATH, "--headless --frames 3");
  EXPECT_EQ(r.status, 0) << r.err;

  const char* old_home = std::getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  setenv("HOME", home.c_str(), 1);
  {
    WindowDriver d;
    ASSERT_TRUE(d.DisplayReady());
    ASSERT_TRUE(d.Start(VORN_PATH, {}, "VornDots 19981107"));
    d.Focus();
    d.Key("Tab");
    d.Key("Tab");
    d.Key("Right");
    d.Nap(300);
    d.Close();
    EXPECT_EQ(d.WaitExit(), 0);
  }
  if (old_home)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
  FILE* ls = popen(listing.c_str(), "r");
  ASSERT_NE(ls, nullptr);
  std::string left;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, ls)) > 0;) left.append(buf, n);
  pclose(ls);
  EXPECT_EQ(left, "");
  struct stat after {};
  const bool has = stat(system_prefs, &after) == 0;
  EXPECT_EQ(has, had) << system_prefs;
  if (had && has) {
    EXPECT_TRUE(after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
        << system_prefs << " was written";
  }
  std::system(("rm -rf '" + home + "'").c_str());
}

}  // namespace
