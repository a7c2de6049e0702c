// Draws curlicue's icon: the two trees' roots as an S of two inward spirals, half a turn
// apart about the centre, with a small curl budding off each.
#include "curlicue/icon.h"

#include <cmath>

#include "form/icon.h"

namespace {

// A spiral from angle 0 to `turns` full turns about (cx, cy), its radius shrinking from r0,
// winding `dir` (+1 or -1).
void Spiral(form::IconPainter& p, double cx, double cy, double r0, double start, double turns,
            double dir, double width) {
  const int steps = 160;
  double px = 0, py = 0;
  for (int i = 0; i <= steps; ++i) {
    const double u = static_cast<double>(i) / steps;
    const double a = start + dir * u * turns * 6.28318530717959;
    const double r = r0 * std::pow(0.22, u);
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i > 0) p.Line(px, py, x, y, width, form::clWhite);
    px = x;
    py = y;
  }
}

}  // namespace

std::vector<form::Color> CurlicueIcon(int size) {
  form::IconPainter p(size, form::Rgb(128, 0, 64));
  const double w = 0.035;
  Spiral(p, 0.30, 0.42, 0.26, 0.0, 1.4, -1.0, w);
  Spiral(p, 0.70, 0.58, 0.26, 3.14159265358979, 1.4, -1.0, w);
  p.Line(0.56, 0.42, 0.44, 0.58, w, form::clWhite);
  Spiral(p, 0.80, 0.18, 0.08, 2.5, 1.2, 1.0, w * 0.6);
  Spiral(p, 0.20, 0.82, 0.08, 5.6, 1.2, 1.0, w * 0.6);
  return p.Pixels();
}
