// The track bar: a horizontal slider stepped by its line and page sizes.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Slider.H>

#include <algorithm>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"

namespace form {

// ---- TrackBar ----

// A slider whose keys move by the line and page sizes of its TrackBar.
class TrackBarWidget : public Fl_Slider {
 public:
  TrackBarWidget(TrackBar& owner, int w, int h) : Fl_Slider(0, 0, w, h), owner_(owner) {
    type(FL_HOR_NICE_SLIDER);
    box(FL_FLAT_BOX);
    bounds(0, 1000);
    step(1);
    slider_size(0.04);
    when(FL_WHEN_CHANGED);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD) {
      switch (Fl::event_key()) {
        case FL_Left:
        case FL_Up:
          owner_.UserKey(TrackBar::Key::LineBack);
          return 1;
        case FL_Right:
        case FL_Down:
          owner_.UserKey(TrackBar::Key::LineOn);
          return 1;
        case FL_Page_Up:
          owner_.UserKey(TrackBar::Key::PageBack);
          return 1;
        case FL_Page_Down:
          owner_.UserKey(TrackBar::Key::PageOn);
          return 1;
        case FL_Home:
          owner_.UserKey(TrackBar::Key::Home);
          return 1;
        case FL_End:
          owner_.UserKey(TrackBar::Key::End);
          return 1;
        default:
          break;
      }
    }
    return Fl_Slider::handle(event);
  }

 private:
  TrackBar& owner_;
};

TrackBar::TrackBar(Container& parent, int left, int top, int width, int height)
    : Control(parent, nullptr) {
  Adopt(NativeOf(new TrackBarWidget(*this, width, height)));
  GroupOf(parent)->add(FlOf(widget_));
  Place(left, top, width, height);
  FlOf(widget_)->color(ToFl(color_));
  tab_stop_ = true;
  parent_color_ = true;
  FlOf(widget_)->callback([](Fl_Widget*, void* self) { Callback(self); }, this);
}

int TrackBar::Position() const {
  return static_cast<int>(static_cast<Fl_Slider*>(FlOf(widget_))->value());
}

void TrackBar::SetPosition(int position) {
  static_cast<Fl_Slider*>(FlOf(widget_))->value(std::clamp(position, min_, max_));
}

void TrackBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  static_cast<Fl_Slider*>(FlOf(widget_))->bounds(min_, max_);
  SetPosition(Position());
}

}  // namespace form
