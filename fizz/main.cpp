// fizz: the bubble scene. No arguments for the window; --headless runs the same frames
// through an EGL context and can write the last picture to a PNG file.
#include <cstdio>
#include <exception>
#include <vector>

#include "fizz/icon.h"
#include "fizz/scene_app.h"
#include "fizz/screen_modes.h"
#include "form/application.h"
#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"

namespace {

int RunHeadless(const form::Options& opt) {
  form::Application framework(true);
  CSceneApp app(framework);
  app.InitInstance();
  CSceneDlg& dlg = *app.dialog;
  if (!dlg.renderer || !dlg.renderer->context) {
    std::fprintf(stderr, "fizz: no OpenGL context through EGL: nothing can be drawn\n");
    app.ExitInstance();
    return 1;
  }
  form::Recorder recorder("fizz", opt, DrawingArea(dlg));
  if (!recorder.Start(framework)) {
    app.ExitInstance();
    return 1;
  }
  const double fps = form::RunFrames(framework, opt.frames);

  // The back buffer's picture, read only when one is to be written; nothing to write when no
  // 3-D context could be had.
  std::vector<uint32_t> pixels;
  const gfx::Context* ctx = dlg.renderer ? dlg.renderer->context.get() : nullptr;
  const bool ok = ctx && (opt.png.empty() || ctx->ReadPixels(pixels));
  const int status = recorder.Finish(form::FinishHeadless("fizz", opt, fps, ok ? ctx->Width() : 0,
                                                          ok ? ctx->Height() : 0, pixels.data()));
  app.ExitInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) try {
  form::CatchStopSignals();
  form::Options opt;
  if (const auto status = form::ReadCommandLine(argc, argv, "fizz", false, opt)) return *status;
  if (opt.headless) return RunHeadless(opt);
  form::Application framework(opt.DrawsElsewhere());
  framework.SetIdentity("fizz", FizzIcon);
  CSceneApp app(framework);
  app.InitInstance();
  int status = 0;
  if (opt.DrawsElsewhere()) {
    status = form::Saver(framework, StartSaver(app), form::SaverOptionsFrom(opt)).Run("fizz");
  } else {
    SetUpWindowModes(*app.dialog);
    form::ApplyWindowOptions(framework, *app.dialog, opt);
    form::Recorder recorder("fizz", opt, DrawingArea(*app.dialog));
    status = recorder.Start(framework) ? recorder.Finish(framework.Run(*app.dialog)) : 1;
  }
  app.ExitInstance();
  return status;
} catch (const std::exception& e) {
  return form::EndWithException("fizz", e);
}
