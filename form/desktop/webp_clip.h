// Animated WebP clips, lossless so that single-pixel dots stay exact. Each frame is encoded as
// it is added, at its own size, and goes to an unnamed temporary file at once: memory stays
// the same however long the clip. At the end the clip takes the size that was shown longest
// (not a passing first size, before a window manager maximised the window), frames of other
// sizes are scaled to fit it, and the file is written in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace form {

class WebpClip {
 public:
  // WebP holds pictures of at most this many pixels a side.
  static constexpr int kMaxSide = 16383;

  // Error() is set when no temporary file can be had.
  WebpClip();
  ~WebpClip();
  WebpClip(const WebpClip&) = delete;
  WebpClip& operator=(const WebpClip&) = delete;

  const std::string& Error() const { return error_; }

  // Adds a frame shown from `timestamp_ms` on (not before the last one's): 0x00RRGGBB pixels,
  // the top byte ignored, rows `stride` pixels apart, 1 to kMaxSide a side. A frame the same
  // as the one before only makes that one last longer.
  bool Add(const uint32_t* pixels, int width, int height, size_t stride, int timestamp_ms);

  // Takes the clip's bytes in order; returns 0 or an errno value.
  using Sink = std::function<int(const void* data, size_t size)>;
  // Ends the last frame at `end_ms` and gives the whole clip to `sink`. False with Error()
  // set, or with `sink_error` when the sink failed.
  bool Finish(int end_ms, const Sink& sink, int& sink_error);

  // The canvas's size, once Finish chose it.
  int Width() const { return canvas_.first; }
  int Height() const { return canvas_.second; }

 private:
  bool Fail(const std::string& what);

  std::FILE* frames_ = nullptr;  // the encoded frames, each after a fixed header
  std::vector<uint32_t> last_;   // the last frame added, to encode the next one's changes
  int last_w_ = 0, last_h_ = 0, last_ms_ = 0;
  bool any_ = false;
  std::map<std::pair<int, int>, long long> shown_ms_;  // by size
  std::pair<int, int> canvas_{0, 0};
  std::string error_;
};

}  // namespace form
