// Panels, paint boxes and bevels: the controls that hold or frame an area.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"
#include "form/form.h"

namespace form {

// ---- Panel ----

// A group that sends Tab and Shift+Tab round the whole form's tab order. FLTK passes a key
// that the focused control leaves unused up through its groups, so a panel sees Tab first.
class PanelWidget : public Fl_Group {
 public:
  PanelWidget(Panel& owner, int w, int h) : Fl_Group(0, 0, w, h), owner_(owner) {
    end();
    resizable(nullptr);
    box(FL_FLAT_BOX);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab &&
        !Fl::event_state(FL_CTRL | FL_ALT | FL_META)) {
      Container* top = FormOf(&owner_);
      if (!top) top = &owner_;
      return top->SelectNext(!Fl::event_state(FL_SHIFT)) ? 1 : 0;
    }
    return Fl_Group::handle(event);
  }

 private:
  Panel& owner_;
};

Panel::Panel(Container& parent, int left, int top, int width, int height)
    : Container(parent, nullptr) {
  Adopt(NativeOf(new PanelWidget(*this, width, height)));
  GroupOf(parent)->add(FlOf(widget_));
  Place(left, top, width, height);
  FlOf(widget_)->color(ToFl(color_));
  parent_color_ = true;
  SetBevel(Bevel::Raised);
}

Panel::~Panel() {
  // Children are owned by their own members; keep FLTK from deleting them with the group.
  Fl_Group* g = GroupOf(*this);
  while (g->children() > 0) g->remove(g->child(0));
}

void Panel::SetBevel(Bevel outer) {
  FlOf(widget_)->box(outer == Bevel::Raised    ? FL_THIN_UP_BOX
                     : outer == Bevel::Lowered ? FL_THIN_DOWN_BOX
                                               : FL_FLAT_BOX);
  FlOf(widget_)->redraw();
  Realign();
}

// ---- PaintBox ----

// Shows its PaintBox's canvas; the form presents it after each frame.
class PaintBoxWidget : public Fl_Widget {
 public:
  PaintBoxWidget(PaintBox& owner, int w, int h) : Fl_Widget(0, 0, w, h), owner_(owner) {}
  void draw() override {
    if (Form* f = FormOf(&owner_)) f->MarkCanvasDirty();
    owner_.GetCanvas().MarkDirty();
  }
  void resize(int x, int y, int w, int h) override {
    const bool sized = w != this->w() || h != this->h();
    Fl_Widget::resize(x, y, w, h);
    if (sized) {
      owner_.GetCanvas().Resize(w, h, owner_.GetColor());
      if (owner_.OnResize) Fire([this] { owner_.OnResize(owner_); });
    }
  }

 private:
  PaintBox& owner_;
};

PaintBox::PaintBox(Container& parent, int left, int top, int width, int height)
    : Control(parent, nullptr) {
  Adopt(NativeOf(new PaintBoxWidget(*this, width, height)));
  GroupOf(parent)->add(FlOf(widget_));
  canvas_.Resize(width, height, color_);
  Place(left, top, width, height);
  if (Form* f = FormOf(this)) f->RegisterPaintBox(this);
}

// ---- BevelFrame ----

BevelFrame::BevelFrame(Container& parent, int left, int top, int width, int height)
    : Control(parent, NativeOf(new Fl_Box(0, 0, width, height))) {
  Place(left, top, width, height);
  FlOf(widget_)->box(FL_ENGRAVED_FRAME);
}

}  // namespace form
