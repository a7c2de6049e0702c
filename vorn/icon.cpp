// Draws vorn's icon: dots scattered about a ring, each dot's colour chosen by its distance
// from the centre as the damping bands colour them in the window.
#include "vorn/icon.h"

#include <cmath>

#include "common/rng.h"
#include "form/icon.h"

std::vector<form::Color> VornIcon(int size) {
  form::IconPainter p(size, form::clBlack);
  Rng rng;
  const double kPi = 3.14159265358979;
  for (int i = 0; i < 420; ++i) {
    const double a = rng.Next() * (2 * kPi / 32768);
    const double t = (rng.Next() + rng.Next()) / 65536.0;  // peaks in the middle of the ring
    const double r = 0.16 + 0.26 * t;
    // Inner dots damp least and run reddest, outer ones turn to green and blue.
    const double e = t * 1.5708;
    const form::Color c = form::Rgb(static_cast<int>(255 * (0.45 + 0.55 * std::cos(e))),
                                    static_cast<int>(255 * (0.35 + 0.6 * std::sin(2 * e))),
                                    static_cast<int>(255 * (0.35 + 0.65 * std::sin(e))));
    p.Dot(0.5 + r * std::cos(a), 0.5 + r * std::sin(a), 0.012, c);
  }
  p.Dot(0.5, 0.5, 0.035, form::clWhite, 2.0);  // the attractor
  return p.Pixels();
}
