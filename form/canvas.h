// An in-memory 32-bit drawing surface: the picture a form or paint box shows. Pure memory,
// no platform calls; the window layer presents it after each frame.
// offers: brush and FillRect, single pixels, pen MoveTo/LineTo, resize, raw pixel access;
// not offered: text, curves, pen widths other than 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace form {

// A colour as 0x00BBGGRR. The high byte selects a palette mode (2 = palette-relative) and is
// ignored: every colour is drawn as the plain RGB it stands for.
using Color = uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xffffff;
// The face of buttons, dialogs and forms.
constexpr Color clBtnFace = Rgb(192, 192, 192);

class Canvas {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Keeps the overlapping part of the picture; new pixels take `fill`.
  void Resize(int width, int height, Color fill);

  void SetBrushColor(Color c) { brush_ = c; }
  Color BrushColor() const { return brush_; }
  // Fills [left, right) x [top, bottom), clipped; the right and bottom edges are left out.
  void FillRect(int left, int top, int right, int bottom);

  // Pixels outside the surface are ignored (reads give 0).
  void SetPixel(int x, int y, Color c) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(height_)) {
      const size_t at = static_cast<size_t>(y) * width_ + x;
      pixels_[at] = ToNative(c);
      dirty_ = true;
      if (changes_.kept) Changed(at);
      if (filled_.valid && x >= filled_.left && x < filled_.right && y >= filled_.top &&
          y < filled_.bottom)
        Touch(at);
    }
  }
  Color Pixel(int x, int y) const;

  void SetPenColor(Color c) { pen_ = c; }
  Color PenColor() const { return pen_; }
  void MoveTo(int x, int y) {
    pen_x_ = x;
    pen_y_ = y;
  }
  // A one-pixel line from the pen position to (x, y), end pixel left out; the pen moves there.
  void LineTo(int x, int y);

  // Rows top to bottom, each pixel 0x00RRGGBB (the X server's 24-bit layout).
  const uint32_t* Native() const { return pixels_.data(); }
  uint32_t* Native() {
    filled_.valid = false;
    changes_.all = true;
    return pixels_.data();
  }

  // True once something was drawn since the last call; the window layer presents only then.
  bool TakeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }
  void MarkDirty() {
    dirty_ = true;
    changes_.all = true;
  }

  // From now on keeps the indices of the pixels drawn, for a window layer that passes on only
  // what changed; more than `limit` of them in one frame count as a change of everything.
  void KeepChanges(size_t limit) {
    changes_.kept = true;
    changes_.limit = limit;
  }
  // Swaps the pixels drawn since the last call into `into` (indices into Native(), in any
  // order, some maybe twice) and starts a new list; false when the whole picture may have
  // changed (a resize, a large fill, too many pixels, writes through Native()).
  bool TakeChanges(std::vector<uint32_t>& into) {
    const bool listed = !changes_.all;
    into.clear();
    into.swap(changes_.list);
    changes_.all = false;
    return listed;
  }

  static uint32_t ToNative(Color c) {
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
  }
  static Color FromNative(uint32_t n) { return ToNative(n); }

 private:
  // The last FillRect, and the pixels set inside its rectangle since: filling the same
  // rectangle with the same colour again only needs to restore those (a frame that
  // clears its area and sets a few thousand pixels then costs as many stores, not a fill
  // of the whole area).
  struct Filled {
    bool valid = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    uint32_t native = 0;
    std::vector<uint32_t> touched;  // pixel indices, at most kMaxTouched
  };
  static constexpr size_t kMaxTouched = 1 << 16;
  void Touch(size_t at) {
    if (filled_.touched.size() < kMaxTouched)
      filled_.touched.push_back(static_cast<uint32_t>(at));
    else
      filled_.valid = false;
  }

  // The pixels drawn since the window layer last took them, when it asked for them.
  struct Changes {
    bool kept = false;
    bool all = true;
    size_t limit = 0;
    std::vector<uint32_t> list;
  };
  void Changed(size_t at) {
    if (changes_.all) return;
    if (changes_.list.size() < changes_.limit)
      changes_.list.push_back(static_cast<uint32_t>(at));
    else
      changes_.all = true;
  }

  Filled filled_;
  Changes changes_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  Color brush_ = clWhite;
  Color pen_ = clBlack;
  int pen_x_ = 0;
  int pen_y_ = 0;
  bool dirty_ = true;
};

}  // namespace form
