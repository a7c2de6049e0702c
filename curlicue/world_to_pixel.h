// Maps a world coordinate of the spiral plane to a paint-box pixel coordinate for TForm1.
#pragma once

#include <cmath>

// pixel = world * scale + offset, each product and sum rounded to float, then truncated
// towards zero. Far-off values are held at +-2^30 (the canvas clips lines that long);
// returns false when the result is not a number at all, so the segment is skipped.
inline bool WorldToPixel(float world, float scale, float offset, int& pixel) {
  const float scaled = world * scale;
  const float p = scaled + offset;
  if (std::isnan(p)) return false;
  constexpr float kLimit = 1073741824.0f;  // 2^30
  if (p >= kLimit)
    pixel = 1 << 30;
  else if (p <= -kLimit)
    pixel = -(1 << 30);
  else
    pixel = static_cast<int>(p);
  return true;
}
