// The controls on HTML elements: placement, visibility, colours, fonts, focus and the
// containers' children, tab order and alignment. Positions are kept relative to the parent,
// as the elements are nested as the controls are.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "form/application.h"
#include "form/controls.h"
#include "form/controls_shared.h"
#include "form/form.h"
#include "form/web/dom.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form {

// ---- the element records ----

namespace {
// Maps element ids to their records without owning them: the constructor and destructor of
// NativeWidget add and erase the entries. The map is built on first use, so it is ready whenever
// the first record is made.
std::unordered_map<int, NativeWidget*>& Registry() {
  static std::unordered_map<int, NativeWidget*> widgets;
  return widgets;
}
// Counts up from 1 and never takes an id back, so an event that arrives late for a removed element
// cannot reach a newer control.
int g_next_id = 1;
}  // namespace

NativeWidget::NativeWidget(int k) : id(g_next_id++), kind(k) {
  Registry()[id] = this;
}

// The entry goes before the element does, so an event delivered while the page removes the element
// finds no control in ControlOf.
NativeWidget::~NativeWidget() {
  Registry().erase(id);
  web_control_destroy(id);
}

namespace web {

Control* ControlOf(int id) {
  const auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second->owner;
}

// Called from the controls' constructor initializers, before the Control base exists, so the
// parent must already have its element. The Control constructor takes the record over and its
// destructor deletes it.
NativeWidget* NewElement(Container& parent, int kind) {
  auto* w = new NativeWidget(kind);
  web_control_create(w->id, parent.Native()->id, kind);
  return w;
}

std::string CssFace(const Font& font) {
  // The same metric-compatible faces as on the desktop, then the browser's own.
  switch (FamilyOf(font)) {
    case FontFamily::kSerif:
      return "'Liberation Serif', 'Times New Roman', serif";
    case FontFamily::kMono:
      return "'Liberation Mono', 'Courier New', monospace";
    case FontFamily::kSans:
      break;
  }
  return "'Liberation Sans', Arial, Helvetica, sans-serif";
}

// A height of zero or less stands for 11 design pixels. At scale 1.5 that is 16.5, rounded to 17;
// the lower bound of 1 keeps a very small scale from giving a font of no height.
void ApplyFont(int id, const Font& font) {
  web_set_font(id, CssFace(font).c_str(), std::max(1, Scaled(font.height > 0 ? font.height : 11)),
               font.bold, font.italic, font.color);
}

}  // namespace web

// ---- Control ----

Control::Control(Container& parent, NativeWidget* widget) : parent_(&parent), widget_(widget) {
  widget_->owner = this;
  parent.Add(*this);
  // Only the record takes the parent's colour here; the element is not coloured until something
  // calls web_set_color.
  color_ = parent.GetColor();
}

Control::~Control() {
  HandlerBlock block;  // removing the element may deliver events to a form half taken apart
  if (parent_) parent_->Remove(*this);
  delete widget_;
}

int Control::Left() const {
  return widget_->left;
}
int Control::Top() const {
  return widget_->top;
}
int Control::Width() const {
  return widget_->width;
}
int Control::Height() const {
  return widget_->height;
}

void Control::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compared before the record is overwritten: a mere move must leave a paint box's picture alone,
  // since only a change of size resizes its canvas and fires OnResize.
  const bool sized = width != widget_->width || height != widget_->height;
  widget_->left = left;
  widget_->top = top;
  widget_->width = width;
  widget_->height = height;
  web_set_bounds(widget_->id, left, top, width, height);
  if (sized && widget_->kind == web::kPaintBox) {
    // A paint box's canvas follows its size, as its window would repaint it.
    auto* box = static_cast<PaintBox*>(this);
    box->GetCanvas().Resize(width, height, box->GetColor());
    // Fired last, so the handler already finds the new bounds and a canvas of the new size.
    if (box->OnResize) Fire([box] { box->OnResize(*box); });
  }
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  web_set_visible(widget_->id, visible);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  web_set_enabled(widget_->id, enabled);
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  web_set_hint(widget_->id, hint_.c_str());
}

void Control::SetFocus() {
  web_focus(widget_->id);
}

bool Control::Focused() const {
  return web_focused_id() == widget_->id;
}

void Control::SetFont(const Font& font) {
  web::ApplyFont(widget_->id, font);
}

void Control::SetColor(Color color) {
  color_ = color;
  // From here on the control has a colour of its own; constructors that want to follow the parent
  // set this flag back to true afterwards.
  parent_color_ = false;
  web_set_color(widget_->id, color);
}

// ---- Container ----

int Container::OriginX() const {
  // Adds up the left edges along the parent chain, the outermost container's included: a panel at
  // 20 inside one at 100 contributes 120.
  return (parent_ ? parent_->OriginX() : 0) + widget_->left;
}
int Container::OriginY() const {
  return (parent_ ? parent_->OriginY() : 0) + widget_->top;
}

void Container::Add(Control& child) {
  children_.push_back(&child);
}

// Controls of another parent are dropped, and the rest are numbered without gaps: of {a, x, b}
// with x elsewhere, a moves to place 0 and b to place 1.
void Container::SetTabOrder(const std::vector<Control*>& order) {
  tab_order_.clear();
  for (Control* c : order)
    if (c->Parent() == this) tab_order_.push_back(c);
  // The browser's own Tab follows the elements' order.
  for (size_t i = 0; i < tab_order_.size(); ++i)
    web_move_child(tab_order_[i]->Native()->id, static_cast<int>(i));
}

int Container::ClientWidth() const {
  // The full width, bevel included; Inset reports the bevel's pixel separately.
  return widget_->width;
}
int Container::ClientHeight() const {
  return widget_->height;
}

int Container::Inset() const {
  // A bevelled frame takes one pixel on each side of the client area.
  return widget_->bevel ? 1 : 0;
}

// ---- Panel ----

Panel::Panel(Container& parent, int left, int top, int width, int height)
    : Container(parent, web::NewElement(parent, web::kPanel)) {
  Place(left, top, width, height);
  web_set_color(widget_->id, color_);
  parent_color_ = true;
  SetBevel(Bevel::Raised);
}

Panel::~Panel() = default;

void Panel::SetBevel(Bevel outer) {
  widget_->bevel = outer != Bevel::None;
  // Both classes are set on every call, so changing from raised to lowered clears the old one.
  web_set_class(widget_->id, "raised", outer == Bevel::Raised);
  web_set_class(widget_->id, "lowered", outer == Bevel::Lowered);
  // The bevel changes Inset, so the aligned children are placed again.
  Realign();
}

// ---- Label ----

Label::Label(Container& parent, int left, int top, int width, int height,
             const std::string& caption)
    : Control(parent, web::NewElement(parent, web::kLabel)) {
  Place(left, top, width, height);
  SetFont(Font{});
  SetCaption(caption);
  parent_color_ = true;
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  web_set_text(widget_->id, caption_.c_str());
}

void Label::UpdateAlign() {
  web_set_class(widget_->id, "wrap", wrap_);
  web_set_class(widget_->id, "centered", centered_);
}

void Label::SetColor(Color color) {
  Control::SetColor(color);
}

void Label::ParentColorChanged(Color color) {
  // Transparent: the parent shows through until the label is given its own colour.
  color_ = color;
}

// ---- RichText ----

RichText::RichText(Container& parent, int left, int top, int width, int height,
                   const std::string& text)
    : Control(parent, web::NewElement(parent, web::kRichText)), text_(text) {
  Place(left, top, width, height);
  web_set_text(widget_->id, text_.c_str());
  SetColor(clWhite);
}

// ---- BevelFrame ----

BevelFrame::BevelFrame(Container& parent, int left, int top, int width, int height)
    : Control(parent, web::NewElement(parent, web::kBevel)) {
  Place(left, top, width, height);
}

// ---- PaintBox ----

PaintBox::PaintBox(Container& parent, int left, int top, int width, int height)
    : Control(parent, web::NewElement(parent, web::kPaintBox)) {
  // Sized outright in the colour taken from the parent, because SetBounds resizes the canvas only
  // when the recorded size changes.
  canvas_.Resize(width, height, color_);
  Place(left, top, width, height);
  if (Form* f = FormOf(this)) f->RegisterPaintBox(this);
}

}  // namespace form
