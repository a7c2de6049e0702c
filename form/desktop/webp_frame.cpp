// The encoder's settings, the changed rectangle, and decoding a stored frame again.
#include "form/desktop/webp_frame.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>

namespace form {
namespace {

// libwebp may hand over the file in several pieces, so each is appended; a return of 1 tells it to
// go on.
int Writer(const uint8_t* data, size_t size, const WebPPicture* picture) {
  static_cast<std::string*>(picture->custom_ptr)->append(reinterpret_cast<const char*>(data), size);
  return 1;
}

// The smallest rectangle holding every pixel that differs, its left and top made even;
// false when none does.
bool Changed(const uint32_t* pixels, int width, int height, size_t stride, const uint32_t* before,
             WebpFrame& r) {
  // These starting values lie outside the picture, so the first differing row sets all four; y0
  // still below 0 at the end means nothing changed.
  int x0 = width, x1 = -1, y0 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* a = pixels + static_cast<size_t>(y) * stride;
    const uint32_t* b = before + static_cast<size_t>(y) * width;
    int first = 0;
    while (first < width && ((a[first] ^ b[first]) & 0xffffffu) == 0) ++first;
    if (first == width) continue;
    // This scan needs no lower bound: the row has a difference at `first`, where it stops at the
    // latest.
    int last = width - 1;
    while (((a[last] ^ b[last]) & 0xffffffu) == 0) --last;
    if (y0 < 0) y0 = y;
    y1 = y;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
  }
  if (y0 < 0) return false;
  // The size is counted from the evened edge, so the far side stays covered: changes in columns 5
  // to 8 give x = 4 and w = 5.
  r.x = x0 & ~1;
  r.y = y0 & ~1;
  r.w = x1 + 1 - r.x;
  r.h = y1 + 1 - r.y;
  return true;
}

}  // namespace

FrameResult EncodeWebpFrame(const uint32_t* pixels, int width, int height, size_t stride,
                            const uint32_t* before, WebpFrame& out, std::string& error) {
  // Writer appends to out.webp, so bytes from an earlier use of `out` have to go first.
  out = WebpFrame{};
  if (before) {
    if (!Changed(pixels, width, height, stride, before, out)) return FrameResult::kUnchanged;
    out.blend = true;
  } else {
    out.w = width;
    out.h = height;
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    error = "libwebp's version does not match";
    return FrameResult::kFailed;
  }
  // Lossless: the pictures are flat black with scattered single-pixel dots, which lossy
  // coding smears and packs worse. The least effort: the frames must keep pace with the
  // window (bench/clip_bench.cpp), and more effort packs them only a little smaller.
  config.lossless = 1;
  config.method = 0;
  // In lossless mode quality sets the packing effort, not the fidelity, so 0 loses no colour.
  config.quality = 0;
  // Set before WebPPictureAlloc, which then allocates the ARGB plane filled below instead of YUV
  // planes.
  picture.use_argb = 1;
  picture.width = out.w;
  picture.height = out.h;
  picture.writer = Writer;
  picture.custom_ptr = &out.webp;
  if (!WebPPictureAlloc(&picture)) {
    error = "out of memory";
    return FrameResult::kFailed;
  }
  for (int y = 0; y < out.h; ++y) {
    const size_t at = static_cast<size_t>(out.y + y);
    const uint32_t* in = pixels + at * stride + out.x;
    uint32_t* row = picture.argb + static_cast<size_t>(y) * picture.argb_stride;
    if (!before) {
      // The input's top byte carries no meaning, so alpha is forced to opaque.
      for (int x = 0; x < out.w; ++x) row[x] = in[x] | 0xff000000u;
      continue;
    }
    const uint32_t* was = before + at * width + out.x;
    // Alpha alone marks a change: a pixel that turned black becomes 0xff000000, while one that
    // stayed the same becomes 0 and lets the old picture show through.
    for (int x = 0; x < out.w; ++x)
      row[x] = ((in[x] ^ was[x]) & 0xffffffu) != 0 ? in[x] | 0xff000000u : 0u;
  }
  const bool ok = WebPEncode(&config, &picture) != 0;
  if (!ok)
    error = "cannot encode a frame (libwebp error " + std::to_string(picture.error_code) + ")";
  WebPPictureFree(&picture);
  return ok ? FrameResult::kEncoded : FrameResult::kFailed;
}

bool DrawWebpFrame(const WebpFrame& frame, std::vector<uint32_t>& picture, int width, int height) {
  int w = 0, h = 0;
  uint8_t* bgra = WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(frame.webp.data()),
                                 frame.webp.size(), &w, &h);
  if (!bgra) return false;
  // The decoded size must match the header and the rectangle must lie inside `picture`; otherwise
  // no pixel is written, and the decoder's buffer is still freed below.
  const bool fits = w == frame.w && h == frame.h && frame.x >= 0 && frame.y >= 0 &&
                    frame.x + w <= width && frame.y + h <= height &&
                    picture.size() == static_cast<size_t>(width) * height;
  for (int y = 0; fits && y < h; ++y) {
    uint32_t* row = picture.data() + static_cast<size_t>(frame.y + y) * width + frame.x;
    for (int x = 0; x < w; ++x) {
      uint32_t p;  // B, G, R, A bytes: 0xAARRGGBB on a little-endian machine
      std::memcpy(&p, bgra + 4 * (static_cast<size_t>(y) * w + x), 4);
      if (!frame.blend || (p >> 24) != 0) row[x] = p & 0xffffffu;
    }
  }
  WebPFree(bgra);
  return fits;
}

void ScaleToFit(const uint32_t* from, int fw, int fh, std::vector<uint32_t>& to, int tw, int th) {
  to.assign(static_cast<size_t>(tw) * th, 0u);
  // The smaller ratio makes both sides fit. 800x600 into 1920x1080 gives 1.8, so 1440x1080 with
  // `left` 240 and `top` 0; the borders keep the black from assign.
  const double scale = std::min(static_cast<double>(tw) / fw, static_cast<double>(th) / fh);
  // A very thin picture could round down to 0 pixels; the clamp keeps at least 1, which also keeps
  // the divisions by w and h valid.
  const int w = std::clamp(static_cast<int>(fw * scale), 1, tw);
  const int h = std::clamp(static_cast<int>(fh * scale), 1, th);
  const int left = (tw - w) / 2, top = (th - h) / 2;
  std::vector<int> from_x(w);
  // The source column for each target column is worked out once for all rows: 4 columns onto 8
  // give 0 0 1 1 2 2 3 3. The product is 64-bit so that large sides do not overflow.
  for (int x = 0; x < w; ++x) from_x[x] = std::min(fw - 1, static_cast<int>(int64_t{x} * fw / w));
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = from + static_cast<size_t>(int64_t{y} * fh / h) * fw;
    uint32_t* row = to.data() + static_cast<size_t>(top + y) * tw + left;
    for (int x = 0; x < w; ++x) row[x] = in[from_x[x]] & 0xffffffu;
  }
}

}  // namespace form
