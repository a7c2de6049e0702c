// Internal to the backends: what the control logic every backend shares (form/controls.cpp)
// offers them beyond the public headers.
#pragma once

#include "form/controls.h"

namespace form {

class Form;

// The form that holds `c` through its chain of parents, or null.
Form* FormOf(Control* c);

// The kind of face a font's name asks for; each backend names its metric-compatible face.
enum class FontFamily { kSans, kSerif, kMono };
FontFamily FamilyOf(const Font& font);

}  // namespace form
