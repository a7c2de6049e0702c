// --record as a user runs it: each program's headless clip decoded again with libwebp's own
// animation decoder and held against the PNGs of the same runs; bad paths refused with the
// system's reason, before any frame runs and without touching a file that is there.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form/desktop/png_file.h"
#include "form/desktop/webp_clip.h"
#include "tests/test_util.h"

namespace {

using test_util::Slurp;

struct Result {
  int status = -1;
  std::string out, err;
};

// A folder of this test's own, empty.
std::string TempFolder() {
  const std::string dir = testing::TempDir() + "clip_" + std::to_string(getpid()) + "_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name();
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

// The folder's entries, sorted, hidden ones too.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

Result RunProgram(const std::string& program, const std::string& args, const std::string& dir) {
  const std::string out = dir + ".out";
  const std::string err = out + ".err";
  const int raw =
      std::system(("env -u DISPLAY " + program + " " + args + " >" + out + " 2>" + err).c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

// A clip decoded frame by frame: each frame the whole canvas, 0x00RRGGBB.
struct Clip {
  int width = 0, height = 0, loops = -1;
  std::vector<std::vector<uint32_t>> frames;
  std::vector<int> ends_ms;  // each frame's end
};

bool Decode(const std::string& path, Clip& clip) {
  const std::string bytes = Slurp(path);
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (!dec) return false;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  clip.width = static_cast<int>(info.canvas_width);
  clip.height = static_cast<int>(info.canvas_height);
  clip.loops = static_cast<int>(info.loop_count);
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    uint8_t* rgba = nullptr;
    int end = 0;
    if (!WebPAnimDecoderGetNext(dec, &rgba, &end)) break;
    std::vector<uint32_t>& f =
        clip.frames.emplace_back(static_cast<size_t>(clip.width) * clip.height);
    for (size_t i = 0; i < f.size(); ++i)
      f[i] = (uint32_t{rgba[4 * i]} << 16) | (uint32_t{rgba[4 * i + 1]} << 8) | rgba[4 * i + 2];
    clip.ends_ms.push_back(end);
  }
  WebPAnimDecoderDelete(dec);
  return !clip.frames.empty();
}

// Pixels of `frame` that differ from the PNG's.
int Differing(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& png) {
  if (frame.size() != png.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < frame.size(); ++i) n += frame[i] != png[i];
  return n;
}

// A resized window's frames fit the clip's size: scaled, centred on black; the frames keep
// their times.
TEST(Record, FramesOfAnotherSizeFitTheClip) {
  const std::string path = TempFolder() + "/fit.webp";
  const std::vector<uint32_t> a = {0x102030, 0x405060, 0x708090, 0xa0b0c0,
                                   0xffffff, 0x0000ff, 0x00ff00, 0xff0000};  // 4x2
  std::vector<uint32_t> doubled(8 * 4);                                      // 8x4, each 2x2
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) doubled[y * 8 + x] = a[(y / 2) * 4 + x / 2] | 0xab000000u;
  const std::vector<uint32_t> red = {0xff0000, 0xff0000, 0xff0000, 0xff0000};  // 2x2
  {
    form::WebpClip clip(4, 2);
    ASSERT_EQ(clip.Error(), "");
    ASSERT_TRUE(clip.Add(a.data(), 4, 2, 4, 0));
    ASSERT_TRUE(clip.Add(doubled.data(), 8, 4, 8, 100));
    ASSERT_TRUE(clip.Add(red.data(), 2, 2, 2, 250));
    std::string bytes;
    ASSERT_TRUE(clip.Finish(400, bytes)) << clip.Error();
    std::ofstream(path, std::ios::binary) << bytes;
  }
  Clip clip;
  ASSERT_TRUE(Decode(path, clip));
  EXPECT_EQ(clip.width, 4);
  EXPECT_EQ(clip.height, 2);
  // The doubled picture is the first again: the encoder folds it into the first frame.
  ASSERT_EQ(clip.frames.size(), 2u);
  EXPECT_EQ(clip.frames[0], a);
  EXPECT_EQ(clip.frames[1],
            (std::vector<uint32_t>{0, 0xff0000, 0xff0000, 0, 0, 0xff0000, 0xff0000, 0}));
  EXPECT_EQ(clip.ends_ms, (std::vector<int>{250, 400}));

  EXPECT_NE(form::WebpClip(16384, 1).Error(), "");  // beyond what WebP holds
  EXPECT_NE(form::WebpClip(0, 5).Error(), "");
}

struct Program {
  const char* name;
  const char* path;
  const char* args;  // what makes the run the same each time
};

const Program kPrograms[] = {{"vorn", VORN_PATH, ""},
                             {"idler", IDLER_PATH, "--seed 7"},
                             {"curlicue", CURLICUE_PATH, ""},
                             {"fizz", FIZZ_PATH, ""},
                             {"yoyo", YOYO_PATH, ""}};

// N frames give N frames 1/30 s apart (or --record-fps's), the drawing area's size, looping;
// the first is the picture after one frame and the last the picture --png writes.
TEST(Record, HeadlessClipHoldsEveryFrameAsDrawn) {
  const std::string dir = TempFolder();
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string base = dir + "/" + p.name, size = " --size 260x240 ";
    Result r = RunProgram(
        p.path, std::string("--headless --frames 1") + size + p.args + " --png " + base + "1.png",
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const int kFrames = 6;
    for (const char* fps : {"", " --record-fps 8"}) {
      SCOPED_TRACE(fps);
      r = RunProgram(p.path,
                     "--headless --frames " + std::to_string(kFrames) + size + p.args + fps +
                         " --png " + base + "N.png --record " + base + ".webp",
                     dir);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      Clip clip;
      ASSERT_TRUE(Decode(base + ".webp", clip));
      std::vector<uint32_t> first, last;
      int w1, h1, wn, hn;
      ASSERT_TRUE(form::ReadPng(base + "1.png", w1, h1, first));
      ASSERT_TRUE(form::ReadPng(base + "N.png", wn, hn, last));
      EXPECT_EQ(clip.width, wn);
      EXPECT_EQ(clip.height, hn);
      EXPECT_EQ(clip.loops, 0);  // forever
      ASSERT_EQ(clip.frames.size(), static_cast<size_t>(kFrames));
      const int step = *fps ? 125 : 33;  // ms; 1000/30 rounds to 33, 67, 100, ...
      EXPECT_EQ(clip.ends_ms.front(), step);
      EXPECT_EQ(clip.ends_ms.back(), *fps ? kFrames * 125 : kFrames * 1000 / 30);
      ASSERT_EQ(w1, wn);
      EXPECT_EQ(Differing(clip.frames.front(), first), 0);
      EXPECT_EQ(Differing(clip.frames.back(), last), 0);
      EXPECT_GT(Differing(clip.frames.front(), last), 0);  // it did move
    }
  }
}

// A path that cannot be written is refused with the system's reason before the frames run
// (no frame-rate line), status 1, and leaves the folder as it was; a clip with no frame
// replaces nothing either. A good run replaces a file that is there.
TEST(Record, BadPathsAndEmptyClipsChangeNothing) {
  const std::string dir = TempFolder();
  const std::string kept = dir + "/kept.webp";
  std::ofstream(kept) << "the user's own file";
  std::system(("mkdir '" + dir + "/sub'").c_str());
  const std::string huge(5000, 'n');
  struct Case {
    std::string args;
    std::string reason;
    bool frames_ran;
  } cases[] = {
      {"--frames 3 --record " + dir + "/missing/a.webp", "No such file or directory", false},
      {"--frames 3 --record " + dir + "/sub", "Is a directory", false},
      {"--frames 3 --record " + dir + "/kept.webp/a.webp", "Not a directory", false},
      {"--frames 3 --record " + dir + "/" + huge + ".webp", "File name too long", false},
      {"--frames 0 --record " + kept, "no frame to record", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.substr(0, 120));
    const Result r = RunProgram(IDLER_PATH, "--headless --seed 1 " + c.args, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("idler: cannot record to " + dir, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": " + c.reason + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find(" fps") != std::string::npos, c.frames_ran) << r.out;
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"kept.webp", "sub"}));
    EXPECT_EQ(Slurp(kept), "the user's own file");
  }
  // A clip made whole replaces the file.
  Result r =
      RunProgram(IDLER_PATH, "--headless --seed 1 --frames 2 --size 50x40 --record " + kept, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  Clip clip;
  ASSERT_TRUE(Decode(kept, clip));
  EXPECT_EQ(clip.frames.size(), 2u);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"kept.webp", "sub"}));
  struct stat st;
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // as any new file of the user's
}

}  // namespace
