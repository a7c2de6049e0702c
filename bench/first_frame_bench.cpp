// The first headless frame of fizz (1280 x 1024) and yoyo (its own size), each a whole run of
// the program with --frames 1, against a trivial EGL program that draws fizz's 3519 points
// (trivial_egl_frame.cpp). The three run in turn, best of 5 each; `ratio` is the program's best
// over the trivial program's best.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall-clock seconds of one run, or a negative number when it failed.
double Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1.0;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_FirstHeadlessFrame(benchmark::State& state) {
  const std::vector<std::vector<std::string>> runs = {
      {TRIVIAL_PATH},
      {FIZZ_PATH, "--headless", "--frames", "1", "--size", "1280x1024"},
      {YOYO_PATH, "--headless", "--frames", "1"},
  };
  std::vector<double> best(runs.size(), 1e9);
  for (auto _ : state) {
    for (size_t i = 0; i < runs.size(); ++i) {
      const double t = Run(runs[i]);
      if (t < 0) {
        state.SkipWithError(("failed: " + runs[i][0]).c_str());
        return;
      }
      best[i] = std::min(best[i], t);
    }
  }
  state.counters["trivial_ms"] = best[0] * 1e3;
  state.counters["fizz_ms"] = best[1] * 1e3;
  state.counters["yoyo_ms"] = best[2] * 1e3;
  state.counters["fizz_ratio"] = best[1] / best[0];
  state.counters["yoyo_ratio"] = best[2] / best[0];
}
BENCHMARK(BM_FirstHeadlessFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
