// Internal to the FLTK backend's controls: what their files share beyond the public header.
#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "form/controls.h"
#include "form/controls_shared.h"

namespace form {

class Form;

// On the desktop a control's NativeWidget is its FLTK widget: the layer's neutral handle is the
// widget's own address, turned back into the widget only here.
inline Fl_Widget* FlOf(NativeWidget* w) {
  return reinterpret_cast<Fl_Widget*>(w);
}
inline NativeWidget* NativeOf(Fl_Widget* w) {
  return reinterpret_cast<NativeWidget*>(w);
}
// The FLTK group of a form or a panel.
inline Fl_Group* GroupOf(const Container& c) {
  return static_cast<Fl_Group*>(FlOf(c.Native()));
}

}  // namespace form
