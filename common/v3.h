// Three 32-bit floats, zero on construction; each user writes out the arithmetic it needs,
// so that every rounding step stays visible where it happens.
#pragma once

struct v3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  v3() = default;
  v3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};
