// Draws the icon: a wobbly ring of points, like the bubble a few hundred frames in.
#include "fizz/icon.h"

#include <cmath>

#include "form/icon.h"

std::vector<form::Color> FizzIcon(int size) {
  form::IconPainter p(size, form::Rgb(15, 15, 35));
  const int n = 240;
  for (int i = 0; i < n; ++i) {
    const double a = i * 6.283185307179586 / n;
    const double r = 0.34 + 0.03 * std::sin(5.0 * a) + 0.012 * std::sin(23.0 * a);
    p.Dot(0.5 + r * std::sin(a), 0.5 - r * std::cos(a), 0.016, form::Rgb(230, 215, 200));
  }
  return p.Pixels();
}
