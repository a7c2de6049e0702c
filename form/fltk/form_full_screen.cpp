// Full screen for a form: the window manager is asked through FLTK, which sets
// _NET_WM_STATE_FULLSCREEN (before mapping, or by a client message once shown).
#include <FL/Fl_Window.H>

#include "form/application.h"
#include "form/fltk/controls_native.h"
#include "form/form.h"

namespace form {

void Form::SetFullScreen(bool full) {
  if (full == full_screen_) return;
  full_screen_ = full;
  if (OnFullScreen) Fire([&] { OnFullScreen(*this, full); });
  if (Application* app = Application::Current(); app && app->Headless()) return;
  auto* w = static_cast<Fl_Window*>(FlOf(widget_));
  if (full) {
    // A window of fixed size would be kept at that size by the window manager.
    w->size_range(1, 1, 0, 0);
    w->fullscreen();
  } else {
    w->fullscreen_off();
    if (!resizable_) SetResizable(false);
  }
}

}  // namespace form
