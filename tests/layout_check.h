// What the form tests ask of a program's layout at its minimum size: laid out there by the
// form's rules and the program's own resize handler, every control lies inside the client area
// (the picture area may reach past it), and no two controls overlap that do not overlap as
// designed. Also a scale set for one test and put back after it.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "form/controls.h"
#include "form/form.h"
#include "form/scale.h"

namespace layout_check {

// The forms made while one lives take `scale`; 1 again after.
struct ScaleFor {
  explicit ScaleFor(double scale) { form::SetScale(scale); }
  ~ScaleFor() { form::SetScale(1.0); }
  ScaleFor(const ScaleFor&) = delete;
  ScaleFor& operator=(const ScaleFor&) = delete;
};

struct Box {
  const form::Control* control;
  int x0, y0, x1, y1;  // client coordinates, right and bottom edges excluded
};

// The controls that are not containers, in client coordinates.
inline void Leaves(const form::Container& parent, int ox, int oy, std::vector<Box>& out) {
  for (const form::Control* c : parent.Children()) {
    const int x = ox + c->Left(), y = oy + c->Top();
    if (const auto* inner = dynamic_cast<const form::Container*>(c))
      Leaves(*inner, x, y, out);
    else
      out.push_back({c, x, y, x + c->Width(), y + c->Height()});
  }
}

inline bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1 && a.x1 > a.x0 && a.y1 > a.y0 &&
         b.x1 > b.x0 && b.y1 > b.y0;
}

inline std::string Describe(const Box& b) {
  return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " " + std::to_string(b.x1) +
         "," + std::to_string(b.y1) + ")";
}

// Resizes `f` (laid out as designed) to its minimum size; the faults found there, one a line,
// or "" when there are none.
inline std::string FaultsAtMinimumSize(form::Form& f) {
  std::vector<Box> design;
  Leaves(f, 0, 0, design);
  int w = 0, h = 0;
  f.MinimumSize(w, h);
  f.SimulateResize(w, h);
  std::vector<Box> now;
  Leaves(f, 0, 0, now);
  std::string faults;
  if (f.ClientWidth() != w || f.ClientHeight() != h) faults += "the form is not at its minimum\n";
  for (size_t i = 0; i < now.size(); ++i) {
    const Box& b = now[i];
    if (b.control != f.PictureArea() && (b.x0 < 0 || b.y0 < 0 || b.x1 > w || b.y1 > h))
      faults += "control " + std::to_string(i) + " " + Describe(b) + " leaves the " +
                std::to_string(w) + "x" + std::to_string(h) + " client area\n";
    for (size_t j = i + 1; j < now.size(); ++j)
      if (Overlap(b, now[j]) && !Overlap(design[i], design[j]))
        faults += "controls " + std::to_string(i) + " " + Describe(b) + " and " +
                  std::to_string(j) + " " + Describe(now[j]) + " overlap\n";
  }
  return faults;
}

}  // namespace layout_check
