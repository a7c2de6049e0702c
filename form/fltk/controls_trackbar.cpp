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
      int delta = 0;
      switch (Fl::event_key()) {
        case FL_Left:
        case FL_Up:
          delta = -owner_.LineSize();
          break;
        case FL_Right:
        case FL_Down:
          delta = owner_.LineSize();
          break;
        case FL_Page_Up:
          delta = -owner_.PageSize();
          break;
        case FL_Page_Down:
          delta = owner_.PageSize();
          break;
        case FL_Home:
          delta = owner_.Min() - owner_.Position();
          break;
        case FL_End:
          delta = owner_.Max() - owner_.Position();
          break;
        default:
          return Fl_Slider::handle(event);
      }
      const int next = std::clamp(owner_.Position() + delta, owner_.Min(), owner_.Max());
      if (next != owner_.Position()) owner_.UserMove(next);
      return 1;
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

void TrackBar::UserMove(int position) {
  SetPosition(position);
  Callback(this);
}

void TrackBar::Callback(void* self) {
  auto* t = static_cast<TrackBar*>(self);
  Fire([t] {
    if (t->OnChange) t->OnChange(*t);
  });
}

}  // namespace form
