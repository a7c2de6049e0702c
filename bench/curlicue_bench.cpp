// curlicue's costs: frames from a rebuild until both trees stop (and the slowest frame, at
// the largest tree), one Rebuild that releases full trees, and the memory of full trees,
// for the default settings and for a spawn frequency that fills every children array.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>

#include "bench/window_frames.h"
#include "curlicue/tform1.h"
#include "form/application.h"

using curlicue::TForm1;

namespace {

// Spawn frequency 500: a period of 0.006 radians, so every spiral of generations 1 and 2
// spawns at each step until its 199 slots are full: 39,801 spirals per tree.
void UseLargestTrees(TForm1& f) {
  f.Edit1.SetText("500");
  f.Rebuild();
}

long CountTree(const zk_spiral& s) {
  long n = 1;
  for (int i = 0; i < s.nkids; ++i) n += CountTree(*s.kids[static_cast<size_t>(i)]);
  return n;
}
long CountActive(const zk_spiral& s) {
  if (!s.active) return 0;
  long n = 1;
  for (int i = 0; i < s.nkids; ++i) n += CountActive(*s.kids[static_cast<size_t>(i)]);
  return n;
}

// Frames are timed in this thread's processor time, so other programs' load does not count.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Frames until both roots stop (1054 from a rebuild). Counters: the slowest frame (processor
// time) and the number of active spirals then, and the trees' final size.
void BM_GrowToStop(benchmark::State& state) {
  form::Application app(true);
  TForm1 f(app);
  const bool largest = state.range(0) != 0;
  double slowest = 0.0, frames = 0.0;
  long active_at_slowest = 0, spirals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (largest)
      UseLargestTrees(f);
    else
      f.Rebuild();
    state.ResumeTiming();
    while (f.RootA->active || f.RootB->active) {
      const double t0 = ThreadSeconds();
      app.RunIdle();
      const double dt = ThreadSeconds() - t0;
      frames += 1.0;
      if (dt > slowest) {
        slowest = dt;
        active_at_slowest = CountActive(*f.RootA) + CountActive(*f.RootB);
      }
    }
    spirals = CountTree(*f.RootA) + CountTree(*f.RootB);
  }
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["frames_per_run"] = frames / static_cast<double>(state.iterations());
  state.counters["slowest_frame_ms"] = slowest * 1e3;
  state.counters["active_at_slowest"] = static_cast<double>(active_at_slowest);
  state.counters["spirals"] = static_cast<double>(spirals);
  state.SetLabel(largest ? "frequency 500" : "defaults");
}
BENCHMARK(BM_GrowToStop)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowToStop)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fills a root's arrays as the frequency-500 growth does: 199 children, each with 199.
void FillTree(zk_spiral& r) {
  while (r.nkids < r.capacity - 1) r.spawn();
  for (int i = 0; i < r.nkids; ++i) {
    zk_spiral& k = *r.kids[static_cast<size_t>(i)];
    while (k.nkids < k.capacity - 1) k.spawn();
  }
}

// One Rebuild (release both trees, build two roots, clear the paint box). Arg 0: the trees
// of the previous Rebuild (two roots); 1: full default trees; 2: full largest trees.
void BM_Rebuild(benchmark::State& state) {
  form::Application app(true);
  TForm1 f(app);
  long spirals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1) {
      f.Rebuild();
      bool done = false;
      while (f.RootA->active || f.RootB->active) f.AppIdle(done);
    } else if (state.range(0) == 2) {
      FillTree(*f.RootA);
      FillTree(*f.RootB);
    }
    spirals = CountTree(*f.RootA) + CountTree(*f.RootB);
    state.ResumeTiming();
    f.Rebuild();
  }
  state.counters["spirals_released"] = static_cast<double>(spirals);
  state.SetItemsProcessed(state.iterations() * spirals);
}
BENCHMARK(BM_Rebuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Heap held by full trees (both roots), measured as the growth of the allocator's bytes in
// use; the peak, since trees only grow until the next Rebuild releases them.
void BM_FullTreeMemory(benchmark::State& state) {
  form::Application app(true);
  TForm1 f(app);
  const bool largest = state.range(0) != 0;
  double bytes = 0.0, spirals = 0.0;
  for (auto _ : state) {
    f.RootA.reset();
    f.RootB.reset();
    const size_t base = HeapInUse();
    if (largest) {
      UseLargestTrees(f);
      FillTree(*f.RootA);
      FillTree(*f.RootB);
    } else {
      f.Rebuild();
      bool done = false;
      while (f.RootA->active || f.RootB->active) f.AppIdle(done);
    }
    bytes = static_cast<double>(HeapInUse() - base);
    spirals = static_cast<double>(CountTree(*f.RootA) + CountTree(*f.RootB));
  }
  state.counters["MiB"] = bytes / (1024.0 * 1024.0);
  state.counters["bytes_per_spiral"] = bytes / spirals;
  state.counters["spirals"] = spirals;
  state.SetLabel(largest ? "frequency 500" : "defaults");
}
BENCHMARK(BM_FullTreeMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Full frames against presents alone in the window, alternating; args: client size (0: own).
void BM_WindowFrameVsPresent(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  form::Application app(false);
  TForm1 f(app);
  PairedWindowFrames(state, app, f, static_cast<int>(state.range(0)),
                     static_cast<int>(state.range(1)), &f.PaintBox1.GetCanvas());
}
BENCHMARK(BM_WindowFrameVsPresent)->Apply(WindowSizes);

}  // namespace

BENCHMARK_MAIN();
