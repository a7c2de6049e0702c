// --record's encoder: frames encoded a second into a clip, at idler's own size (622x656) and
// full screen (1920x1080), trails on, so that every frame adds coloured pixels and the picture
// fills up as a long clip's does. Only the encoding is timed, not the drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "form/application.h"
#include "form/desktop/webp_clip.h"
#include "idler/screen_modes.h"
#include "idler/tform1.h"

namespace {

void BM_ClipFrames(benchmark::State& state) {
  form::Application app(true);
  idler::TForm1 f(app, 1u);
  f.Trails.SetChecked(true);
  f.SimulateResize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const form::DrawingArea area = DrawingArea(f);
  for (int i = 0; i < 100; ++i) app.RunIdle();  // trails laid down already
  form::WebpClip clip;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0, ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.RunIdle();
    area(pixels, w, h);
    state.ResumeTiming();
    if (!clip.Add(pixels.data(), w, h, static_cast<size_t>(w), ms += 33)) {
      state.SkipWithError(clip.Error().c_str());
      break;
    }
  }
  state.counters["width"] = w;
  state.counters["height"] = h;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClipFrames)->Args({622, 656})->Args({1920, 1080})->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
