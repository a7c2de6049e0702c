// yoyo: the dialog on screen, or --headless frames of the same code written to a PNG file.
#include <chrono>
#include <cstdio>
#include <vector>

#include "form/application.h"
#include "form/headless.h"
#include "form/png_file.h"
#include "gfx/context.h"
#include "yoyo/yoyoapp.h"

namespace {

int RunHeadless(const form::HeadlessOptions& opt) {
  form::Application app(true);
  CYoyoApp theApp(app);
  theApp.InitInstance();
  CYoyoDlg& dlg = *theApp.dialog;
  if (opt.width > 0) dlg.SimulateResize(opt.width, opt.height);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < opt.frames; ++i) app.RunIdle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int status = 0;
  if (!opt.png.empty()) {
    // The drawing area's picture; black when no 3-D context could be had.
    std::vector<uint32_t> pixels;
    int w = dlg.DrawArea.Width(), h = dlg.DrawArea.Height();
    gfx::Context* context = dlg.renderer.GetContext();
    if (context && context->ReadPixels(pixels)) {
      w = context->Width();
      h = context->Height();
    } else {
      std::fprintf(stderr, "yoyo: no 3-D device; the picture stays black\n");
      pixels.assign(static_cast<size_t>(w) * h, 0);
    }
    if (!form::WritePng(opt.png, w, h, pixels.data())) {
      std::fprintf(stderr, "yoyo: cannot write %s\n", opt.png.c_str());
      status = 1;
    }
  }
  std::printf("%.1f fps\n", seconds > 0.0 ? opt.frames / seconds : 0.0);
  theApp.ExitInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  form::HeadlessOptions opt;
  std::string error;
  if (!form::ParseHeadlessArgs(argc, argv, false, opt, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), form::HeadlessUsage("yoyo", false).c_str());
    return 2;
  }
  if (opt.headless) return RunHeadless(opt);
  form::Application app;
  CYoyoApp theApp(app);
  theApp.InitInstance();
  const int status = app.Run(*theApp.dialog);
  theApp.ExitInstance();
  return status;
}
