// idler: the swirl's step at 955 specks, and one frame at the default client size three
// ways: without presenting, presenting into the real window, and presenting alone.
// The window cases need DISPLAY (an Xvfb will do) and are skipped without it; frames are
// timed by the wall clock, since presenting waits for the X server.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "form/application.h"
#include "idler/swirl.h"
#include "idler/tform1.h"

namespace {

void BM_SwirlStep(benchmark::State& state) {
  Rng rng;
  Swirl w(955, rng);
  w.attractors[0].pos = v3(0.3f, -0.2f, 0.0f);
  int32_t t = 0;
  for (auto _ : state) {
    w.Step(++t);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w.count);
}
BENCHMARK(BM_SwirlStep);

// Frames with trails off (clear, then 955 white pixels) or on (955 coloured pixels).
void BM_FrameNoPresent(benchmark::State& state) {
  form::Application app(true);
  TForm1 f(app, 1u);
  f.Trails.SetChecked(state.range(0) != 0);
  for (auto _ : state) app.RunIdle();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameNoPresent)->Arg(0)->Arg(1)->UseRealTime();

void WindowFrames(benchmark::State& state, bool full) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  form::Application app(false);
  TForm1 f(app, 1u);
  f.Show();
  for (int i = 0; i < 50; ++i) app.PumpEvents();
  app.RunIdle();
  for (auto _ : state) {
    if (full) {
      app.RunIdle();
    } else {
      f.GetCanvas().MarkDirty();
      f.Present();
    }
  }
  state.SetItemsProcessed(state.iterations());
  f.Close();
  app.PumpEvents();
}

void BM_FramePresent(benchmark::State& state) {
  WindowFrames(state, true);
}
void BM_PresentOnly(benchmark::State& state) {
  WindowFrames(state, false);
}
BENCHMARK(BM_FramePresent)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PresentOnly)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
