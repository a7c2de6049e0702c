// The controls on FLTK widgets. Positions given relative to the parent are turned into the
// window coordinates that FLTK uses.
#include "form/controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "form/application.h"
#include "form/fonts.h"
#include "form/form.h"

namespace form {
namespace {

Form* FormOf(Control* c) {
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<Form*>(c);
}

}  // namespace

// ---- Control ----

Control::Control(Container& parent, Fl_Widget* widget) : parent_(&parent), widget_(widget) {
  parent.Add(*this);
  color_ = parent.GetColor();
}

Control::~Control() {
  if (parent_) parent_->Remove(*this);
  if (widget_) {
    if (Fl_Group* g = widget_->parent()) g->remove(widget_);
    delete widget_;
  }
}

int Control::Left() const {
  return widget_->x() - (parent_ ? parent_->OriginX() : 0);
}
int Control::Top() const {
  return widget_->y() - (parent_ ? parent_->OriginY() : 0);
}
int Control::Width() const {
  return widget_->w();
}
int Control::Height() const {
  return widget_->h();
}

void Control::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int ox = parent_ ? parent_->OriginX() : 0, oy = parent_ ? parent_->OriginY() : 0;
  widget_->resize(left + ox, top + oy, width, height);
  if (parent_) parent_->Group()->redraw();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    widget_->show();
  else
    widget_->hide();
}

void Control::SetEnabled(bool enabled) {
  if (enabled)
    widget_->activate();
  else
    widget_->deactivate();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  widget_->copy_tooltip(hint_.empty() ? nullptr : hint_.c_str());
}

void Control::SetFont(const Font& font) {
  widget_->labelfont(FaceOf(font));
  widget_->labelsize(SizeOf(font));
  widget_->labelcolor(ToFl(font.color));
  widget_->redraw();
}

void Control::SetColor(Color color) {
  color_ = color;
  parent_color_ = false;
  widget_->color(ToFl(color));
  widget_->redraw();
}

void Control::ParentColorChanged(Color color) {
  if (!parent_color_) return;
  SetColor(color);
  parent_color_ = true;
}

void Control::SetAlign(Align align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

// ---- Container ----

Fl_Group* Container::Group() const {
  return static_cast<Fl_Group*>(widget_);
}

int Container::OriginX() const {
  return widget_->x();
}
int Container::OriginY() const {
  return widget_->y();
}

void Container::Add(Control& child) {
  if (child.Native()) Group()->add(child.Native());
  children_.push_back(&child);
}

void Container::Remove(Control& child) {
  children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

void Container::SetTabOrder(const std::vector<Control*>& order) {
  // FLTK moves the focus through a group's children in their order.
  int index = 0;
  for (Control* c : order)
    if (c->Parent() == this) Group()->insert(*c->Native(), index++);
}

int Container::ClientWidth() const {
  return widget_->w();
}
int Container::ClientHeight() const {
  return widget_->h();
}

void Container::Realign() {
  // A bevelled frame takes one pixel on each side of the client area.
  const int inset =
      widget_->box() == FL_FLAT_BOX || widget_->box() == FL_NO_BOX || dynamic_cast<Form*>(this) ? 0
                                                                                                : 1;
  int left = inset, top = inset, right = ClientWidth() - inset, bottom = ClientHeight() - inset;
  for (Control* c : children_)
    if (c->GetAlign() == Align::Top && c->Visible()) {
      c->SetBounds(left, top, right - left, c->Height());
      top += c->Height();
    }
  for (Control* c : children_)
    if (c->GetAlign() == Align::Right && c->Visible()) {
      c->SetBounds(right - c->Width(), top, c->Width(), std::max(bottom - top, 0));
      right -= c->Width();
    }
  for (Control* c : children_)
    if (c->GetAlign() == Align::Client && c->Visible())
      c->SetBounds(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
  for (Control* c : children_)
    if (auto* inner = dynamic_cast<Container*>(c)) inner->Realign();
}

void Container::SetColor(Color color) {
  Control::SetColor(color);
  for (Control* c : children_) c->ParentColorChanged(color);
}

void Container::ParentColorChanged(Color color) {
  if (!parent_color_) return;
  SetColor(color);
  parent_color_ = true;
}

// ---- Panel ----

namespace {
Fl_Group* NewGroup(int w, int h) {
  auto* g = new Fl_Group(0, 0, w, h);
  g->end();
  g->resizable(nullptr);
  g->box(FL_FLAT_BOX);
  return g;
}
}  // namespace

Panel::Panel(Container& parent, int left, int top, int width, int height)
    : Container(parent, NewGroup(width, height)) {
  SetBounds(left, top, width, height);
  widget_->color(ToFl(color_));
  parent_color_ = true;
  SetBevel(Bevel::Raised);
}

Panel::~Panel() {
  // Children are owned by their own members; keep FLTK from deleting them with the group.
  Fl_Group* g = Group();
  while (g->children() > 0) g->remove(g->child(0));
}

void Panel::SetBevel(Bevel outer) {
  widget_->box(outer == Bevel::Raised    ? FL_THIN_UP_BOX
               : outer == Bevel::Lowered ? FL_THIN_DOWN_BOX
                                         : FL_FLAT_BOX);
  widget_->redraw();
  Realign();
}

void Panel::SetColor(Color color) {
  Container::SetColor(color);
}

// ---- Label ----

Label::Label(Container& parent, int left, int top, int width, int height,
             const std::string& caption)
    : Control(parent, new Fl_Box(0, 0, width, height)) {
  SetBounds(left, top, width, height);
  // Transparent while it takes the parent's colour: a long text may run past its box,
  // as word-wrapped captions do, without a neighbour's background cutting it off.
  widget_->box(FL_NO_BOX);
  widget_->color(ToFl(color_));
  parent_color_ = true;
  SetFont(Font{});
  SetCaption(caption);
  UpdateAlign();
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  widget_->copy_label(caption_.c_str());
  widget_->redraw();
}

void Label::SetWordWrap(bool wrap) {
  wrap_ = wrap;
  UpdateAlign();
}

void Label::SetCentered(bool centered) {
  centered_ = centered;
  UpdateAlign();
}

void Label::UpdateAlign() {
  Fl_Align a = FL_ALIGN_INSIDE | FL_ALIGN_TOP;
  if (!centered_) a |= FL_ALIGN_LEFT;
  if (wrap_) a |= FL_ALIGN_WRAP;
  widget_->align(a);
  widget_->redraw();
}

void Label::SetFont(const Font& font) {
  Control::SetFont(font);
}
void Label::SetColor(Color color) {
  Control::SetColor(color);
  widget_->box(FL_FLAT_BOX);
}

void Label::ParentColorChanged(Color color) {
  if (!parent_color_) return;
  color_ = color;
  widget_->color(ToFl(color));
}

// ---- Button ----

Button::Button(Container& parent, int left, int top, int width, int height,
               const std::string& caption)
    : Button(parent, new Fl_Button(0, 0, width, height), caption) {
  SetBounds(left, top, width, height);
}

Button::Button(Container& parent, Fl_Widget* widget, const std::string& caption)
    : Control(parent, widget) {
  widget_->callback(Callback, this);
  widget_->box(FL_UP_BOX);
  widget_->color(ToFl(clBtnFace));
  color_ = clBtnFace;
  SetFont(Font{});
  SetCaption(caption);
}

void Button::SetCaption(const std::string& caption) {
  caption_ = caption;
  // FLTK reads '&' and '@' in labels as markup; these captions are plain text.
  std::string shown;
  for (char c : caption_) {
    if (c == '@') shown += '@';
    shown += c;
  }
  widget_->copy_label(shown.c_str());
  widget_->redraw();
}

void Button::SetFont(const Font& font) {
  Control::SetFont(font);
}

void Button::SetDefault(bool is_default) {
  static_cast<Fl_Button*>(widget_)->shortcut(is_default ? FL_Enter : 0);
}

void Button::Click() {
  Callback(widget_, this);
}

void Button::Callback(Fl_Widget*, void* self) {
  auto* b = static_cast<Button*>(self);
  Fire([b] {
    if (b->OnClick) b->OnClick(*b);
  });
  if (b->modal_result_ != mrNone)
    if (Form* f = FormOf(b)) f->SetModalResult(b->modal_result_);
}

// ---- ToggleButton ----

namespace {
Fl_Button* NewToggle(int w, int h, ToggleButton::Kind kind) {
  auto* b = new Fl_Toggle_Button(0, 0, w, h);
  if (kind == ToggleButton::Kind::Radio) b->type(FL_RADIO_BUTTON);
  return b;
}
}  // namespace

ToggleButton::ToggleButton(Container& parent, int left, int top, int width, int height,
                           const std::string& caption, Kind kind)
    : Button(parent, NewToggle(width, height, kind), caption) {
  SetBounds(left, top, width, height);
  widget_->box(FL_UP_BOX);
  static_cast<Fl_Button*>(widget_)->down_box(FL_DOWN_BOX);
  static_cast<Fl_Button*>(widget_)->selection_color(ToFl(Rgb(224, 224, 224)));
}

bool ToggleButton::Checked() const {
  return static_cast<Fl_Button*>(widget_)->value() != 0;
}

void ToggleButton::SetChecked(bool checked) {
  auto* b = static_cast<Fl_Button*>(widget_);
  if (checked && b->type() == FL_RADIO_BUTTON)
    b->setonly();
  else
    b->value(checked ? 1 : 0);
}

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
  Adopt(new TrackBarWidget(*this, width, height));
  parent.Group()->add(widget_);
  SetBounds(left, top, width, height);
  widget_->color(ToFl(color_));
  parent_color_ = true;
  widget_->callback(Callback, this);
}

int TrackBar::Position() const {
  return static_cast<int>(static_cast<Fl_Slider*>(widget_)->value());
}

void TrackBar::SetPosition(int position) {
  static_cast<Fl_Slider*>(widget_)->value(std::clamp(position, min_, max_));
}

void TrackBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  static_cast<Fl_Slider*>(widget_)->bounds(min_, max_);
  SetPosition(Position());
}

void TrackBar::UserMove(int position) {
  SetPosition(position);
  Callback(widget_, this);
}

void TrackBar::Callback(Fl_Widget*, void* self) {
  auto* t = static_cast<TrackBar*>(self);
  Fire([t] {
    if (t->OnChange) t->OnChange(*t);
  });
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& parent, int left, int top, int width, int height,
                   const std::string& caption)
    : Control(parent, new Fl_Check_Button(0, 0, width, height)) {
  SetBounds(left, top, width, height);
  widget_->copy_label(caption.c_str());
  widget_->box(FL_FLAT_BOX);
  widget_->color(ToFl(color_));
  parent_color_ = true;
  static_cast<Fl_Button*>(widget_)->down_box(FL_DOWN_BOX);
  widget_->selection_color(FL_BLACK);
  SetFont(Font{});
  widget_->callback(Callback, this);
}

bool CheckBox::Checked() const {
  return static_cast<Fl_Button*>(widget_)->value() != 0;
}
void CheckBox::SetChecked(bool checked) {
  static_cast<Fl_Button*>(widget_)->value(checked ? 1 : 0);
}
void CheckBox::SetFont(const Font& font) {
  Control::SetFont(font);
}
void CheckBox::SetColor(Color color) {
  Control::SetColor(color);
}

void CheckBox::UserToggle() {
  SetChecked(!Checked());
  Callback(widget_, this);
}

void CheckBox::Callback(Fl_Widget*, void* self) {
  auto* c = static_cast<CheckBox*>(self);
  Fire([c] {
    if (c->OnClick) c->OnClick(*c);
  });
}

// ---- Edit ----

// A text field that offers each typed character to its Edit first.
class EditWidget : public Fl_Input {
 public:
  EditWidget(Edit& owner, int w, int h) : Fl_Input(0, 0, w, h), owner_(owner) {
    when(FL_WHEN_CHANGED);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD) {
      const int key = Fl::event_key();
      char c = 0;
      if (key == FL_Enter || key == FL_KP_Enter)
        c = 13;
      else if (Fl::event_length() == 1 && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)))
        c = Fl::event_text()[0];
      if (c != 0) {
        if (owner_.OnKeyPress) {
          char typed = c;
          Fire([&] { owner_.OnKeyPress(owner_, typed); });
          if (typed == 0) return 1;
        }
        if (c == 13) return 0;  // Enter edits nothing: the form may use it
        if (owner_.digits_only_ && static_cast<unsigned char>(c) >= 32 && !(c >= '0' && c <= '9'))
          return 1;
      }
    }
    return Fl_Input::handle(event);
  }

 private:
  Edit& owner_;
};

Edit::Edit(Container& parent, int left, int top, int width, int height, const std::string& text)
    : Control(parent, nullptr) {
  Adopt(new EditWidget(*this, width, height));
  parent.Group()->add(widget_);
  SetBounds(left, top, width, height);
  static_cast<Fl_Input*>(widget_)->maximum_size(1 << 20);
  color_ = clWhite;
  widget_->color(FL_WHITE);
  widget_->box(FL_DOWN_BOX);
  SetFont(Font{});
  static_cast<Fl_Input*>(widget_)->value(text.c_str());
  widget_->callback(Callback, this);
}

std::string Edit::Text() const {
  const auto* in = static_cast<const Fl_Input*>(widget_);
  return std::string(in->value(), static_cast<size_t>(in->size()));
}

void Edit::SetText(const std::string& text) {
  static_cast<Fl_Input*>(widget_)->value(text.data(), static_cast<int>(text.size()));
  Callback(widget_, this);
}

void Edit::SetFont(const Font& font) {
  auto* in = static_cast<Fl_Input*>(widget_);
  in->textfont(FaceOf(font));
  in->textsize(SizeOf(font));
  in->textcolor(ToFl(font.color));
  in->cursor_color(ToFl(font.color));
  in->redraw();
}

void Edit::SetColor(Color color) {
  Control::SetColor(color);
}

void Edit::SetBorder(bool border) {
  widget_->box(border ? FL_DOWN_BOX : FL_FLAT_BOX);
  widget_->redraw();
}

void Edit::SetDigitsOnly(bool digits_only) {
  digits_only_ = digits_only;
}

void Edit::UserType(char key) {
  if (OnKeyPress) {
    Fire([&] { OnKeyPress(*this, key); });
    if (key == 0) return;
  }
  if (key == 13) return;
  if (digits_only_ && !(key >= '0' && key <= '9')) return;
  auto* in = static_cast<Fl_Input*>(widget_);
  if (key == 8) {
    if (in->size() > 0) in->value(in->value(), in->size() - 1);
  } else {
    std::string t = Text() + key;
    in->value(t.data(), static_cast<int>(t.size()));
  }
  Callback(widget_, this);
}

void Edit::Callback(Fl_Widget*, void* self) {
  auto* e = static_cast<Edit*>(self);
  Fire([e] {
    if (e->OnChange) e->OnChange(*e);
  });
}

// ---- PaintBox ----

// Shows its PaintBox's canvas; the form presents it after each frame.
class PaintBoxWidget : public Fl_Widget {
 public:
  PaintBoxWidget(PaintBox& owner, int w, int h) : Fl_Widget(0, 0, w, h), owner_(owner) {}
  void draw() override {
    if (Form* f = FormOf(&owner_)) f->GetCanvas().MarkDirty();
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
  Adopt(new PaintBoxWidget(*this, width, height));
  parent.Group()->add(widget_);
  canvas_.Resize(width, height, color_);
  SetBounds(left, top, width, height);
  if (Form* f = FormOf(this)) f->RegisterPaintBox(this);
}

PaintBox::~PaintBox() {
  if (Form* f = FormOf(this)) f->UnregisterPaintBox(this);
}

void PaintBox::SetColor(Color color) {
  color_ = color;
}

// ---- RichText ----

RichText::RichText(Container& parent, int left, int top, int width, int height,
                   const std::string& text)
    : Control(parent, new Fl_Box(0, 0, width, height)), text_(text) {
  SetBounds(left, top, width, height);
  widget_->box(FL_FLAT_BOX);
  widget_->color(ToFl(color_));
  widget_->copy_label(text_.c_str());
  widget_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  SetFont(Font{});
}

void RichText::SetFont(const Font& font) {
  Control::SetFont(font);
}
void RichText::SetColor(Color color) {
  Control::SetColor(color);
}

// ---- BevelFrame ----

BevelFrame::BevelFrame(Container& parent, int left, int top, int width, int height)
    : Control(parent, new Fl_Box(0, 0, width, height)) {
  SetBounds(left, top, width, height);
  widget_->box(FL_ENGRAVED_FRAME);
}

// ---- Timer ----

Timer::Timer(int interval_ms) : interval_ms_(interval_ms) {}

Timer::~Timer() {
  Fl::remove_timeout(Thunk, this);
}

void Timer::SetInterval(int ms) {
  interval_ms_ = std::max(ms, 1);
  if (enabled_) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Application* app = Application::Current();
  if (!app || app->Headless()) return;  // no event loop runs without a display
  if (enabled)
    Fl::add_timeout(interval_ms_ / 1000.0, Thunk, this);
  else
    Fl::remove_timeout(Thunk, this);
}

void Timer::Tick() {
  Fire([this] {
    if (OnTimer) OnTimer(*this);
  });
}

void Timer::Thunk(void* self) {
  auto* t = static_cast<Timer*>(self);
  Fl::repeat_timeout(t->interval_ms_ / 1000.0, Thunk, t);
  t->Tick();
}

}  // namespace form
