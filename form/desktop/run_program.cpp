// The desktop run shared by every program; see run_program.h.
#include "form/desktop/run_program.h"

#include <exception>

#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"

namespace form {
namespace {

int RunHeadless(const DesktopProgram& program, Application& app, ProgramWindow& window,
                const Options& opt) {
  if (!window.StartHeadless()) return 1;
  // Made only once StartHeadless has succeeded. As a local it goes on every way out, taking its
  // hooks off `app` and joining the encoder's thread before the window is destroyed.
  Recorder recorder(program.name, opt, window.Area());
  if (!recorder.Start(app)) return 1;
  const double fps = RunFrames(app, opt.frames);
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  window.HeadlessPicture(opt, pixels, width, height);
  // FinishHeadless runs first and its status passes through Finish, so a PNG that fails still lets
  // the clip be written, and a failure of either gives 1.
  return recorder.Finish(FinishHeadless(program.name, opt, fps, width, height,
                                        pixels.empty() ? nullptr : pixels.data()));
}

int RunWindow(const DesktopProgram& program, Application& app, ProgramWindow& window,
              const Options& opt) {
  window.SetUpWindowModes();
  ApplyWindowOptions(app, window.MainForm(), opt);
  Recorder recorder(program.name, opt, window.Area());
  if (!recorder.Start(app)) return 1;
  return recorder.Finish(app.Run(window.MainForm()));
}

int Run(int argc, char** argv, const DesktopProgram& program) {
  CatchStopSignals();
  Options opt;
  if (const auto status =
          ReadCommandLine(argc, argv, program.name, program.allow_seed, opt, program.settings))
    return *status;
  Application app(opt.headless || opt.DrawsElsewhere());
  app.SetIdentity(program.name, program.icon);
  if (!program.title.empty()) app.SetTitle(program.title);
  // Declared after `app`, so destroyed before it: the window may keep a reference to the
  // application, as ProgramWindowOf does.
  const std::unique_ptr<ProgramWindow> window = program.make(app, opt);
  // Tested before headless, so this wins when both are set; no Recorder is made on this path.
  if (opt.DrawsElsewhere())
    return Saver(app, window->StartSaver(), SaverOptionsFrom(opt)).Run(program.name);
  if (opt.headless) return RunHeadless(program, app, *window, opt);
  return RunWindow(program, app, *window, opt);
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, const DesktopProgram& program) {
  try {
    return Run(argc, argv, program);
  } catch (const std::exception& e) {
    // Run's locals are already destroyed here. Recorder's destructor ends the encoder without
    // calling Finish, so an exception during recording leaves no clip.
    return EndWithException(program.name, e);
  }
}

}  // namespace form
