// The frame-rate meter and cap.
#include "form/frame_rate.h"

#include <cmath>

namespace form {

void FrameMeter::Frame(Clock::time_point now) {
  if (frames_ < 0) {
    start_ = now;
    frames_ = 0;
    return;
  }
  ++frames_;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  if (seconds >= 0.5) {
    rate_ = frames_ / seconds;
    start_ = now;
    frames_ = 0;
  }
}

FrameCap::FrameCap(double max_fps) {
  // Caps above a million frames a second are no cap at all.
  if (std::isfinite(max_fps) && max_fps > 1e-6 && max_fps < 1e6) period_ = 1.0 / max_fps;
}

void FrameCap::Start(Clock::time_point now) {
  if (!Capped()) return;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
  if (!started_ || next_ + period < now) next_ = now;
  started_ = true;
  next_ += period;
}

double FrameCap::Wait(Clock::time_point now) const {
  if (!Capped() || !started_ || next_ <= now) return 0.0;
  return std::chrono::duration<double>(next_ - now).count();
}

}  // namespace form
