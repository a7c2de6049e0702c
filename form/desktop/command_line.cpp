// The options table and its reader; strict: every value must be whole and in range, and a
// value of any length or content is refused cleanly rather than cut or wrapped.
#include "form/desktop/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#ifndef TOYS_VERSION
#define TOYS_VERSION "unknown"
#endif

namespace form {
namespace {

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
  bool (*apply)(const char* value, Options& out);
  const char* bad;
};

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
     "a whole number from 0 to 100000000"},
    {"size", 0, "WxH", 0, "the drawing area's size, 1..16384 each (default: the window's)",
     [](const char* v, Options& o) { return ParseSize(v, o.width, o.height); },
     "WxH, each a whole number from 1 to 16384"},
    {"png", 0, "FILE", kHeadlessOnly,
     "write the last frame's picture to FILE (- for standard output)",
     [](const char* v, Options& o) { return *v ? (o.png = v, true) : false; }, "a file name"},
    {"seed", 0, "S", kHeadlessOnly | kSeeded,
     "the random seed, 0..4294967295 (default: from the clock)",
     [](const char* v, Options& o) {
       long long n = 0;
       if (!ParseInt(v, 0, 4294967295LL, n)) return false;
       o.seed = static_cast<uint32_t>(n);
       return o.has_seed = true;
     },
     "a whole number from 0 to 4294967295"},
    {"root", 0, nullptr, kWindowOnly,
     "draw into the screen's root window (or XSCREENSAVER_WINDOW's), as a screensaver; "
     "a window given with --window-id wins",
     [](const char*, Options& o) { return o.root = true; }, nullptr},
    {"window-id", 0, "ID", kWindowOnly,
     "draw into the existing X window ID (decimal or 0x hex), as a screensaver; "
     "XSCREENSAVER_WINDOW, when set, does the same",
     [](const char* v, Options& o) { return ParseWindowId(v, o.window_id); },
     "a window id, decimal or 0x hex"},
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
     "a whole number from 0 to 10000"},
    {"scale", 0, "F", kWindowOnly,
     "the controls' and fonts' scale, 0.5..4 (default: the screen's Xft.dpi, else its DPI, "
     "over 96, in quarter steps)",
     [](const char* v, Options& o) { return ParseReal(v, 0.5, 4.0, o.scale); },
     "a number from 0.5 to 4"},
    {"record", 0, "FILE", 0,
     "write the frames shown to FILE as an animated WebP (also with --headless)",
     [](const char* v, Options& o) { return *v ? (o.record = v, true) : false; }, "a file name"},
    {"record-fps", 0, "N", 0,
     "the clip's frames per second, 1..50 (default: as shown, at most 50; 30 with --headless)",
     [](const char* v, Options& o) {
       long long n = 0;
       if (!ParseInt(v, 1, 50, n)) return false;
       o.record_fps = static_cast<int>(n);
       return true;
     },
     "a whole number from 1 to 50"},
};

std::vector<const Row*> RowsFor(bool allow_seed) {
  std::vector<const Row*> rows;
  for (const Row& r : kRows)
    if (allow_seed || !(r.flags & kSeeded)) rows.push_back(&r);
  return rows;
}

// A long name the reader knows: an option of every program, or one of the program's own
// settings (an on/off one twice, as NAME and no-NAME).
struct Name {
  std::string name;
  const Row* row = nullptr;
  const Setting* setting = nullptr;
  bool negated = false;
};

std::vector<Name> NamesFor(bool allow_seed, const std::vector<Setting>& settings) {
  std::vector<Name> names;
  for (const Row* r : RowsFor(allow_seed)) names.push_back({r->name, r, nullptr, false});
  for (const Setting& s : settings) {
    names.push_back({s.name, nullptr, &s, false});
    if (s.kind == Setting::Kind::kSwitch)
      names.push_back({std::string("no-") + s.name, nullptr, &s, true});
  }
  return names;
}

// The name given, or the only one it is a prefix of; null with `error` set otherwise.
const Name* FindLong(const std::vector<Name>& names, const std::string& given, std::string& error) {
  const Name* found = nullptr;
  int prefixed = 0;
  std::string candidates;
  for (const Name& n : names) {
    if (given == n.name) return &n;
    if (!given.empty() && n.name.compare(0, given.size(), given) == 0) {
      found = &n;
      candidates += (++prefixed > 1 ? ", --" : "--") + n.name;
    }
  }
  if (prefixed == 1) return found;
  error = prefixed > 1 ? "ambiguous option --" + given + " (" + candidates + ")"
                       : "unknown option --" + given;
  return nullptr;
}

// A value as it is quoted in a message: long ones are cut, so that a message stays one line.
std::string Quoted(const std::string& value) {
  return "'" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "'";
}

// The toolkit's options that take a value, with the shortest prefix the toolkit accepts.
bool ToolkitOptionWithValue(const char* word) {
  const struct {
    const char* name;
    size_t least;
  } kValued[] = {{"display", 1}, {"geometry", 1}, {"name", 1}, {"title", 2},
                 {"scheme", 1},  {"bg", 2},       {"bg2", 3},  {"fg", 2}};
  const std::string w = word + 1;
  for (const auto& v : kValued)
    if (w.size() >= v.least && std::string(v.name).compare(0, w.size(), w) == 0) return true;
  return false;
}

}  // namespace

namespace {

// The options given that hold only in one mode: the first of each kind, for the check of the
// whole line once it is read.
struct ModeOnly {
  const Row* headless = nullptr;
  const Row* window = nullptr;
};

// What reading one argument leaves: go on, stop reading ("--" at the end), stop with the line
// done (--help, --version), or an error.
enum class Read { kNext, kEnd, kDone, kFail };

// Reads argv[i] and the value it takes into `out`; `i` ends on the last argument used.
Read ReadArgument(const std::vector<Name>& names, const ToolkitArgs& toolkit, int argc,
                  const char* const* argv, int& i, Options& out, ModeOnly& mode_only,
                  std::string& error) {
  const char* a = argv[i];
  const Name* name = nullptr;
  const char* value = nullptr;
  std::string inline_value;
  if (std::strcmp(a, "--") == 0) {
    if (i + 1 < argc && argv[i + 1])
      return error = std::string("unexpected argument ") + Quoted(argv[i + 1]), Read::kFail;
    return Read::kEnd;
  }
  if (a[0] == '-' && a[1] == '-') {
    const char* eq = std::strchr(a + 2, '=');
    const std::string given = eq ? std::string(a + 2, eq) : std::string(a + 2);
    if (!(name = FindLong(names, given, error))) return Read::kFail;
    if (eq) {
      if ((name->row && !name->row->value) ||
          (name->setting && name->setting->kind == Setting::Kind::kSwitch))
        return error = "--" + name->name + " takes no value", Read::kFail;
      inline_value = eq + 1;
      value = inline_value.c_str();
    }
  } else if (a[0] == '-' && a[1] != '\0') {
    // A single letter, or a whole long name after one dash as X programs and every
    // screensaver take them (-root, -window-id 0x...).
    for (const Name& n : names)
      if ((a[2] == '\0' && n.row && n.row->letter == a[1]) || (a[2] != '\0' && n.name == a + 1))
        name = &n;
  }
  if (!name) {
    const int taken = a[0] == '-' && a[1] != '\0' && toolkit ? toolkit(argc, argv, i) : 0;
    if (taken > 0) {
      i += taken - 1;
      return Read::kNext;
    }
    if (a[0] != '-' || a[1] == '\0')
      error = std::string("unexpected argument ") + Quoted(a);
    else if (toolkit && ToolkitOptionWithValue(a))
      error = i + 1 < argc && argv[i + 1]
                  ? std::string(a) + " needs a valid value, got " + Quoted(argv[i + 1])
                  : std::string(a) + " needs a value";
    else
      error = std::string("unknown option ") + a;
    return Read::kFail;
  }
  const bool takes_value =
      name->row ? name->row->value != nullptr : name->setting->kind != Setting::Kind::kSwitch;
  const std::string needs =
      name->row ? (name->row->bad ? name->row->bad : "") : Needs(*name->setting);
  if (takes_value && !value) {
    if (i + 1 >= argc || !argv[i + 1])
      return error = "--" + name->name + " needs " + needs, Read::kFail;
    value = argv[++i];
  }
  if (name->setting) {
    GivenSetting given;
    if (!takes_value)
      given = {name->setting->name, name->negated ? 0.0 : 1.0, name->negated ? "0" : "1"};
    else if (!ReadSetting(*name->setting, value, given))
      return error = "--" + name->name + " needs " + needs + ", got " + Quoted(value), Read::kFail;
    out.settings.push_back(given);
    return Read::kNext;
  }
  const Row* row = name->row;
  if (!row->apply(value, out))
    return error = "--" + name->name + " needs " + needs + ", got " + Quoted(value), Read::kFail;
  if (out.action != Options::Action::kRun) return Read::kDone;
  if ((row->flags & kHeadlessOnly) && !mode_only.headless) mode_only.headless = row;
  if ((row->flags & kWindowOnly) && !mode_only.window) mode_only.window = row;
  return Read::kNext;
}

// Whether the options read go together; settles --root against --window-id on the way.
bool CheckCombination(Options& out, const ModeOnly& mode_only, std::string& error) {
  if (mode_only.headless && !out.headless) {
    error = std::string("--") + mode_only.headless->name + " works only with --headless";
    return false;
  }
  if (mode_only.window && out.headless) {
    error = std::string("--") + mode_only.window->name + " does not go with --headless";
    return false;
  }
  // A screensaver's settings run "PROGRAM --root" with its preview's window added: the window
  // named wins.
  if (out.window_id != 0) out.root = false;
  if (out.fullscreen && out.DrawsElsewhere()) {
    error = "--fullscreen does not go with --root or --window-id";
    return false;
  }
  if (!out.record.empty() && out.DrawsElsewhere()) {
    error = "--record does not go with --root or --window-id";
    return false;
  }
  if (out.record == "-" && out.png == "-") {
    error = "--record - and --png - cannot both write to standard output";
    return false;
  }
  if (out.record_fps != 0 && out.record.empty()) {
    error = "--record-fps works only with --record";
    return false;
  }
  if (out.width > 0 && out.DrawsElsewhere()) {
    error = "--size does not go with --root or --window-id: the picture takes that window's size";
    return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, bool allow_seed, Options& out,
                      std::string& error, const ToolkitArgs& toolkit,
                      const std::vector<Setting>& settings) {
  out = Options{};
  const std::vector<Name> names = NamesFor(allow_seed, settings);
  ModeOnly mode_only;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const Read r = ReadArgument(names, toolkit, argc, argv, i, out, mode_only, error);
    if (r == Read::kFail) return false;
    if (r == Read::kDone) return true;
    if (r == Read::kEnd) break;
  }
  return CheckCombination(out, mode_only, error);
}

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
  if (v == 0) return false;
  out = static_cast<unsigned long>(v);
  return true;
}

bool ValidGeometry(const std::string& text) {
  size_t i = text.size() > 0 && text[0] == '=' ? 1 : 0;
  // Reads digits into `v` while it stays within `hi`; false when there are none or too many.
  auto number = [&](long hi, long& v) {
    const size_t start = i;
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
    for (int k = 0; k < 2; ++k) {
      if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
      ++i;
      if (!number(32767, v)) return false;
    }
    any = true;
  }
  return any && i == text.size();
}

namespace {

// Appends `left` and `text` as one entry of --help: the text starts in column 23 (on a line of
// its own when `left` is wider) and wraps at spaces so that no line passes 79 columns.
void AddEntry(std::string& s, std::string left, const std::string& text) {
  constexpr size_t kIndent = 22, kWidth = 79;
  left.resize(left.size() < kIndent ? kIndent : left.size() + 1, ' ');
  if (left.size() > kIndent) {
    s += left.substr(0, left.size() - 1) + "\n";
    left.assign(kIndent, ' ');
  }
  std::string line = left;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
      s += line + "\n";
      line.assign(kIndent, ' ');
    }
    line += (line.size() > kIndent ? " " : "") + word;
    at = end + 1;
  }
  s += line + "\n";
}

}  // namespace

std::string Usage(const std::string& program, bool allow_seed) {
  std::string s = "usage: " + program + " [OPTION]... [-display NAME] [-geometry WxH+X+Y]\n";
  s += "       " + program + " --headless [--frames N] [--size WxH] [--png FILE]";
  return s + (allow_seed ? " [--seed S]\n" : "\n");
}

std::string Help(const std::string& program, bool allow_seed,
                 const std::vector<Setting>& settings) {
  std::string s = Usage(program, allow_seed);
  s += "\nWithout options " + program + " opens its window.\n";
  for (const bool headless_only : {false, true}) {
    s += headless_only ? "\nWith --headless:\n" : "\nOptions:\n";
    for (const Row* r : RowsFor(allow_seed)) {
      if (static_cast<bool>(r->flags & kHeadlessOnly) != headless_only) continue;
      std::string left = r->letter ? std::string("  -") + r->letter + ", --" : "      --";
      left += r->name;
      if (r->value) left += std::string(" ") + r->value;
      AddEntry(s, left, r->help);
    }
  }
  if (!settings.empty()) {
    s += "\nThe window's controls, set as a user would at start, in the order given:\n";
    for (const Setting& c : settings) {
      std::string left = std::string("      --") + c.name;
      switch (c.kind) {
        case Setting::Kind::kSwitch:
          AddEntry(s, left + ", --no-" + c.name, c.help);
          continue;
        case Setting::Kind::kChoice:
          left += " WORD";
          break;
        case Setting::Kind::kWhole:
          left += " N";
          break;
        case Setting::Kind::kReal:
          left += " X";
          break;
      }
      AddEntry(s, left, std::string(c.help) + " (" + Needs(c) + ")");
    }
  }
  s += "\nOne dash will do for a long option's whole name (-root, -window-id ID), as\n"
       "screensavers give them.\n"
       "\nThe toolkit's X options, for the window:\n";
  AddEntry(s, "  -display NAME", "the X display to open (default: $DISPLAY)");
  AddEntry(s, "  -geometry WxH+X+Y", "the window's size and place, as X programs take it");
  s += "  -name CLASS, -title TEXT, -iconic, -scheme NAME, -bg/-fg/-bg2 COLOUR\n";
  return s;
}

std::string VersionText(const std::string& program) {
  return program + " " + TOYS_VERSION;
}

}  // namespace form
