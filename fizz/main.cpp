// fizz: the bubble scene. No arguments for the window; --headless runs the same frames
// through an EGL context and can write the last picture to a PNG file.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fizz/scene_app.h"
#include "form/application.h"
#include "form/headless.h"
#include "form/png_file.h"

namespace {

int RunHeadless(const form::HeadlessOptions& opt) {
  form::Application framework(true);
  CSceneApp app(framework);
  app.InitInstance();
  CSceneDlg& dlg = *app.dialog;
  if (opt.width > 0 && opt.height > 0) dlg.SimulateResize(opt.width, opt.height);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < opt.frames; ++i) framework.RunIdle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int status = 0;
  if (!opt.png.empty()) {
    std::vector<uint32_t> pixels;
    const gfx::Context* ctx = dlg.renderer ? dlg.renderer->context.get() : nullptr;
    if (!ctx || !ctx->ReadPixels(pixels) ||
        !form::WritePng(opt.png, ctx->Width(), ctx->Height(), pixels.data())) {
      std::fprintf(stderr, "fizz: could not write %s\n", opt.png.c_str());
      status = 1;
    }
  }
  std::printf("%.1f fps\n", seconds > 0.0 ? opt.frames / seconds : 0.0);
  app.ExitInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  form::HeadlessOptions opt;
  std::string error;
  if (!form::ParseHeadlessArgs(argc, argv, false, opt, error)) {
    std::fprintf(stderr, "fizz: %s\n%s", error.c_str(), form::HeadlessUsage("fizz", false).c_str());
    return 2;
  }
  if (opt.headless) return RunHeadless(opt);
  form::Application framework;
  CSceneApp app(framework);
  return app.Run();
}
