// curlicue: two trees of branching spirals. No arguments: the window; --headless: N frames of
// the same form without a display, the paint box written as a PNG.
#include <exception>

#include "curlicue/icon.h"
#include "curlicue/screen_modes.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "form/application.h"
#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"

namespace {

int RunHeadless(const form::Options& o) {
  form::Application app(true);
  TForm1 f(app);
  ApplySettings(f, o.settings);
  f.Show();  // not shown headless, but sized as --size asks
  form::Recorder recorder("curlicue", o, DrawingArea(f));
  if (!recorder.Start(app)) return 1;
  const double fps = form::RunFrames(app, o.frames);
  const form::Canvas& c = f.PaintBox1.GetCanvas();
  return recorder.Finish(
      form::FinishHeadless("curlicue", o, fps, c.Width(), c.Height(), c.Native()));
}

}  // namespace

int main(int argc, char** argv) try {
  form::CatchStopSignals();
  form::Options options;
  if (const auto status = form::ReadCommandLine(argc, argv, "curlicue", false, options, Settings()))
    return *status;
  if (options.headless) return RunHeadless(options);
  form::Application app(options.DrawsElsewhere());
  app.SetIdentity("curlicue", CurlicueIcon);
  TForm1 f(app);
  ApplySettings(f, options.settings);
  if (options.DrawsElsewhere())
    return form::Saver(app, StartSaver(f, app), form::SaverOptionsFrom(options)).Run("curlicue");
  SetUpWindowModes(f);
  form::ApplyWindowOptions(app, f, options);
  form::Recorder recorder("curlicue", options, DrawingArea(f));
  if (!recorder.Start(app)) return 1;
  return recorder.Finish(app.Run(f));
} catch (const std::exception& e) {
  return form::EndWithException("curlicue", e);
}
