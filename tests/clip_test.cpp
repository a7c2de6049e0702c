// --record as a user runs it: each program's headless clip decoded again with libwebp's own
// animation decoder and held against the PNGs of the same runs; bad paths refused with the
// system's reason, before any frame runs and without touching a file that is there.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "form/application.h"
#include "form/desktop/png_file.h"
#include "form/desktop/recorder.h"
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

// The clip takes the size shown longest, not the first frame's (a window before the window
// manager maximised it): frames of other sizes are scaled to fit it, centred on black, and a
// frame that is the one before again only makes that one last longer.
TEST(Record, TheClipTakesTheSizeShownLongest) {
  const std::string path = TempFolder() + "/fit.webp";
  const std::vector<uint32_t> a = {0x102030, 0x405060, 0x708090, 0xa0b0c0,
                                   0xffffff, 0x0000ff, 0x00ff00, 0xff0000};  // 4x2
  std::vector<uint32_t> doubled(8 * 4);                                      // 8x4, each 2x2
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) doubled[y * 8 + x] = a[(y / 2) * 4 + x / 2] | 0xab000000u;
  const std::vector<uint32_t> red = {0xff0000, 0xff0000, 0xff0000, 0xff0000};  // 2x2
  std::vector<uint32_t> b = a;
  b[5] = 0x123456;  // one pixel changed, an odd one
  {
    form::WebpClip clip;
    ASSERT_EQ(clip.Error(), "");
    ASSERT_TRUE(clip.Add(red.data(), 2, 2, 2, 0));  // the passing first size
    ASSERT_TRUE(clip.Add(a.data(), 4, 2, 4, 10));
    ASSERT_TRUE(clip.Add(a.data(), 4, 2, 4, 60));  // the same again
    ASSERT_TRUE(clip.Add(b.data(), 4, 2, 4, 100));
    ASSERT_TRUE(clip.Add(doubled.data(), 8, 4, 8, 250));
    std::string bytes;
    int sink_error = 0;
    ASSERT_TRUE(clip.Finish(
        300,
        [&bytes](const void* data, size_t n) {
          bytes.append(static_cast<const char*>(data), n);
          return 0;
        },
        sink_error))
        << clip.Error();
    EXPECT_EQ(clip.Width(), 4);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  Clip clip;
  ASSERT_TRUE(Decode(path, clip));
  EXPECT_EQ(clip.width, 4);
  EXPECT_EQ(clip.height, 2);
  EXPECT_EQ(clip.loops, 0);
  ASSERT_EQ(clip.frames.size(), 4u);
  EXPECT_EQ(clip.frames[0],
            (std::vector<uint32_t>{0, 0xff0000, 0xff0000, 0, 0, 0xff0000, 0xff0000, 0}));
  EXPECT_EQ(clip.frames[1], a);
  EXPECT_EQ(clip.frames[2], b);
  EXPECT_EQ(clip.frames[3], a);  // the doubled picture, scaled
  EXPECT_EQ(clip.ends_ms, (std::vector<int>{10, 100, 250, 300}));

  // Beyond what WebP holds, and nothing at all.
  form::WebpClip wide;
  const std::vector<uint32_t> row(16384);
  EXPECT_FALSE(wide.Add(row.data(), 16384, 1, 16384, 0));
  EXPECT_NE(wide.Error(), "");
  form::WebpClip none;
  int sink_error = 0;
  EXPECT_FALSE(none.Finish(
      5, [](const void*, size_t) { return 0; }, sink_error));
  EXPECT_EQ(none.Error(), "no frame to record");
}

// A window's recorder as the event loop drives it, the frames shown 50 a second: it takes only
// frames that put a picture on the screen (not a 3-D view's black one before it is drawn),
// and every frame due is in the clip or counted in the message that says it was left out.
TEST(Record, AWindowsClipHoldsEveryFrameShownOrSaysWhatItLeftOut) {
  const std::string path = TempFolder() + "/window.webp";
  form::Application app(true);
  form::Options opt;
  opt.record = path;
  opt.record_fps = 50;
  const int kW = 640, kH = 480, kShown = 40;
  uint32_t seed = 1;
  int frame = 0;
  form::Recorder recorder("test", opt, [&](std::vector<uint32_t>& px, int& w, int& h) {
    w = kW;
    h = kH;
    px.assign(static_cast<size_t>(w) * h, 0u);  // black until drawn
    if (frame % 3 == 0) return true;            // a frame that showed nothing
    for (uint32_t& p : px) p = (seed = seed * 1664525u + 1013904223u) >> 8;  // slow to pack
    return true;
  });
  app.SetOnIdle([&](bool& done) {
    done = false;
    ++frame;
    if (frame % 3 != 0) app.NotePictureShown();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  ASSERT_TRUE(recorder.Start(app));
  testing::internal::CaptureStderr();
  while (frame < kShown * 3 / 2) app.RunIdle();
  EXPECT_EQ(recorder.Finish(0), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  Clip clip;
  ASSERT_TRUE(Decode(path, clip));
  long left_out = 0;
  if (said.find(" frames left out of " + path + ": encoding could not keep up") !=
      std::string::npos)
    left_out = std::stol(said.substr(said.find("test: ") + 6));
  EXPECT_EQ(static_cast<long>(clip.frames.size()) + left_out, kShown) << said;
  for (size_t i = 0; i < clip.frames.size(); ++i)
    EXPECT_LT(std::count(clip.frames[i].begin(), clip.frames[i].end(), 0u), kW * kH / 100) << i;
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

// The largest resident size of `command` (run by sh), in kB.
long MaxRssKb(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// A long clip needs no more memory than a short one: the frames wait in a temporary file.
TEST(Record, MemoryStaysTheSameHoweverLongTheClip) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory back in its quarantine: the peak grows "
                  "with everything the run frees";
#endif
  const std::string dir = TempFolder();
  const auto run = [&](int frames) {
    return MaxRssKb("exec env -u DISPLAY " IDLER_PATH
                    " --headless --seed 3 --trails --size 400x400 --frames " +
                    std::to_string(frames) + " --record " + dir + "/long.webp >/dev/null");
  };
  const long short_kb = run(30), long_kb = run(900);
  ASSERT_GT(short_kb, 0);
  ASSERT_GT(long_kb, 0);
  EXPECT_LT(long_kb - short_kb, 4096)
      << short_kb << " kB for 30 frames, " << long_kb << " kB for 900";
  Clip clip;
  ASSERT_TRUE(Decode(dir + "/long.webp", clip));
  EXPECT_EQ(clip.frames.size(), 900u);
}

// "--record -" writes the clip, and only the clip, to standard output (the rate goes to
// standard error); a reader that went away is a reason and status 1, not a silent death by
// SIGPIPE; the clip and the picture cannot share standard output.
TEST(Record, StandardOutputHoldsTheClipAlone) {
  const std::string dir = TempFolder();
  Result r = RunProgram(IDLER_PATH, "--headless --seed 2 --frames 3 --size 60x50 --record -", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(" fps\n"), std::string::npos) << r.err;
  std::ofstream(dir + "/out.webp", std::ios::binary) << r.out;
  Clip clip;
  ASSERT_TRUE(Decode(dir + "/out.webp", clip));
  EXPECT_EQ(clip.frames.size(), 3u);
  EXPECT_EQ(clip.width, 60);
  EXPECT_EQ(clip.ends_ms.back(), 100);

  r = RunProgram(IDLER_PATH, "--headless --frames 3 --record - --png -", dir);
  EXPECT_EQ(r.status, 2);  // as any option that does not go with another
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--record - and --png - cannot both write to standard output"),
            std::string::npos)
      << r.err;

  // The reader is gone before the clip is written.
  const std::string status = dir + "/status", err = dir + "/err";
  std::system(("(env -u DISPLAY " IDLER_PATH
               " --headless --seed 2 --frames 20 --size 200x200 --record - 2>" +
               err + "; echo $? >" + status + ") | true")
                  .c_str());
  EXPECT_EQ(Slurp(status), "1\n");
  EXPECT_NE(Slurp(err).find("idler: cannot record to -: Broken pipe\n"), std::string::npos)
      << Slurp(err);
}

}  // namespace
