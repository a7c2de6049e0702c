// curlicue: two trees of branching spirals. No arguments: the window; --headless: N frames of
// the same form without a display, the paint box written as a PNG.
#include <chrono>
#include <cstdio>
#include <string>

#include "curlicue/tform1.h"
#include "form/application.h"
#include "form/headless.h"
#include "form/png_file.h"

namespace {

int RunHeadless(const form::HeadlessOptions& o) {
  form::Application app(true);
  TForm1 f(app);
  if (o.width > 0 && o.height > 0) f.SimulateResize(o.width, o.height);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < o.frames; ++i) app.RunIdle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const form::Canvas& c = f.PaintBox1.GetCanvas();
  if (!o.png.empty() && !form::WritePng(o.png, c.Width(), c.Height(), c.Native())) {
    std::fprintf(stderr, "curlicue: cannot write %s\n", o.png.c_str());
    return 1;
  }
  std::printf("%.1f fps\n", seconds > 0.0 ? o.frames / seconds : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  form::HeadlessOptions options;
  std::string error;
  if (!form::ParseHeadlessArgs(argc, argv, false, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), form::HeadlessUsage("curlicue", false).c_str());
    return 2;
  }
  if (options.headless) return RunHeadless(options);
  form::Application app;
  TForm1 f(app);
  return app.Run(f);
}
