// Push, toggle and radio buttons, and check boxes.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Toggle_Button.H>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"
#include "form/form.h"

// After the form headers: it brings X11's macros (None).
#include <FL/fl_draw.H>

namespace form {

namespace {

// A caption wider than its button is drawn smaller, down to two thirds of its size: text
// that belongs in a control fits it ("cancel 1999965" in yoyo's Regenerate button).
void FitCaption(Fl_Widget* w, const std::string& caption, int size) {
  w->labelsize(size);
  Application* app = Application::Current();
  // Measuring text needs an open display, so a headless run keeps the full size set above.
  if (size <= 0 || !app || app->Headless()) return;
  fl_open_display();
  // The borders on both sides come off the width, and two more pixels keep the text clear of them.
  const int room = w->w() - Fl::box_dw(w->box()) - 2;
  int fitted = size;
  // With size 12 the floor is 8: sizes 12, 11, 10 and 9 are measured, and 8 is taken unmeasured,
  // even if the caption is still too wide.
  for (; fitted > size * 2 / 3; --fitted) {
    fl_font(w->labelfont(), fitted);
    if (fl_width(caption.c_str()) <= room) break;
  }
  w->labelsize(fitted);
}

}  // namespace

// ---- Button ----

Button::Button(Container& parent, int left, int top, int width, int height,
               const std::string& caption)
    : Button(parent, NativeOf(new Fl_Button(0, 0, width, height)), caption) {
  Place(left, top, width, height);
}

Button::Button(Container& parent, NativeWidget* widget, const std::string& caption)
    : Control(parent, widget) {
  tab_stop_ = true;
  // The widget carries this object as its user data, which the callback hands on to the shared
  // Callback.
  FlOf(widget_)->callback([](Fl_Widget*, void* self) { Callback(self); }, this);
  FlOf(widget_)->box(FL_UP_BOX);
  FlOf(widget_)->color(ToFl(clBtnFace));
  color_ = clBtnFace;
  // The font goes first because it sets caption_size_, the size from which SetCaption starts
  // fitting.
  SetFont(Font{});
  SetCaption(caption);
}

void Button::SetCaption(const std::string& caption) {
  caption_ = caption;
  // FLTK reads '&' and '@' in labels as markup; these captions are plain text.
  std::string shown;
  for (char c : caption_) {
    // FLTK draws a doubled '@' as one, so "a@b" is passed on as "a@@b".
    if (c == '@') shown += '@';
    shown += c;
  }
  FlOf(widget_)->copy_label(shown.c_str());
  // Measured on the plain caption, since the doubled signs in the label would count as extra
  // width.
  FitCaption(FlOf(widget_), caption_, caption_size_);
  FlOf(widget_)->redraw();
}

void Button::SetFont(const Font& font) {
  Control::SetFont(font);
  // Read back before fitting, so that it holds the font's full size. A shorter caption set later
  // can then grow back instead of starting from the reduced size.
  caption_size_ = FlOf(widget_)->labelsize();
  FitCaption(FlOf(widget_), caption_, caption_size_);
}

void Button::SetDefault(bool is_default) {
  static_cast<Fl_Button*>(FlOf(widget_))->shortcut(is_default ? FL_Enter : 0);
}

void Button::SetFlat(bool flat) {
  auto* b = static_cast<Fl_Button*>(FlOf(widget_));
  b->box(flat ? FL_BORDER_BOX : FL_UP_BOX);
  b->down_box(flat ? FL_BORDER_BOX : FL_DOWN_BOX);
  // FLTK fills a button's down box with its selection colour.
  if (flat) b->selection_color(ToFl(Rgb(224, 224, 224)));
  b->redraw();
}

// ---- ToggleButton ----

namespace {
Fl_Button* NewToggle(int w, int h, ToggleButton::Kind kind) {
  auto* b = new Fl_Toggle_Button(0, 0, w, h);
  // The radio type makes FLTK release the other radio buttons of the same group when this one is
  // clicked; without it each button toggles on its own.
  if (kind == ToggleButton::Kind::Radio) b->type(FL_RADIO_BUTTON);
  return b;
}
}  // namespace

ToggleButton::ToggleButton(Container& parent, int left, int top, int width, int height,
                           const std::string& caption, Kind kind)
    : Button(parent, NativeOf(NewToggle(width, height, kind)), caption) {
  Place(left, top, width, height);
  FlOf(widget_)->box(FL_UP_BOX);
  static_cast<Fl_Button*>(FlOf(widget_))->down_box(FL_DOWN_BOX);
  static_cast<Fl_Button*>(FlOf(widget_))->selection_color(ToFl(Rgb(224, 224, 224)));
}

bool ToggleButton::Checked() const {
  return static_cast<Fl_Button*>(FlOf(widget_))->value() != 0;
}

void ToggleButton::SetChecked(bool checked) {
  auto* b = static_cast<Fl_Button*>(FlOf(widget_));
  // A radio button is turned on through setonly(), which also clears the other radio buttons in
  // its group; value(1) would leave two on. Clearing one touches no other, so a group may end up
  // with none on. Neither call runs the widget's callback.
  if (checked && b->type() == FL_RADIO_BUTTON)
    b->setonly();
  else
    b->value(checked ? 1 : 0);
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& parent, int left, int top, int width, int height,
                   const std::string& caption)
    : Control(parent, NativeOf(new Fl_Check_Button(0, 0, width, height))) {
  Place(left, top, width, height);
  FlOf(widget_)->copy_label(caption.c_str());
  FlOf(widget_)->box(FL_FLAT_BOX);
  // color_ was taken from the parent in Control's constructor, so the box blends into its
  // background from the start.
  FlOf(widget_)->color(ToFl(color_));
  parent_color_ = true;
  tab_stop_ = true;
  static_cast<Fl_Button*>(FlOf(widget_))->down_box(FL_DOWN_BOX);
  // FLTK draws the check mark in the selection colour.
  FlOf(widget_)->selection_color(FL_BLACK);
  SetFont(Font{});
  FlOf(widget_)->callback([](Fl_Widget*, void* self) { Callback(self); }, this);
}

bool CheckBox::Checked() const {
  return static_cast<Fl_Button*>(FlOf(widget_))->value() != 0;
}
void CheckBox::SetChecked(bool checked) {
  static_cast<Fl_Button*>(FlOf(widget_))->value(checked ? 1 : 0);
}

}  // namespace form
