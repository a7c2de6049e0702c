// The recorder's two threads: the program's copies each frame shown and queues it; the
// encoder's thread takes the frames one at a time into the clip.
#include "form/desktop/recorder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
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

// Frames of a window waiting for the encoder, at most this many bytes of them (two at least):
// about a second of a 622x656 window, time enough for frames that encode slowly now and then.
// Headless, the frames wait for the encoder: two in the queue keep it busy.
constexpr size_t kQueueBytes = size_t{48} << 20;
constexpr size_t kHeadlessQueueFrames = 2;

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
  bool finished = false;

  // The program's side.
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  double next_due_ms = 0.0;
  long frames = 0;
  long dropped = 0;  // due, but the queue was full
  unsigned long shown_seen = 0;
  std::vector<ClipFrame> spare;  // buffers the encoder is done with

  // Handed over under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<ClipFrame> queue;
  size_t queued_bytes = 0;
  bool ending = false;
  std::string error;  // the encoder's first failure

  // The encoder's side.
  std::thread encoder;
  std::unique_ptr<WebpClip> clip;
  int last_ms = 0;

  void Encode() {
    for (;;) {
      ClipFrame work;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return !queue.empty() || ending; });
        if (queue.empty()) return;
        work = std::move(queue.front());
        queue.pop_front();
      }
      std::string failure;
      try {
        if (!clip->Add(work.pixels.data(), work.width, work.height, static_cast<size_t>(work.width),
                       work.ms))
          failure = clip->Error();
        last_ms = work.ms;
      } catch (const std::exception& e) {
        failure = e.what();
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        queued_bytes -= work.pixels.size() * sizeof(uint32_t);
        if (!failure.empty() && error.empty()) error = failure;
        if (spare.size() < 2) spare.push_back(std::move(work));
      }
      changed.notify_all();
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
  if (s_->app) {
    s_->app->SetAfterFrame(nullptr);
    s_->app->SetOnDisplayLost(nullptr);
  }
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
  s_->clip = std::make_unique<WebpClip>();
  if (!s_->clip->Error().empty()) {
    s_->Say(s_->clip->Error());
    return false;
  }
  // A reader that goes away is a reason to say, not a signal that ends the program unsaid.
  std::signal(SIGPIPE, SIG_IGN);
  s_->started = true;
  s_->app = &app;
  s_->shown_seen = app.PicturesShown();
  app.SetAfterFrame([this] { Frame(); });
  // The display gone (the X server ended): what was recorded is written all the same.
  app.SetOnDisplayLost([this] { return Finish(0); });
  s_->encoder = std::thread([s = s_.get()] { s->Encode(); });
  return true;
}

void Recorder::Frame() {
  State& s = *s_;
  if (!s.every_frame) {
    // Only a frame that put a new picture on the screen: not one whose drawing is still to
    // come (a 3-D view just resized, or not yet drawn).
    const unsigned long shown = s.app ? s.app->PicturesShown() : 0;
    if (shown == s.shown_seen) return;
    s.shown_seen = shown;
  }
  const auto now = State::Clock::now();
  if (s.frames == 0 && s.dropped == 0) s.start = now;
  const double ms = std::chrono::duration<double, std::milli>(now - s.start).count();
  const double spacing = 1000.0 / s.fps;
  // Due at the clip's rate on average: a frame that comes a little early is taken when the
  // one before came late, but never sooner than 3/4 of a frame's time after it, as players
  // show very short frames far longer.
  if (!s.every_frame && s.frames + s.dropped > 0 && ms < s.next_due_ms) return;
  s.next_due_ms = std::max(s.next_due_ms + spacing, ms + 0.75 * spacing);
  ClipFrame grabbed;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.every_frame && !s.queue.empty() && s.queued_bytes >= kQueueBytes) {
      ++s.dropped;  // the encoder is behind by more than the queue holds
      return;
    }
    if (!s.spare.empty()) {
      grabbed = std::move(s.spare.back());
      s.spare.pop_back();
    }
  }
  if (!s.area || !s.area(grabbed.pixels, grabbed.width, grabbed.height)) return;
  grabbed.ms = Ms(s.every_frame ? s.frames * 1000.0 / s.fps + 0.5 : ms);
  ++s.frames;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    // Headless, every frame goes in: the frames wait for the encoder.
    if (s.every_frame) s.changed.wait(lock, [&] { return s.queue.size() < kHeadlessQueueFrames; });
    s.queued_bytes += grabbed.pixels.size() * sizeof(uint32_t);
    s.queue.push_back(std::move(grabbed));
  }
  s.changed.notify_all();
}

int Recorder::Finish(int status) {
  if (!s_ || !s_->started || s_->finished) return status;
  State& s = *s_;
  s.finished = true;
  const double shown_ms =
      std::chrono::duration<double, std::milli>(State::Clock::now() - s.start).count();
  if (s.app) {
    s.app->SetAfterFrame(nullptr);
    s.app->SetOnDisplayLost(nullptr);
  }
  s.app = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ending = true;
  }
  s.changed.notify_all();
  if (s.encoder.joinable()) s.encoder.join();
  std::string error = s.error;
  if (error.empty() && s.frames == 0) error = "no frame to record";
  if (s.dropped > 0)
    std::fprintf(stderr,
                 "%s: %ld of %ld frames left out of %s: encoding could not keep up (a smaller "
                 "window or a lower --record-fps keeps them all)\n",
                 s.program.c_str(), s.dropped, s.dropped + s.frames, s.path.c_str());
  // The last frame lasts one frame's time headless, and until the end in a window.
  const int end_ms =
      s.every_frame ? Ms(s.frames * 1000.0 / s.fps + 0.5) : std::max(s.last_ms + 1, Ms(shown_ms));
  if (error.empty())
    WriteFileWhole(
        s.path,
        [&s, end_ms](int fd, int& e, std::string& message) {
          if (s.clip->Finish(
                  end_ms, [fd](const void* data, size_t n) { return WriteAll(fd, data, n); }, e))
            return true;
          if (e == 0) message = s.clip->Error();
          return false;
        },
        &error);
  s.clip.reset();
  if (error.empty()) return status;
  s.Say(error);
  return 1;
}

}  // namespace form
