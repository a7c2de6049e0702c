// idler: the swirl's step at 955 specks, and one frame at the default client size three
// ways: without presenting, presenting into the real window, and presenting alone.
// The window cases need DISPLAY (an Xvfb will do) and are skipped without it; frames are
// timed by the wall clock, since presenting waits for the X server.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/window_frames.h"
#include "form/application.h"
#include "idler/swirl.h"
#include "idler/tform1.h"

using idler::TForm1;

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

void WindowBench(benchmark::State& state, bool full) {
  if (!HaveDisplay(state)) return;
  form::Application app(false);
  TForm1 f(app, 1u);
  WindowFrames(state, full, app, f);
}

void BM_FramePresent(benchmark::State& state) {
  WindowBench(state, true);
}
void BM_PresentOnly(benchmark::State& state) {
  WindowBench(state, false);
}
BENCHMARK(BM_FramePresent)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PresentOnly)->MinTime(2.0)->UseRealTime();

// Full frames against presents alone in the window, alternating; args: client size (0: own).
void BM_WindowFrameVsPresent(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  form::Application app(false);
  TForm1 f(app, 1u);
  PairedWindowFrames(state, app, f, static_cast<int>(state.range(0)),
                     static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowFrameVsPresent)->Apply(WindowSizes);

}  // namespace

BENCHMARK_MAIN();
