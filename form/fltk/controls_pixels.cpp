// The pixel area: a group that draws nothing of its own through FLTK; its pixels go through the
// window's presenter (form/fltk/present_x11.cpp). A group, so that a 3-D view may put a GL child
// window over it where the driver draws in hardware.
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"
#include "form/fltk/form_window.h"
#include "form/form.h"

namespace form {

class PixelAreaWidget : public Fl_Group {
 public:
  PixelAreaWidget(PixelArea& owner, int w, int h) : Fl_Group(0, 0, w, h), owner_(owner) {
    end();
    box(FL_NO_BOX);
  }
  void draw() override {
    owner_.Exposed();
    draw_children();
  }

 private:
  PixelArea& owner_;
};

namespace {

FormWindow* WindowOf(Fl_Widget* w) {
  return dynamic_cast<FormWindow*>(w->window());
}

}  // namespace

PixelArea::PixelArea(Container& parent, int left, int top, int width, int height)
    : Control(parent, nullptr) {
  Adopt(NativeOf(new PixelAreaWidget(*this, std::max(width, 1), std::max(height, 1))));
  GroupOf(parent)->add(FlOf(widget_));
  Place(left, top, width, height);
  color_ = clBlack;
  FlOf(widget_)->color(ToFl(color_));
}

bool PixelArea::OnScreen() const {
  FormWindow* win = WindowOf(FlOf(widget_));
  return drawn_ && win && win->shown() && FlOf(widget_)->visible_r();
}

bool PixelArea::ShowsFrameRate() const {
  const Application* app = Application::Current();
  FormWindow* win = WindowOf(FlOf(widget_));
  return app && app->ShowsFrameRate() && win && win->GetForm().PictureArea() == this;
}

bool PixelArea::Show(const Fill& fill) {
  if (!OnScreen()) return false;
  FormWindow* win = WindowOf(FlOf(widget_));
  Presenter& p = win->GetPresenter();
  const Rect area{FlOf(widget_)->x(), FlOf(widget_)->y(), FlOf(widget_)->w(), FlOf(widget_)->h()};
  p.Show(area, fill);
  if (ShowsFrameRate()) p.Overlay(area, Application::Current()->FrameRate());
  p.Finish();
  return true;
}

void PixelArea::Exposed() {
  drawn_ = true;
  if (!OnExpose || !OnExpose(*this)) ShowColor();
}

}  // namespace form
