// fizz benchmarks at the real sizes: the bubble step with the mesh packing (3519 points), and
// whole frames at 1280 x 1024 against a loop that only presents an unchanged back buffer,
// headless through EGL and in the real window (needs DISPLAY, e.g. Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "fizz/bubble.h"
#include "fizz/mesh.h"
#include "fizz/scene_app.h"
#include "form/application.h"

namespace {

void BM_BubbleStepAndPack(benchmark::State& state) {
  Mesh mesh;
  Bubble bubble;
  bubble.Build(8.0, 70.0);
  bubble.Attach(&mesh);
  bubble.SetStiffness(1.0);
  bubble.SetDamping(0.579f);
  for (auto _ : state) {
    bubble.Step();
    mesh.Pack();
    benchmark::DoNotOptimize(mesh.packed[0]);
  }
  state.SetItemsProcessed(state.iterations() * bubble.count);
}
BENCHMARK(BM_BubbleStepAndPack);

// The program as it starts, past its first 100 frames (no clears any more), at 1280 x 1024.
struct Program {
  explicit Program(bool headless) : framework(headless), app(framework) {
    app.InitInstance();
    if (headless) app.dialog->SimulateResize(1280, 1024);
    for (int i = 0; i < 110; ++i) framework.RunIdle();
  }
  ~Program() { app.ExitInstance(); }
  form::Application framework;
  CSceneApp app;
};

bool NeedsDisplay(benchmark::State& state, bool headless) {
  if (headless || std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY for the window");
  return false;
}

// arg 0: headless, 1: the real window.
void BM_FullFrame(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!NeedsDisplay(state, headless)) return;
  Program p(headless);
  for (auto _ : state) p.framework.RunIdle();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(headless ? "headless" : "window");
}
BENCHMARK(BM_FullFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentOnly(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!NeedsDisplay(state, headless)) return;
  Program p(headless);
  Renderer& r = *p.app.dialog->renderer;
  for (auto _ : state) r.Present();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(headless ? "headless" : "window");
}
BENCHMARK(BM_PresentOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
