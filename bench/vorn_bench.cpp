// vorn: the world's step at 1000 and 10000 dots, and one frame at the default window size
// three ways: without presenting, presenting into the real window, and presenting alone.
// The window cases need DISPLAY (an Xvfb will do) and are skipped without it.
#include <benchmark/benchmark.h>

#include <cstdlib>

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

// A shown window whose frames are presented: either the full frame or only the present.
void WindowFrames(benchmark::State& state, bool full) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  form::Application app(false);
  TOKBottomDlg dlg;
  TForm1 f(app, dlg);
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
BENCHMARK(BM_FramePresent)->MinTime(2.0);
BENCHMARK(BM_PresentOnly)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
