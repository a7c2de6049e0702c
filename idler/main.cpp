// The idler program: its window, or with --headless a run of frames written to a PNG file.
#include <exception>
#include <optional>

#include "form/application.h"
#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"
#include "idler/icon.h"
#include "idler/screen_modes.h"
#include "idler/settings.h"
#include "idler/tform1.h"

namespace {

int RunHeadless(const form::Options& opt) {
  form::Application app(true);
  app.SetTitle("IDLER2");
  TForm1 f(app, opt.has_seed ? std::optional<uint32_t>(opt.seed) : std::nullopt);
  ApplySettings(f, opt.settings);
  f.Show();  // not shown headless, but sized as --size asks
  form::Recorder recorder("idler", opt, DrawingArea(f));
  if (!recorder.Start(app)) return 1;
  const double fps = form::RunFrames(app, opt.frames);
  const form::Canvas& c = f.GetCanvas();
  return recorder.Finish(
      form::FinishHeadless("idler", opt, fps, c.Width(), c.Height(), c.Native()));
}

}  // namespace

int main(int argc, char** argv) try {
  form::CatchStopSignals();
  form::Options opt;
  if (const auto status = form::ReadCommandLine(argc, argv, "idler", true, opt, Settings()))
    return *status;
  if (opt.headless) return RunHeadless(opt);
  form::Application app(opt.DrawsElsewhere());
  app.SetIdentity("idler", IdlerIcon);
  app.SetTitle("IDLER2");
  TForm1 f(app);
  ApplySettings(f, opt.settings);
  if (opt.DrawsElsewhere())
    return form::Saver(app, StartSaver(f), form::SaverOptionsFrom(opt)).Run("idler");
  SetUpWindowModes(f);
  form::ApplyWindowOptions(app, f, opt);
  form::Recorder recorder("idler", opt, DrawingArea(f));
  if (!recorder.Start(app)) return 1;
  return recorder.Finish(app.Run(f));
} catch (const std::exception& e) {
  return form::EndWithException("idler", e);
}
