// The application object in a web page: idle calls on the browser's animation frames,
// events from the page's elements, deferred calls, and the message box as a form of its own.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "form/frame_rate.h"
#include "form/web/dom.h"
#include "form/web/link_page.h"
#include "form/web/page.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form {
namespace {

bool g_event_seen = false;
bool g_follow_window = false;  // the main form takes the browser window's size
int g_stop_after = 0;          // frames, 0: run on
int g_frames_run = 0;
// Milliseconds spent in the frames run so far after the first, which also sets up the page's
// drawing (shaders, textures) and is told apart; and of those, putting the pictures on the
// page.
double g_frame_ms = 0.0;
double g_present_ms = 0.0;
double g_first_ms = 0.0;
// Each frame's cost after the first, so that the benchmark can tell the steady cost from the
// one-off ones (a shader built, a texture made) by the median and the spread.
std::vector<double> g_frame_costs;
Form* g_main = nullptr;
int g_picture_id = 0;  // the element named "drawing"

}  // namespace

namespace web {
void NoteEvent() {
  g_event_seen = true;
}
void NotePresent(double ms) {
  if (g_frames_run > 0) g_present_ms += ms;
}
}  // namespace web

Application::Application(bool headless) : headless_(headless) {
  current_ = this;
}

Application::~Application() {
  if (current_ == this) current_ = nullptr;
}

// The page's events come only between frames: nothing waits that work could look for.
bool Application::EndRequested() {
  return false;
}

void Application::SetOnIdle(IdleHandler handler) {
  on_idle_ = std::move(handler);
  idle_waiting_ = false;
}

bool Application::RunIdle() {
  if (!on_idle_) return false;
  if (CallIdle() && on_idle_) {
    idle_waiting_ = true;
    g_event_seen = false;
  }
  return true;
}

int Application::Run(Form& main) {
  g_main = &main;
  main.Show();
  // One animation frame of the browser: deferred calls, then one idle call unless the
  // handler waits for an event or the cap says it is too early.
  emscripten_request_animation_frame_loop(
      [](double, void* self) -> EM_BOOL {
        auto* app = static_cast<Application*>(self);
        if (!g_main) return EM_FALSE;
        if (!g_main->Shown()) {
          // Closed (yoyo's Escape): not a dead page, but one that says so.
          web_page_ended((g_main->Caption() + " has ended.").c_str());
          return EM_FALSE;
        }
        app->RunDeferred();
        if (app->idle_waiting_ && g_event_seen) app->idle_waiting_ = false;
        g_event_seen = false;
        if (app->idle_waiting_ || app->cap_.Wait() > 0.0) return EM_TRUE;
        const double start = emscripten_get_now();
        if (!app->RunIdle()) return EM_TRUE;
        // What a frame costs (step, draw, pixels to the page), when the first was seen and
        // what it cost, for the benchmark page.
        const double spent = emscripten_get_now() - start;
        if (++g_frames_run == 1) {
          g_first_ms = spent;
          web_set_attribute(g_picture_id, "data-first-frame-ms",
                            std::to_string(emscripten_get_now()).c_str());
        } else {
          g_frame_ms += spent;
          if (g_stop_after > 0) g_frame_costs.push_back(spent);
        }
        if (g_stop_after > 0 && g_frames_run >= g_stop_after) {
          // The picture stays as the last frame left it; the page says so for whoever waits.
          const int steady = std::max(g_frames_run - 1, 1);
          web_set_attribute(g_picture_id, "data-frame-ms",
                            std::to_string(g_frame_ms / steady).c_str());
          web_set_attribute(g_picture_id, "data-present-ms",
                            std::to_string(g_present_ms / steady).c_str());
          web_set_attribute(g_picture_id, "data-first-frame-cost-ms",
                            std::to_string(g_first_ms).c_str());
          std::string costs;
          char one[32];
          for (double ms : g_frame_costs) {
            std::snprintf(one, sizeof one, "%s%.3f", costs.empty() ? "" : " ", ms);
            costs += one;
          }
          web_set_attribute(g_picture_id, "data-frame-costs-ms", costs.c_str());
          web_set_attribute(g_picture_id, "data-last-frame-ms",
                            std::to_string(emscripten_get_now()).c_str());
          web_set_attribute(g_picture_id, "data-stopped", "");
          return EM_FALSE;
        }
        return EM_TRUE;
      },
      this);
  return 0;
}

void Application::PumpEvents() {}

void Application::Defer(std::function<void()> fn) {
  deferred_.push_back(std::move(fn));
}

namespace {

// A message box: the text over an OK button, taken apart once closed.
class MessageBox : public Form {
 public:
  MessageBox(const std::string& caption, const std::string& text)
      : Form(320, 120, caption),
        Text(*this, 12, 12, 296, 64, text),
        Ok(*this, 120, 84, 80, 25, "OK") {
    Text.SetWordWrap(true);
    Ok.SetDefault(true);
    Ok.SetModalResult(mrOk);
    OnClose = [](Form& f) { Dismiss(f); };
    // Escape closes it, as the desktop's message box.
    OnKeyDown = [](Form& f, int key) {
      if (key != kEscape) return false;
      f.HandleClose();
      return true;
    };
    Ok.OnClick = [this](Button&) { Dismiss(*this); };
  }
  Label Text;
  Button Ok;

 private:
  static void Dismiss(Form& f) {
    if (Application* app = Application::Current()) app->Defer([&f] { delete &f; });
  }
};

}  // namespace

// Owned or not, the box opens over the page.
void ShowMessage(const std::string& caption, const std::string& text, bool) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  (new MessageBox(caption, text))->ShowModal();
}

// ---- the page's events ----

void FormWindow::Mouse(Form& f, int type, int button, int x, int y) {
  const MouseButton b = button == 1   ? MouseButton::Right
                        : button == 2 ? MouseButton::Middle
                                      : MouseButton::Left;
  Fire([&] {
    if (type == web::kMouseDown) {
      f.SimulateMouseDown(b, x, y);
    } else if (type == web::kMouseMove) {
      f.SimulateMouseMove(x, y);
    } else if (type == web::kMouseCancel) {
      f.SimulateMouseUp(MouseButton::Left, x, y);
    } else {
      const bool click = b == MouseButton::Left && f.pressed_left_;
      f.SimulateMouseUp(b, x, y);
      if (click && f.OnClick) f.OnClick(f);
    }
  });
}

class EditWidget {
 public:
  // A character typed into `e`: true when it must not reach the text.
  static bool Typed(Edit& e, char key) {
    if (e.OfferKey(key)) return true;
    if (key == 13) return false;  // Enter edits nothing: the form may use it
    return e.Refuses(&key, 1, false);
  }
  static void Changed(Edit& e, const char* text) {
    web::EditTexts()[e.Native()->id] = text;
    Edit::Callback(&e);
  }
};

namespace {

// The page's code of a key on a slider (form_web.js): 1 to 4 the arrows back and on and the
// page keys back and on, 5 Home, else End.
TrackBar::Key SliderKey(int code) {
  switch (code) {
    case 1:
      return TrackBar::Key::LineBack;
    case 2:
      return TrackBar::Key::LineOn;
    case 3:
      return TrackBar::Key::PageBack;
    case 4:
      return TrackBar::Key::PageOn;
    case 5:
      return TrackBar::Key::Home;
    default:
      return TrackBar::Key::End;
  }
}

}  // namespace

namespace web {

std::vector<Form*>& OpenDialogs() {
  static std::vector<Form*> open;
  return open;
}

Form* TopForm() {
  return OpenDialogs().empty() ? g_main : OpenDialogs().back();
}

Form* MainForm() {
  return g_main;
}

void SetUpPage(Form& main, int picture_id, bool follow_window, int stop_after) {
  g_main = &main;
  g_picture_id = picture_id;
  g_follow_window = follow_window;
  g_stop_after = stop_after;
  web_listen_page(main.Native()->id);
}

}  // namespace web

}  // namespace form

extern "C" {

EMSCRIPTEN_KEEPALIVE int form_web_event(int id, int type, int a, int b, int c) {
  using namespace form;
  web::NoteEvent();
  // What the user changed goes into the page's address once the event is handled.
  struct After {
    bool settings;
    ~After() {
      if (settings) web::AfterUserEvent();
    }
  } after{type != web::kMouseMove && type != web::kViewport};
  Control* ctl = web::ControlOf(id);
  if (!ctl) return 0;
  switch (type) {
    case web::kClick:
      if (auto* t = dynamic_cast<ToggleButton*>(ctl)) t->SetChecked(!t->Checked());
      if (auto* btn = dynamic_cast<Button*>(ctl)) btn->Click();
      return 0;
    case web::kInput:
      if (auto* t = dynamic_cast<TrackBar*>(ctl); t && a != t->Position()) t->UserMove(a);
      return 0;
    case web::kToggled:
      if (auto* box = dynamic_cast<CheckBox*>(ctl); box && (a != 0) != box->Checked())
        box->UserToggle();
      return 0;
    case web::kKeyPress:
      if (auto* e = dynamic_cast<Edit*>(ctl)) return EditWidget::Typed(*e, static_cast<char>(a));
      return 0;
    case web::kMouseDown:
    case web::kMouseMove:
    case web::kMouseUp:
    case web::kMouseCancel:
      if (auto* f = dynamic_cast<Form*>(ctl)) FormWindow::Mouse(*f, type, a, b, c);
      return 0;
    case web::kViewport:
      if (g_follow_window && g_main) web::FillPage(*g_main);
      return 0;
    case web::kPageKey:
      // Tab goes round the top form's tab order, as in a window of its own.
      if (Form* f = web::TopForm())
        return (a == kTab ? f->SelectNext(b == 0)
                          : f->HandleKey(a, ShiftState{}) || web::PressDefaultButton(*f, a))
                   ? 1
                   : 0;
      return 0;
    case web::kSliderKey:
      if (auto* t = dynamic_cast<TrackBar*>(ctl)) t->UserKey(SliderKey(a));
      return 0;
    case web::kChannel:
      if (auto* t = dynamic_cast<TrackBar*>(ctl)) {
        if (b == 1)
          t->ChannelPress(a);
        else if (b == 2)
          t->ChannelDrag(a);
        else
          t->ChannelRelease();
      }
      return 0;
    default:
      return 0;
  }
}

EMSCRIPTEN_KEEPALIVE void form_web_text(int id, const char* text) {
  form::web::NoteEvent();
  if (auto* e = dynamic_cast<form::Edit*>(form::web::ControlOf(id)))
    form::EditWidget::Changed(*e, text);
  form::web::AfterUserEvent();
}

}  // extern "C"
