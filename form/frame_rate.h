// Measuring and capping the frame rate by the steady clock: a meter that gives the frames per
// second of the last half second or more, and a cap that says how long to wait before the
// next frame may start (the loop waits in its event wait, never in a busy loop).
// offers: FrameMeter, FrameCap; not offered: waiting itself, per-frame timing statistics.
#pragma once

#include <chrono>

namespace form {

using Clock = std::chrono::steady_clock;

class FrameMeter {
 public:
  // One frame was drawn at `now`.
  void Frame(Clock::time_point now = Clock::now());
  // Frames per second over the last completed period of at least half a second; 0 until then.
  double Rate() const { return rate_; }

 private:
  Clock::time_point start_{};
  int frames_ = -1;  // -1: no period started yet
  double rate_ = 0.0;
};

class FrameCap {
 public:
  // `max_fps` <= 0 (or not a number) means no cap.
  explicit FrameCap(double max_fps = 0.0);
  bool Capped() const { return period_ > 0.0; }
  // A frame starts at `now`: the next may start one period later. A loop that fell behind by
  // more than a period starts afresh rather than catching up with a burst of frames.
  void Start(Clock::time_point now = Clock::now());
  // Seconds from `now` until the next frame may start; 0 when it may start at once.
  double Wait(Clock::time_point now = Clock::now()) const;

 private:
  double period_ = 0.0;  // seconds
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace form
