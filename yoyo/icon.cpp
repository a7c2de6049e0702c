// Draws yoyo's icon: white points on the petals of the surface around six nodes, and one
// shaded cube hanging from its string in front of them.
#include "yoyo/icon.h"

#include <cmath>

#include "form/icon.h"

std::vector<form::Color> YoyoIcon(int size) {
  form::IconPainter p(size, form::clBlack);
  const double kTwoPi = 6.28318530717959;
  // Six petals, one about each node on the ring.
  for (int node = 0; node < 6; ++node) {
    const double na = node * kTwoPi / 6;
    const double nx = 0.5 + 0.22 * std::cos(na), ny = 0.5 + 0.22 * std::sin(na);
    for (int i = 0; i < 24; ++i) {
      const double a = i * kTwoPi / 24;
      p.Dot(nx + 0.17 * std::cos(a), ny + 0.17 * std::sin(a), 0.008, form::Rgb(190, 190, 200));
    }
  }
  // The cube, seen from above: top, left and right faces in three shades.
  const double cx = 0.5, top = 0.44, h = 0.13, w = 0.2;
  p.Line(cx, 0.0, cx, top, 0.02, form::Rgb(150, 150, 150));  // the string
  const form::Color lit = form::Rgb(255, 140, 140), left = form::Rgb(200, 40, 60),
                    right = form::Rgb(140, 20, 40);
  const double side = 0.22;  // height of the side faces
  p.Polygon({{cx, top}, {cx + w, top + h / 2}, {cx, top + h}, {cx - w, top + h / 2}}, lit);
  p.Polygon(
      {{cx - w, top + h / 2}, {cx, top + h}, {cx, top + h + side}, {cx - w, top + h / 2 + side}},
      left);
  p.Polygon(
      {{cx + w, top + h / 2}, {cx, top + h}, {cx, top + h + side}, {cx + w, top + h / 2 + side}},
      right);
  return p.Pixels();
}
