// The track bar: a horizontal slider stepped by its line and page sizes.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Slider.H>

#include <algorithm>
#include <cmath>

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
  // A left press on the thumb is left to Fl_Slider, while one in the channel beside it goes to the
  // TrackBar as a position. channel_ remembers which it was, so that the drags and the release
  // that follow take the same path. Keys handled here return 1 and never reach Fl_Slider's own
  // stepping.
  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE || OnThumb(Fl::event_x())) break;
        // This path returns before Fl_Slider sees the press, so the focus has to be taken here.
        if (Fl::visible_focus()) take_focus();
        channel_ = true;
        owner_.ChannelPress(PositionAt(Fl::event_x()));
        return 1;
      case FL_DRAG:
        if (!channel_) break;
        owner_.ChannelDrag(PositionAt(Fl::event_x()));
        return 1;
      case FL_RELEASE:
        if (!channel_) break;
        channel_ = false;
        owner_.ChannelRelease();
        return 1;
      default:
        break;
    }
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
  // The thumb's width and left edge, as Fl_Slider draws a nice slider on a flat box.
  int ThumbWidth() const {
    // At 200 by 24 pixels the share of the width gives 8 and the height gives 17, so the thumb is
    // 17 wide.
    return std::max(static_cast<int>(slider_size() * w() + 0.5), h() / 2 + 1 + 4);
  }
  double Fraction() const {
    // An empty range would divide by zero; the thumb is taken to be in the middle.
    if (maximum() == minimum()) return 0.5;
    return std::clamp((value() - minimum()) / (maximum() - minimum()), 0.0, 1.0);
  }
  bool OnThumb(int ex) const {
    // With that 17-pixel thumb and a fraction of 0.25, left is 46 pixels in, and the thumb covers
    // 46 to 62.
    const int left = x() + static_cast<int>(Fraction() * (w() - ThumbWidth()) + 0.5);
    return ex >= left && ex < left + ThumbWidth();
  }
  // The position whose thumb is centred on `ex`.
  int PositionAt(int ex) const {
    // At least 1, so that a slider no wider than its thumb does not divide by zero.
    const int track = std::max(w() - ThumbWidth(), 1);
    // In the same slider a press 100 pixels in gives 91.5 / 183 = 0.5, position 500 of 0 to 1000.
    // Presses within half a thumb of either end are clamped to that end.
    const double f = std::clamp((ex - x() - ThumbWidth() / 2.0) / track, 0.0, 1.0);
    return static_cast<int>(std::lround(minimum() + f * (maximum() - minimum())));
  }

  TrackBar& owner_;
  bool channel_ = false;  // the left button went down in the channel
};

TrackBar::TrackBar(Container& parent, int left, int top, int width, int height)
    : Control(parent, nullptr) {
  Adopt(NativeOf(new TrackBarWidget(*this, width, height)));
  // The parent's Add ran while there was no widget yet, so the widget joins the FLTK group here.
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
  // A maximum below the minimum collapses the range to the minimum, which keeps min_ <= max_ as
  // SetPosition's clamp requires.
  max_ = std::max(min, max);
  static_cast<Fl_Slider*>(FlOf(widget_))->bounds(min_, max_);
  // Brings the old position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  SetPosition(Position());
}

}  // namespace form
