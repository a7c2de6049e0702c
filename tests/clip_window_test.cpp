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

}  // namespace
