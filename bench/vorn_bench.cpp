// vorn: the world's step at 1000 and 10000 dots, and one frame at the default window size
// three ways: without presenting, presenting into the real window, and presenting alone.
// The window cases need DISPLAY (an Xvfb will do) and are skipped without it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/window_frames.h"
#include "form/application.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"
#include "vorn/vornworld.h"

namespace {

void BM_Step(benchmark::State& state) {
  vornworld w(10000);
  w.SetCount(static_cast<int>(state.range(0)));
  w.MoveAttractor(v3(0.5f, -0.25f, 0.0f));
  for (auto _ : state) {
    w.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w.count);
  state.counters["ns_per_dot"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * w.count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Step)->Arg(1000)->Arg(10000);

void BM_FrameNoPresent(benchmark::State& state) {
  form::Application app(true);
  TOKBottomDlg dlg;
  TForm1 f(app, dlg);
  for (auto _ : state) app.RunIdle();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameNoPresent);

void WindowBench(benchmark::State& state, bool full) {
  if (!HaveDisplay(state)) return;
  form::Application app(false);
  TOKBottomDlg dlg;
  TForm1 f(app, dlg);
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

}  // namespace

BENCHMARK_MAIN();
