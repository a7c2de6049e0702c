// fizz benchmarks at the real sizes: the bubble step with the mesh packing (3519 points), and
// whole frames at 1280 x 1024 against a loop that only presents an unchanged back buffer and
// against frames that leave out the step, headless through EGL and in the real window (needs
// DISPLAY, e.g. Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/window_frames.h"
#include "fizz/bubble.h"
#include "fizz/mesh.h"
#include "fizz/scene_app.h"
#include "form/application.h"
#include "gfx/frame_floor.h"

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

// The program as it starts, past its first 100 frames (no clears any more), at 1280 x 1024
// or the size given.
struct Program {
  explicit Program(bool headless, int width = 1280, int height = 1024)
      : framework(headless), app(framework) {
    app.InitInstance();
    if (headless)
      app.dialog->SimulateResize(width, height);
    else
      app.dialog->SetClientSize(width, height);
    // Until the window has drawn the view and its size has settled (the program maximises its
    // window, which the window manager may do after showing it): presents before then show
    // nothing and cost nothing.
    int width_seen = 0, height_seen = 0, same = 0;
    for (int i = 0; i < 5000 && !headless && same < 300; ++i) {
      framework.PumpEvents();
      usleep(1000);
      const int w = app.dialog->view.Width(), h = app.dialog->view.Height();
      same = app.dialog->view.OnScreen() && w == width_seen && h == height_seen ? same + 1 : 0;
      width_seen = w;
      height_seen = h;
    }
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

// Full frames against presents alone, alternating. Args: 0 headless, 1 window; the size.
void BM_FrameVsPresent(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!NeedsDisplay(state, headless)) return;
  Program p(headless, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Renderer& r = *p.app.dialog->renderer;
  PairedFrames(
      state, [&] { p.framework.RunIdle(); }, [&] { r.Present(); });
  state.SetLabel(std::string(headless ? "headless " : "window ") +
                 std::to_string(r.context->Width()) + "x" + std::to_string(r.context->Height()));
}
BENCHMARK(BM_FrameVsPresent)
    ->ArgsProduct({{0, 1}, {1280}, {1024}})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Iterations(24)
    ->UseManualTime();

// Full frames against the same frames with the bubble left as it is (no step, no packing),
// alternating: the most that taking the step off the frame's path, onto another thread, could
// give. Args as above.
void BM_FrameVsNoStep(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!NeedsDisplay(state, headless)) return;
  Program p(headless, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  CSceneDlg& d = *p.app.dialog;
  PairedFrames(
      state, [&] { p.framework.RunIdle(); },
      [&] {
        d.renderer->BeginFrame();
        d.renderer->Draw(&d.mesh);
        d.renderer->EndFrame();
      });
  state.SetLabel(std::string(headless ? "headless " : "window ") +
                 std::to_string(d.renderer->context->Width()) + "x" +
                 std::to_string(d.renderer->context->Height()));
}
BENCHMARK(BM_FrameVsNoStep)->ArgsProduct({{0, 1}, {1280}, {1024}})->Iterations(60)->UseManualTime();

// Full frames against their floor, alternating: the present after one frame's points drawn by
// a minimal shader in one draw (gfx/frame_floor.h). `ratio` is the floor's time over the
// frame's; `cost` its inverse. Args as above.
void BM_FrameVsFloor(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!NeedsDisplay(state, headless)) return;
  Program p(headless, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Renderer& r = *p.app.dialog->renderer;
  gfx::FrameFloor floor(*r.context);
  floor.Start();
  p.framework.RunIdle();
  floor.Stop();
  PairedFrames(
      state, [&] { p.framework.RunIdle(); },
      [&] {
        floor.Draw();
        r.Present();
      });
  state.counters["cost"] = 1.0 / state.counters["ratio"];
  state.SetLabel(std::string(headless ? "headless " : "window ") +
                 std::to_string(r.context->Width()) + "x" + std::to_string(r.context->Height()));
}
BENCHMARK(BM_FrameVsFloor)->ArgsProduct({{0, 1}, {1280}, {1024}})->Iterations(24)->UseManualTime();

// The 3-D present alone at 1920 x 1080 in the window: arg 0 read back into the shared-memory
// image (a software GL's way), 1 through an EGL window surface (blit and swap, the way of a
// hardware GL). Run the two in turn and compare their medians.
void BM_Present3D(benchmark::State& state) {
  if (!NeedsDisplay(state, false)) return;
  setenv("GFX_PRESENT", state.range(0) == 0 ? "pixels" : "window", 1);
  {
    Program p(false, 1920, 1080);
    Renderer& r = *p.app.dialog->renderer;
    for (auto _ : state) r.Present();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "read-back" : "window surface");
  }
  unsetenv("GFX_PRESENT");
}
BENCHMARK(BM_Present3D)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
