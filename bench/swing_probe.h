// Why a frame's cost swings: the frames of one process are timed in short windows of wall
// time, and after each window two probes that use no GL and no X are timed on the same thread,
// a copy of a frame-sized buffer (the memory system) and a chain of multiplications (the
// processor). Reported: the spread of each over the windows, and how closely the frames'
// cost follows each probe's, so that a swing shows whether it comes with the machine's memory
// or processor getting slower, or from the frames alone.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace swing {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Pearson's correlation of x and y; 0 when either does not vary.
inline double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0.0, my = 0.0;
  for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxx > 0.0 && syy > 0.0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Runs `frame` in `windows` windows of `seconds` each, with the probes after each; `frames`
// tells how many frames have been drawn so far.
inline void Windows(benchmark::State& state, const std::function<void()>& frame,
                    const std::function<long()>& frames, int windows = 30, double seconds = 0.5) {
  const size_t bytes = 3840u * 2160u * 4u;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  std::vector<double> cost, copy, alu;
  for (auto _ : state) {
    for (int w = 0; w < windows; ++w) {
      const long first = frames();
      const double start = ThreadSeconds(), end = WallSeconds() + seconds;
      while (WallSeconds() < end) frame();
      cost.push_back((ThreadSeconds() - start) * 1e3 / static_cast<double>(frames() - first));
      const double c = ThreadSeconds();
      for (int i = 0; i < 4; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      }
      copy.push_back((ThreadSeconds() - c) * 1e3 / 4.0);
      const double a = ThreadSeconds();
      double x = 1.0;
      for (int i = 0; i < 10000000; ++i) x = x * 1.0000001 + 1e-9;
      benchmark::DoNotOptimize(x);
      alu.push_back((ThreadSeconds() - a) * 1e3);
    }
  }
  const double low = Quantile(cost, 0.1);
  double slow = 0.0;
  for (double c : cost) slow += c > 1.2 * low ? 1.0 / static_cast<double>(cost.size()) : 0.0;
  state.counters["frame_p10"] = low;
  state.counters["frame_p50"] = Quantile(cost, 0.5);
  state.counters["frame_p90"] = Quantile(cost, 0.9);
  state.counters["slow_share"] = slow;  // windows over 1.2 x the 10th percentile
  state.counters["copy_p50"] = Quantile(copy, 0.5);
  state.counters["copy_p90"] = Quantile(copy, 0.9);
  state.counters["alu_p50"] = Quantile(alu, 0.5);
  state.counters["alu_p90"] = Quantile(alu, 0.9);
  state.counters["corr_copy"] = Correlation(cost, copy);
  state.counters["corr_alu"] = Correlation(cost, alu);
}

}  // namespace swing
