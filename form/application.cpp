// What the application object does the same way on every backend.
#include "form/application.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "form/form.h"

namespace form {

// Runs idle frames and deferred work, and turns exceptions from guarded handlers into messages.
// CallIdle times a frame, calls the idle handler, presents the registered forms and then calls the
// after-frame hook; Guard passes whatever a handler throws to ShowException. Outside headless
// runs, a message raised inside the idle handler goes through Defer, so it waits for RunDeferred.
void Application::SetMaxFrameRate(double fps) {
  cap_ = FrameCap(fps);
}

double Application::FrameRate() const {
  return meter_.Rate();
}

bool Application::CallIdle() {
  cap_.Start();
  meter_.Frame();
  // Stays true if the handler throws before setting it.
  bool done = true;
  in_idle_ = true;
  IdleHandler handler = on_idle_;  // the handler may remove or replace itself
  Guard([&] { handler(done); });
  in_idle_ = false;
  PresentAll();
  if (after_frame_) Guard(after_frame_);
  return done;
}

void Application::RunDeferred() {
  // Taking the list out first means a function deferred during this run waits for the next one and
  // cannot disturb the loop.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& fn : pending) Guard(fn);
}

void Application::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error("Unknown exception"));
  }
}

void Application::ShowException(const std::exception& e) {
  std::string text = e.what();
  if (!text.empty() && text.back() != '.') text += '.';
  const std::string caption = title_.empty() ? "Error" : title_;
  if (headless_) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  if (in_idle_) {
    Defer([caption, text] { ShowMessage(caption, text); });
    return;
  }
  ShowMessage(caption, text);
}

void Application::PresentAll() {
  for (Form* f : forms_) f->Present();
}

void Application::AddForm(Form* f) {
  forms_.push_back(f);
}

void Application::RemoveForm(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
}

void Fire(const std::function<void()>& fn) {
  // While a block is in force the call is dropped, not queued.
  if (HandlerBlock::Any()) return;
  if (Application* app = Application::Current())
    app->Guard(fn);
  else
    fn();
}

}  // namespace form
