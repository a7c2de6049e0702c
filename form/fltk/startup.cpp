// The command line read with FLTK's own reader for the X options, and the display opened
// before anything else asks for it, so that a missing one is named in a single line.
#include "form/desktop/startup.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "form/desktop/screen_scale.h"
#include "form/desktop/signals.h"
#include "form/fltk/toolkit_options.h"
#include "form/fltk/x_options.h"
#include "form/scale.h"

namespace form {
namespace {

// The X options as given (argv[0] first), kept for the first form shown; empty when none.
std::vector<char*>& SavedXOptions() {
  static std::vector<char*> args;
  return args;
}

std::optional<StartPlacement>& SavedPlacement() {
  static std::optional<StartPlacement> placement;
  return placement;
}

// -geometry read here rather than by FLTK, which would apply its size by scaling every
// control with the window; the form sizes itself as a resize by the user does.
void SaveGeometry(const char* text) {
  int x = 0, y = 0;
  unsigned w = 0, h = 0;
  const int flags = XParseGeometry(text, &x, &y, &w, &h);
  StartPlacement& p = SavedPlacement().emplace(SavedPlacement().value_or(StartPlacement{}));
  if ((flags & WidthValue) || (flags & HeightValue)) {
    p.width = (flags & WidthValue) ? static_cast<int>(w) : 0;
    p.height = (flags & HeightValue) ? static_cast<int>(h) : 0;
  }
  if ((flags & XValue) || (flags & YValue)) {
    p.placed = true;
    p.x = x;
    p.y = y;
    p.from_right = flags & XNegative;
    p.from_bottom = flags & YNegative;
  }
}

// FLTK's own rule for option names: any prefix of `word`, in any case, `least` long or more.
bool Matches(const char* given, const char* word, size_t least) {
  size_t n = 0;
  for (; given[n]; ++n)
    if (!word[n] || std::tolower(static_cast<unsigned char>(given[n])) != word[n]) return false;
  return n >= least;
}

int ReadXOption(int argc, const char* const* argv, int i) {
  // FLTK would hand any size to the window; refuse what X cannot show.
  if (Matches(argv[i] + 1, "geometry", 1)) {
    if (i + 1 >= argc || !ValidGeometry(argv[i + 1])) return 0;
    SaveGeometry(argv[i + 1]);
    return 2;
  }
  char** args = const_cast<char**>(argv);  // Fl::arg only reads them
  int next = i;
  const int taken = Fl::arg(argc, args, next);
  if (taken <= 0) return 0;
  std::vector<char*>& saved = SavedXOptions();
  if (saved.empty()) saved.push_back(args[0]);
  saved.insert(saved.end(), args + i, args + i + taken);
  return taken;
}

}  // namespace

std::string NoDisplayText(const std::string& name) {
  const char* tried = XDisplayName(name.empty() ? nullptr : name.c_str());
  if (tried && *tried)
    return std::string("cannot open display \"") + tried +
           "\" (set DISPLAY, or run with --headless)";
  return "no display: DISPLAY is not set (set it, or run with --headless)";
}

int EndWithException(const std::string& program, const std::exception& e) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
  if (fl_display) {
    fl_message_title(program.c_str());
    fl_alert("%s", e.what());
  }
  return 1;
}

std::optional<StartPlacement> TakeStartPlacement() {
  return std::exchange(SavedPlacement(), std::nullopt);
}

void ShowWithXOptions(Fl_Window* w) {
  std::vector<char*>& saved = SavedXOptions();
  if (saved.empty()) return w->show();
  std::vector<char*> args = std::move(saved);
  saved.clear();
  args.push_back(nullptr);
  w->show(static_cast<int>(args.size()) - 1, args.data());
}

std::optional<int> ReadCommandLine(int argc, const char* const* argv, const std::string& program,
                                   bool allow_seed, Options& opt,
                                   const std::vector<Setting>& settings) {
  // From the very start, so that a stop signal during start-up ends the program the same way.
  CatchStopSignals();
  UseToolkitDefaults();  // before FLTK reads the command line
  std::string error;
  if (!ParseCommandLine(argc, argv, allow_seed, opt, error, ReadXOption, settings)) {
    std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more.\n", program.c_str(), error.c_str(),
                 Usage(program, allow_seed).c_str(), program.c_str());
    return 2;
  }
  switch (opt.action) {
    case Options::Action::kHelp:
      std::fputs(Help(program, allow_seed, settings).c_str(), stdout);
      return 0;
    case Options::Action::kVersion:
      std::printf("%s\n", VersionText(program).c_str());
      return 0;
    case Options::Action::kRun:
      break;
  }
  if (opt.width > 0 && opt.height > 0) {
    StartPlacement& p = SavedPlacement().emplace(SavedPlacement().value_or(StartPlacement{}));
    p.picture_width = opt.width;
    p.picture_height = opt.height;
    p.program = program;
  }
  if (opt.headless) return std::nullopt;
  // A screensaver daemon names its window in the environment; with --root it stands for the
  // root window, as a daemon's virtual root does for the programs it runs.
  const char* saver_window = std::getenv("XSCREENSAVER_WINDOW");
  if (saver_window && *saver_window && opt.window_id == 0 && !opt.fullscreen &&
      opt.record.empty()) {
    if (!ParseWindowId(saver_window, opt.window_id)) {
      std::fprintf(stderr,
                   "%s: XSCREENSAVER_WINDOW needs a window id, decimal or 0x hex, got '%.40s'\n",
                   program.c_str(), saver_window);
      return 1;
    }
    opt.root = false;
  }
  // The other window is reached through a display connection of the saver's own.
  if (opt.DrawsElsewhere()) return std::nullopt;
  // FLTK reports a display it cannot open with an empty name and no hint; open it here, after
  // -display has set DISPLAY, and hand the connection over.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), NoDisplayText("").c_str());
    return 1;
  }
  fl_open_display(display);
  // The window's controls and fonts at the screen's scale; tooltips and menus follow it.
  const char* resources = XResourceManagerString(display);
  const int screen = DefaultScreen(display);
  SetScale(ChooseScale(opt.scale, resources ? resources : "", DisplayWidth(display, screen),
                       DisplayWidthMM(display, screen)));
  Fl_Tooltip::size(Scaled(FL_NORMAL_SIZE));
  return std::nullopt;
}

}  // namespace form
