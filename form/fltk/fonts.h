// Internal: maps the forms' font names to FLTK faces, and colours to FLTK colours.
#pragma once

#include <FL/Enumerations.H>

#include <algorithm>
#include <string>

#include "form/canvas.h"
#include "form/controls.h"
#include "form/scale.h"

namespace form {

Fl_Font FaceOf(const Font& font);
// The size of `text` in `font`, wrapped at `width` (width 0: unwrapped), all in design
// pixels; opens the display if need be.
void MeasureText(const Font& font, const std::string& text, int& width, int& height);
// The font's size on the screen, at the forms' scale.
inline Fl_Fontsize SizeOf(const Font& font) {
  return std::max(1, Scaled(font.height > 0 ? font.height : 11));
}
inline Fl_Color ToFl(Color c) {
  return fl_rgb_color(static_cast<uchar>(c & 0xff), static_cast<uchar>((c >> 8) & 0xff),
                      static_cast<uchar>((c >> 16) & 0xff));
}

}  // namespace form
