// The idler program: its window, or with --headless a run of frames written to a PNG file.
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "form/application.h"
#include "form/headless.h"
#include "form/png_file.h"
#include "idler/tform1.h"

namespace {

int RunHeadless(const form::HeadlessOptions& opt) {
  form::Application app(true);
  app.SetTitle("IDLER2");
  TForm1 f(app, opt.has_seed ? std::optional<uint32_t>(opt.seed) : std::nullopt);
  if (opt.width > 0) f.SimulateResize(opt.width, opt.height);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < opt.frames; ++i) app.RunIdle();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const form::Canvas& canvas = f.GetCanvas();
  if (!opt.png.empty() &&
      !form::WritePng(opt.png, canvas.Width(), canvas.Height(), canvas.Native())) {
    std::fprintf(stderr, "cannot write %s\n", opt.png.c_str());
    return 1;
  }
  const double fps = took.count() > 0.0 ? opt.frames / took.count() : 0.0;
  std::printf("%.1f fps\n", fps);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  form::HeadlessOptions opt;
  std::string error;
  if (!form::ParseHeadlessArgs(argc, argv, true, opt, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), form::HeadlessUsage("idler", true).c_str());
    return 2;
  }
  if (opt.headless) return RunHeadless(opt);
  form::Application app;
  app.SetTitle("IDLER2");
  try {
    TForm1 f(app);
    return app.Run(f);
  } catch (const std::exception& e) {
    app.ShowException(e);
  }
  return 0;
}
