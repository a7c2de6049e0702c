// The one run of every desktop program: the command line read, then the drawing area drawn into
// another window as a screensaver, or the program's own window with its clip recorder, or a
// headless run of frames written to a PNG. A program's main.cpp names itself and gives the few
// things only it knows (DesktopProgram), and the objects its window is made of (RunProgram).
// offers: RunProgram, RunDesktopProgram and the hooks they call; not offered: the page's start
// (form/web/run_page.h), anything a program draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "form/application.h"
#include "form/desktop/command_line.h"
#include "form/desktop/saver.h"
#include "form/drawing_area.h"
#include "form/form.h"
#include "form/icon.h"

namespace form {

// A program's window and what the runner asks of it; it lives for the whole run, and its
// destructor is the program's end (after the loop, before the application goes).
class ProgramWindow {
 public:
  virtual ~ProgramWindow() = default;
  // The form the loop runs, shown and recorded.
  virtual Form& MainForm() = 0;
  // The drawing area alone in another window: the screensaver loop's hooks.
  virtual SaverHooks StartSaver() = 0;
  // The program's own window: full screen keys and what hides with the controls.
  virtual void SetUpWindowModes() = 0;
  // The drawing area's picture, for --record.
  virtual DrawingArea Area() = 0;
  // Headless, before the first frame: false, after saying why on stderr, when nothing can be
  // drawn. By default the main form is shown (not on a screen, but sized as --size asks).
  virtual bool StartHeadless() {
    MainForm().Show();
    return true;
  }
  // The picture a headless run ends with (0x00RRGGBB rows); width or height 0 for none.
  virtual void HeadlessPicture(const Options& opt, std::vector<uint32_t>& pixels, int& width,
                               int& height) = 0;
};

struct DesktopProgram {
  std::string name;  // "vorn": messages, window class, file names
  bool allow_seed = false;
  std::vector<Setting> settings;  // the program's own controls on the command line
  IconDrawing icon = nullptr;
  std::string title;  // the application's title, when the program has one
  // Builds the window on `app` with the command line's settings applied.
  std::function<std::unique_ptr<ProgramWindow>(Application& app, const Options& opt)> make;
};

// Runs the program; the exit status. Stop signals are caught from here on, and an exception
// ends the program with its message (form/desktop/startup.h).
int RunDesktopProgram(int argc, char** argv, const DesktopProgram& program);

// The same for a program whose window is `Window`, built as Window(app, opt).
template <class Window>
int RunDesktopProgram(int argc, char** argv, DesktopProgram program) {
  program.make = [](Application& app, const Options& opt) -> std::unique_ptr<ProgramWindow> {
    return std::make_unique<Window>(app, opt);
  };
  return RunDesktopProgram(argc, argv, program);
}

}  // namespace form

// The program's own hooks, found by name beside the types they take (each program's
// screen_modes.h): SetUpWindowModes(form), DrawingArea(form), StartSaver(owner) or
// StartSaver(owner, app). Outside namespace form, whose DrawingArea type would hide them.
namespace program_hooks {

template <class Owner>
auto StartSaverOf(Owner& owner, form::Application& app, int) -> decltype(StartSaver(owner, app)) {
  return StartSaver(owner, app);
}
template <class Owner>
form::SaverHooks StartSaverOf(Owner& owner, form::Application&, long) {
  return StartSaver(owner);
}
template <class F>
void SetUpWindowModesOf(F& form) {
  SetUpWindowModes(form);
}
template <class F>
form::DrawingArea DrawingAreaOf(F& form) {
  return DrawingArea(form);
}

// What the program gives, or else the default: Saver() (what the screensaver starts from, by
// default the main form), StartHeadless(), HeadlessPicture(...).
template <class P>
auto SaverOf(P& p, int) -> decltype(p.Saver()) {
  return p.Saver();
}
template <class P>
auto SaverOf(P& p, long) -> decltype(p.Main()) {
  return p.Main();
}
template <class P>
auto StartHeadlessOf(P& p, int) -> decltype(p.StartHeadless()) {
  return p.StartHeadless();
}
template <class P>
bool StartHeadlessOf(P& p, long) {
  p.Main().Show();
  return true;
}
template <class P>
auto HeadlessPictureOf(P& p, const form::Options& opt, std::vector<uint32_t>& pixels, int& w,
                       int& h, int) -> decltype(p.HeadlessPicture(opt, pixels, w, h)) {
  p.HeadlessPicture(opt, pixels, w, h);
}
template <class P>
void HeadlessPictureOf(P& p, const form::Options&, std::vector<uint32_t>& pixels, int& w, int& h,
                       long) {
  DrawingAreaOf(p.Main())(pixels, w, h);
}

}  // namespace program_hooks

namespace form {

// The window of a program whose objects are a `Program`, built as Program(app, opt): Main()
// is its main form, and the hooks are found by name (program_hooks above). A headless run
// shows the main form and ends with the drawing area's picture unless the program says
// otherwise.
template <class Program>
class ProgramWindowOf final : public ProgramWindow {
 public:
  ProgramWindowOf(Application& app, const Options& opt) : app_(app), program_(app, opt) {}
  Form& MainForm() override { return program_.Main(); }
  SaverHooks StartSaver() override {
    return program_hooks::StartSaverOf(program_hooks::SaverOf(program_, 0), app_, 0);
  }
  void SetUpWindowModes() override { program_hooks::SetUpWindowModesOf(program_.Main()); }
  DrawingArea Area() override { return program_hooks::DrawingAreaOf(program_.Main()); }
  bool StartHeadless() override { return program_hooks::StartHeadlessOf(program_, 0); }
  void HeadlessPicture(const Options& opt, std::vector<uint32_t>& pixels, int& width,
                       int& height) override {
    program_hooks::HeadlessPictureOf(program_, opt, pixels, width, height, 0);
  }

 private:
  Application& app_;
  Program program_;
};

// A program whose objects hang from an application object: its InitInstance makes `dialog`,
// the main form, and its ExitInstance ends it; the screensaver starts from the application.
template <class App>
struct AppProgram {
  explicit AppProgram(Application& framework) : app(framework) { app.InitInstance(); }
  ~AppProgram() { app.ExitInstance(); }
  AppProgram(const AppProgram&) = delete;
  AppProgram& operator=(const AppProgram&) = delete;
  auto& Main() { return *app.dialog; }
  App& Saver() { return app; }
  App app;
};

// Runs a program whose objects are a `Program` (ProgramWindowOf).
template <class Program>
int RunProgram(int argc, char** argv, DesktopProgram program) {
  return RunDesktopProgram<ProgramWindowOf<Program>>(argc, argv, std::move(program));
}

}  // namespace form
