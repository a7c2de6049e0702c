// Frames of a program in its real window (needs DISPLAY; an Xvfb will do) or headless: either
// the full idle frame with its present, or only the present of an unchanged picture, timed
// side by side in alternating batches so that a machine whose speed drifts moves both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "form/application.h"
#include "form/form.h"

// False, with the benchmark marked skipped, when there is no display to show a window on.
inline bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY");
  return false;
}

// Shows `main` and times frames: full idle frames, or presents of the unchanged canvas.
inline void WindowFrames(benchmark::State& state, bool full, form::Application& app,
                         form::Form& main) {
  main.Show();
  for (int i = 0; i < 50; ++i) app.PumpEvents();
  app.RunIdle();
  for (auto _ : state) {
    if (full) {
      app.RunIdle();
    } else {
      main.GetCanvas().MarkDirty();
      main.Present();
    }
  }
  state.SetItemsProcessed(state.iterations());
  main.Close();
  app.PumpEvents();
}

// Each iteration times a batch of full frames and a batch of presents alone, one after the
// other. Counters: full and present-only frames per second (medians over the pairs) and
// `ratio`, the median of full over present-only rate per pair (1 when presenting is all a
// frame costs). The iteration time is the full batch's.
inline void PairedFrames(benchmark::State& state, const std::function<void()>& full,
                         const std::function<void()>& present, int batch = 20) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  for (int i = 0; i < batch; ++i) full();  // warm up both
  for (int i = 0; i < batch; ++i) present();
  std::vector<double> full_fps, present_fps, ratios;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) full();
    const auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) present();
    const auto t2 = Clock::now();
    const double f = batch / seconds(t1 - t0), p = batch / seconds(t2 - t1);
    full_fps.push_back(f);
    present_fps.push_back(p);
    ratios.push_back(f / p);
    state.SetIterationTime(seconds(t1 - t0));
  }
  const auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  state.counters["full_fps"] = median(full_fps);
  state.counters["present_fps"] = median(present_fps);
  state.counters["ratio"] = median(ratios);
  state.SetItemsProcessed(state.iterations() * batch);
}

// A form program's window at its own size (width 0) or resized to width x height, shown and
// drawn once; then full idle frames against presents of the unchanged canvas (and of the paint
// box canvas that `also` marks, where the form's own canvas is all covered).
inline void PairedWindowFrames(benchmark::State& state, form::Application& app, form::Form& main,
                               int width, int height, form::Canvas* also = nullptr) {
  if (width > 0) main.SetClientSize(width, height);
  main.Show();
  for (int i = 0; i < 50; ++i) app.PumpEvents();
  app.RunIdle();
  PairedFrames(
      state, [&] { app.RunIdle(); },
      [&] {
        main.GetCanvas().MarkDirty();
        if (also) also->MarkDirty();
        main.Present();
      });
  state.SetLabel(std::to_string(main.ClientWidth()) + "x" + std::to_string(main.ClientHeight()));
  main.Close();
  app.PumpEvents();
}

// The sizes the window benchmarks run at: the program's own (0) and 1920 x 1080.
inline void WindowSizes(benchmark::internal::Benchmark* b) {
  b->Args({0, 0})->Args({1920, 1080})->Iterations(24)->UseManualTime();
}
