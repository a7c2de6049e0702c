// Drawing a program's picture into a window that belongs to someone else: a screensaver
// daemon's window (--window-id, XSCREENSAVER_WINDOW) or the screen's root window (--root).
// The program runs in a headless application, exactly as without a display, and after each
// frame its drawing area is put into the window through MIT-SHM. The window is only read
// from and drawn into: it is never destroyed, changed or asked for input that another client
// owns; when it disappears the program ends with status 0.
// offers: the options, the frame loop (the window's size and end, a frame, present, frame-rate
//         overlay, frame cap, stop signals), the pointer position over the window;
// not offered: input from the window, controls, dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "form/application.h"
#include "form/canvas.h"
#include "form/desktop/command_line.h"

namespace form {

// Pixels 0x00RRGGBB; row y starts at pixels + y * stride.
struct Picture {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A canvas's pixels as a picture.
inline Picture PictureOf(const Canvas& c) {
  return Picture{c.Native(), c.Width(), c.Height(), c.Width()};
}

struct SaverOptions {
  unsigned long window = 0;  // the window to draw into; 0 with `root` false: none
  bool root = false;         // the default screen's root window
  std::string display;       // empty: $DISPLAY
  bool show_fps = false;
  double max_fps = 60.0;  // 0: as fast as the frames come
};

// What a program gives the loop.
struct SaverHooks {
  // Makes the program's drawing area width x height (both at least 1).
  std::function<void(int width, int height)> resize;
  // The drawing area after a frame.
  std::function<Picture()> picture;
  // In place of `picture`, for pictures that are read from elsewhere (a 3-D back buffer):
  // writes the top-left part of the drawing area straight into `rows` (`stride` pixels apart),
  // at most width x height, and sets width and height to the part written.
  std::function<bool(uint32_t* rows, size_t stride, int& width, int& height)> fill;
  // Optional: the pointer at (x, y) inside the window, called before each frame it is there.
  std::function<void(int x, int y)> pointer;
};

// The saver's options from the command line's.
SaverOptions SaverOptionsFrom(const Options& opt);

class Saver {
 public:
  Saver(Application& app, SaverHooks hooks, SaverOptions options);
  ~Saver();
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  // Opens the display and finds the window, and sizes the drawing area to it. kWindowGone
  // when the window is not there (any more): the normal end. kFailed, with `error` set, when
  // the display cannot be opened or the window cannot be drawn into.
  enum class Opened { kYes, kWindowGone, kFailed };
  Opened Open(std::string& error);
  // One pass: the window's events, one frame, its present, then the wait that the cap asks
  // for. False once the window is gone or a stop signal came.
  bool Step();
  // Frames drawn so far.
  long Frames() const { return frames_; }
  int Width() const;
  int Height() const;

  // Open, then Step until the end. The exit status: 0 (the window went, at any time, or a
  // stop signal came), or 1 when Open failed (the error is printed with `program` in front).
  int Run(const std::string& program);

 private:
  struct X;
  Application& app_;
  SaverHooks hooks_;
  SaverOptions options_;
  std::unique_ptr<X> x_;
  long frames_ = 0;
};

}  // namespace form
