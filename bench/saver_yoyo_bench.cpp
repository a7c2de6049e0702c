// yoyo as a screensaver: frames into a 1920 x 1080 window and a 3840 x 2160 root window.
#include "bench/saver_frames.h"
#include "yoyo/screen_modes.h"

namespace {

void BM_Saver(benchmark::State& state, SaverTarget target) {
  form::Application framework(true);
  CYoyoApp app(framework);
  app.InitInstance();
  SaverFrames(state, framework, StartSaver(app, framework), target);
  app.ExitInstance();
}
SAVER_BENCHMARKS(BM_Saver);

}  // namespace

BENCHMARK_MAIN();
