// Internal to the browser backend: its native widget, the record behind one HTML element, what
// the layer's interface headers only declare as NativeWidget.
#pragma once

namespace form {

class Control;

class NativeWidget {
 public:
  explicit NativeWidget(int kind);
  virtual ~NativeWidget();
  NativeWidget(const NativeWidget&) = delete;
  NativeWidget& operator=(const NativeWidget&) = delete;

  int id;    // the element's number on the page side
  int kind;  // form::web::Kind, or -1 for a form
  // Place within the parent, in pixels.
  int left = 0, top = 0, width = 0, height = 0;
  int value = 0;                // a track bar's position, 1 for a checked box or toggle
  bool bevel = false;           // a panel drawn with a frame: its children sit inside it
  bool default_button = false;  // Enter on the page presses it
  Control* owner = nullptr;     // who receives the element's events
};

namespace web {
// The control behind element `id`, or null.
Control* ControlOf(int id);
}  // namespace web
}  // namespace form
