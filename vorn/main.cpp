// vorn: the attractor dots. Without arguments opens the window; --headless runs frames of the
// same window code without a display and writes the drawing area to a PNG.
#include <chrono>
#include <cstdio>
#include <exception>

#include "form/application.h"
#include "form/headless.h"
#include "form/png_file.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

int main(int argc, char** argv) {
  form::HeadlessOptions opt;
  std::string error;
  if (!form::ParseHeadlessArgs(argc, argv, false, opt, error)) {
    std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), form::HeadlessUsage("vorn", false).c_str());
    return 2;
  }
  form::Application app(opt.headless);
  try {
    TOKBottomDlg OKBottomDlg;
    TForm1 Form1(app, OKBottomDlg);
    if (!opt.headless) return app.Run(Form1);

    if (opt.width > 0) Form1.SimulateResize(opt.width, opt.height);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < opt.frames; ++i) app.RunIdle();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const form::Canvas& c = Form1.GetCanvas();
    if (!opt.png.empty() && !form::WritePng(opt.png, c.Width(), c.Height(), c.Native())) {
      std::fprintf(stderr, "vorn: cannot write %s\n", opt.png.c_str());
      return 1;
    }
    std::printf("%.1f fps\n", seconds > 0 ? opt.frames / seconds : 0.0);
    return 0;
  } catch (const std::exception& e) {
    app.ShowException(e);
    return 0;
  }
}
