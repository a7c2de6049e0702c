// The application object on FLTK: idle handler, event loop, deferred calls, exception display.
#include "form/application.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "form/desktop/signals.h"
#include "form/fltk/form_window.h"
#include "form/fltk/toolkit_options.h"
#include "form/form.h"
#include "form/frame_rate.h"

namespace form {
namespace {

bool g_event_seen = false;

// Every event passes here first: it marks the queue as active (for idle handlers that asked
// to wait) and lets a form see its keys before the focused control does.
int Dispatch(int event, Fl_Window* window) {
  g_event_seen = true;
  if (event == FL_KEYBOARD && window) {
    if (auto* fw = dynamic_cast<FormWindow*>(window)) {
      if (fw->PreviewKey()) return 1;
    }
  }
  return Fl::handle_(event, window);
}

// The forms were laid out for Arial-like, Times-like and Courier-like faces; the Liberation
// fonts have the same metrics, so captions fit their controls. FLTK's Xft names start with
// a style letter: ' ' plain, 'B' bold, 'I' italic, 'P' bold italic.
void UseMetricCompatibleFaces() {
  static const char* const kNames[12] = {
      " Liberation Sans",  "BLiberation Sans",  "ILiberation Sans",  "PLiberation Sans",
      " Liberation Mono",  "BLiberation Mono",  "ILiberation Mono",  "PLiberation Mono",
      " Liberation Serif", "BLiberation Serif", "ILiberation Serif", "PLiberation Serif"};
  for (int i = 0; i < 12; ++i) Fl::set_font(static_cast<Fl_Font>(i), kNames[i]);
}

}  // namespace

Application::Application(bool headless) : headless_(headless) {
  current_ = this;
  UseToolkitDefaults();
  if (!headless_) {
    Fl::visual(FL_RGB);
    UseMetricCompatibleFaces();
    Fl::event_dispatch(Dispatch);
    Fl::add_check(CheckThunk, this);
  }
}

Application::~Application() {
  if (!headless_) {
    Fl::remove_idle(IdleThunk, this);
    Fl::remove_check(CheckThunk, this);
    Fl::remove_timeout(CapThunk, this);
    if (StopSignalFd() >= 0) Fl::remove_fd(StopSignalFd());
    Fl::event_dispatch(nullptr);
  }
  if (current_ == this) current_ = nullptr;
}

bool Application::EndRequested() {
  if (StopRequested()) return true;
  if (headless_) return false;
  static std::chrono::steady_clock::time_point last;
  const auto now = std::chrono::steady_clock::now();
  if (now - last < std::chrono::milliseconds(20)) return false;
  last = now;
  return EndQueued();
}

void Application::SetIdentity(const std::string& program, IconDrawing icon) {
  if (headless_) return;
  Fl_Window::default_xclass(program.c_str());  // FLTK keeps a copy
  std::vector<std::vector<uchar>> rgb;
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  std::vector<const Fl_RGB_Image*> list;
  for (int size : kWindowIconSizes) {
    const std::vector<Color> px = icon(size);
    if (px.size() != static_cast<size_t>(size) * size) continue;
    std::vector<uchar>& bytes = rgb.emplace_back(px.size() * 3);
    for (size_t i = 0; i < px.size(); ++i) {
      bytes[3 * i] = static_cast<uchar>(px[i]);
      bytes[3 * i + 1] = static_cast<uchar>(px[i] >> 8);
      bytes[3 * i + 2] = static_cast<uchar>(px[i] >> 16);
    }
    images.push_back(std::make_unique<Fl_RGB_Image>(bytes.data(), size, size, 3));
    list.push_back(images.back().get());
  }
  Fl_Window::default_icons(list.data(), static_cast<int>(list.size()));  // FLTK keeps copies
}

void Application::SetOnIdle(IdleHandler handler) {
  on_idle_ = std::move(handler);
  idle_waiting_ = false;
  if (headless_) return;
  if (on_idle_) {
    if (!Fl::has_idle(IdleThunk, this)) Fl::add_idle(IdleThunk, this);
  } else {
    Fl::remove_idle(IdleThunk, this);
  }
}

void Application::IdleThunk(void* self) {
  static_cast<Application*>(self)->RunIdle();
}

void Application::CheckThunk(void* self) {
  auto* app = static_cast<Application*>(self);
  if (app->idle_waiting_ && g_event_seen && app->on_idle_) {
    app->idle_waiting_ = false;
    Fl::add_idle(IdleThunk, app);
  }
  g_event_seen = false;
}

void Application::CapThunk(void* self) {
  auto* app = static_cast<Application*>(self);
  if (app->on_idle_ && !app->idle_waiting_ && !Fl::has_idle(IdleThunk, app))
    Fl::add_idle(IdleThunk, app);
}

bool Application::RunIdle() {
  if (!on_idle_) return false;
  const bool done = CallIdle();
  if (headless_) {
    RunDeferred();
  } else if (done && on_idle_) {
    Fl::remove_idle(IdleThunk, this);
    idle_waiting_ = true;
    g_event_seen = false;
  } else if (on_idle_ && cap_.Wait() > 0.0) {
    // Too early for the next frame: sleep in the event wait until it is due.
    Fl::remove_idle(IdleThunk, this);
    Fl::add_timeout(cap_.Wait(), CapThunk, this);
  }
  return true;
}

int Application::Run(Form& main) {
  CatchStopSignals();
  if (StopSignalFd() >= 0) {
    // A stop signal hides every window: modal loops and the loop below end, and the program
    // returns from main, releasing its windows on the way. An open pop-up menu runs a loop of
    // its own that shows its windows again; it ends on Escape, so it is given one.
    Fl::add_fd(StopSignalFd(), FL_READ, [](int fd, void*) {
      char bytes[64];
      while (read(fd, bytes, sizeof bytes) > 0) {
      }
      if (Fl_Window* grab = Fl::grab()) {
        Fl::e_keysym = FL_Escape;
        Fl::handle(FL_KEYBOARD, grab);
      }
      while (Fl_Window* w = Fl::first_window()) w->hide();
    });
  }
  StopSignalsToLoop();
  main_ = &main;
  main.Show();
  CatchDisplayLoss();  // after FLTK's own, set as the display opened
  // Only closing (or a stop signal) ends the program: a minimised window is still shown.
  while (main.Shown() && !StopRequested()) Fl::wait(1e20);
  main_ = nullptr;
  return 0;
}

void Application::PumpEvents() {
  if (headless_) return;
  const bool had_idle = Fl::has_idle(IdleThunk, this);
  if (had_idle) Fl::remove_idle(IdleThunk, this);
  Fl::check();
  if (had_idle) Fl::add_idle(IdleThunk, this);
}

void Application::Defer(std::function<void()> fn) {
  deferred_.push_back(std::move(fn));
  if (headless_ || deferred_scheduled_) return;
  deferred_scheduled_ = true;
  Fl::add_timeout(
      0.0,
      [](void* self) {
        auto* app = static_cast<Application*>(self);
        app->deferred_scheduled_ = false;
        app->RunDeferred();
      },
      this);
}

}  // namespace form
