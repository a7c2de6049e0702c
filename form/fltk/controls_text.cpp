// Labels and read-only text boxes: text drawn on a control's area.
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>

#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"

namespace form {

// ---- Label ----

namespace {

// A box whose text starts at its left edge and wraps at its full width: FLTK's own boxes
// keep 3 pixels clear on either side of a left- or right-aligned label.
class LabelWidget : public Fl_Box {
 public:
  LabelWidget(int w, int h) : Fl_Box(0, 0, w, h) {}
  void draw() override {
    // Its own area takes the parent's colour first: drawn on what it drew before, its
    // antialiased text would thicken with every redraw (a resize, an uncovered window).
    if (box() == FL_NO_BOX && parent()) draw_box(FL_FLAT_BOX, parent()->color());
    draw_box();
    draw_label(x(), y(), w(), h());
  }
};

}  // namespace

Label::Label(Container& parent, int left, int top, int width, int height,
             const std::string& caption)
    : Control(parent, NativeOf(new LabelWidget(width, height))) {
  Place(left, top, width, height);
  // Transparent while it takes the parent's colour: a long text may run past its box,
  // as word-wrapped captions do, without a neighbour's background cutting it off.
  FlOf(widget_)->box(FL_NO_BOX);
  FlOf(widget_)->color(ToFl(color_));
  parent_color_ = true;
  SetFont(Font{});
  SetCaption(caption);
  UpdateAlign();
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  FlOf(widget_)->copy_label(caption_.c_str());
  FlOf(widget_)->redraw();
}

void Label::UpdateAlign() {
  Fl_Align a = FL_ALIGN_INSIDE | FL_ALIGN_TOP;
  if (!centered_) a |= FL_ALIGN_LEFT;
  if (wrap_) a |= FL_ALIGN_WRAP;
  FlOf(widget_)->align(a);
  FlOf(widget_)->redraw();
}

void Label::SetColor(Color color) {
  Control::SetColor(color);
  FlOf(widget_)->box(FL_FLAT_BOX);
}

void Label::ParentColorChanged(Color color) {
  if (!parent_color_) return;
  color_ = color;
  FlOf(widget_)->color(ToFl(color));
}

// ---- RichText ----

RichText::RichText(Container& parent, int left, int top, int width, int height,
                   const std::string& text)
    : Control(parent, NativeOf(new Fl_Box(0, 0, width, height))), text_(text) {
  Place(left, top, width, height);
  FlOf(widget_)->box(FL_FLAT_BOX);
  FlOf(widget_)->color(ToFl(color_));
  FlOf(widget_)->copy_label(text_.c_str());
  FlOf(widget_)->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  SetFont(Font{});
}

}  // namespace form
