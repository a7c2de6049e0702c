// The command line every program shares: no arguments for the normal window, or
//   --headless [--frames N] [--size WxH] [--png FILE] [--seed S]
// to run N frames of the same window code without a display.
#pragma once

#include <cstdint>
#include <string>

namespace form {

struct HeadlessOptions {
  bool headless = false;
  int frames = 1;
  int width = 0;  // 0: the program's own client size
  int height = 0;
  std::string png;  // empty: no picture written
  bool has_seed = false;
  uint32_t seed = 0;
};

// Parses argv[1..]. On a bad or unknown argument returns false with `error` set; the caller
// prints Usage and exits with status 2. `--seed` is accepted only when `allow_seed`.
bool ParseHeadlessArgs(int argc, const char* const* argv, bool allow_seed, HeadlessOptions& out,
                       std::string& error);
std::string HeadlessUsage(const std::string& program, bool allow_seed);

}  // namespace form
