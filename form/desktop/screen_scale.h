// The scale the desktop programs choose for their forms (form/scale.h) on an X screen.
// offers: the choice from --scale, the Xft.dpi resource or the screen's size;
// not offered: reading the display (form/fltk/startup.cpp does).
#pragma once

#include <string>

namespace form {

// The scale for a screen: `asked` when above 0 (--scale), else from the X resource Xft.dpi
// in `resources` (the RESOURCE_MANAGER text), else from the screen's size in pixels and
// millimetres; 96 dpi is 1, in quarter steps, held to 1..4.
double ChooseScale(double asked, const std::string& resources, int width_px, int width_mm);

}  // namespace form
