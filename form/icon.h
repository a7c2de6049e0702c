// Program icons drawn in code at any size, so that a window's icon and the icon theme's files
// come from one drawing.
// offers: a square opaque picture with soft-edged dots, lines and convex polygons in units of its
//         side (0 to 1); the sizes a window offers; not offered: text, transparency.
#pragma once

#include <vector>

#include "form/canvas.h"

namespace form {

// Draws a program's icon `size` pixels square: rows top to bottom, pixels 0x00BBGGRR.
using IconDrawing = std::vector<Color> (*)(int size);

// The sizes every window offers its window manager, smallest first.
constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128};

class IconPainter {
 public:
  IconPainter(int size, Color background);

  int Size() const { return size_; }

  // Shapes in units of the side, (0, 0) the top-left corner; edges are blended by how much
  // of each pixel they cover (4 x 4 samples), so the drawing reads the same at every size.
  // A dot of radius `r` (never thinner than `min_px` pixels across).
  void Dot(double x, double y, double r, Color c, double min_px = 1.0);
  // A line `width` wide with round ends (never thinner than `min_px` pixels).
  void Line(double x0, double y0, double x1, double y1, double width, Color c, double min_px = 1.0);
  struct Point {
    double x, y;
  };
  // A convex polygon, its corners in order around it (either way).
  void Polygon(const std::vector<Point>& corners, Color c);

  const std::vector<Color>& Pixels() const { return px_; }

 private:
  // Blends `c` over the pixels of [x0, x1) x [y0, y1) (pixel units) by the share of samples
  // for which inside(x, y) holds (pixel units).
  template <class Inside>
  void Cover(double x0, double y0, double x1, double y1, Color c, Inside inside);

  int size_;
  std::vector<Color> px_;
};

}  // namespace form
