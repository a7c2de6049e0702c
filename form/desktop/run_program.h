// The one run of every desktop program: the command line read, then the drawing area drawn into
// another window as a screensaver, or the program's own window with its clip recorder, or a
// headless run of frames written to a PNG. A program's main.cpp names itself and gives the few
// things only it knows (DesktopProgram), and builds its window (ProgramWindow).
// offers: RunDesktopProgram and the hooks it calls; not offered: the browser's start
// (web/*_main.cpp), anything a program draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
