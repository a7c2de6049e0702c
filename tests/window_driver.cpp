// Window test driver: one private Xvfb per driver, programs started with posix_spawn,
// input and window queries through xdotool, screenshots through ImageMagick's import.
#include "tests/window_driver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "form/png_file.h"

extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::string& display) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_strings.push_back(*e);
  if (!display.empty()) env_strings.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  std::vector<std::string> copy = argv;
  for (auto& s : copy) args.push_back(s.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

}  // namespace

int Screenshot::CountDiffering(const Screenshot& other) const {
  if (other.width != width || other.height != height) return width * height;
  int n = 0;
  for (size_t i = 0; i < pixels.size(); ++i) n += pixels[i] != other.pixels[i] ? 1 : 0;
  return n;
}

void WindowDriver::Nap(int ms) {
  usleep(static_cast<useconds_t>(ms) * 1000);
}

WindowDriver::WindowDriver(int screen_width, int screen_height) {
  // Xvfb picks a free display number itself and writes it to the pipe once it accepts
  // connections, so tests running side by side never share (or steal) a display. A server
  // that then cannot be reached is replaced by a fresh one.
  for (int attempt = 0; attempt < 3 && xvfb_pid_ <= 0; ++attempt) {
    StartXvfb(screen_width, screen_height);
    if (xvfb_pid_ > 0 &&
        system(("xdpyinfo -display " + display_ + " >/dev/null 2>&1").c_str()) != 0)
      StopXvfb();
  }
  if (xvfb_pid_ > 0)
    shot_path_ = "/tmp/toys-shot-" + std::to_string(getpid()) + "-" + display_.substr(1) + ".png";
}

void WindowDriver::StartXvfb(int screen_width, int screen_height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen =
      std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
  xvfb_pid_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      "");
  close(fds[1]);
  std::string number;
  char c;
  // Xvfb writes the number and a newline when ready; end of file means it failed.
  while (xvfb_pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    StopXvfb();
    return;
  }
  display_ = ":" + number;
}

void WindowDriver::StopXvfb() {
  if (xvfb_pid_ > 0) {
    kill(xvfb_pid_, SIGTERM);
    waitpid(xvfb_pid_, nullptr, 0);
  }
  xvfb_pid_ = -1;
}

WindowDriver::~WindowDriver() {
  if (program_pid_ > 0 && Running()) {
    kill(program_pid_, SIGKILL);
    waitpid(program_pid_, nullptr, 0);
  }
  StopXvfb();
  if (!shot_path_.empty()) unlink(shot_path_.c_str());
}

std::string WindowDriver::Run(const std::string& cmd) {
  std::string full = "DISPLAY=" + display_ + " " + cmd + " 2>/dev/null";
  FILE* p = popen(full.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string WindowDriver::Xdotool(const std::string& args) {
  return Run("xdotool " + args);
}

bool WindowDriver::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& title) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // A program that ends before its window shows (a display that refused it under load) is
  // started again, twice at most; one that keeps running but shows no window fails.
  for (int attempt = 0; attempt < 3; ++attempt) {
    exit_status_ = -1;
    program_pid_ = Spawn(argv, display_);
    if (program_pid_ <= 0) return false;
    const bool shown = WaitFor(
        [&] {
          if (!Running()) return true;
          std::string ids = Xdotool("search --onlyvisible --name '" + title + "'");
          std::istringstream in(ids);
          std::string id;
          if (!(in >> id)) return false;
          window_ = id;
          return true;
        },
        30.0);
    if (!shown) return false;
    if (Running()) return true;
    std::fprintf(stderr, "%s ended with status %d before its window showed\n", program.c_str(),
                 ExitStatus());
  }
  return false;
}

bool WindowDriver::Geometry(int& x, int& y, int& w, int& h) {
  std::string out = Xdotool("getwindowgeometry --shell " + window_);
  x = y = w = h = -1;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq);
    int v = std::atoi(line.c_str() + eq + 1);
    if (k == "X") x = v;
    if (k == "Y") y = v;
    if (k == "WIDTH") w = v;
    if (k == "HEIGHT") h = v;
  }
  return w > 0 && h > 0;
}

void WindowDriver::MoveTo(int x, int y) {
  Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
}
void WindowDriver::Click(int x, int y, int button) {
  MoveTo(x, y);
  Xdotool("click " + std::to_string(button));
}
void WindowDriver::Press(int button) {
  Xdotool("mousedown " + std::to_string(button));
}
void WindowDriver::Release(int button) {
  Xdotool("mouseup " + std::to_string(button));
}
void WindowDriver::Key(const std::string& keysym) {
  Xdotool("key --window " + window_ + " " + keysym);
}
void WindowDriver::Type(const std::string& text) {
  Xdotool("type --window " + window_ + " '" + text + "'");
}

Screenshot WindowDriver::Shoot() {
  Screenshot s;
  Run("import -window root " + shot_path_);
  form::ReadPng(shot_path_, s.width, s.height, s.pixels);
  return s;
}

Screenshot WindowDriver::ShootWindow() {
  Screenshot s;
  Run("import -window " + window_ + " " + shot_path_);
  form::ReadPng(shot_path_, s.width, s.height, s.pixels);
  return s;
}

bool WindowDriver::Running() {
  if (program_pid_ <= 0) return false;
  if (exit_status_ != -1) return false;
  int status = 0;
  pid_t r = waitpid(program_pid_, &status, WNOHANG);
  if (r == 0) return true;
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int WindowDriver::ExitStatus() {
  Running();
  return exit_status_;
}

int WindowDriver::WaitExit(double timeout_s) {
  WaitFor([&] { return !Running(); }, timeout_s);
  return ExitStatus();
}
