// vorn as a screensaver: frames into a 1920 x 1080 window and a 3840 x 2160 root window.
#include "bench/saver_frames.h"
#include "vorn/screen_modes.h"
#include "vorn/tokbottomdlg.h"

using vorn::TForm1;

namespace {

void BM_Saver(benchmark::State& state, SaverTarget target) {
  form::Application app(true);
  TOKBottomDlg help;
  TForm1 f(app, help);
  SaverFrames(state, app, StartSaver(f), target);
}
SAVER_BENCHMARKS(BM_Saver);

}  // namespace

BENCHMARK_MAIN();
