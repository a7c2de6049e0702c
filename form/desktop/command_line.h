// The command line every program shares, read as Linux programs read theirs: options in any
// order, `--opt value` or `--opt=value`, unique prefixes of long names, `--` ends the options.
// offers: the options table with its help lines, --help and --version, the headless run's
//         options, the options for drawing into another window, each program's settings of
//         its own controls, a hook for the toolkit's own X options (-display, -geometry);
// not offered: printing or exiting (form/desktop/headless_run.h does that), positional arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "form/setting.h"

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
  // Drawing into a window that is not the program's own (form/desktop/saver.h), and full screen.
  unsigned long window_id = 0;  // --window-id; 0: none
  bool root = false;            // --root
  bool fullscreen = false;
  bool show_fps = false;  // --fps
  int max_fps = -1;       // --max-fps, 0..10000 (0: no cap); -1: the default of the mode
  // The frames shown, written to this file as an animated WebP; empty: none. --record-fps
  // 1..50 times the clip (players show shorter frames far longer); 0 keeps the times the frames
  // were shown at, at most 50 a second (headless: 30 a second).
  std::string record;
  int record_fps = 0;
  // --scale: the controls' scale, 0.5..4; 0 takes the screen's (form/desktop/screen_scale.h).
  double scale = 0.0;
  // The program's own settings in the order given, the program applies them in that order.
  std::vector<GivenSetting> settings;

  bool DrawsElsewhere() const { return window_id != 0 || root; }
  // The cap in frames per second, 0 for none: by default none in the program's own window
  // (frames as fast as they come) and 60 in another's, so that a screensaver spares the CPU.
  int MaxFps() const { return max_fps >= 0 ? max_fps : DrawsElsewhere() ? 60 : 0; }
};

// A window id in decimal or 0x hexadecimal, as --window-id and XSCREENSAVER_WINDOW give it;
// false for anything else, for 0 and beyond 32 bits.
bool ParseWindowId(const std::string& text, unsigned long& out);

// Reads the toolkit's options ("-display NAME", "-geometry WxH+X+Y", ...) at argv[i]: returns
// how many arguments it took, 0 when argv[i] is not one of them or its value is bad.
using ToolkitArgs = std::function<int(int argc, const char* const* argv, int i)>;

// Reads argv[1..] into `out`. Returns false with `error` set on an unknown argument, a missing
// or bad value, or a headless-only option without --headless. `--seed` exists only when
// `allow_seed`; `settings` are the program's own. The options for another window or full
// screen are refused with --headless, --fullscreen or --record with --root or --window-id, and
// --record-fps without --record; with both of these the window named wins, as a screensaver's
// preview gives them. A long option's whole name also reads after one dash (-root); other
// single-dash words go to `toolkit` (refused when it is empty), which returns how many it took,
// 0 for none.
// --help and --version end the reading where they stand.
bool ParseCommandLine(int argc, const char* const* argv, bool allow_seed, Options& out,
                      std::string& error, const ToolkitArgs& toolkit = nullptr,
                      const std::vector<Setting>& settings = {});

// An X geometry "[=][W[xH]][{+-}X{+-}Y]" whose sizes are 1..16384 and places within
// -32768..32767, the range X itself can hold.
bool ValidGeometry(const std::string& text);

// The one-line synopsis printed after an error, and the full text --help prints.
std::string Usage(const std::string& program, bool allow_seed);
std::string Help(const std::string& program, bool allow_seed,
                 const std::vector<Setting>& settings = {});
// "PROGRAM VERSION", the version being the project's.
std::string VersionText(const std::string& program);

}  // namespace form
