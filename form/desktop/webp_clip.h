// Animated WebP clips through libwebp's animation encoder: each frame is encoded as it is
// added (only the compressed frames are kept), lossless so that single-pixel dots stay exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct WebPAnimEncoder;

namespace form {

class WebpClip {
 public:
  // WebP holds pictures of at most this many pixels a side.
  static constexpr int kMaxSide = 16383;

  // A clip of width x height (1..kMaxSide each); Error() is set when it cannot be made.
  WebpClip(int width, int height);
  ~WebpClip();
  WebpClip(const WebpClip&) = delete;
  WebpClip& operator=(const WebpClip&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Error() const { return error_; }

  // Adds a frame shown from `timestamp_ms` on (not before the last one's): 0x00RRGGBB pixels,
  // the top byte ignored, rows `stride` pixels apart. A picture of another size (a window
  // resized, or gone full screen) is scaled to fit, nearest pixel, centred on black.
  bool Add(const uint32_t* pixels, int width, int height, size_t stride, int timestamp_ms);
  // Ends the last frame at `end_ms` and gives the whole clip's bytes.
  bool Finish(int end_ms, std::string& bytes);

 private:
  bool Fail(const std::string& what);

  WebPAnimEncoder* encoder_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};

}  // namespace form
