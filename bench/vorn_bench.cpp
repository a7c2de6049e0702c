// vorn: the world's step at 1000 and 10000 dots beside a floor kernel that moves the same
// bytes with one square root per dot, and one frame at the default window size three ways:
// without presenting, presenting into the real window, and presenting alone. The window
// cases need DISPLAY (an Xvfb will do) and are skipped without it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bench/window_frames.h"
#include "form/application.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"
#include "vorn/vornworld.h"

using vorn::TForm1;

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

// What no step can beat: it reads and writes the same arrays as a step (positions and
// velocities read and written, dampings read) with one square root per dot, but takes the
// x, y, z triples as three runs of x's, y's and z's, so it needs no shuffles, in vectors
// of the widest kind the processor has.
typedef float f16 __attribute__((vector_size(64)));

__attribute__((target_clones("avx512f", "avx2", "default"))) void Floor(float* p, float* v,
                                                                        const float* k, int n,
                                                                        float s) {
  f16 at = {};
  at += 0.5f;
  for (int i = 0; i + 16 <= n; i += 16) {
    f16 x, y, z, vx, vy, vz, damp;
    std::memcpy(&x, p + i, sizeof x);
    std::memcpy(&y, p + n + i, sizeof y);
    std::memcpy(&z, p + 2 * n + i, sizeof z);
    std::memcpy(&vx, v + i, sizeof x);
    std::memcpy(&vy, v + n + i, sizeof y);
    std::memcpy(&vz, v + 2 * n + i, sizeof z);
    std::memcpy(&damp, k + i, sizeof damp);
    const f16 dx = at - x, dy = at - y, dz = at - z;
    const f16 rr = dx * dx + dy * dy + dz * dz;
    f16 r;
    for (int j = 0; j < 16; ++j) r[j] = std::sqrt(rr[j]);
    const f16 b = r * s;
    vx = (vx + dx * b) * damp;
    vy = (vy + dy * b) * damp;
    vz = (vz + dz * b) * damp;
    x += vx;
    y += vy;
    z += vz;
    std::memcpy(p + i, &x, sizeof x);
    std::memcpy(p + n + i, &y, sizeof y);
    std::memcpy(p + 2 * n + i, &z, sizeof z);
    std::memcpy(v + i, &vx, sizeof x);
    std::memcpy(v + n + i, &vy, sizeof y);
    std::memcpy(v + 2 * n + i, &vz, sizeof z);
  }
}

void BM_StepFloor(benchmark::State& state) {
  vornworld w(10000);
  w.SetCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Floor(&w.pos[0].x, &w.vel[0].x, w.damp.get(), w.count, 1e-9f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w.count);
  state.counters["ns_per_dot"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * w.count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepFloor)->Arg(1000)->Arg(10000);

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

// Full frames against presents alone in the window, alternating; args: client size (0: own).
void BM_WindowFrameVsPresent(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  form::Application app(false);
  TOKBottomDlg dlg;
  TForm1 f(app, dlg);
  PairedWindowFrames(state, app, f, static_cast<int>(state.range(0)),
                     static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowFrameVsPresent)->Apply(WindowSizes);

}  // namespace

BENCHMARK_MAIN();
