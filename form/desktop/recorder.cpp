// The recorder's two threads: the program's copies each frame into a spare buffer and hands
// it over; the encoder's thread takes one frame at a time into the WebP encoder.
#include "form/desktop/recorder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "form/desktop/file_write.h"
#include "form/desktop/webp_clip.h"

namespace form {
namespace {

// Milliseconds as the encoder takes them; a clip of more than 24 days stays at its end.
int Ms(double ms) {
  return ms < std::numeric_limits<int>::max() ? static_cast<int>(ms)
                                              : std::numeric_limits<int>::max();
}

}  // namespace

struct ClipFrame {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  int ms = 0;
};

struct Recorder::State {
  std::string program;
  std::string path;
  DrawingArea area;
  bool every_frame = false;  // headless: all frames, none left out
  int fps = 0;
  Application* app = nullptr;
  bool started = false;

  // The program's side.
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  double next_due_ms = 0.0;
  long frames = 0;
  ClipFrame grabbed;

  // Handed over under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  ClipFrame pending;
  bool has_pending = false;
  bool ending = false;
  std::string error;  // the encoder's first failure

  // The encoder's side.
  std::thread encoder;
  std::unique_ptr<WebpClip> clip;
  int last_ms = 0;

  void Encode() {
    ClipFrame work;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return has_pending || ending; });
        if (!has_pending) return;
        std::swap(work, pending);
        has_pending = false;
      }
      changed.notify_all();
      std::string failure;
      try {
        if (!clip) {
          clip = std::make_unique<WebpClip>(work.width, work.height);
          failure = clip->Error();
        }
        if (failure.empty() && !clip->Add(work.pixels.data(), work.width, work.height,
                                          static_cast<size_t>(work.width), work.ms))
          failure = clip->Error();
        last_ms = work.ms;
      } catch (const std::exception& e) {
        failure = e.what();
      }
      if (!failure.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        if (error.empty()) error = failure;
      }
    }
  }

  void Say(const std::string& why) const {
    std::fprintf(stderr, "%s: cannot record to %s: %s\n", program.c_str(), path.c_str(),
                 why.c_str());
  }
};

Recorder::Recorder(const std::string& program, const Options& opt, DrawingArea area) {
  if (opt.record.empty()) return;
  s_ = std::make_unique<State>();
  s_->program = program;
  s_->path = opt.record;
  s_->area = std::move(area);
  s_->every_frame = opt.headless;
  s_->fps = opt.record_fps > 0 ? opt.record_fps : opt.headless ? kHeadlessFps : kMaxWindowFps;
}

Recorder::~Recorder() {
  if (!s_) return;
  if (s_->app) s_->app->SetAfterFrame(nullptr);
  if (s_->encoder.joinable()) {
    {
      std::lock_guard<std::mutex> lock(s_->mutex);
      s_->ending = true;
    }
    s_->changed.notify_all();
    s_->encoder.join();
  }
}

bool Recorder::Start(Application& app) {
  if (!s_) return true;
  // Checked now, so that a bad path ends the program before anything runs; the file itself is
  // written when the clip is complete.
  std::string reason;
  if (!CanWriteFile(s_->path, &reason)) {
    s_->Say(reason);
    return false;
  }
  s_->started = true;
  s_->app = &app;
  app.SetAfterFrame([this] { Frame(); });
  s_->encoder = std::thread([s = s_.get()] { s->Encode(); });
  return true;
}

void Recorder::Frame() {
  State& s = *s_;
  const auto now = State::Clock::now();
  if (s.frames == 0) s.start = now;
  const double ms = std::chrono::duration<double, std::milli>(now - s.start).count();
  const double spacing = 1000.0 / s.fps;
  if (!s.every_frame) {
    // Due at the clip's rate on average: a frame that comes a little early is taken when the
    // one before came late, but never sooner than 3/4 of a frame's time after it, as players
    // show very short frames far longer. While the encoder is busy the frames go by.
    if (s.frames > 0 && ms < s.next_due_ms) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.has_pending) return;
  }
  if (!s.area || !s.area(s.grabbed.pixels, s.grabbed.width, s.grabbed.height)) return;
  s.grabbed.ms = Ms(s.every_frame ? s.frames * 1000.0 / s.fps + 0.5 : ms);
  s.next_due_ms = std::max(s.next_due_ms + spacing, ms + 0.75 * spacing);
  ++s.frames;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.has_pending; });
    std::swap(s.pending, s.grabbed);
    s.has_pending = true;
  }
  s.changed.notify_all();
}

int Recorder::Finish(int status) {
  if (!s_ || !s_->started) return status;
  State& s = *s_;
  const double shown_ms =
      std::chrono::duration<double, std::milli>(State::Clock::now() - s.start).count();
  if (s.app) s.app->SetAfterFrame(nullptr);
  s.app = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ending = true;
  }
  s.changed.notify_all();
  if (s.encoder.joinable()) s.encoder.join();
  std::string error = s.error;
  if (error.empty() && !s.clip) error = "no frame to record";
  // The last frame lasts one frame's time headless, and until the end in a window.
  const int end_ms =
      s.every_frame ? Ms(s.frames * 1000.0 / s.fps + 0.5) : std::max(s.last_ms + 1, Ms(shown_ms));
  std::string bytes;
  if (error.empty() && !s.clip->Finish(end_ms, bytes)) error = s.clip->Error();
  s.clip.reset();
  if (error.empty())
    WriteFileWhole(
        s.path,
        [&bytes](int fd, int& e, std::string&) {
          return (e = WriteAll(fd, bytes.data(), bytes.size())) == 0;
        },
        &error);
  if (error.empty()) return status;
  s.Say(error);
  return 1;
}

}  // namespace form
