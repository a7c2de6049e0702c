// A toy's frames as a screensaver draws them: its own Xvfb (3840 x 2160) with a 1920 x 1080
// window of the benchmark's own, the frame loop uncapped into that window or into the
// whole root window, frames per second reported; and the loop capped at 30 frames a second,
// frames counted over one second of wall time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "form/application.h"
#include "form/desktop/saver.h"
#include "tests/window_driver.h"

enum class SaverTarget { kWindow1080, kRoot2160, kWindowCap30 };

// The display shared by every benchmark of the run, with its window.
inline WindowDriver& SaverDisplay(unsigned long& window) {
  static WindowDriver driver(3840, 2160);
  static const unsigned long win =
      driver.DisplayReady() ? driver.CreateWindow(0, 0, 1920, 1080, 0) : 0;
  window = win;
  return driver;
}

// Runs the frames of a toy that `start` set up in `app`, and reports them.
inline void SaverFrames(benchmark::State& state, form::Application& app, form::SaverHooks hooks,
                        SaverTarget target) {
  unsigned long window = 0;
  WindowDriver& d = SaverDisplay(window);
  if (!d.DisplayReady() || window == 0) {
    state.SkipWithError("no Xvfb");
    return;
  }
  form::SaverOptions opt;
  opt.display = d.Display();
  opt.root = target == SaverTarget::kRoot2160;
  opt.window = opt.root ? 0 : window;
  opt.max_fps = target == SaverTarget::kWindowCap30 ? 30.0 : 0.0;
  form::Saver saver(app, std::move(hooks), opt);
  std::string error;
  if (saver.Open(error) != form::Saver::Opened::kYes) {
    state.SkipWithError(error.empty() ? "the window went away" : error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) saver.Step();  // first frames make their buffers
  if (target == SaverTarget::kWindowCap30) {
    long frames = 0;
    for (auto _ : state) {
      const long before = saver.Frames();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      while (std::chrono::steady_clock::now() < end) saver.Step();
      frames = saver.Frames() - before;
    }
    state.counters["frames_in_1s"] = static_cast<double>(frames);
    return;
  }
  for (auto _ : state) saver.Step();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = saver.Width();
  state.counters["height"] = saver.Height();
}

// The three cases for a toy whose set-up is `run(state, target)`.
#define SAVER_BENCHMARKS(run)                                        \
  BENCHMARK_CAPTURE(run, window_1920x1080, SaverTarget::kWindow1080) \
      ->MinTime(3.0)                                                 \
      ->UseRealTime()                                                \
      ->Unit(benchmark::kMillisecond);                               \
  BENCHMARK_CAPTURE(run, root_3840x2160, SaverTarget::kRoot2160)     \
      ->MinTime(3.0)                                                 \
      ->UseRealTime()                                                \
      ->Unit(benchmark::kMillisecond);                               \
  BENCHMARK_CAPTURE(run, window_cap30, SaverTarget::kWindowCap30)->Iterations(1)->UseRealTime()
