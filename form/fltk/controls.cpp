// The base of the controls on FLTK widgets: placement, visibility, colours and the
// containers' children, tab order and alignment. Positions given relative to the parent are
// turned into the window coordinates that FLTK uses.
#include "form/controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <algorithm>

#include "form/application.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"
#include "form/fltk/form_window.h"
#include "form/form.h"

namespace form {

// ---- Control ----

namespace {

// Without a display FLTK cannot move its focus (it asks the X server about the window
// manager), so a headless application keeps the focused control here.
Control* headless_focus = nullptr;

bool NoDisplay() {
  const Application* app = Application::Current();
  return !app || app->Headless();
}

}  // namespace

Control::Control(Container& parent, NativeWidget* widget) : parent_(&parent), widget_(widget) {
  parent.Add(*this);
  color_ = parent.GetColor();
}

Control::~Control() {
  HandlerBlock block;  // deleting the widget may deliver events to a form half taken apart
  if (headless_focus == this) headless_focus = nullptr;
  if (parent_) parent_->Remove(*this);
  if (widget_) {
    if (Fl_Group* g = FlOf(widget_)->parent()) g->remove(FlOf(widget_));
    delete FlOf(widget_);
  }
}

int Control::Left() const {
  return FlOf(widget_)->x() - (parent_ ? parent_->OriginX() : 0);
}
int Control::Top() const {
  return FlOf(widget_)->y() - (parent_ ? parent_->OriginY() : 0);
}
int Control::Width() const {
  return FlOf(widget_)->w();
}
int Control::Height() const {
  return FlOf(widget_)->h();
}

void Control::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int ox = parent_ ? parent_->OriginX() : 0, oy = parent_ ? parent_->OriginY() : 0;
  FlOf(widget_)->resize(left + ox, top + oy, width, height);
  if (parent_) GroupOf(*parent_)->redraw();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    FlOf(widget_)->show();
  else
    FlOf(widget_)->hide();
}

void Control::SetFocus() {
  if (NoDisplay())
    headless_focus = this;
  else
    FlOf(widget_)->take_focus();
}

bool Control::Focused() const {
  return NoDisplay() ? headless_focus == this : Fl::focus() == FlOf(widget_);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled)
    FlOf(widget_)->activate();
  else
    FlOf(widget_)->deactivate();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  FlOf(widget_)->copy_tooltip(hint_.empty() ? nullptr : hint_.c_str());
}

void Control::SetFont(const Font& font) {
  FlOf(widget_)->labelfont(FaceOf(font));
  FlOf(widget_)->labelsize(SizeOf(font));
  FlOf(widget_)->labelcolor(ToFl(font.color));
  FlOf(widget_)->redraw();
}

void Control::SetColor(Color color) {
  color_ = color;
  parent_color_ = false;
  FlOf(widget_)->color(ToFl(color));
  FlOf(widget_)->redraw();
}

// ---- Container ----

int Container::OriginX() const {
  return FlOf(widget_)->x();
}
int Container::OriginY() const {
  return FlOf(widget_)->y();
}

void Container::Add(Control& child) {
  if (child.Native()) GroupOf(*this)->add(FlOf(child.Native()));
  children_.push_back(&child);
}

void Container::SetTabOrder(const std::vector<Control*>& order) {
  tab_order_.clear();
  for (Control* c : order)
    if (c->Parent() == this) tab_order_.push_back(c);
}

int Container::ClientWidth() const {
  return FlOf(widget_)->w();
}
int Container::ClientHeight() const {
  return FlOf(widget_)->h();
}

int Container::Inset() const {
  // A bevelled frame takes one pixel on each side of the client area.
  const bool plain = FlOf(widget_)->box() == FL_FLAT_BOX || FlOf(widget_)->box() == FL_NO_BOX ||
                     dynamic_cast<const Form*>(this);
  return plain ? 0 : 1;
}

}  // namespace form
