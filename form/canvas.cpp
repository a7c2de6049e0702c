// Canvas drawing: rectangle fill and Bresenham lines in plain memory.
#include "form/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace form {

// Copies the overlap row by row because the row length changes: pixel (x, y) moves from y * old
// width + x to y * new width + x. Negative sizes count as 0.
void Canvas::Resize(int width, int height, Color fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<uint32_t> next(static_cast<size_t>(width) * height, ToNative(fill));
  int w = std::min(width, width_), h = std::min(height, height_);
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels_.begin() + static_cast<size_t>(y) * width_, w,
                next.begin() + static_cast<size_t>(y) * width);
  pixels_.swap(next);
  width_ = width;
  height_ = height;
  dirty_ = true;
  // The touched indices were computed with the old width and would now restore the wrong pixels.
  filled_.valid = false;
  changes_.all = true;
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  const uint32_t v = ToNative(brush_);
  dirty_ = true;
  Filled& f = filled_;
  // The same clipped rectangle in the same colour: only the touched pixels can differ from `v`, so
  // restoring those equals a full fill.
  if (f.valid && f.left == left && f.top == top && f.right == right && f.bottom == bottom &&
      f.native == v) {
    for (uint32_t at : f.touched) pixels_[at] = v;
    if (changes_.kept)
      for (uint32_t at : f.touched) Changed(at);
    f.touched.clear();
    return;
  }
  changes_.all = true;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    std::fill(row + left, row + right, v);
  }
  // Reserved once to the full limit, so that Touch never reallocates while pixels are being set.
  if (f.touched.capacity() < kMaxTouched) f.touched.reserve(kMaxTouched);
  f.touched.clear();
  // The emptied list is moved out and back in, which keeps its reserved memory.
  f = Filled{true, left, top, right, bottom, v, std::move(f.touched)};
}

Color Canvas::Pixel(int x, int y) const {
  // As unsigned, a negative coordinate becomes huge (-1 is 4294967295), so one comparison checks
  // both ends.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
    return 0;
  return FromNative(pixels_[static_cast<size_t>(y) * width_ + x]);
}

namespace {

// Clips the segment to the box [lo_x, hi_x] x [lo_y, hi_y] (Liang-Barsky); false if it misses.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
  // t0 and t1 bound the visible part of the segment. From (-10, 0) to (10, 0) with lo_x = -2, the
  // left edge gives t = -8 / -20 = 0.4, so the line enters at x = -10 + 0.4 * 20 = -2.
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to compute, and a negative q means wholly
    // outside.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Kept aside, since the new end must still be computed from the old start.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

}  // namespace

void Canvas::LineTo(int x, int y) {
  // Bresenham from the pen to (x, y); the end pixel is not set.
  long long x0 = pen_x_, y0 = pen_y_;
  long long x1 = x, y1 = y;
  bool draw_end = false;
  // A line reaching far outside the surface is first clipped to a box around it, so that
  // no coordinate a program hands in can make the walk long; lines nearer in are walked
  // exactly as given.
  const long long margin = 4096;
  if (std::min({x0, x1}) < -margin || std::max({x0, x1}) > width_ + margin ||
      std::min({y0, y1}) < -margin || std::max({y0, y1}) > height_ + margin) {
    double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
    // The box is wider than the surface, so that cut ends round to points off the picture. A line
    // that misses it still moves the pen.
    if (!ClipSegment(fx0, fy0, fx1, fy1, -2.0, -2.0, width_ + 1.0, height_ + 1.0)) {
      pen_x_ = x;
      pen_y_ = y;
      return;
    }
    draw_end = !(fx1 == static_cast<double>(x1) && fy1 == static_cast<double>(y1));
    x0 = std::llround(fx0);
    y0 = std::llround(fy0);
    x1 = std::llround(fx1);
    y1 = std::llround(fy1);
  }
  // dy is kept negative, so err holds both distances. From (0, 0) to (3, 1), err starts at 2 and
  // the walk sets (0, 0), (1, 0) and (2, 1).
  const long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  const uint32_t v = ToNative(pen_);
  for (;;) {
    const bool at_end = x0 == x1 && y0 == y1;
    if (at_end && !draw_end) break;
    if (x0 >= 0 && x0 < width_ && y0 >= 0 && y0 < height_) {
      const size_t at = static_cast<size_t>(y0) * width_ + static_cast<size_t>(x0);
      pixels_[at] = v;
      if (changes_.kept) Changed(at);
    }
    if (at_end) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  pen_x_ = x;
  pen_y_ = y;
  dirty_ = true;
  // Line pixels are not recorded with Touch, so the next FillRect must fill in full or it would
  // leave them standing.
  filled_.valid = false;
}

}  // namespace form
