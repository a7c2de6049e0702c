// Font faces: the sans, serif and fixed families that FLTK maps to the installed fonts
// through fontconfig (DejaVu on a fresh machine).
#include "form/fltk/fonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "form/controls_shared.h"

namespace form {

Fl_Font FaceOf(const Font& font) {
  const FontFamily family = FamilyOf(font);
  const Fl_Font base = family == FontFamily::kSerif  ? FL_TIMES
                       : family == FontFamily::kMono ? FL_COURIER
                                                     : FL_HELVETICA;
  return base + (font.bold ? FL_BOLD : 0) + (font.italic ? FL_ITALIC : 0);
}

void MeasureText(const Font& font, const std::string& text, int& width, int& height) {
  fl_open_display();
  fl_font(FaceOf(font), SizeOf(font));
  width = Scaled(width);
  height = 0;
  fl_measure(text.c_str(), width, height, 0);
  // Back in design pixels, rounded up: the text fits the place made for it.
  width = static_cast<int>(std::ceil(width / Scale()));
  height = static_cast<int>(std::ceil(height / Scale()));
}

}  // namespace form
