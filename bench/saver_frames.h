// A toy's frames as a screensaver draws them: its own Xvfb (3840 x 2160) with a 1920 x 1080
// window of the benchmark's own, the frame loop uncapped into that window or into the
// whole root window, frames per second reported with the processor time and page faults of a
// frame, the program's and the X server's apart; the loop capped at 30 frames a second,
// frames counted over one second of wall time; and the loop at the saver's default cap of
// 60 frames a second into the window and the root, with the processor time it takes in a
// second: what a screensaver user pays; and the uncapped root frames timed in windows of half a
// second beside probes of the machine (bench/swing_probe.h), to tell a swing's cause.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/swing_probe.h"
#include "form/application.h"
#include "form/desktop/saver.h"
#include "tests/window_driver.h"

enum class SaverTarget {
  kWindow1080,
  kRoot2160,
  kWindowCap30,
  kWindowCap60,
  kRootCap60,
  kRootSwing
};

// Processor seconds and page faults so far: this process's (every thread) and the X server's.
struct SaverUsage {
  double cpu = 0.0;
  double server_cpu = 0.0;
  double faults = 0.0;

  static SaverUsage Now(pid_t server) {
    SaverUsage u;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    u.cpu = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
            static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    u.faults = static_cast<double>(r.ru_minflt + r.ru_majflt);
    // Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks. The command
    // name (field 2) is in parentheses and has no spaces for Xvfb.
    const std::string path = "/proc/" + std::to_string(server) + "/stat";
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
      unsigned long utime = 0, stime = 0;
      if (std::fscanf(f, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                      &stime) == 2)
        u.server_cpu =
            static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
      std::fclose(f);
    }
    return u;
  }
};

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
  opt.root = target == SaverTarget::kRoot2160 || target == SaverTarget::kRootCap60 ||
             target == SaverTarget::kRootSwing;
  opt.window = opt.root ? 0 : window;
  opt.max_fps = target == SaverTarget::kWindowCap30                                        ? 30.0
                : target == SaverTarget::kWindowCap60 || target == SaverTarget::kRootCap60 ? 60.0
                                                                                           : 0.0;
  form::Saver saver(app, std::move(hooks), opt);
  std::string error;
  if (saver.Open(error) != form::Saver::Opened::kYes) {
    state.SkipWithError(error.empty() ? "the window went away" : error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) saver.Step();  // first frames make their buffers
  if (target == SaverTarget::kRootSwing) {
    swing::Windows(
        state, [&] { saver.Step(); }, [&] { return saver.Frames(); });
    return;
  }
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
  const pid_t server = d.ServerPid();
  if (target == SaverTarget::kWindowCap60 || target == SaverTarget::kRootCap60) {
    // Seconds of processor time per second of wall time, the program's and the server's.
    double wall = 0.0, frames = 0.0;
    SaverUsage used;
    for (auto _ : state) {
      const SaverUsage before = SaverUsage::Now(server);
      const long first = saver.Frames();
      const auto start = std::chrono::steady_clock::now();
      const auto end = start + std::chrono::seconds(3);
      while (std::chrono::steady_clock::now() < end) saver.Step();
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      frames += static_cast<double>(saver.Frames() - first);
      const SaverUsage after = SaverUsage::Now(server);
      used.cpu += after.cpu - before.cpu;
      used.server_cpu += after.server_cpu - before.server_cpu;
    }
    state.counters["fps"] = frames / wall;
    state.counters["cpu_per_s"] = used.cpu / wall;
    state.counters["server_per_s"] = used.server_cpu / wall;
    state.counters["both_per_s"] = (used.cpu + used.server_cpu) / wall;
    // Where the machine cannot keep up with the cap, a frame's cost times 60 is the figure.
    state.counters["both_ms"] = frames > 0 ? (used.cpu + used.server_cpu) * 1e3 / frames : 0.0;
    return;
  }
  const SaverUsage before = SaverUsage::Now(server);
  for (auto _ : state) saver.Step();
  const SaverUsage after = SaverUsage::Now(server);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["cpu_ms"] = (after.cpu - before.cpu) * 1e3 / n;
  state.counters["server_ms"] = (after.server_cpu - before.server_cpu) * 1e3 / n;
  state.counters["faults"] = (after.faults - before.faults) / n;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = saver.Width();
  state.counters["height"] = saver.Height();
}

// The three cases for a toy whose set-up is `run(state, target)`.
#define SAVER_BENCHMARKS(run)                                                                    \
  BENCHMARK_CAPTURE(run, window_1920x1080, SaverTarget::kWindow1080)                             \
      ->MinTime(3.0)                                                                             \
      ->UseRealTime()                                                                            \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(run, root_3840x2160, SaverTarget::kRoot2160)                                 \
      ->MinTime(3.0)                                                                             \
      ->UseRealTime()                                                                            \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(run, window_cap30, SaverTarget::kWindowCap30)->Iterations(1)->UseRealTime(); \
  BENCHMARK_CAPTURE(run, window_1920x1080_cap60, SaverTarget::kWindowCap60)                      \
      ->Iterations(1)                                                                            \
      ->UseRealTime();                                                                           \
  BENCHMARK_CAPTURE(run, root_3840x2160_cap60, SaverTarget::kRootCap60)                          \
      ->Iterations(1)                                                                            \
      ->UseRealTime();                                                                           \
  BENCHMARK_CAPTURE(run, root_3840x2160_swing, SaverTarget::kRootSwing)                          \
      ->Iterations(1)                                                                            \
      ->UseRealTime()
