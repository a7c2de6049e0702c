// yoyo: the dialog on screen, or --headless frames of the same code written to a PNG file.
#include <cstdio>
#include <exception>
#include <vector>

#include "form/application.h"
#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"
#include "gfx/context.h"
#include "yoyo/icon.h"
#include "yoyo/screen_modes.h"
#include "yoyo/settings.h"
#include "yoyo/yoyoapp.h"

namespace {

int RunHeadless(const form::Options& opt) {
  form::Application app(true);
  CYoyoApp theApp(app);
  theApp.InitInstance();
  CYoyoDlg& dlg = *theApp.dialog;
  ApplySettings(dlg, opt.settings);
  if (!dlg.renderer.GetContext()) {
    std::fprintf(stderr, "yoyo: no OpenGL context through EGL: nothing can be drawn\n");
    theApp.ExitInstance();
    return 1;
  }
  form::Recorder recorder("yoyo", opt, DrawingArea(dlg));
  if (!recorder.Start(app)) {
    theApp.ExitInstance();
    return 1;
  }
  const double fps = form::RunFrames(app, opt.frames);
  // The drawing area's picture; black should the context have gone on the way.
  std::vector<uint32_t> pixels;
  int w = dlg.DrawArea.Width(), h = dlg.DrawArea.Height();
  gfx::Context* context = dlg.renderer.GetContext();
  if (context && context->ReadPixels(pixels)) {
    w = context->Width();
    h = context->Height();
  } else {
    pixels.assign(static_cast<size_t>(w) * h, 0);
  }
  const int status = recorder.Finish(form::FinishHeadless("yoyo", opt, fps, w, h, pixels.data()));
  theApp.ExitInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) try {
  form::CatchStopSignals();
  form::Options opt;
  if (const auto status = form::ReadCommandLine(argc, argv, "yoyo", false, opt, Settings()))
    return *status;
  if (opt.headless) return RunHeadless(opt);
  form::Application app(opt.DrawsElsewhere());
  app.SetIdentity("yoyo", YoyoIcon);
  CYoyoApp theApp(app);
  theApp.InitInstance();
  ApplySettings(*theApp.dialog, opt.settings);
  int status = 0;
  if (opt.DrawsElsewhere()) {
    status = form::Saver(app, StartSaver(theApp, app), form::SaverOptionsFrom(opt)).Run("yoyo");
  } else {
    SetUpWindowModes(*theApp.dialog);
    form::ApplyWindowOptions(app, *theApp.dialog, opt);
    form::Recorder recorder("yoyo", opt, DrawingArea(*theApp.dialog));
    status = recorder.Start(app) ? recorder.Finish(app.Run(*theApp.dialog)) : 1;
  }
  theApp.ExitInstance();
  return status;
} catch (const std::exception& e) {
  return form::EndWithException("yoyo", e);
}
