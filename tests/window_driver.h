// Drives a real program window for the window tests: a private Xvfb display per driver,
// optionally with openbox managing it, the program started on it. Everything else happens in
// this process over one Xlib connection: input through XTest, screenshots through XGetImage,
// window lookup and window-manager requests (minimise, maximise, resize, close) through
// Xlib and EWMH client messages. No tool is spawned per step.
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
  // Pixels that differ from `other` (all of them if the sizes differ), overall or in
  // [x0, x1) x [y0, y1).
  int CountDiffering(const Screenshot& other) const;
  int CountDiffering(const Screenshot& other, int x0, int y0, int x1, int y1) const;
};

class WindowDriver {
 public:
  // kBareWithoutGlx: a bare server without the GLX extension, on which no GL window can be made.
  enum Desktop { kBare, kWindowManager, kBareWithoutGlx };

  // Starts Xvfb with one screen of the given size, and openbox on it for kWindowManager.
  explicit WindowDriver(int screen_width = 1280, int screen_height = 1024, Desktop desktop = kBare);
  explicit WindowDriver(Desktop desktop) : WindowDriver(1280, 1024, desktop) {}
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // The display is up (and its window manager, if one was asked for).
  bool DisplayReady() const { return ready_; }
  const std::string& Display() const { return display_; }
  bool HasWindowManager() const { return wm_pid_ > 0; }
  // The X server's process, for benchmarks that count what it spends on a program's frames.
  pid_t ServerPid() const { return xvfb_pid_; }

  // Starts `program` with `args` on the display; waits (up to 60 s) for a window whose title
  // contains `title`, which becomes the target. Returns false if it never appears.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::string& title);
  // Starts `program` with `args` without waiting for a window of its own (one that draws
  // into a window the test made). False when it could not be started.
  bool Launch(const std::string& program, const std::vector<std::string>& args);
  // Sends `sig` to the running program.
  void Signal(int sig);
  // Kills the X server under the running program (as a crash or a logout would end it), after
  // closing this driver's own connection: no call that needs the display works from then on.
  void KillDisplay();
  // A plain mapped window of the test's own at (x, y) on the screen, its background
  // `color` (0x00RRGGBB); it becomes the target. DestroyTarget destroys the target.
  unsigned long CreateWindow(int x, int y, int width, int height, uint32_t color);
  // The same with a 32-bit visual whose top byte is alpha (as a compositing desktop hands
  // out), its background fully transparent; 0 when the server has no such visual.
  unsigned long CreateArgbWindow(int x, int y, int width, int height);
  // The target window's own pixel at (x, y), all 32 bits as the server stores them.
  uint32_t RawPixel(int x, int y);
  void DestroyTarget();
  // The target window's id in decimal, or "".
  std::string Window() const;
  unsigned long WindowId() const { return target_; }
  // The first viewable window whose title contains `title`, or 0.
  unsigned long FindWindow(const std::string& title);
  // Makes `id` the window that the calls below act on (Start makes it the program's window).
  void Target(unsigned long id) { target_ = id; }

  // The target's client area on the screen.
  bool Geometry(int& x, int& y, int& w, int& h);
  // The target is mapped and viewable (not minimised, not withdrawn).
  bool Viewable();

  // Pointer actions through XTest, in coordinates relative to the target's client area.
  // FLTK folds a move into the release it reads together with: to drag, wait until the
  // program shows the move before Release.
  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  void Press(int button);
  void Release(int button);
  // Keys through XTest to the target, which is given the focus first if it lacks it.
  // `keys` is a combination such as "Return", "ctrl+a", "alt+F4", "shift+Tab" (X keysym names;
  // ctrl, alt, shift, super as modifiers). `text` is typed as it stands, any UTF-8.
  void Key(const std::string& keys);
  void Type(const std::string& text);
  // Gives the target the input focus (through the window manager when there is one).
  bool Focus();

  // A screenshot of the whole screen, or of the target's client area as it shows on the
  // screen (empty while the target is not viewable).
  Screenshot Shoot();
  Screenshot ShootWindow();

  // Window-manager requests for the target (EWMH client messages; on a bare server the
  // nearest plain request: unmap, map, resize, WM_DELETE_WINDOW).
  void Minimize();
  void Restore();  // from minimised: mapped, raised and focused again
  void SetMaximized(bool maximized);
  void ResizeTo(int client_width, int client_height);
  void Close();
  // The target's _NET_WM_STATE and _NET_WM_ALLOWED_ACTIONS, as atom names.
  std::vector<std::string> WmState();
  std::vector<std::string> AllowedActions();
  static bool Has(const std::vector<std::string>& names, const std::string& name);
  // WM_NORMAL_HINTS min and max size (0 where not set).
  bool SizeHints(int& min_w, int& min_h, int& max_w, int& max_h);
  // Sets the display's resource database, as xrdb does (RESOURCE_MANAGER on the root window):
  // "Xft.dpi:\t192\n" for a desktop of 192 dpi. Programs started from then on read it.
  void SetResources(const std::string& text);
  // The desktop's work area (_NET_WORKAREA), or the whole screen without a window manager.
  bool WorkArea(int& x, int& y, int& w, int& h);

  // Waits (up to `timeout_s` of wall time) until `pred()` holds, polling every 50 ms.
  // Deadlines are generous: a passing wait returns as soon as its condition holds.
  template <class Pred>
  bool WaitFor(Pred pred, double timeout_s = 60.0) {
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
  // The program's processor time so far (user and system), in seconds; -1 once it ended.
  double CpuSeconds();
  // Waits up to `timeout_s` for the program to end; returns its exit status or -1.
  int WaitExit(double timeout_s = 60.0);

  static void Nap(int ms);

 private:
  struct X;
  bool StartXvfb(int screen_width, int screen_height, bool glx);
  bool StartWindowManager();
  void Stop(pid_t& pid);
  void FakeKey(unsigned long keysym, bool press);
  void ChangeState(bool add, const char* first, const char* second);

  X* x_ = nullptr;
  bool ready_ = false;
  pid_t xvfb_pid_ = -1;
  pid_t wm_pid_ = -1;
  pid_t program_pid_ = -1;
  int exit_status_ = -1;
  std::string display_;
  unsigned long target_ = 0;
};
