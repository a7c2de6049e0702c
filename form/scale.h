// The forms' scale on a screen of many dots per inch: controls are designed in pixels of a
// 96-dpi screen, and every place, size and font is multiplied by the scale, rounded to pixels.
// offers: the scale forms are made at, design pixels in screen pixels (the desktop chooses the
//         scale: form/desktop/screen_scale.h);
// not offered: scaling pictures (a dot drawn is one screen pixel at any scale).
#pragma once

#include <climits>
#include <cmath>

namespace form {

namespace scale_detail {
inline double current = 1.0;
}

// The scale of every form and control made from now on; 1 until set (and headless).
inline double Scale() {
  return scale_detail::current;
}
// Set before the first form is made: forms keep the places they were made with.
inline void SetScale(double scale) {
  scale_detail::current = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

// `design` pixels of a 96-dpi screen in the screen's pixels, halves away from zero. Places are
// scaled edge by edge (a control's right edge is the scaled sum), so that controls that touch
// or keep apart in the design still do.
inline int Scaled(int design) {
  const double v = std::round(static_cast<double>(design) * Scale());
  return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace form
