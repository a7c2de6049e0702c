// The command line every program shares, read as Linux programs read theirs: options in any
// order, `--opt value` or `--opt=value`, unique prefixes of long names, `--` ends the options.
// offers: the options table with its help lines, --help and --version, the headless run's
//         options, a hook for the toolkit's own X options (-display, -geometry);
// not offered: printing or exiting (form/headless_run.h does that), positional arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace form {

struct Options {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  bool headless = false;
  int frames = 1;  // 0..100000000
  int width = 0;   // 0: the program's own client size; else 1..16384
  int height = 0;
  std::string png;  // empty: no picture written
  bool has_seed = false;
  uint32_t seed = 0;
};

// Reads the toolkit's options ("-display NAME", "-geometry WxH+X+Y", ...) at argv[i]: returns
// how many arguments it took, 0 when argv[i] is not one of them or its value is bad.
using ToolkitArgs = std::function<int(int argc, const char* const* argv, int i)>;

// Reads argv[1..] into `out`. Returns false with `error` set on an unknown argument, a missing
// or bad value, or a headless-only option without --headless. `--seed` exists only when
// `allow_seed`. Single-dash words other than -h go to `toolkit` (refused when it is empty).
// --help and --version end the reading where they stand.
bool ParseCommandLine(int argc, const char* const* argv, bool allow_seed, Options& out,
                      std::string& error, const ToolkitArgs& toolkit = nullptr);

// An X geometry "[=][W[xH]][{+-}X{+-}Y]" whose sizes are 1..16384 and places within
// -32768..32767, the range X itself can hold.
bool ValidGeometry(const std::string& text);

// The one-line synopsis printed after an error, and the full text --help prints.
std::string Usage(const std::string& program, bool allow_seed);
std::string Help(const std::string& program, bool allow_seed);
// "PROGRAM VERSION", the version being the project's.
std::string VersionText(const std::string& program);

}  // namespace form
