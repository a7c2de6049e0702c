// The frame-rate overlay: a 5 x 7 pixel font of the few characters it needs.
#include "form/fps_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace form {
namespace {

// Each character takes a cell of kGlyphW + 1 font pixels, the extra column being the gap to the
// next one.
constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;
constexpr int kMargin = 2;     // black around the text, in font pixels
constexpr int kMaxChars = 11;  // "99999.9 fps", the largest figure shown

// Each glyph: 7 rows of 5 bits, the leftmost pixel in bit 4.
const uint8_t* Glyph(char c) {
  static const uint8_t kDigits[10][kGlyphH] = {
      {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
      {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
      {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
      {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
      {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}};
  static const uint8_t kPoint[kGlyphH] = {0, 0, 0, 0, 0, 0x0c, 0x0c};
  static const uint8_t kF[kGlyphH] = {0x06, 0x09, 0x08, 0x1c, 0x08, 0x08, 0x08};
  static const uint8_t kP[kGlyphH] = {0, 0, 0x1e, 0x11, 0x1e, 0x10, 0x10};
  static const uint8_t kS[kGlyphH] = {0, 0, 0x0e, 0x10, 0x0e, 0x01, 0x1e};
  static const uint8_t kBlank[kGlyphH] = {};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    case '.':
      return kPoint;
    case 'f':
      return kF;
    case 'p':
      return kP;
    case 's':
      return kS;
    // The space before "fps" lands here: it lights nothing but still takes up its cell.
    default:
      return kBlank;
  }
}

}  // namespace

int FrameRateScale(int height) {
  return height >= 1000 ? 2 : 1;
}

// Sized for kMaxChars whatever the figure, so a shorter text blacks out a longer one drawn before
// it. At scale 1 that is 11 * 6 - 1 + 4 = 69 by 11 pixels, cut to the picture and set in its
// bottom-left corner. `scale` must already be positive; DrawFrameRate settles it first.
OverlayBox FrameRateBox(int width, int height, int scale) {
  const int box_w = (kMaxChars * (kGlyphW + 1) - 1 + 2 * kMargin) * scale;
  const int box_h = (kGlyphH + 2 * kMargin) * scale;
  OverlayBox box;
  box.x = 0;
  box.y = std::max(height - box_h, 0);
  box.w = std::max(std::min(box_w, width), 0);
  box.h = std::max(height - box.y, 0);
  return box;
}

OverlayBox DrawFrameRate(uint32_t* pixels, size_t stride, int width, int height, double fps,
                         int scale) {
  if (!pixels || width <= 0 || height <= 0) return {};
  if (scale <= 0) scale = FrameRateScale(height);
  char text[kMaxChars + 8];
  // The upper limit keeps the text within kMaxChars; NaN and infinities show as 0.0.
  const double shown = std::isfinite(fps) ? std::clamp(fps, 0.0, 99999.9) : 0.0;
  std::snprintf(text, sizeof text, "%.1f fps", shown);
  int len = 0;
  while (text[len]) ++len;

  const OverlayBox box = FrameRateBox(width, height, scale);
  // The box's own top-left corner, above the picture when the picture is tiny.
  const int x0 = 0, y0 = height - (kGlyphH + 2 * kMargin) * scale;
  for (int y = box.y; y < box.y + box.h; ++y) {
    // `stride` counts pixels, not bytes, since the pointer steps by uint32_t.
    uint32_t* row = pixels + static_cast<size_t>(y) * stride;
    // y never lies above y0, so the division does not round a negative up. In a picture 5 high at
    // scale 1, y0 is -6 and row 0 shows font row 4: the text loses its top, not its bottom.
    const int fy = (y - y0) / scale - kMargin;  // font row, or outside the text
    for (int x = box.x; x < box.x + box.w; ++x) {
      const int fx = (x - x0) / scale - kMargin;
      bool lit = false;
      if (fy >= 0 && fy < kGlyphH && fx >= 0) {
        const int ch = fx / (kGlyphW + 1), col = fx % (kGlyphW + 1);
        // Column 0 is bit 4: the top row of '1', 0x04, lights column 2 only (shift 4 - 2 = 2).
        // Column 5 is the gap.
        if (ch < len && col < kGlyphW) lit = (Glyph(text[ch])[fy] >> (kGlyphW - 1 - col)) & 1;
      }
      row[x] = lit ? 0xffffffu : 0u;
    }
  }
  return box;
}

}  // namespace form
