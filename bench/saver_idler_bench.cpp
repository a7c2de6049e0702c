// The idler as a screensaver: frames into a 1920 x 1080 window and a 3840 x 2160 root window.
#include "bench/saver_frames.h"
#include "idler/screen_modes.h"

using idler::TForm1;

namespace {

void BM_Saver(benchmark::State& state, SaverTarget target) {
  form::Application app(true);
  TForm1 f(app, 1u);
  SaverFrames(state, app, StartSaver(f), target);
}
SAVER_BENCHMARKS(BM_Saver);

}  // namespace

BENCHMARK_MAIN();
