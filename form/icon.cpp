// Soft-edged shapes on a small square picture, for the programs' icons.
#include "form/icon.h"

#include <algorithm>
#include <cmath>

namespace form {
namespace {

// Mixes each 8-bit channel on its own, with share16 from 0 (all `under`) to 16 (all `over`). The 8
// rounds to nearest: 0 and 255 at share 8 give (2040 + 8) / 16 = 128.
Color Blend(Color under, Color over, int share16) {
  Color out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
    out |= static_cast<Color>((a * (16 - share16) + b * share16 + 8) / 16) << shift;
  }
  return out;
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  // t is where the point projects onto the segment, 0 at a and 1 at b. Clamping it measures from
  // the nearer end beyond them, which makes a line's ends round; a segment without length counts
  // as the point a.
  double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

// size_ must stay declared before px_, whose length is computed from it.
IconPainter::IconPainter(int size, Color background)
    : size_(std::max(size, 1)), px_(static_cast<size_t>(size_) * size_, background) {}

template <class Inside>
void IconPainter::Cover(double x0, double y0, double x1, double y1, Color c, Inside inside) {
  // The box is widened to whole pixels and clipped to the picture, so shapes may reach over the
  // side: 2.3 to 5.1 covers columns 2 to 5.
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(size_, static_cast<int>(std::ceil(x1)));
  const int bottom = std::min(size_, static_cast<int>(std::ceil(y1)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      int share = 0;
      // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel each way, so `share` runs from 0 to 16,
      // the range Blend expects.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) share += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (share > 0) {
        Color& p = px_[static_cast<size_t>(y) * size_ + x];
        p = Blend(p, c, share);
      }
    }
}

// min_px is a diameter, hence the half: r = 0.02 at size 16 is 0.32 pixels and is raised to 0.5.
void IconPainter::Dot(double x, double y, double r, Color c, double min_px) {
  const double cx = x * size_, cy = y * size_, rr = std::max(r * size_, min_px / 2);
  Cover(cx - rr, cy - rr, cx + rr, cy + rr, c, [&](double px, double py) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr;
  });
}

void IconPainter::Line(double x0, double y0, double x1, double y1, double width, Color c,
                       double min_px) {
  const double ax = x0 * size_, ay = y0 * size_, bx = x1 * size_, by = y1 * size_;
  // Half the width, as distances are measured from the middle line; the box grows by it on each
  // side to hold the round ends.
  const double h = std::max(width * size_, min_px) / 2;
  Cover(std::min(ax, bx) - h, std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h, c,
        [&](double px, double py) { return SegmentDistance(px, py, ax, ay, bx, by) <= h; });
}

void IconPainter::Polygon(const std::vector<Point>& corners, Color c) {
  if (corners.size() < 3) return;
  std::vector<Point> q;
  double x0 = size_, y0 = size_, x1 = 0, y1 = 0;
  for (const Point& k : corners) {
    q.push_back({k.x * size_, k.y * size_});
    x0 = std::min(x0, q.back().x), y0 = std::min(y0, q.back().y);
    x1 = std::max(x1, q.back().x), y1 = std::max(y1, q.back().y);
  }
  // Inside when on the same side of every edge.
  Cover(x0, y0, x1, y1, c, [&](double x, double y) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < q.size(); ++i) {
      const Point& a = q[i];
      const Point& b = q[(i + 1) % q.size()];
      // The cross product's sign tells the side of edge a-b the sample is on. A sample on the edge
      // gives 0 and rules nothing out, and corners may run either way round.
      const double e = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      pos |= e > 0;
      neg |= e < 0;
    }
    return !(pos && neg);
  });
}

}  // namespace form
