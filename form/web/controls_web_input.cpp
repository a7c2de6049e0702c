// The controls the user acts on, on HTML elements: buttons, toggles, track bars (range
// inputs), check boxes and edit fields (text inputs), and the timer on the browser's timers.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "form/web/dom.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form {

// ---- Button ----

Button::Button(Container& parent, int left, int top, int width, int height,
               const std::string& caption)
    : Button(parent, web::NewElement(parent, web::kButton), caption) {
  Place(left, top, width, height);
}

// Shared by plain buttons and ToggleButton: each passes in the element it made, and calls Place
// itself once this has run, since no bounds are known here.
Button::Button(Container& parent, NativeWidget* widget, const std::string& caption)
    : Control(parent, widget) {
  tab_stop_ = true;
  color_ = clBtnFace;
  SetFont(Font{});
  SetCaption(caption);
}

void Button::SetCaption(const std::string& caption) {
  caption_ = caption;
  web_set_text(widget_->id, caption_.c_str());
}

void Button::SetFont(const Font& font) {
  Control::SetFont(font);
}

// Only sets a flag on the widget; other buttons keep theirs. DefaultButton in form_web.cpp walks
// the form's controls in child order and takes the first visible button with the flag, so if two
// carry it, the earlier one gets Enter.
void Button::SetDefault(bool is_default) {
  widget_->default_button = is_default;
}

void Button::SetFlat(bool flat) {
  web_set_class(widget_->id, "flat", flat);
}

// ---- ToggleButton ----

ToggleButton::ToggleButton(Container& parent, int left, int top, int width, int height,
                           const std::string& caption, Kind kind)
    : Button(parent, web::NewElement(parent, web::kToggle), caption) {
  widget_->bevel = kind == Kind::Radio;  // radio buttons release their siblings
  Place(left, top, width, height);
}

bool ToggleButton::Checked() const {
  return widget_->value != 0;
}

// Checking a radio toggle first clears the other radio toggles directly under the same parent;
// those in another container are left alone. With A checked, B.SetChecked(true) sets A to 0, then
// B to 1. Unchecking touches no sibling, so a group can end up with none checked.
void ToggleButton::SetChecked(bool checked) {
  if (checked && widget_->bevel && parent_) {
    for (Control* c : parent_->Children())
      if (auto* t = dynamic_cast<ToggleButton*>(c); t && t != this && t->Native()->bevel) {
        t->Native()->value = 0;
        web_set_checked(t->Native()->id, 0);
      }
  }
  widget_->value = checked ? 1 : 0;
  web_set_checked(widget_->id, widget_->value);
}

// ---- TrackBar ----

TrackBar::TrackBar(Container& parent, int left, int top, int width, int height)
    : Control(parent, web::NewElement(parent, web::kTrackBar)) {
  Place(left, top, width, height);
  tab_stop_ = true;
  parent_color_ = true;
  web_set_range(widget_->id, min_, max_, 0);
}

int TrackBar::Position() const {
  return widget_->value;
}

void TrackBar::SetPosition(int position) {
  // The stored value and the element both get the clamped position: in a range of 0 to 10, 14
  // becomes 10. std::clamp needs min_ <= max_, which SetRange keeps true.
  widget_->value = std::clamp(position, min_, max_);
  web_set_range(widget_->id, min_, max_, widget_->value);
}

void TrackBar::SetRange(int min, int max) {
  min_ = min;
  // A reversed range collapses to its lower bound: SetRange(5, 2) gives 5 to 5.
  max_ = std::max(min, max);
  // Clamps the old position into the new range and sends both to the element; position 8 becomes 5
  // when the range shrinks to 0 to 5.
  SetPosition(Position());
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& parent, int left, int top, int width, int height,
                   const std::string& caption)
    : Control(parent, web::NewElement(parent, web::kCheckBox)) {
  (void)caption;  // the boxes are only as wide as the box: the caption is never seen
  Place(left, top, width, height);
  parent_color_ = true;
  tab_stop_ = true;
  SetFont(Font{});
}

bool CheckBox::Checked() const {
  return widget_->value != 0;
}
void CheckBox::SetChecked(bool checked) {
  widget_->value = checked ? 1 : 0;
  web_set_checked(widget_->id, widget_->value);
}

// ---- Edit ----

namespace web {
// The texts of the edit fields, by element.
std::unordered_map<int, std::string>& EditTexts() {
  static std::unordered_map<int, std::string> texts;
  return texts;
}
}  // namespace web

Edit::Edit(Container& parent, int left, int top, int width, int height, const std::string& text)
    : Control(parent, web::NewElement(parent, web::kEdit)) {
  Place(left, top, width, height);
  tab_stop_ = true;
  Control::SetColor(clWhite);
  SetFont(Font{});
  web::EditTexts()[widget_->id] = text;
  web_set_text(widget_->id, text.c_str());
}

// Stores and shows the text as SetText does, but without running Callback.
void Edit::ShowTyped(const std::string& text) {
  web::EditTexts()[widget_->id] = text;
  web_set_text(widget_->id, text.c_str());
}

std::string Edit::Text() const {
  // Reads the copy kept here, not the page's element, so whatever changes the text must update the
  // map too. Indexing adds an empty entry if the element has none.
  return web::EditTexts()[widget_->id];
}

void Edit::SetText(const std::string& text) {
  web::EditTexts()[widget_->id] = text;
  web_set_text(widget_->id, text.c_str());
  Callback(this);
}

void Edit::SetFont(const Font& font) {
  Control::SetFont(font);
}

void Edit::SetBorder(bool border) {
  web_set_class(widget_->id, "flat", !border);
}

// ---- Timer ----

namespace {
std::unordered_map<const Timer*, long>& Intervals() {
  static std::unordered_map<const Timer*, long> ids;
  return ids;
}
}  // namespace

Timer::Timer(int interval_ms) : interval_ms_(interval_ms) {}

Timer::~Timer() {
  // The browser holds a raw pointer to this timer, so the interval must be cleared before the
  // object goes.
  SetEnabled(false);
}

void Timer::SetEnabled(bool enabled) {
  // Without this, enabling twice would overwrite the first interval's id, and that interval could
  // no longer be cleared.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    Intervals()[this] = emscripten_set_interval(Thunk, interval_ms_, this);
  } else if (const auto it = Intervals().find(this); it != Intervals().end()) {
    emscripten_clear_interval(it->second);
    Intervals().erase(it);
  }
}

void Timer::Thunk(void* self) {
  web::NoteEvent();
  static_cast<Timer*>(self)->Tick();
}

}  // namespace form
