// vorn: the attractor dots. Without arguments opens the window; --headless runs frames of the
// same window code without a display and writes the drawing area to a PNG; --root and
// --window-id draw the drawing area into another window, as a screensaver.
#include <exception>

#include "form/application.h"
#include "form/desktop/headless_run.h"
#include "form/desktop/recorder.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/desktop/window_options.h"
#include "vorn/icon.h"
#include "vorn/screen_modes.h"
#include "vorn/settings.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

int main(int argc, char** argv) try {
  form::CatchStopSignals();
  form::Options opt;
  if (const auto status = form::ReadCommandLine(argc, argv, "vorn", false, opt, Settings()))
    return *status;
  form::Application app(opt.headless || opt.DrawsElsewhere());
  app.SetIdentity("vorn", VornIcon);
  TOKBottomDlg OKBottomDlg;
  TForm1 Form1(app, OKBottomDlg);
  ApplySettings(Form1, opt.settings);
  if (opt.DrawsElsewhere())
    return form::Saver(app, StartSaver(Form1), form::SaverOptionsFrom(opt)).Run("vorn");
  form::Recorder recorder("vorn", opt, DrawingArea(Form1));
  if (!opt.headless) {
    SetUpWindowModes(Form1);
    form::ApplyWindowOptions(app, Form1, opt);
    if (!recorder.Start(app)) return 1;
    return recorder.Finish(app.Run(Form1));
  }

  Form1.Show();  // not shown headless, but sized as --size asks
  if (!recorder.Start(app)) return 1;
  const double fps = form::RunFrames(app, opt.frames);
  // The picture is the drawing area below the band: whole rows of the canvas.
  const form::Canvas& c = Form1.GetCanvas();
  const form::Bounds b = Form1.PictureBounds();
  return recorder.Finish(form::FinishHeadless("vorn", opt, fps, b.width, b.height,
                                              c.Native() + static_cast<size_t>(b.top) * c.Width()));
} catch (const std::exception& e) {
  return form::EndWithException("vorn", e);
}
