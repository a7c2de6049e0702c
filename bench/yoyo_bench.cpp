// yoyo: the sampler per accepted point and per failing slot (10000 candidates) with 6 nodes,
// beside the failing slot drawn one candidate at a time from the C library's rand,
// and one frame (1600-point cloud, 45 yoyos, the 3 extra cubes) against a present-only loop of
// the same drawing area, and a frame whose slot fails, in the real window and headless. The
// window cases need DISPLAY (an Xvfb will do) and are skipped without it. Frames are timed
// by the wall clock: the software rasteriser draws on threads of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/window_frames.h"
#include "form/application.h"
#include "gfx/frame_floor.h"
#include "yoyo/fieldmodel.h"
#include "yoyo/yoyodlg.h"

namespace {

void BM_SamplePerPoint(benchmark::State& state) {
  CRand rand;
  FieldModel model;
  SceneObject cloud;
  cloud.AllocVertices(1600);
  int32_t slot = 0;
  for (auto _ : state) {
    slot = model.Sample(cloud, 0.25f, 0.01f, slot, 1, rand) % 1600;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePerPoint);

void BM_SampleFailingSlot(benchmark::State& state) {
  CRand rand;
  FieldModel model;
  SceneObject cloud;
  cloud.AllocVertices(1600);
  for (auto _ : state) benchmark::DoNotOptimize(model.Sample(cloud, 100.0f, 0.01f, 0, 10, rand));
  state.SetItemsProcessed(state.iterations() * FieldModel::kMaxCandidates);
}
BENCHMARK(BM_SampleFailingSlot);

// The same failing slot the way it used to be drawn: three calls of the C library's rand
// and one FieldAt per candidate.
void BM_SampleFailingSlotOneByOne(benchmark::State& state) {
  std::srand(1);
  FieldModel model;
  const auto coord = [](int r) { return (static_cast<float>(r % 10000) * 0.0002f - 1.0f) * 20.0f; };
  for (auto _ : state) {
    int taken = 0;
    for (int c = 0; c < FieldModel::kMaxCandidates; ++c) {
      const int r1 = std::rand() & 0x7fff, r2 = std::rand() & 0x7fff, r3 = std::rand() & 0x7fff;
      const float H = model.FieldAt(v3(coord(r3), coord(r2), coord(r1)));
      taken += 99.99f <= H && H <= 100.01f;
    }
    benchmark::DoNotOptimize(taken);
  }
  state.SetItemsProcessed(state.iterations() * FieldModel::kMaxCandidates);
}
BENCHMARK(BM_SampleFailingSlotOneByOne);

// The dialog on its start-up cloud, complete, with the extra cubes on, in the real window or
// headless, resized to w x h (0: its own, a 315 x 375 drawing area; 1920 x 1080 gives a
// 1845 x 1080 one). False, with the benchmark skipped, when it cannot draw.
bool StartDialog(benchmark::State& state, bool headless, form::Application& app, CYoyoDlg& dlg,
                 int w = 0, int h = 0) {
  if (w > 0 && headless) dlg.SimulateResize(w, h);
  if (w > 0 && !headless) dlg.SetClientSize(w, h);
  // Until the window has drawn the area at its new size: presents before then show nothing
  // and cost nothing, and the window manager may apply the size after the window is shown.
  for (int i = 0;
       i < 2000 && !headless && (!dlg.DrawArea.OnScreen() || (h > 0 && dlg.DrawArea.Height() != h));
       ++i) {
    app.PumpEvents();
    usleep(1000);
  }
  while (dlg.generating) dlg.Frame();
  if (!dlg.renderer.ready) {
    state.SkipWithError("no 3-D device");
    return false;
  }
  dlg.Stuff.SetChecked(true);
  return true;
}

enum class Kind { Full, PresentOnly, FailingSlot };

// The start-up dialog with its cloud complete and the extra cubes on.
void Frames(benchmark::State& state, bool headless, Kind kind) {
  if (!headless && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  form::Application app(headless);
  CYoyoDlg dlg;
  if (!StartDialog(state, headless, app, dlg)) return;
  if (kind == Kind::FailingSlot) {
    // A generation whose band is never met: every frame spends 10000 candidates on one slot.
    dlg.level = 100.0f;
    dlg.generated = 1590;
    dlg.generating = true;
  }
  for (auto _ : state) {
    if (kind == Kind::PresentOnly) {
      dlg.scene.BeginFrame();
      dlg.scene.EndFrame();
    } else {
      dlg.Frame();
    }
  }
  state.SetItemsProcessed(state.iterations());
  dlg.Close();
  app.PumpEvents();
}

void BM_WindowFrame(benchmark::State& s) {
  Frames(s, false, Kind::Full);
}
void BM_WindowPresentOnly(benchmark::State& s) {
  Frames(s, false, Kind::PresentOnly);
}
void BM_WindowFailingSlotFrame(benchmark::State& s) {
  Frames(s, false, Kind::FailingSlot);
}
void BM_HeadlessFrame(benchmark::State& s) {
  Frames(s, true, Kind::Full);
}
void BM_HeadlessPresentOnly(benchmark::State& s) {
  Frames(s, true, Kind::PresentOnly);
}
void BM_HeadlessFailingSlotFrame(benchmark::State& s) {
  Frames(s, true, Kind::FailingSlot);
}
BENCHMARK(BM_WindowFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WindowPresentOnly)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WindowFailingSlotFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeadlessFrame)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeadlessPresentOnly)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeadlessFailingSlotFrame)->MinTime(2.0)->UseRealTime();

void Label(benchmark::State& state, bool headless, CYoyoDlg& dlg) {
  state.SetLabel(std::string(headless ? "headless area " : "window area ") +
                 std::to_string(dlg.DrawArea.Width()) + "x" +
                 std::to_string(dlg.DrawArea.Height()));
}

// Full frames against presents alone (the clear and the present), alternating. Args: 0
// headless, 1 window; the dialog's client size.
void BM_FrameVsPresent(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!headless && !HaveDisplay(state)) return;
  std::srand(1);
  form::Application app(headless);
  CYoyoDlg dlg;
  if (!StartDialog(state, headless, app, dlg, static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(2))))
    return;
  PairedFrames(
      state, [&] { dlg.Frame(); },
      [&] {
        dlg.scene.BeginFrame();
        dlg.scene.EndFrame();
      });
  Label(state, headless, dlg);
  dlg.Close();
  app.PumpEvents();
}
BENCHMARK(BM_FrameVsPresent)
    ->ArgsProduct({{0, 1}, {0}, {0}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->Iterations(24)
    ->UseManualTime();

// Full frames against their floor, alternating: the clear and the present around one frame's
// vertices drawn by a minimal shader in one draw per kind of primitive (gfx/frame_floor.h).
// `ratio` is the floor's time over the frame's (1 when the device adds nothing); `cost` its
// inverse, the frame's time in floors.
void BM_FrameVsFloor(benchmark::State& state) {
  const bool headless = state.range(0) == 0;
  if (!headless && !HaveDisplay(state)) return;
  std::srand(1);
  form::Application app(headless);
  CYoyoDlg dlg;
  if (!StartDialog(state, headless, app, dlg, static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(2))))
    return;
  {
    // The floor goes before the dialog closes, which ends the context it draws with.
    gfx::FrameFloor floor(*dlg.renderer.GetContext());
    floor.Start();
    dlg.Frame();
    floor.Stop();
    PairedFrames(
        state, [&] { dlg.Frame(); },
        [&] {
          dlg.scene.BeginFrame();
          floor.Draw();
          dlg.scene.EndFrame();
        });
  }
  state.counters["cost"] = 1.0 / state.counters["ratio"];
  Label(state, headless, dlg);
  dlg.Close();
  app.PumpEvents();
}
BENCHMARK(BM_FrameVsFloor)
    ->ArgsProduct({{0, 1}, {0}, {0}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->Iterations(24)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
