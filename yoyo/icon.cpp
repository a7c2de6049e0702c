// A small yoyo cube drawn pixel by pixel: a string from the top, a shaded cube below it.
#include "yoyo/icon.h"

std::vector<form::Color> YoyoIcon(form::Color background) {
  std::vector<form::Color> px(kIconSize * kIconSize, background);
  auto set = [&](int x, int y, form::Color c) { px[y * kIconSize + x] = c; };
  for (int y = 0; y < 12; ++y) set(16, y, form::Rgb(64, 64, 64));  // the string
  // Three faces of a cube seen from above: top, left and right in three shades.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 32; ++x) {
      int dx = x - 16, py = y + 10;
      int ax = dx < 0 ? -dx : dx;
      if (y < 8 && ax <= 2 * (4 - (y < 4 ? 4 - y : y - 4)) + 6 && ax < 14 && y >= 0) {
        set(x, py, form::Rgb(255, 140, 140));
      } else if (y >= 8 && ax < 14 && y - 8 < 12 - ax / 4) {
        set(x, py, dx < 0 ? form::Rgb(200, 40, 60) : form::Rgb(140, 20, 40));
      }
    }
  return px;
}
