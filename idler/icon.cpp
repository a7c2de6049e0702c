// Draws idler's icon: white specks on two spiral arms, crowding towards the attractor in the
// middle and thinning out to the edges.
#include "idler/icon.h"

#include <cmath>

#include "common/rng.h"
#include "form/icon.h"

std::vector<form::Color> IdlerIcon(int size) {
  form::IconPainter p(size, form::clBlack);
  Rng rng;
  for (int i = 0; i < 420; ++i) {
    const double t = rng.Next() / 32768.0;
    const double arm = (i % 2) * 3.14159265358979;
    const double r = 0.02 + 0.44 * t;
    const double spread = (rng.Next() - 16384) / 32768.0 * (0.3 + 1.2 * t);
    const double a = arm + 4.0 * std::sqrt(t) + spread;
    const int grey = static_cast<int>(255 - 120 * t);
    p.Dot(0.5 + r * std::cos(a), 0.5 + r * std::sin(a), 0.011, form::Rgb(grey, grey, grey));
  }
  return p.Pixels();
}
