// Timers on FLTK timeouts: ticks come from the event loop, never from another thread.
#include <FL/Fl.H>

#include <algorithm>

#include "form/application.h"
#include "form/controls.h"

namespace form {

// ---- Timer ----

Timer::Timer(int interval_ms) : interval_ms_(interval_ms) {}

Timer::~Timer() {
  Fl::remove_timeout(Thunk, this);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Application* app = Application::Current();
  if (!app || app->Headless()) return;  // no event loop runs without a display
  if (enabled)
    Fl::add_timeout(interval_ms_ / 1000.0, Thunk, this);
  else
    Fl::remove_timeout(Thunk, this);
}

void Timer::Thunk(void* self) {
  auto* t = static_cast<Timer*>(self);
  Fl::repeat_timeout(t->interval_ms_ / 1000.0, Thunk, t);
  t->Tick();
}

}  // namespace form
