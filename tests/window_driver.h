// Drives a real program window for the window tests: a private Xvfb display per driver,
// the program started on it, input through xdotool, screenshots read back as pixels.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels in [x0, x1) x [y0, y1) that satisfy `pred`.
  template <class Pred>
  int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
  int CountDiffering(const Screenshot& other) const;
};

class WindowDriver {
 public:
  // Starts Xvfb with one screen of the given size.
  explicit WindowDriver(int screen_width = 1280, int screen_height = 1024);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  bool DisplayReady() const { return xvfb_pid_ > 0; }
  const std::string& Display() const { return display_; }

  // Starts `program` with `args` on the display; waits (up to 30 s) for a window whose title
  // contains `title`. Returns false if it never appears.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::string& title);
  // The program's window id (decimal, as xdotool prints it), or "".
  const std::string& Window() const { return window_; }

  // xdotool with the given arguments on this display; returns its standard output.
  std::string Xdotool(const std::string& args);
  // Window geometry on the screen (client area).
  bool Geometry(int& x, int& y, int& w, int& h);
  // Pointer actions in window-relative coordinates.
  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  void Press(int button);
  void Release(int button);
  void Key(const std::string& keysym);
  void Type(const std::string& text);

  // A screenshot of the whole screen, or of the program's window only.
  Screenshot Shoot();
  Screenshot ShootWindow();

  // Waits (up to `timeout_s` of wall time) until `pred()` holds, polling every 50 ms.
  template <class Pred>
  bool WaitFor(Pred pred, double timeout_s = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
      if (pred()) return true;
      Nap(50);
    }
    return pred();
  }

  // Whether the program is still running; its exit status once it ended (-1 while running).
  bool Running();
  int ExitStatus();
  // Waits up to `timeout_s` for the program to end; returns its exit status or -1.
  int WaitExit(double timeout_s = 20.0);

  static void Nap(int ms);

 private:
  void StartXvfb(int screen_width, int screen_height);
  void StopXvfb();
  std::string Run(const std::string& cmd);
  pid_t xvfb_pid_ = -1;
  pid_t program_pid_ = -1;
  int exit_status_ = -1;
  std::string display_;
  std::string window_;
  std::string shot_path_;
};
