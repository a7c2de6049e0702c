// The application object: one per process. Runs the event loop, calls the idle handler
// whenever the event queue is empty, and shows exceptions that escape a handler.
// offers: idle handler with a done flag, title, the program's window class and icon, run until
//         the main form closes or a stop signal comes, frame cap and measured frame rate,
//         exception display, deferred calls, headless frames;
//         not offered: multiple threads, menus.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "form/frame_rate.h"
#include "form/icon.h"

namespace form {

class Form;

class Application {
 public:
  // Called when the queue is empty. Setting `done` to false asks to be called again as soon
  // as the queue is empty; leaving it true waits for the next event first.
  using IdleHandler = std::function<void(bool& done)>;

  // `headless`: no display is opened; forms are never shown and the program drives frames
  // itself with RunIdle.
  explicit Application(bool headless = false);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one live application, or null.
  static Application* Current() { return current_; }

  bool Headless() const { return headless_; }

  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }

  // Names the program to the window manager, for every window it opens from now on (dialogs
  // and message boxes too): WM_CLASS `program`, and the icon `icon` at kWindowIconSizes.
  // Call before the first window shows; does nothing headless.
  void SetIdentity(const std::string& program, IconDrawing icon);

  void SetOnIdle(IdleHandler handler);
  void ClearOnIdle() { SetOnIdle(nullptr); }
  bool HasOnIdle() const { return static_cast<bool>(on_idle_); }

  // Shows `main` and runs the event loop until it closes or a stop signal (SIGTERM, SIGINT,
  // SIGHUP) comes; returns the exit code 0.
  int Run(Form& main);
  // The form that Run shows, while it runs; null before.
  Form* MainForm() const { return main_; }

  // Whether a stop signal, or Escape, the close box, Ctrl+W or Ctrl+Q on one of the program's
  // windows, waits for the event loop: long work asks between slices and stops there, so that
  // the user who ends the program is answered at once. Cheap to ask often: it looks at the
  // window system at most every 20 ms.
  bool EndRequested();

  // At most `fps` idle frames a second (0: no cap); the loop sleeps in its event wait between
  // them rather than spinning.
  void SetMaxFrameRate(double fps);
  // Whether forms draw the measured frame rate into a corner of their picture.
  void SetShowFrameRate(bool show) { show_fps_ = show; }
  bool ShowsFrameRate() const { return show_fps_; }
  // Idle frames per second, measured over the last half second or more.
  double FrameRate() const;

  // Called after every idle frame, once the forms are presented (a recorder takes the frame
  // there); null for none.
  void SetAfterFrame(std::function<void()> fn) { after_frame_ = std::move(fn); }
  // Pictures put on the screen so far (a backend's present counts them): a frame that showed
  // nothing new leaves the count as it was.
  unsigned long PicturesShown() const { return pictures_shown_; }
  void NotePictureShown() { ++pictures_shown_; }
  // Called when the display goes away under the program (the X server ended); the program
  // then ends at once with the status it returns. Null: status 0, as a hang-up ends it.
  void SetOnDisplayLost(std::function<int()> fn) { on_display_lost_ = std::move(fn); }
  const std::function<int()>& OnDisplayLost() const { return on_display_lost_; }

  // One idle call as the event loop would make it (exceptions shown, forms presented).
  // Returns false when no idle handler is installed.
  bool RunIdle();

  // Handles the events that are waiting, without idle calls (benchmarks and tests that
  // drive frames themselves).
  void PumpEvents();

  // Runs `fn` from the event loop as soon as possible, outside any idle call: a modal
  // window opened from inside the idle handler would stop the idle calls while it is open.
  void Defer(std::function<void()> fn);

  // Runs a handler, showing any exception that escapes it; the program goes on.
  void Guard(const std::function<void()>& fn);
  // The standard exception display: a message box with the exception's text (stderr when
  // headless). Never opened from inside an idle call.
  void ShowException(const std::exception& e);

  // Presents every shown form whose canvas changed.
  void PresentAll();

  // Forms register themselves so that PresentAll finds them.
  void AddForm(Form* f);
  void RemoveForm(Form* f);

 private:
  static void IdleThunk(void* self);
  static void CapThunk(void* self);
  static void CheckThunk(void* self);
  // One call of the idle handler as every backend makes it: the frame counted and capped,
  // exceptions shown, the forms presented, the after-frame call made. Returns the handler's
  // `done` (form/application.cpp).
  bool CallIdle();
  // Runs the calls deferred so far; those they defer wait for the next time.
  void RunDeferred();

  static inline Application* current_ = nullptr;  // each backend's constructor sets it
  bool headless_;
  bool in_idle_ = false;
  bool idle_waiting_ = false;  // the handler left done true: wait for an event first
  bool show_fps_ = false;
  std::string title_;
  Form* main_ = nullptr;
  IdleHandler on_idle_;
  std::function<void()> after_frame_;
  std::function<int()> on_display_lost_;
  unsigned long pictures_shown_ = 0;
  std::vector<Form*> forms_;
  std::vector<std::function<void()>> deferred_;
  bool deferred_scheduled_ = false;  // the desktop loop has a RunDeferred coming
  FrameMeter meter_;
  FrameCap cap_;
};

// Runs an event handler as the event loop does: through the current application's Guard,
// so that an escaping exception is shown; directly when there is no application. Runs
// nothing while a HandlerBlock lives.
void Fire(const std::function<void()>& fn);

// While one lives, Fire runs no handler. Taking a control or a form apart may deliver events
// on the spot (FLTK's focus fix-up sends the window under the mouse a move; a page moves the
// focus off a removed element), and the program's own members of that form are already
// destroyed by then. Every backend's ~Control and ~Form hold one.
class HandlerBlock {
 public:
  HandlerBlock() { ++live_; }
  ~HandlerBlock() { --live_; }
  HandlerBlock(const HandlerBlock&) = delete;
  HandlerBlock& operator=(const HandlerBlock&) = delete;
  static bool Any() { return live_ > 0; }

 private:
  static inline int live_ = 0;
};

// A modal message box with one OK button (form/fltk/message_box.cpp), kept with the active
// window unless not `owned`. Runs a nested event loop (idle calls continue unless it was
// opened from inside the idle handler). Headless: prints to stderr.
void ShowMessage(const std::string& caption, const std::string& text, bool owned = true);

}  // namespace form
