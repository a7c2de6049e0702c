// The options table and its reader; strict: every value must be whole and in range, and a
// value of any length or content is refused cleanly rather than cut or wrapped.
#include "form/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef TOYS_VERSION
// Stands in when the build defines none. A build's own value must be a string literal too, as
// VersionText appends it to a string.
#define TOYS_VERSION "unknown"
#endif

namespace form {
namespace {

// Reads a whole decimal number within [lo, hi]. strtoll itself would skip leading white space and
// accept a plus sign, so both are refused first; a minus sign passes and is left to the range
// check. `out` is written only on success.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  if (!s || !*s || std::strchr(" \t\n\v\f\r+", *s)) return false;
  // strtoll reports overflow through errno and does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  // `end` stops at the first character that is not part of the number: "12a" leaves "a", and a
  // lone "-" is not consumed at all.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits at the first lower-case x. "640x480x2" leaves "480x2" for the height, which ParseInt
// refuses. Both sides must pass before either result is stored.
bool ParseSize(const char* s, int& w, int& h) {
  const char* x = std::strchr(s, 'x');
  if (!x) return false;
  const std::string left(s, x);
  long long lw = 0, lh = 0;
  if (!ParseInt(left.c_str(), 1, 16384, lw) || !ParseInt(x + 1, 1, 16384, lh)) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

// Bits that a row combines; a row with neither kHeadlessOnly nor kWindowOnly works in both modes.
enum Flags : unsigned {
  kHeadlessOnly = 1,  // refused without --headless: it would silently do nothing
  kSeeded = 2,        // only for the programs that take a seed
  kWindowOnly = 4,    // refused with --headless, which has no window and no frame cap
};

// One row per option. `value` names the value in the help text (null: the option takes
// none); `apply` stores the value and returns false when it is bad, and `bad` then says what
// the option takes.
struct Row {
  const char* name;
  char letter;  // the short form, 0 for none
  const char* value;
  unsigned flags;
  const char* help;
  // Receives null when the row takes no value, and otherwise a string that may be empty.
  bool (*apply)(const char* value, Options& out);
  const char* bad;
};

// Help lists the rows in this order. A row without a value has a null `bad`, so its `apply` must
// return true: a failure would append that null pointer to the error string.
const Row kRows[] = {
    {"help", 'h', nullptr, 0, "print this help and exit",
     [](const char*, Options& o) { return o.action = Options::Action::kHelp, true; }, nullptr},
    {"version", 0, nullptr, 0, "print the name and version and exit",
     [](const char*, Options& o) { return o.action = Options::Action::kVersion, true; }, nullptr},
    {"headless", 0, nullptr, 0, "run without a display: draw frames, print the frame rate",
     [](const char*, Options& o) { return o.headless = true; }, nullptr},
    {"frames", 0, "N", kHeadlessOnly, "the number of frames, 0..100000000 (default 1)",
     [](const char* v, Options& o) {
       long long n = 0;
       if (!ParseInt(v, 0, 100000000, n)) return false;
       o.frames = static_cast<int>(n);
       return true;
     },
     "takes a count 0..100000000"},
    {"size", 0, "WxH", kHeadlessOnly,
     "the drawing area's size, 1..16384 each (default: the window's)",
     [](const char* v, Options& o) { return ParseSize(v, o.width, o.height); },
     "takes WxH, each 1..16384"},
    {"png", 0, "FILE", kHeadlessOnly, "write the last frame's picture to FILE",
     [](const char* v, Options& o) { return *v ? (o.png = v, true) : false; }, "takes a file name"},
    {"seed", 0, "S", kHeadlessOnly | kSeeded,
     "the random seed, 0..4294967295 (default: from the clock)",
     [](const char* v, Options& o) {
       // The upper limit does not fit a signed 32-bit integer, so the number is read as long long
       // and narrowed only after the range check.
       long long n = 0;
       if (!ParseInt(v, 0, 4294967295LL, n)) return false;
       o.seed = static_cast<uint32_t>(n);
       // Records that a seed was given, which the number alone can't show, as 0 is a legal seed.
       // The assignment also yields the true to return.
       return o.has_seed = true;
     },
     "takes 0..4294967295"},
    {"root", 0, nullptr, kWindowOnly,
     "draw into the screen's root window (or XSCREENSAVER_WINDOW's), as a screensaver",
     [](const char*, Options& o) { return o.root = true; }, nullptr},
    {"window-id", 0, "ID", kWindowOnly,
     "draw into the existing X window ID (decimal or 0x hex), as a screensaver; "
     "XSCREENSAVER_WINDOW, when set, does the same",
     [](const char* v, Options& o) { return ParseWindowId(v, o.window_id); },
     "takes a window id, decimal or 0x hex"},
    {"fullscreen", 0, nullptr, kWindowOnly,
     "start with the drawing area full screen (F11 toggles full screen)",
     [](const char*, Options& o) { return o.fullscreen = true; }, nullptr},
    {"fps", 0, nullptr, kWindowOnly, "show the frames per second in a corner of the picture",
     [](const char*, Options& o) { return o.show_fps = true; }, nullptr},
    {"max-fps", 0, "N", kWindowOnly,
     "at most N frames a second, 0..10000, 0 for no cap (default: no cap in the program's own "
     "window, 60 with --root, --window-id or XSCREENSAVER_WINDOW)",
     [](const char* v, Options& o) {
       long long n = 0;
       if (!ParseInt(v, 0, 10000, n)) return false;
       o.max_fps = static_cast<int>(n);
       return true;
     },
     "takes 0..10000"},
    {"record", 0, "FILE", 0,
     "write the frames shown to FILE as an animated WebP (also with --headless)",
     [](const char* v, Options& o) { return *v ? (o.record = v, true) : false; },
     "takes a file name"},
    {"record-fps", 0, "N", 0,
     "the clip's frames per second, 1..100 (default: as shown; 30 with --headless)",
     [](const char* v, Options& o) {
       // The range starts at 1, so ParseCommandLine can take a record_fps other than 0 as a sign
       // that the option was given.
       long long n = 0;
       if (!ParseInt(v, 1, 100, n)) return false;
       o.record_fps = static_cast<int>(n);
       return true;
     },
     "takes 1..100"},
};

// Leaving the seeded rows out here makes --seed both unknown to the parser and absent from the
// help. The pointers stay valid because kRows is static.
std::vector<const Row*> RowsFor(bool allow_seed) {
  std::vector<const Row*> rows;
  for (const Row& r : kRows)
    if (allow_seed || !(r.flags & kSeeded)) rows.push_back(&r);
  return rows;
}

// The row named `name`, or the only one it is a prefix of.
const Row* FindLong(const std::vector<const Row*>& rows, const std::string& name,
                    std::string& error) {
  const Row* found = nullptr;
  int prefixed = 0;
  for (const Row* r : rows) {
    // An exact name wins at once over longer ones: "record" is found although it also begins
    // "record-fps", while "rec" is ambiguous.
    if (name == r->name) return r;
    // An empty name, as in "--=5", would be a prefix of every row, so it is left to fail as
    // unknown.
    if (!name.empty() && std::strncmp(r->name, name.c_str(), name.size()) == 0) {
      found = r;
      ++prefixed;
    }
  }
  if (prefixed == 1) return found;
  error = (prefixed > 1 ? "ambiguous option: --" : "unknown argument: --") + name;
  return nullptr;
}

}  // namespace

// Reads the arguments from left to right and applies each row as it is met, so a repeated option
// overwrites its earlier value. Rules between options wait until the loop ends, which lets
// "--frames 5 --headless" work in either order. On failure `error` holds the message, and `out`
// may be partly filled.
bool ParseCommandLine(int argc, const char* const* argv, bool allow_seed, Options& out,
                      std::string& error, const ToolkitArgs& toolkit) {
  out = Options{};
  const std::vector<const Row*> rows = RowsFor(allow_seed);
  const Row* headless_only = nullptr;  // the first such option given
  const Row* window_only = nullptr;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* a = argv[i];
    const Row* row = nullptr;
    const char* value = nullptr;
    std::string inline_value;
    // "--" ends the options, and as no plain arguments are taken, anything after it is an error.
    if (std::strcmp(a, "--") == 0) {
      if (i + 1 < argc && argv[i + 1])
        return error = std::string("unknown argument: ") + argv[i + 1], false;
      break;
    }
    if (a[0] == '-' && a[1] == '-') {
      const char* eq = std::strchr(a + 2, '=');
      const std::string name = eq ? std::string(a + 2, eq) : std::string(a + 2);
      if (!(row = FindLong(rows, name, error))) return false;
      // "--png=" gives an empty value rather than none, so the next argument is not consumed and
      // the row's own check refuses it.
      if (eq) {
        if (!row->value) return error = std::string("--") + row->name + " takes no value", false;
        inline_value = eq + 1;
        value = inline_value.c_str();
      }
    } else if (a[0] == '-' && a[1] != '\0' && a[2] == '\0') {
      // Only a dash with exactly one character gets here, so rows whose letter is 0 can't match.
      for (const Row* r : rows)
        if (r->letter == a[1]) row = r;
    }
    if (!row) {
      // Only arguments with a single dash and something after it are offered to the toolkit; it
      // returns how many arguments it used, this one included.
      const int taken = a[0] == '-' && a[1] != '\0' && toolkit ? toolkit(argc, argv, i) : 0;
      if (taken <= 0) {
        error =
            std::string(a[0] == '-' && a[1] != '-' && a[1] ? "unknown argument, or a bad value: "
                                                           : "unknown argument: ") +
            a;
        return false;
      }
      // The loop's own ++i counts for one: an option with a value reports 2, and i moves on by 1
      // here.
      i += taken - 1;
      continue;
    }
    if (row->value && !value) {
      if (i + 1 >= argc || !argv[i + 1])
        return error = std::string("--") + row->name + " " + row->bad, false;
      // The next argument is taken whatever it looks like: "--png --headless" names a file
      // "--headless".
      value = argv[++i];
    }
    if (!row->apply(value, out))
      return error = std::string("--") + row->name + " " + row->bad, false;
    // Help and version end the parsing here, so later arguments are not looked at and the rules
    // below are skipped.
    if (out.action != Options::Action::kRun) return true;
    // Remembers the first option of each kind, so that the message can name it.
    if ((row->flags & kHeadlessOnly) && !headless_only) headless_only = row;
    if ((row->flags & kWindowOnly) && !window_only) window_only = row;
  }
  if (headless_only && !out.headless) {
    error = std::string("--") + headless_only->name + " works only with --headless";
    return false;
  }
  if (window_only && out.headless) {
    error = std::string("--") + window_only->name + " does not go with --headless";
    return false;
  }
  if (out.root && out.window_id != 0) {
    error = "--root and --window-id do not go together";
    return false;
  }
  if (out.fullscreen && out.DrawsElsewhere()) {
    error = "--fullscreen does not go with --root or --window-id";
    return false;
  }
  if (!out.record.empty() && out.DrawsElsewhere()) {
    error = "--record does not go with --root or --window-id";
    return false;
  }
  if (out.record_fps != 0 && out.record.empty()) {
    error = "--record-fps works only with --record";
    return false;
  }
  return true;
}

// Digits are read by hand, so signs, spaces and trailing text are refused. "0x2a" gives 2 * 16 +
// 10 = 42, while a bare "0x" has no digits and fails.
bool ParseWindowId(const std::string& text, unsigned long& out) {
  const char* s = text.c_str();
  int base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  }
  if (!*s) return false;
  unsigned long long v = 0;
  for (; *s; ++s) {
    int d = 0;
    if (*s >= '0' && *s <= '9')
      d = *s - '0';
    else if (base == 16 && *s >= 'a' && *s <= 'f')
      d = *s - 'a' + 10;
    else if (base == 16 && *s >= 'A' && *s <= 'F')
      d = *s - 'A' + 10;
    else
      return false;
    v = v * base + d;
    if (v > 0xffffffffULL) return false;  // checked per digit, so it never overflows
  }
  // 0 is refused because ParseCommandLine reads a window_id of 0 as no window given.
  if (v == 0) return false;
  out = static_cast<unsigned long>(v);
  return true;
}

// Walks `i` once through [=][W][xH][+X+Y], where each sign may also be a minus. Every part may be
// left out, but at least one of size or place must be there and the whole text must be used:
// "640", "x480" and "+10-20" pass, "=" and "+10" fail.
bool ValidGeometry(const std::string& text) {
  size_t i = text.size() > 0 && text[0] == '=' ? 1 : 0;
  // Reads digits into `v` while it stays within `hi`; false when there are none or too many.
  auto number = [&](long hi, long& v) {
    const size_t start = i;
    // Checking after each digit keeps `v` small, so a long run of digits can't overflow it.
    for (v = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if ((v = v * 10 + (text[i] - '0')) > hi) return false;
    return i > start;
  };
  long v = 0;
  bool any = false;
  if (i < text.size() && text[i] != 'x' && text[i] != 'X' && text[i] != '+' && text[i] != '-') {
    if (!number(16384, v) || v < 1) return false;
    any = true;
  }
  if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    ++i;
    if (!number(16384, v) || v < 1) return false;
    any = true;
  }
  if (i < text.size()) {
    // Offsets come only as a pair, each with its own sign; "+-5" fails because a digit must follow
    // the sign.
    for (int k = 0; k < 2; ++k) {
      if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
      ++i;
      if (!number(32767, v)) return false;
    }
    any = true;
  }
  return any && i == text.size();
}

std::string Usage(const std::string& program, bool allow_seed) {
  std::string s = "usage: " + program + " [OPTION]... [-display NAME] [-geometry WxH+X+Y]\n";
  s += "       " + program + " --headless [--frames N] [--size WxH] [--png FILE]";
  return s + (allow_seed ? " [--seed S]\n" : "\n");
}

std::string Help(const std::string& program, bool allow_seed) {
  std::string s = Usage(program, allow_seed);
  s += "\nWithout options " + program + " opens its window.\n";
  // Two passes over the same rows: first those not limited to --headless, then those that need it.
  for (const bool headless_only : {false, true}) {
    s += headless_only ? "\nWith --headless:\n" : "\nOptions:\n";
    for (const Row* r : RowsFor(allow_seed)) {
      if (static_cast<bool>(r->flags & kHeadlessOnly) != headless_only) continue;
      std::string left = r->letter ? std::string("  -") + r->letter + ", --" : "      --";
      left += r->name;
      if (r->value) left += std::string(" ") + r->value;
      // Pads the option to column 22 so that the help texts line up; "  -h, --help" has 12
      // characters and gets 10 spaces. A longer one still gets one space.
      left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
      s += left + r->help + "\n";
    }
  }
  s += "\nThe toolkit's X options, for the window:\n"
       "  -display NAME       the X display to open (default: $DISPLAY)\n"
       "  -geometry WxH+X+Y   the window's size and place, as X programs take it\n"
       "  -name CLASS, -title TEXT, -iconic, -scheme NAME, -bg/-fg/-bg2 COLOUR\n";
  return s;
}

std::string VersionText(const std::string& program) {
  return program + " " + TOYS_VERSION;
}

}  // namespace form
