// Ctrl+S and --record in real windows under Xvfb: the picture lands in the pictures folder
// the environment names, at the drawing area's size, and the program says where; closing the
// window completes the clip of the frames shown, at the same size.
#include <dirent.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "form/desktop/png_file.h"
#include "tests/test_util.h"
#include "tests/window_driver.h"

namespace {

using test_util::Slurp;

// The names in `dir` that end in ".png", sorted.
std::vector<std::string> Pngs(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Program {
  const char* name;
  const char* path;
  const char* title;
  int band;  // rows of the client area above the drawing area
};

TEST(ClipWindow, CtrlSSavesTheDrawingAreaAndTheClipHoldsTheFramesShown) {
  for (const Program& p : {Program{"idler", IDLER_PATH, "VornDots Win32", 0},
                           Program{"vorn", VORN_PATH, "VornDots 19981107", 113},
                           Program{"fizz", FIZZ_PATH, "Fizzmoor", 0}}) {
    SCOPED_TRACE(p.name);
    const std::string dir = testing::TempDir() + "clipwin_" + std::to_string(getpid()) + p.name;
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/pictures'").c_str());
    const std::string clip = dir + "/clip.webp", err = dir + "/err";
    WindowDriver d;
    ASSERT_TRUE(d.DisplayReady());
    ASSERT_TRUE(d.Start("/bin/sh",
                        {"-c", "exec env XDG_PICTURES_DIR='" + dir + "/pictures' " + p.path +
                                   " --record " + clip + " 2>" + err},
                        p.title));
    // Animating: two looks at the window differ.
    Screenshot before = d.ShootWindow();
    ASSERT_TRUE(d.WaitFor([&] {
      const Screenshot now = d.ShootWindow();
      const bool moved = now.width > 0 && now.CountDiffering(before) > 20;
      before = now;
      return moved;
    }));
    int x, y, w, h;
    ASSERT_TRUE(d.Geometry(x, y, w, h));

    d.Key("ctrl+s");
    ASSERT_TRUE(d.WaitFor([&] { return Pngs(dir + "/pictures").size() == 1; }));
    d.Key("ctrl+s");  // within the same second or not, a name of its own
    ASSERT_TRUE(d.WaitFor([&] { return Pngs(dir + "/pictures").size() == 2; }));
    const std::string saved = dir + "/pictures/" + Pngs(dir + "/pictures")[0];
    EXPECT_EQ(saved.find(dir + "/pictures/" + p.name + "-"), 0u) << saved;
    std::vector<uint32_t> pixels;
    int pw = 0, ph = 0;
    ASSERT_TRUE(d.WaitFor([&] { return form::ReadPng(saved, pw, ph, pixels); }));
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h - p.band);
    EXPECT_GT(
        std::count_if(pixels.begin(), pixels.end(), [&](uint32_t c) { return c != pixels[0]; }),
        20);

    d.Close();
    EXPECT_EQ(d.WaitExit(), 0);
    const std::string said = Slurp(err);
    EXPECT_NE(said.find(std::string(p.name) + ": picture saved to " + saved + "\n"),
              std::string::npos)
        << said;

    const std::string bytes = Slurp(clip);
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, nullptr);
    ASSERT_NE(dec, nullptr) << said;
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(dec, &info));
    EXPECT_EQ(static_cast<int>(info.canvas_width), pw);
    EXPECT_EQ(static_cast<int>(info.canvas_height), ph);
    EXPECT_GE(info.frame_count, 2u);
    WebPAnimDecoderDelete(dec);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

// A clip decoded: its size and each frame's pixels (0x00RRGGBB).
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::vector<uint32_t>> frames;
};

Decoded DecodeClip(const std::string& path) {
  Decoded out;
  const std::string bytes = Slurp(path);
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_BGRA;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (!dec) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  out.width = static_cast<int>(info.canvas_width);
  out.height = static_cast<int>(info.canvas_height);
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    uint8_t* bgra = nullptr;
    int ms = 0;
    if (!WebPAnimDecoderGetNext(dec, &bgra, &ms)) break;
    auto& f = out.frames.emplace_back(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < f.size(); ++i)
      f[i] = (uint32_t{bgra[4 * i + 2]} << 16) | (uint32_t{bgra[4 * i + 1]} << 8) | bgra[4 * i];
  }
  WebPAnimDecoderDelete(dec);
  return out;
}

// Waits until the window animates at one size: two looks in a row that differ, at the size the
// look before had too.
bool SettledAndAnimating(WindowDriver& d) {
  Screenshot before = d.ShootWindow();
  int moved = 0;
  return d.WaitFor([&] {
    const Screenshot now = d.ShootWindow();
    const bool same_size =
        now.width > 0 && now.width == before.width && now.height == before.height;
    moved = same_size && now.CountDiffering(before) > 20 ? moved + 1 : 0;
    before = now;
    return moved >= 3;
  });
}

std::string Folder(const char* name) {
  const std::string dir = testing::TempDir() + "clipwin_" + std::to_string(getpid()) + name;
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

// Under a window manager the clip has the size the user saw, after the window manager
// maximised the window or it went full screen, not the size of a first passing frame.
TEST(ClipWindow, TheClipHasTheWindowsSettledSize) {
  struct Case {
    const char* name;
    const char* path;
    const char* args;
    const char* title;
  };
  for (const Case& c : {Case{"fizz", FIZZ_PATH, "", "Fizzmoor"},
                        Case{"idler", IDLER_PATH, " --fullscreen", "VornDots Win32"}}) {
    SCOPED_TRACE(c.name);
    const std::string dir = Folder(c.name), clip = dir + "/clip.webp";
    WindowDriver d(WindowDriver::kWindowManager);
    ASSERT_TRUE(d.DisplayReady());
    ASSERT_TRUE(d.Start(
        "/bin/sh",
        {"-c", std::string("exec ") + c.path + c.args + " --record " + clip + " 2>" + dir + "/err"},
        c.title));
    ASSERT_TRUE(SettledAndAnimating(d));
    int x, y, w, h;
    ASSERT_TRUE(d.Geometry(x, y, w, h));
    EXPECT_GT(w, 600);
    d.Close();
    EXPECT_EQ(d.WaitExit(), 0);
    const Decoded got = DecodeClip(clip);
    EXPECT_EQ(got.width, w) << Slurp(dir + "/err");
    EXPECT_EQ(got.height, h);
    EXPECT_GE(got.frames.size(), 2u);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

// fizz resized twice: the clip holds no frame that was never shown (the 3-D view's black
// picture before it is drawn at the new size, all 0,0,0 where fizz's background is not).
TEST(ClipWindow, AResizeAddsNoFrameThatWasNotShown) {
  const std::string dir = Folder("resize"), clip = dir + "/clip.webp";
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(
      d.Start("/bin/sh",
              {"-c", std::string("exec ") + FIZZ_PATH + " -geometry 400x300+10+40 --record " +
                         clip + " 2>" + dir + "/err"},
              "Fizzmoor"));
  ASSERT_TRUE(SettledAndAnimating(d));
  for (const auto& [w, h] : {std::pair{600, 300}, std::pair{300, 300}}) {
    d.ResizeTo(w, h);
    ASSERT_TRUE(d.WaitFor([&] {
      int x, y, cw, ch;
      return d.Geometry(x, y, cw, ch) && cw == w && ch == h;
    }));
    ASSERT_TRUE(SettledAndAnimating(d));
  }
  d.Close();
  EXPECT_EQ(d.WaitExit(), 0);
  const Decoded got = DecodeClip(clip);
  ASSERT_GE(got.frames.size(), 6u) << Slurp(dir + "/err");
  for (size_t i = 0; i < got.frames.size(); ++i)
    EXPECT_GT(std::count_if(got.frames[i].begin(), got.frames[i].end(),
                            [](uint32_t p) { return p != 0; }),
              0)
        << "frame " << i << " is all black";
  std::system(("rm -rf '" + dir + "'").c_str());
}

// The X server killed under a recording program: what was recorded is written, as on SIGTERM,
// and the program says why it ended, with status 0.
TEST(ClipWindow, TheDisplayGoingAwayWritesTheClip) {
  const std::string dir = Folder("gone"), clip = dir + "/clip.webp";
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(
      d.Start("/bin/sh",
              {"-c", std::string("exec ") + VORN_PATH + " --record " + clip + " 2>" + dir + "/err"},
              "VornDots 19981107"));
  ASSERT_TRUE(SettledAndAnimating(d));
  d.KillDisplay();
  EXPECT_EQ(d.WaitExit(), 0);
  const std::string said = Slurp(dir + "/err");
  EXPECT_NE(said.find("vorn: the display went away\n"), std::string::npos) << said;
  const Decoded got = DecodeClip(clip);
  EXPECT_GE(got.frames.size(), 2u) << said;
  EXPECT_GT(got.width, 0);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
