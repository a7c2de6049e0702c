// Draws the icon: a wobbly ring of points, like the bubble a few hundred frames in.
#include "fizz/icon.h"

#include <cmath>

std::vector<form::Color> FizzIcon() {
  std::vector<form::Color> px(kIconSize * kIconSize, form::Rgb(15, 15, 35));
  const double c = (kIconSize - 1) / 2.0;
  for (int i = 0; i < 90; ++i) {
    const double a = i * 6.283185307179586 / 90;
    const double r = 11.0 + 2.0 * std::sin(5.0 * a);
    const int x = static_cast<int>(c + r * std::sin(a) + 0.5);
    const int y = static_cast<int>(c - r * std::cos(a) + 0.5);
    if (x >= 0 && x < kIconSize && y >= 0 && y < kIconSize)
      px[y * kIconSize + x] = form::Rgb(230, 215, 200);
  }
  return px;
}
