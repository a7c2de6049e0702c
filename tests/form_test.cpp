// The window layer without a display: canvas drawing rules, the command line, and the
// controls' event contracts that the programs rely on.
#include "form/form.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "form/application.h"
#include "form/canvas.h"
#include "form/controls.h"
#include "form/desktop/command_line.h"
#include "form/desktop/screen_scale.h"
#include "form/fltk/controls_native.h"
#include "tests/layout_check.h"

namespace {

int CountLit(const form::Canvas& c) {
  int n = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) != 0;
  return n;
}

TEST(Canvas, FillRectLeavesRightAndBottomEdgesAndClips) {
  form::Canvas c;
  c.Resize(10, 8, form::clBlack);
  c.SetBrushColor(form::Rgb(1, 2, 3));
  c.FillRect(2, 3, 5, 7);
  EXPECT_EQ(c.Pixel(2, 3), form::Rgb(1, 2, 3));
  EXPECT_EQ(c.Pixel(4, 6), form::Rgb(1, 2, 3));
  EXPECT_EQ(c.Pixel(5, 6), 0u);
  EXPECT_EQ(c.Pixel(4, 7), 0u);
  EXPECT_EQ(CountLit(c), 12);
  c.FillRect(-100, -100, 100, 100);
  EXPECT_EQ(CountLit(c), 80);
}

// Refilling the last rectangle restores only what was set since; the picture must be the
// same as a full fill whatever was drawn in between.
TEST(Canvas, RefillingTheSameRectangleGivesTheSamePicture) {
  form::Canvas c;
  c.Resize(30, 20, form::clWhite);
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    for (int y = 5; y < 20; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(c.Pixel(x, y), 0u) << x << "," << y;
  };
  c.SetBrushColor(form::clBlack);
  c.FillRect(0, 5, 30, 20);
  c.SetPixel(3, 7, form::clWhite);
  c.SetPixel(2, 2, form::Rgb(5, 5, 5));  // outside the rectangle: stays
  c.FillRect(0, 5, 30, 20);
  check("pixels");
  EXPECT_EQ(c.Pixel(2, 2), form::Rgb(5, 5, 5));
  c.SetPenColor(form::clWhite);
  c.MoveTo(0, 10);
  c.LineTo(29, 19);
  c.FillRect(0, 5, 30, 20);
  check("line");
  c.SetBrushColor(form::Rgb(1, 1, 1));
  c.FillRect(0, 5, 30, 20);
  c.SetBrushColor(form::clBlack);
  c.FillRect(0, 5, 30, 20);
  check("other colour");
  c.Native()[6 * 30 + 6] = 123;
  c.FillRect(0, 5, 30, 20);
  check("raw write");
}

TEST(Canvas, PixelsAreClippedAndColoursKeepTheirBytes) {
  form::Canvas c;
  c.Resize(4, 4, form::clBlack);
  c.SetPixel(-1, 0, form::clWhite);
  c.SetPixel(4, 0, form::clWhite);
  c.SetPixel(0, 4, form::clWhite);
  EXPECT_EQ(CountLit(c), 0);
  // The palette byte is dropped: 0x02BBGGRR draws as the plain colour.
  c.SetPixel(1, 2, 0x02336699);
  EXPECT_EQ(c.Pixel(1, 2), 0x336699u);
  EXPECT_EQ(c.Native()[2 * 4 + 1], 0x996633u);  // stored as 0x00RRGGBB
}

TEST(Canvas, LinesLeaveTheEndPixelOut) {
  form::Canvas c;
  c.Resize(20, 20, form::clBlack);
  c.SetPenColor(form::clWhite);
  c.MoveTo(2, 2);
  c.LineTo(10, 2);
  EXPECT_EQ(CountLit(c), 8);
  EXPECT_EQ(c.Pixel(9, 2), form::clWhite);
  EXPECT_EQ(c.Pixel(10, 2), 0u);
  c.LineTo(10, 2);  // zero length draws nothing
  EXPECT_EQ(CountLit(c), 8);
  c.MoveTo(0, 0);
  c.LineTo(5, 5);
  EXPECT_EQ(c.Pixel(4, 4), form::clWhite);
  EXPECT_EQ(c.Pixel(5, 5), 0u);
}

TEST(Canvas, FarAwayLinesAreClippedNotWalked) {
  form::Canvas c;
  c.Resize(50, 50, form::clBlack);
  c.SetPenColor(form::clWhite);
  // A line crossing the surface between points two billion pixels apart finishes at once
  // and still draws the part that shows.
  c.MoveTo(-2000000000, 25);
  c.LineTo(2000000000, 25);
  EXPECT_EQ(CountLit(c), 50);
  c.MoveTo(-2147483647, -2147483647);
  c.LineTo(2147483647, -2147483647);  // misses the surface entirely
  EXPECT_EQ(CountLit(c), 50);
}

TEST(Canvas, ResizeKeepsTheOverlapAndFillsTheRest) {
  form::Canvas c;
  c.Resize(3, 3, form::clWhite);
  c.SetPixel(1, 1, form::Rgb(9, 9, 9));
  c.Resize(5, 2, form::Rgb(1, 1, 1));
  EXPECT_EQ(c.Pixel(1, 1), form::Rgb(9, 9, 9));
  EXPECT_EQ(c.Pixel(0, 0), form::clWhite);
  EXPECT_EQ(c.Pixel(4, 0), form::Rgb(1, 1, 1));
  c.Resize(0, 0, 0);
  EXPECT_EQ(c.Width(), 0);
  c.FillRect(0, 0, 10, 10);  // nothing to fill, nothing to crash
}

// A window layer that passes on only the pixels listed as changed must end with the same
// picture as one that copies it all: after every kind of drawing, the list applied to the
// last picture gives the new one. The cheap cases must come as a list, the rest as "all".
TEST(Canvas, ChangesListEveryPixelDrawnSinceTheLastPicture) {
  form::Canvas c;
  c.Resize(30, 20, form::clBlack);
  c.KeepChanges(100);
  std::vector<uint32_t> shown, changes;
  auto present = [&](const char* what, bool listed) {
    SCOPED_TRACE(what);
    const uint32_t* now = static_cast<const form::Canvas&>(c).Native();
    const size_t n = static_cast<size_t>(c.Width()) * c.Height();
    ASSERT_EQ(c.TakeChanges(changes), listed);
    if (listed)
      for (uint32_t at : changes) shown[at] = now[at];
    else
      shown.assign(now, now + n);
    ASSERT_EQ(shown, std::vector<uint32_t>(now, now + n));
  };
  present("first", false);
  c.SetBrushColor(form::Rgb(0, 0, 9));
  c.FillRect(0, 5, 30, 20);
  present("new fill", false);
  c.SetPixel(3, 7, form::clWhite);
  c.SetPixel(40, 7, form::clWhite);  // outside: nothing
  present("pixels", true);
  c.FillRect(0, 5, 30, 20);  // restores (3, 7)
  c.SetPixel(4, 8, form::clWhite);
  present("refill", true);
  c.SetPenColor(form::Rgb(7, 8, 9));
  c.MoveTo(-5, 0);
  c.LineTo(29, 19);
  present("line", true);
  present("nothing", true);
  EXPECT_TRUE(changes.empty());
  for (int i = 0; i < 101; ++i) c.SetPixel(i % 30, i / 30, form::Rgb(i, 1, 1));
  present("more than the limit", false);
  c.Native()[6 * 30 + 6] = 123;
  present("raw write", false);
  c.Resize(31, 20, form::clWhite);
  present("resize", false);
  c.SetPixel(30, 19, form::Rgb(1, 2, 3));
  present("after resize", true);
}

// Reads `args` as a program's command line; a stand-in for the toolkit takes "-display NAME".
bool Read(std::vector<const char*> args, bool allow_seed, form::Options& opt, std::string& error) {
  args.insert(args.begin(), "prog");
  const form::ToolkitArgs toolkit = [](int argc, const char* const* argv, int i) {
    return std::string(argv[i]) == "-display" && i + 1 < argc ? 2 : 0;
  };
  return form::ParseCommandLine(static_cast<int>(args.size()), args.data(), allow_seed, opt, error,
                                toolkit);
}

TEST(CommandLine, Table) {
  using Action = form::Options::Action;
  const std::string huge(5000, '9');
  struct Case {
    std::vector<const char*> args;
    bool ok;
    Action action = Action::kRun;
    bool headless = false;
    int frames = 1, width = 0, height = 0;
    const char* png = "";
  } cases[] = {
      {{}, true},
      {{"--headless"}, true, Action::kRun, true},
      {{"--headless", "--frames", "100", "--size", "640x480", "--png", "x.png"},
       true,
       Action::kRun,
       true,
       100,
       640,
       480,
       "x.png"},
      // Any order, and values after '=' or as the next argument.
      {{"--frames=5", "--png", "a=b.png", "--headless"},
       true,
       Action::kRun,
       true,
       5,
       0,
       0,
       "a=b.png"},
      {{"--size=2x3", "--headless", "--frames", "0"}, true, Action::kRun, true, 0, 2, 3},
      {{"--headless", "--frames=7", "--frames", "8"}, true, Action::kRun, true, 8},  // last wins
      {{"--head", "--fr=3"}, true, Action::kRun, true, 3},  // unique prefixes
      {{"--headless", "--png", "--frames"}, true, Action::kRun, true, 1, 0, 0, "--frames"},
      {{"--headless", "--frames", "100000000"}, true, Action::kRun, true, 100000000},
      {{"--headless", "--size", "16384x1"}, true, Action::kRun, true, 1, 16384, 1},
      {{"--size", "300x200"}, true, Action::kRun, false, 1, 300, 200},  // the window's too
      {{"-display", ":7", "--headless", "-display", ""}, true, Action::kRun, true},
      {{"--headless", "--"}, true, Action::kRun, true},
      // --help and --version end the reading where they stand.
      {{"--help"}, true, Action::kHelp},
      {{"-h", "--bogus"}, true, Action::kHelp},
      {{"--frames", "x", "--version"}, false},
      {{"--version", "--frames", "x"}, true, Action::kVersion},
      {{"--vers"}, true, Action::kVersion},
      // Bad values, missing values, values where none is taken.
      {{"--headless", "--frames"}, false},
      {{"--headless", "--frames="}, false},
      {{"--headless", "--frames", "-3"}, false},
      {{"--headless", "--frames", "+3"}, false},
      {{"--headless", "--frames", " 3"}, false},
      {{"--headless", "--frames", "12abc"}, false},
      {{"--headless", "--frames", "100000001"}, false},
      {{"--headless", "--frames", "99999999999999999999"}, false},
      {{"--headless", "--frames", huge.c_str()}, false},
      {{"--headless", "--size", "640"}, false},
      {{"--headless", "--size", "0x10"}, false},
      {{"--headless", "--size", "16385x10"}, false},
      {{"--headless", "--size", "10x"}, false},
      {{"--headless", "--size", "x10"}, false},
      {{"--headless", "--size", "10x10x10"}, false},
      {{"--headless", "--png", ""}, false},
      {{"--headless", "--png="}, false},
      {{"--headless=1"}, false},
      {{"--help=me"}, false},
      // Unknown, ambiguous and misplaced arguments.
      {{"--headless", "--seed", "5"}, false},  // not offered to this program
      {{"--frames", "3"}, false},              // needs --headless
      {{"--bogus"}, false},
      {{"--"}, true},
      {{"--", "x"}, false},
      {{"--="}, false},
      {{"---headless"}, false},
      {{"-"}, false},
      {{"-x"}, false},
      {{"-display"}, false},
      {{"headless"}, false},
      {{""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end()))
                     .substr(0, 200));
    form::Options opt;
    std::string error;
    EXPECT_EQ(Read(c.args, false, opt, error), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(opt.action, c.action);
    EXPECT_EQ(opt.headless, c.headless);
    EXPECT_EQ(opt.frames, c.frames);
    EXPECT_EQ(opt.width, c.width);
    EXPECT_EQ(opt.height, c.height);
    EXPECT_EQ(opt.png, c.png);
  }
}

TEST(CommandLine, ScreensaverAndFullScreenOptions) {
  const std::string huge(5000, '1');
  struct Case {
    std::vector<const char*> args;
    bool ok;
    unsigned long window = 0;
    bool root = false, fullscreen = false, fps = false;
    int max_fps = 0;  // MaxFps(): the cap in force
  } cases[] = {
      {{}, true},
      {{"--window-id", "12345"}, true, 12345, false, false, false, 60},
      {{"--window-id=0x2a00007"}, true, 0x2a00007, false, false, false, 60},
      {{"--window-id", "0XFFFFFFFF"}, true, 0xffffffff, false, false, false, 60},
      {{"--root", "--fps"}, true, 0, true, false, true, 60},
      {{"--root", "--max-fps", "0"}, true, 0, true, false, false, 0},
      {{"--max-fps", "30"}, true, 0, false, false, false, 30},
      {{"--fullscreen", "--fps", "--max-fps=10000"}, true, 0, false, true, true, 10000},
      {{"--window-id"}, false},
      {{"--window-id", ""}, false},
      {{"--window-id", "0"}, false},
      {{"--window-id", "0x"}, false},
      {{"--window-id", "-5"}, false},
      {{"--window-id", "12ab"}, false},
      {{"--window-id", "0x100000000"}, false},
      {{"--window-id", "4294967296"}, false},
      {{"--window-id", huge.c_str()}, false},
      {{"--max-fps", "-1"}, false},
      {{"--max-fps", "10001"}, false},
      {{"--max-fps", "2.5"}, false},
      {{"--max-fps", huge.c_str()}, false},
      // As screensavers give them: one dash, and a preview's window added to --root.
      {{"-root"}, true, 0, true, false, false, 60},
      {{"-window-id", "0x2a"}, true, 0x2a, false, false, false, 60},
      {{"--root", "--window-id", "5"}, true, 5, false, false, false, 60},
      {{"-window-id", "42", "-root"}, true, 42, false, false, false, 60},
      {{"-roo"}, false},
      {{"-window-id"}, false},
      {{"-window-id=5"}, false},
      {{"--fullscreen", "--root"}, false},
      {{"--fullscreen", "--window-id", "5"}, false},
      {{"--size", "300x200", "--root"}, false},  // the picture takes that window's size
      {{"--window-id", "5", "--size", "3x3"}, false},
      {{"--headless", "--root"}, false},
      {{"--headless", "--fps"}, false},
      {{"--max-fps", "5", "--headless"}, false},
      {{"--root=1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end()))
                     .substr(0, 200));
    form::Options opt;
    std::string error;
    EXPECT_EQ(Read(c.args, false, opt, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(opt.window_id, c.window);
    EXPECT_EQ(opt.root, c.root);
    EXPECT_EQ(opt.fullscreen, c.fullscreen);
    EXPECT_EQ(opt.show_fps, c.fps);
    EXPECT_EQ(opt.MaxFps(), c.max_fps);
  }
}

TEST(CommandLine, RecordOptions) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    const char* record = "";
    int fps = 0;
  } cases[] = {
      {{"--record", "a.webp"}, true, "a.webp"},
      {{"--record=b.webp", "--record-fps", "50"}, true, "b.webp", 50},
      {{"--headless", "--frames", "3", "--record", "c", "--record-fps=1"}, true, "c", 1},
      {{"--fullscreen", "--record", "--root"}, true, "--root"},  // a value, not an option
      {{"--record"}, false},
      {{"--record", ""}, false},
      {{"--record", "a.webp", "--record-fps", "0"}, false},
      {{"--record", "a.webp", "--record-fps", "51"}, false},
      {{"--record", "a.webp", "--record-fps", "2.5"}, false},
      {{"--record-fps", "30"}, false},  // nothing to time
      {{"--record", "a.webp", "--root"}, false},
      {{"--window-id", "5", "--record", "a.webp"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end())));
    form::Options opt;
    std::string error;
    EXPECT_EQ(Read(c.args, false, opt, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(opt.record, c.record);
    EXPECT_EQ(opt.record_fps, c.fps);
  }
}

TEST(CommandLine, SeedOnlyWhereOffered) {
  form::Options opt;
  std::string error;
  ASSERT_TRUE(Read({"--seed=4294967295", "--headless"}, true, opt, error)) << error;
  EXPECT_TRUE(opt.has_seed);
  EXPECT_EQ(opt.seed, 4294967295u);
  EXPECT_FALSE(Read({"--headless", "--seed", "4294967296"}, true, opt, error));
  EXPECT_FALSE(Read({"--headless", "--s", "1"}, true, opt, error));  // --size or --seed
  EXPECT_NE(error.find("ambiguous"), std::string::npos) << error;
  ASSERT_TRUE(Read({"--headless", "--se", "0"}, true, opt, error)) << error;
  EXPECT_TRUE(opt.has_seed);
}

TEST(CommandLine, ErrorsNameTheArgumentAndWhatItNeeds) {
  const std::string huge(5000, '9');
  const struct {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"headless"}, "unexpected argument 'headless'"},
      {{"--", "x"}, "unexpected argument 'x'"},
      {{"--headless", "--frames", "x"},
       "--frames needs a whole number from 0 to 100000000, got 'x'"},
      {{"--headless", "--frames"}, "--frames needs a whole number from 0 to 100000000"},
      {{"--headless", "--size", huge.c_str()},
       "--size needs WxH, each a whole number from 1 to 16384, got '" + std::string(40, '9') +
           "...'"},
      {{"--window-id", "zz"}, "--window-id needs a window id, decimal or 0x hex, got 'zz'"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--png", "a.png"}, "--png works only with --headless"},
      {{"--headless", "--fps"}, "--fps does not go with --headless"},
      {{"-display"}, "-display needs a value"},
      {{"--s", "1"}, "ambiguous option --s (--size, --seed, --scale)"},
      {{"--scale", "x"}, "--scale needs a number from 0.5 to 4, got 'x'"},
      {{"--headless", "--scale", "2"}, "--scale does not go with --headless"},
  };
  for (const auto& c : cases) {
    form::Options opt;
    std::string error;
    EXPECT_FALSE(Read(c.args, true, opt, error));
    EXPECT_EQ(error, c.error);
  }
}

// A program's own controls on the command line: numbers within the control's range, words of a
// choice, on/off pairs; kept in the order given, as a user would have set them.
TEST(CommandLine, ProgramSettings) {
  using K = form::Setting::Kind;
  const std::vector<form::Setting> settings = {
      {"dots", K::kWhole, 1, 10000, nullptr, "the number of dots"},
      {"twist", K::kReal, 0, 6, nullptr, "the sideways turn"},
      {"linked", K::kSwitch, 0, 0, nullptr, "the damping sliders move together"},
      {"fill", K::kChoice, 0, 0, "tex wire point", "how cubes are drawn"},
  };
  auto read = [&](std::vector<const char*> args, form::Options& opt, std::string& error) {
    args.insert(args.begin(), "prog");
    return form::ParseCommandLine(static_cast<int>(args.size()), args.data(), false, opt, error,
                                  nullptr, settings);
  };
  form::Options opt;
  std::string error;
  ASSERT_TRUE(read({"--dots", "10000", "--twist=2.5", "--no-linked", "--fill", "wire", "-linked",
                    "--tw", ".5e1", "--headless", "--fill=point"},
                   opt, error))
      << error;
  const std::vector<std::pair<std::string, double>> expected = {
      {"dots", 10000}, {"twist", 2.5}, {"linked", 0}, {"fill", 1},
      {"linked", 1},   {"twist", 5},   {"fill", 2}};
  ASSERT_EQ(opt.settings.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(opt.settings[i].name, expected[i].first) << i;
    EXPECT_EQ(opt.settings[i].number, expected[i].second) << i;
  }
  EXPECT_EQ(opt.settings[1].text, "2.5");
  ASSERT_TRUE(read({"--root", "--twist", "0", "--twist", "6", "--dots", "1"}, opt, error));
  EXPECT_EQ(opt.settings.size(), 3u);

  const std::string huge(5000, '1');
  const struct {
    std::vector<const char*> args;
    std::string error;
  } bad[] = {
      {{"--dots", "0"}, "--dots needs a whole number from 1 to 10000, got '0'"},
      {{"--dots", "2.5"}, "--dots needs a whole number from 1 to 10000, got '2.5'"},
      {{"--dots"}, "--dots needs a whole number from 1 to 10000"},
      {{"--twist", "6.01"}, "--twist needs a number from 0 to 6, got '6.01'"},
      {{"--twist", "-1e-9"}, "--twist needs a number from 0 to 6, got '-1e-9'"},
      {{"--twist", "nan"}, "--twist needs a number from 0 to 6, got 'nan'"},
      {{"--twist", "inf"}, "--twist needs a number from 0 to 6, got 'inf'"},
      {{"--twist", "0x1"}, "--twist needs a number from 0 to 6, got '0x1'"},
      {{"--twist", "1,5"}, "--twist needs a number from 0 to 6, got '1,5'"},
      {{"--twist", "1e400"}, "--twist needs a number from 0 to 6, got '1e400'"},
      {{"--twist", "1..2"}, "--twist needs a number from 0 to 6, got '1..2'"},
      {{"--twist", ""}, "--twist needs a number from 0 to 6, got ''"},
      {{"--twist", huge.c_str()},
       "--twist needs a number from 0 to 6, got '" + std::string(40, '1') + "...'"},
      {{"--fill", "Wire"}, "--fill needs tex, wire or point, got 'Wire'"},
      {{"--fill", "tex wire"}, "--fill needs tex, wire or point, got 'tex wire'"},
      {{"--fill", ""}, "--fill needs tex, wire or point, got ''"},
      {{"--linked=1"}, "--linked takes no value"},
      {{"--no-dots", "3"}, "unknown option --no-dots"},
      {{"--no-linked=0"}, "--no-linked takes no value"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(read(c.args, opt, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }

  const std::string help = form::Help("vorn", false, settings);
  for (const char* o : {"--dots N", "1 to 10000", "--twist X", "from 0 to 6",
                        "--linked, --no-linked", "--fill WORD", "tex, wire or point"})
    EXPECT_NE(help.find(o), std::string::npos) << o;
}

TEST(CommandLine, HelpExplainsEveryOption) {
  const std::string help = form::Help("idler", true);
  for (const char* o :
       {"-h, --help", "--version", "--headless", "--frames N", "--size WxH", "--png FILE",
        "--seed S", "-display", "-geometry", "--root", "--window-id ID", "--fullscreen", "--fps",
        "--max-fps N", "--record FILE", "--record-fps N", "--scale F"})
    EXPECT_NE(help.find(o), std::string::npos) << o;
  EXPECT_EQ(form::Help("vorn", false).find("--seed"), std::string::npos);
  // Wrapped for a terminal of 80 columns, the long entries too.
  std::istringstream lines(help + form::Help("a-long-program-name", false));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(form::VersionText("vorn").rfind("vorn ", 0), 0u);
  EXPECT_NE(form::VersionText("vorn"), "vorn unknown");
}

TEST(CommandLine, ScaleTakesANumberFromHalfToFour) {
  const std::string huge(5000, '2');
  const struct {
    std::vector<const char*> args;
    double scale;  // 0: refused
  } cases[] = {
      {{}, 0.0},  // not given: the screen's
      {{"--scale", "2"}, 2.0},
      {{"--scale=1.25"}, 1.25},
      {{"--scale", "0.5"}, 0.5},
      {{"--scale", "4"}, 4.0},
      {{"--scale", "3e0"}, 3.0},
      {{"--scale", "0.49"}, 0.0},
      {{"--scale", "4.01"}, 0.0},
      {{"--scale", ""}, 0.0},
      {{"--scale", "2,5"}, 0.0},
      {{"--scale", " 2"}, 0.0},
      {{"--scale", "0x2"}, 0.0},
      {{"--scale", "nan"}, 0.0},
      {{"--scale", "inf"}, 0.0},
      {{"--scale", "1e400"}, 0.0},
      {{"--scale", huge.c_str()}, 0.0},
      {{"--scale"}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : std::string(c.args.back()).substr(0, 20));
    form::Options opt;
    std::string error;
    const bool given = !c.args.empty();
    EXPECT_EQ(Read(c.args, false, opt, error), !given || c.scale > 0.0);
    if (!given || c.scale > 0.0) {
      EXPECT_EQ(opt.scale, c.scale);
    }
  }
}

TEST(Scale, ChosenFromTheOptionXftDpiOrTheScreen) {
  const struct {
    double asked;
    const char* resources;
    int width_px, width_mm;
    double scale;
  } cases[] = {
      {0.0, "", 1920, 508, 1.0},                 // 96 dpi
      {0.0, "", 2880, 508, 1.5},                 // 144 dpi
      {0.0, "", 3840, 508, 2.0},                 // 192 dpi
      {0.0, "", 1920, 406, 1.25},                // 120 dpi
      {0.0, "", 1000, 508, 1.0},                 // 50 dpi: held to 1
      {0.0, "", 1920, 0, 1.0},                   // no size in millimetres
      {0.0, "Xft.dpi:\t192\n", 1920, 508, 2.0},  // the desktop's setting wins
      {0.0, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 3840, 508, 1.5},
      {0.0, "Xft.dpi: 110\n", 1920, 508, 1.25},    // quarter steps
      {0.0, "Xft.dpi:\t1000\n", 1920, 508, 4.0},   // held to 4
      {0.0, "Xft.dpi:\tlarge\n", 3840, 508, 2.0},  // unreadable: the screen's
      {0.0, "Xft.dpiX:\t192\n", 1920, 508, 1.0},
      {2.5, "Xft.dpi:\t96\n", 1920, 508, 2.5},  // asked for: as given, also below 1
      {0.5, "", 3840, 508, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resources);
    EXPECT_EQ(form::ChooseScale(c.asked, c.resources, c.width_px, c.width_mm), c.scale);
  }
}

// Controls that touch in the design touch at any scale, without a gap or an overlap, and the
// fonts grow with them.
TEST(Scale, ControlsAndFontsScaleEdgeByEdge) {
  layout_check::ScaleFor scaled(1.5);
  form::Application app{true};
  form::Form f(200, 100, "scaled");
  form::Button a(f, 0, 0, 25, 10, "a");
  form::Button b(f, 25, 0, 25, 10, "b");
  form::Edit e(f, 5, 20, 50, 21, "e");
  EXPECT_EQ(f.ClientWidth(), 300);
  EXPECT_EQ(f.ClientHeight(), 150);
  EXPECT_EQ(a.Left() + a.Width(), b.Left());
  EXPECT_EQ(a.Width() + b.Width(), 75);
  EXPECT_EQ(e.Top(), 30);
  EXPECT_EQ(e.Height(), 32);
  EXPECT_EQ(form::FlOf(a.Native())->labelsize(), 17);  // 11 design pixels
  e.SetFont(form::Font{"Courier New", 20});
  EXPECT_EQ(static_cast<Fl_Input*>(form::FlOf(e.Native()))->textsize(), 30);
}

TEST(CommandLine, Geometry) {
  for (const char* g :
       {"640x480", "640x480+10+20", "=1x1-0-0", "+0+0", "-32767+32767", "5", "x5", "16384X16384"})
    EXPECT_TRUE(form::ValidGeometry(g)) << g;
  for (const char* g : {"", "=", "0x10", "10x0", "16385x10", "10x", "+1", "+1+", "10x10+1+2+3",
                        "+40000+0", "99999999999999999999x1", "1x1 ", "+-1+1", "axb"})
    EXPECT_FALSE(form::ValidGeometry(g)) << g;
}

class Controls : public ::testing::Test {
 protected:
  form::Application app{true};
  form::Form f{200, 100, "test"};
};

TEST_F(Controls, TrackBarFiresForTheUserOnly) {
  form::TrackBar t(f, 0, 0, 100, 20);
  int changes = 0;
  t.OnChange = [&](form::TrackBar&) { ++changes; };
  t.SetPosition(400);
  EXPECT_EQ(t.Position(), 400);
  EXPECT_EQ(changes, 0);
  t.UserMove(5000);  // clamped to the range
  EXPECT_EQ(t.Position(), 1000);
  EXPECT_EQ(changes, 1);
}

// A press in the channel moves the thumb one page towards the pointer; held, it goes on a
// page at a time, never past the pointer, and follows it when it moves; released, it stops.
TEST_F(Controls, TrackBarChannelPagesTowardsThePointer) {
  form::TrackBar t(f, 0, 0, 100, 20);
  std::vector<int> seen;
  t.OnChange = [&](form::TrackBar& s) { seen.push_back(s.Position()); };
  t.SetPosition(396);
  t.ChannelPress(915);
  EXPECT_EQ(t.Position(), 398);
  t.ChannelRelease();
  EXPECT_FALSE(t.ChannelStep());
  EXPECT_EQ(t.Position(), 398);

  seen.clear();
  t.ChannelPress(403);
  while (t.ChannelStep()) {
  }
  EXPECT_EQ(seen, (std::vector<int>{400, 402, 403}));
  t.ChannelDrag(-50);  // beyond the end: towards the end
  EXPECT_TRUE(t.ChannelStep());
  EXPECT_EQ(t.Position(), 401);
  t.ChannelRelease();
  EXPECT_EQ(seen.size(), 4u);

  t.SetPageSize(0);  // no page: still a step
  t.ChannelPress(1000);
  EXPECT_EQ(t.Position(), 402);
  t.ChannelRelease();
}

TEST_F(Controls, EditFiresWhenTheProgramWritesToo) {
  form::Edit e(f, 0, 0, 100, 20, "3.1");
  std::vector<std::string> seen;
  e.OnChange = [&](form::Edit& sender) { seen.push_back(sender.Text()); };
  e.SetText("12");
  e.UserType('a');
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "12a");
  std::string huge(5000, '9');
  e.SetText(huge);
  EXPECT_EQ(e.Text(), huge);
  e.SetDigitsOnly(true);
  e.UserType('x');
  EXPECT_EQ(e.Text(), huge);
}

// A digits-only field takes the ASCII digits and editing keys; every other character typed
// is refused whole, also one of several bytes (a digit of another script among them).
TEST_F(Controls, DigitsOnlyRefusesEveryOtherCharacter) {
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {
      {"7", true},
      {"a", false},
      {"z", false},
      {"-", false},
      {".", false},
      {" ", false},
      {"\xc3\xa9", false},          // é
      {"\xe2\x82\xac", false},      // €
      {"\xc2\xb2", false},          // superscript two
      {"\xef\xbc\x95", false},      // fullwidth five
      {"\xd9\xa3", false},          // Arabic-Indic three
      {"\xf0\x9f\x98\x80", false},  // an emoji
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form::Edit e(f, 0, 0, 100, 20, "5");
    e.SetDigitsOnly(true);
    e.UserType(std::string(c.typed));
    EXPECT_EQ(e.Text(), c.taken ? std::string("5") + c.typed : "5");
  }
  form::Edit e(f, 0, 0, 100, 20, "56");
  e.SetDigitsOnly(true);
  e.UserType('\b');
  EXPECT_EQ(e.Text(), "5");
  form::Edit free_text(f, 0, 0, 100, 20, "5");
  free_text.UserType(std::string("\xc3\xa9"));
  EXPECT_EQ(free_text.Text(), "5\xc3\xa9");
}

// User actions and what each must leave, through the shared handlers the backends call: the
// behaviour is written once in form/*.cpp. The two cases the backends once disagreed on are
// here: a resize paints the picture afresh in the form's colour, and Backspace edits a
// digits-only field. tests/conformance/user_actions.txt plays the same actions through each
// backend's own input path.
TEST_F(Controls, UserActionsGiveTheSameStateOnEveryBackend) {
  enum class Action { kType, kResize, kCloseRefused, kClose };
  const struct {
    const char* name;
    Action action;
    const char* typed;  // kType: the characters, 8 for Backspace
    bool digits_only;
    const char* text;  // kType: the field's text after it, from "5"
    int changes;       // kType: OnChange calls
  } cases[] = {
      {"typing adds at the end", Action::kType, "12", false, "512", 2},
      {"Backspace in a free field", Action::kType, "\b", false, "", 1},
      {"Backspace in a digits-only field", Action::kType, "7\b\b", true, "", 3},
      {"a letter refused by a digits-only field", Action::kType, "a1", true, "51", 1},
      {"Enter types nothing", Action::kType, "\r", false, "5", 0},
      {"a resize clears the picture", Action::kResize, "", false, "", 0},
      {"a close the form refuses", Action::kCloseRefused, "", false, "", 0},
      {"a close", Action::kClose, "", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form::Form g(200, 100, "conformance");
    g.SetColor(form::Rgb(1, 2, 3));
    switch (c.action) {
      case Action::kType: {
        form::Edit e(g, 0, 0, 100, 20, "5");
        e.SetDigitsOnly(c.digits_only);
        int changes = 0;
        e.OnChange = [&](form::Edit&) { ++changes; };
        for (const char* k = c.typed; *k; ++k) e.UserType(*k);
        EXPECT_EQ(e.Text(), c.text);
        EXPECT_EQ(changes, c.changes);
        break;
      }
      case Action::kResize: {
        form::Canvas& canvas = g.GetCanvas();
        canvas.SetPixel(3, 4, form::clWhite);
        g.SimulateResize(150, 90);
        EXPECT_EQ(canvas.Width(), 150);
        EXPECT_EQ(canvas.Pixel(3, 4), form::Rgb(1, 2, 3));
        break;
      }
      case Action::kCloseRefused:
      case Action::kClose: {
        bool asked = false, closed = false;
        g.OnCloseQuery = [&](form::Form&) { return asked = true, c.action == Action::kClose; };
        g.OnClose = [&](form::Form&) { closed = true; };
        g.HandleClose();
        EXPECT_TRUE(asked);
        EXPECT_EQ(closed, c.action == Action::kClose);
        break;
      }
    }
  }
}

// Ctrl+W and Ctrl+Q ask to close as the close box does, unless the form gives the key a
// meaning of its own; the letters alone, or with Alt, are keys like any other.
TEST_F(Controls, CtrlWAndCtrlQCloseWhereTheFormTakesThemNot) {
  form::ShiftState ctrl, ctrl_alt, none;
  ctrl.ctrl = true;
  ctrl_alt.ctrl = ctrl_alt.alt = true;
  const struct {
    int key;
    form::ShiftState shift;
    bool form_takes;
    bool closes;
  } cases[] = {
      {'W', ctrl, false, true},        {'Q', ctrl, false, true},  {'W', ctrl, true, false},
      {'W', none, false, false},       {'Q', none, false, false}, {'Q', ctrl_alt, false, false},
      {form::kF1, ctrl, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " ctrl " << c.shift.ctrl << " alt " << c.shift.alt);
    form::Form g(100, 100, "keys");
    int queries = 0, seen = 0;
    g.OnKeyDown = [&](form::Form&, int key) {
      seen += key == c.key;
      return c.form_takes;
    };
    g.OnCloseQuery = [&](form::Form&) {
      ++queries;
      return true;
    };
    g.SimulateKey(c.key, c.shift);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(queries, c.closes ? 1 : 0);
  }
}

TEST_F(Controls, ExceptionsInHandlersAreShownAndTheProgramGoesOn) {
  form::Button b(f, 0, 0, 50, 20, "Go");
  int clicks = 0;
  b.OnClick = [&](form::Button&) {
    ++clicks;
    throw std::runtime_error("boom");
  };
  b.Click();
  b.Click();
  EXPECT_EQ(clicks, 2);
  app.SetOnIdle([](bool&) { throw std::runtime_error("idle boom"); });
  EXPECT_TRUE(app.RunIdle());
  EXPECT_TRUE(app.RunIdle());
}

TEST_F(Controls, ClientMouseEventsSkipChildControls) {
  form::Panel p(f, 0, 0, 200, 30);
  int downs = 0, clicks = 0;
  f.OnMouseDown = [&](form::Form&, form::MouseButton, form::ShiftState, int, int) { ++downs; };
  f.OnClick = [&](form::Form&) { ++clicks; };
  f.SimulateClick(10, 10);  // on the panel
  EXPECT_EQ(downs, 0);
  f.SimulateClick(10, 50);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
}

// The focus goes round the whole form, also when every control that takes it sits in a
// panel inside a panel; labels, hidden and disabled controls are passed over.
TEST_F(Controls, TabGoesRoundThroughNestedPanels) {
  form::Panel outer(f, 0, 0, 200, 100);
  form::Panel inner(outer, 0, 0, 100, 100);
  form::Edit a(inner, 0, 0, 50, 20, "");
  form::Label label(inner, 0, 20, 50, 20, "text");
  form::Button b(inner, 0, 40, 50, 20, "b");
  form::Button hidden(inner, 0, 60, 50, 20, "h");
  hidden.SetVisible(false);
  form::Edit disabled(outer, 100, 0, 50, 20, "");
  disabled.SetEnabled(false);
  form::CheckBox c(outer, 100, 40, 20, 20);

  a.SetFocus();
  ASSERT_TRUE(a.Focused());
  const std::vector<form::Control*> forward{&b, &c, &a, &b};
  for (size_t i = 0; i < forward.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f.SelectNext(true));
    EXPECT_TRUE(forward[i]->Focused());
  }
  const std::vector<form::Control*> backward{&a, &c, &b, &a};
  for (size_t i = 0; i < backward.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f.SelectNext(false));
    EXPECT_TRUE(backward[i]->Focused());
  }
  // Within one panel the ring is the panel's own.
  EXPECT_TRUE(inner.SelectNext(false));
  EXPECT_TRUE(b.Focused());
  EXPECT_TRUE(inner.SelectNext(true));
  EXPECT_TRUE(a.Focused());

  form::Form empty(50, 50, "empty");
  form::Label only(empty, 0, 0, 50, 20, "no focus here");
  EXPECT_FALSE(empty.SelectNext(true));
}

// A tab order of its own leaves the drawing order alone: the controls lie over each other in
// the order they were made, later ones on top, while Tab follows the order given (those left
// out of it after the rest).
TEST_F(Controls, TabOrderLeavesTheDrawingOrder) {
  form::Panel p(f, 0, 0, 200, 100);
  form::Edit a(p, 0, 0, 50, 20, "");
  form::CheckBox b(p, 40, 0, 20, 20);
  form::Edit c(p, 55, 0, 50, 20, "");
  form::Button d(p, 0, 40, 50, 20, "d");
  p.SetTabOrder({&c, &a, &b});

  const std::vector<form::Control*> made{&a, &b, &c, &d};
  Fl_Group* g = form::GroupOf(p);
  ASSERT_EQ(g->children(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->child(i), form::FlOf(made[i]->Native())) << i;

  c.SetFocus();
  const std::vector<form::Control*> tabs{&a, &b, &d, &c};
  for (size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f.SelectNext(true));
    EXPECT_TRUE(tabs[i]->Focused());
  }
}

TEST_F(Controls, AlignedPanelsFollowTheForm) {
  form::Panel top(f, 0, 0, 10, 30);
  form::Panel right(f, 0, 0, 40, 10);
  top.SetAlign(form::Align::Top);
  right.SetAlign(form::Align::Right);
  f.SimulateResize(300, 200);
  EXPECT_EQ(top.Width(), 300);
  EXPECT_EQ(right.Left(), 260);
  EXPECT_EQ(right.Top(), 30);
  EXPECT_EQ(right.Height(), 170);
  EXPECT_EQ(f.GetCanvas().Width(), 300);
}

}  // namespace
