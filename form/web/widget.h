// The browser backend's native widget: the record behind one HTML element. The layer's
// interface headers name the native widget by the desktop toolkit's class names, which they
// only declare; this backend gives those names its own meaning.
#pragma once

namespace form {
class Control;
}

class Fl_Widget {
 public:
  explicit Fl_Widget(int kind);
  virtual ~Fl_Widget();
  Fl_Widget(const Fl_Widget&) = delete;
  Fl_Widget& operator=(const Fl_Widget&) = delete;

  int id;    // the element's number on the page side
  int kind;  // form::web::Kind, or -1 for a form
  // Place within the parent, in pixels.
  int left = 0, top = 0, width = 0, height = 0;
  bool active = true;
  int value = 0;                   // a track bar's position, 1 for a checked box or toggle
  bool bevel = false;              // a panel drawn with a frame: its children sit inside it
  bool default_button = false;     // Enter on the page presses it
  form::Control* owner = nullptr;  // who receives the element's events
};

// A widget that holds others: a form or a panel.
class Fl_Group : public Fl_Widget {
 public:
  using Fl_Widget::Fl_Widget;
};

namespace form::web {
// The control behind element `id`, or null.
Control* ControlOf(int id);
// The next free element number.
int NewId();
}  // namespace form::web
