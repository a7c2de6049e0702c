// The clip's encoder settings and the copy of each frame into libwebp's ARGB picture.
#include "form/desktop/webp_clip.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <vector>

namespace form {

WebpClip::WebpClip(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Fail("a WebP picture is 1 to " + std::to_string(kMaxSide) + " pixels a side, not " +
         std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) {
    Fail("libwebp's version does not match");
    return;
  }
  options.anim_params.loop_count = 0;  // forever
  options.anim_params.bgcolor = 0xff000000;
  encoder_ = WebPAnimEncoderNew(width, height, &options);
  if (!encoder_) Fail("out of memory");
}

WebpClip::~WebpClip() {
  WebPAnimEncoderDelete(encoder_);
}

bool WebpClip::Fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool WebpClip::Add(const uint32_t* pixels, int width, int height, size_t stride, int timestamp_ms) {
  if (!encoder_) return false;
  WebPConfig config;
  if (!WebPConfigInit(&config)) return Fail("libwebp's version does not match");
  // Lossless: the pictures are flat black with scattered single-pixel dots, which lossy
  // coding smears and packs worse (twice the size for vorn). Effort 1 of 6 at quality 50
  // packs a third of effort 0's size for about 4 ms a frame of 300x300; more effort gains
  // under 1%.
  config.lossless = 1;
  config.method = 1;
  config.quality = 50;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return Fail("libwebp's version does not match");
  picture.use_argb = 1;
  picture.width = width_;
  picture.height = height_;
  if (!WebPPictureAlloc(&picture)) return Fail("out of memory");
  // The picture's place in the clip: all of it at the clip's size, else scaled to fit.
  const double scale =
      std::min(static_cast<double>(width_) / width, static_cast<double>(height_) / height);
  const int w = width == width_ && height == height_
                    ? width_
                    : std::clamp(static_cast<int>(width * scale), 1, width_);
  const int h = width == width_ && height == height_
                    ? height_
                    : std::clamp(static_cast<int>(height * scale), 1, height_);
  const int left = (width_ - w) / 2, top = (height_ - h) / 2;
  std::vector<int> from_x(w);
  for (int x = 0; x < w; ++x) from_x[x] = std::min(width - 1, static_cast<int>(x * width / w));
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = picture.argb + static_cast<size_t>(y) * picture.argb_stride;
    std::fill(row, row + width_, 0xff000000u);
    if (y < top || y >= top + h) continue;
    const uint32_t* in = pixels + static_cast<size_t>((y - top) * int64_t{height} / h) * stride;
    for (int x = 0; x < w; ++x) row[left + x] = in[from_x[x]] | 0xff000000u;
  }
  const bool ok = WebPAnimEncoderAdd(encoder_, &picture, timestamp_ms, &config) != 0;
  WebPPictureFree(&picture);
  return ok || Fail(std::string("cannot encode a frame: ") + WebPAnimEncoderGetError(encoder_));
}

bool WebpClip::Finish(int end_ms, std::string& bytes) {
  if (!encoder_) return false;
  if (!WebPAnimEncoderAdd(encoder_, nullptr, end_ms, nullptr))
    return Fail(std::string("cannot end the clip: ") + WebPAnimEncoderGetError(encoder_));
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder_, &data))
    return Fail(std::string("cannot assemble the clip: ") + WebPAnimEncoderGetError(encoder_));
  bytes.assign(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  return true;
}

}  // namespace form
