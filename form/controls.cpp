// The part of the controls that every backend shares: colours passed down, alignment inside a
// container, the tab ring, what the user's actions fire, the track bar's keys and the
// digits-only filter. The backends place the widgets and carry the values.
#include "form/controls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "form/application.h"
#include "form/controls_shared.h"
#include "form/form.h"

namespace form {

Form* FormOf(Control* c) {
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<Form*>(c);
}

// ---- Control ----

void Control::ParentColorChanged(Color color) {
  if (!parent_color_) return;
  SetColor(color);
  parent_color_ = true;
}

void Control::SetAlign(Align align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

// ---- Label ----

void Label::SetWordWrap(bool wrap) {
  wrap_ = wrap;
  UpdateAlign();
}

void Label::SetCentered(bool centered) {
  centered_ = centered;
  UpdateAlign();
}

// ---- Container ----

void Container::Remove(Control& child) {
  children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
  tab_order_.erase(std::remove(tab_order_.begin(), tab_order_.end(), &child), tab_order_.end());
}

std::vector<Control*> Container::TabOrder() const {
  std::vector<Control*> out = tab_order_;
  for (Control* c : children_)
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

void Container::MinimumClientSize(const Control* stretchy, int& width, int& height) const {
  const int inset = Inset();
  int fixed_w = 0, fixed_h = 0;  // the children that keep their place
  int top_h = 0, top_w = 0;      // the bands along the top, stacked
  int right_w = 0, right_h = 0;  // the bands along the right, side by side
  int rest_w = 0, rest_h = 0;    // what fills the rest
  // Hidden children count too: shown again, they need their room.
  for (const Control* c : children_) {
    if (c == stretchy) continue;
    int own_w = 0, own_h = 0;
    if (const auto* inner = dynamic_cast<const Container*>(c))
      inner->MinimumClientSize(stretchy, own_w, own_h);
    switch (c->GetAlign()) {
      case Align::None:
        fixed_w = std::max(fixed_w, c->Left() + c->Width() + inset);
        fixed_h = std::max(fixed_h, c->Top() + c->Height() + inset);
        break;
      case Align::Top:
        top_h += c->Height();
        top_w = std::max(top_w, own_w);
        break;
      case Align::Right:
        right_w += c->Width();
        right_h = std::max(right_h, own_h);
        break;
      case Align::Client:
        rest_w = std::max(rest_w, own_w);
        rest_h = std::max(rest_h, own_h);
        break;
    }
  }
  width = std::max({fixed_w, top_w + 2 * inset, right_w + rest_w + 2 * inset});
  height = std::max(fixed_h, top_h + std::max(right_h, rest_h) + 2 * inset);
}

namespace {

// The visible, enabled tab stops under `c` in tab order, depth first through containers.
void TabRing(const Container& c, std::vector<Control*>& out) {
  for (Control* k : c.TabOrder()) {
    if (!k->Visible() || !k->Native() || !k->Enabled()) continue;
    if (const auto* inner = dynamic_cast<const Container*>(k))
      TabRing(*inner, out);
    else if (k->TabStop())
      out.push_back(k);
  }
}

}  // namespace

bool Container::SelectNext(bool forward) {
  // A toolkit's own navigation may stop at the edge of a nested group when its parent has
  // nothing else that takes the focus; a form's tab order goes round instead.
  std::vector<Control*> ring;
  TabRing(*this, ring);
  const size_t n = ring.size();
  if (n == 0) return false;
  const auto at = std::find_if(ring.begin(), ring.end(), [](Control* c) { return c->Focused(); });
  size_t next = forward ? 0 : n - 1;  // from outside: the first, or with Shift the last
  if (at != ring.end()) {
    const size_t i = static_cast<size_t>(at - ring.begin());
    next = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  ring[next]->SetFocus();
  return true;
}

void Container::Realign() {
  const int inset = Inset();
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

// ---- what the user's actions fire ----

void Button::Click() {
  Callback(this);
}

void Button::Callback(void* self) {
  auto* b = static_cast<Button*>(self);
  Fire([b] {
    if (b->OnClick) b->OnClick(*b);
  });
  if (b->modal_result_ != mrNone)
    if (Form* f = FormOf(b)) f->SetModalResult(b->modal_result_);
}

void TrackBar::UserMove(int position) {
  SetPosition(position);
  Callback(this);
}

void TrackBar::UserKey(Key key) {
  int delta = 0;
  switch (key) {
    case Key::LineBack:
      delta = -LineSize();
      break;
    case Key::LineOn:
      delta = LineSize();
      break;
    case Key::PageBack:
      delta = -PageSize();
      break;
    case Key::PageOn:
      delta = PageSize();
      break;
    case Key::Home:
      delta = Min() - Position();
      break;
    case Key::End:
      delta = Max() - Position();
      break;
  }
  const int next = std::clamp(Position() + delta, Min(), Max());
  if (next != Position()) UserMove(next);
}

bool TrackBar::ChannelStep() {
  if (!channel_held_ || Position() == channel_at_) return false;
  // A page towards the pointer, never past it.
  const int page = std::max(PageSize(), 1);
  const int next = Position() < channel_at_ ? std::min(Position() + page, channel_at_)
                                            : std::max(Position() - page, channel_at_);
  UserMove(next);
  return Position() != channel_at_;
}

void TrackBar::ChannelPress(int at) {
  channel_held_ = true;
  channel_at_ = std::clamp(at, Min(), Max());
  ChannelStep();
  if (!channel_repeat_) {
    channel_repeat_ = std::make_unique<Timer>(kChannelDelayMs);
    channel_repeat_->OnTimer = [this](Timer& t) {
      if (t.Interval() != kChannelRepeatMs) t.SetInterval(kChannelRepeatMs);
      ChannelStep();
    };
  }
  channel_repeat_->SetInterval(kChannelDelayMs);
  channel_repeat_->SetEnabled(true);
}

void TrackBar::ChannelDrag(int at) {
  if (channel_held_) channel_at_ = std::clamp(at, Min(), Max());
}

void TrackBar::ChannelRelease() {
  channel_held_ = false;
  if (channel_repeat_) channel_repeat_->SetEnabled(false);
}

void TrackBar::Callback(void* self) {
  auto* t = static_cast<TrackBar*>(self);
  Fire([t] {
    if (t->OnChange) t->OnChange(*t);
  });
}

void CheckBox::UserToggle() {
  SetChecked(!Checked());
  Callback(this);
}

void CheckBox::Callback(void* self) {
  auto* c = static_cast<CheckBox*>(self);
  Fire([c] {
    if (c->OnClick) c->OnClick(*c);
  });
}

void Edit::SetDigitsOnly(bool digits_only) {
  digits_only_ = digits_only;
}

bool Edit::OfferKey(char key) {
  if (!OnKeyPress) return false;
  char typed = key;
  Fire([&] { OnKeyPress(*this, typed); });
  return typed == 0;
}

bool Edit::Refuses(const char* text, int length, bool pasted) const {
  if (!digits_only_ || !text || length <= 0) return false;
  // A key that types a control character edits (Backspace, Delete); a paste has none of
  // those to offer.
  const auto first = static_cast<unsigned char>(text[0]);
  if (!pasted && (first < 32 || first == 127)) return false;
  for (int i = 0; i < length; ++i)
    if (text[i] < '0' || text[i] > '9') return true;
  return false;
}

void Edit::UserType(const std::string& typed) {
  if (typed.size() == 1) return UserType(typed[0]);
  if (typed.empty() || Refuses(typed.data(), static_cast<int>(typed.size()), false)) return;
  ShowTyped(Text() + typed);
  Callback(this);
}

void Edit::UserType(char key) {
  if (OnKeyPress) {
    Fire([&] { OnKeyPress(*this, key); });
    if (key == 0) return;
  }
  if (key == 13) return;
  // Backspace edits a digits-only field too, as its key does.
  if (Refuses(&key, 1, false)) return;
  std::string t = Text();
  if (key == 8) {
    if (!t.empty()) t.pop_back();
  } else {
    t += key;
  }
  ShowTyped(t);
  Callback(this);
}

PaintBox::~PaintBox() {
  if (Form* f = FormOf(this)) f->UnregisterPaintBox(this);
}

void PaintBox::SetColor(Color color) {
  color_ = color;
}

void PixelArea::ShowColor() {
  const uint32_t native = Canvas::ToNative(color_);
  Show([native](uint32_t* rows, size_t stride, int w, int h) {
    for (int y = 0; y < h; ++y) std::fill_n(rows + y * stride, w, native);
  });
}

FontFamily FamilyOf(const Font& font) {
  std::string name = font.name;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "MS Sans Serif", "Verdana", "Small Fonts", "Arial", ... are sans.
  if (name.find("times") != std::string::npos || name.find("serif") == 0) return FontFamily::kSerif;
  if (name.find("courier") != std::string::npos) return FontFamily::kMono;
  return FontFamily::kSans;
}

void Edit::Callback(void* self) {
  auto* e = static_cast<Edit*>(self);
  Fire([e] {
    if (e->OnChange) e->OnChange(*e);
  });
}

// ---- Timer ----

void Timer::SetInterval(int ms) {
  interval_ms_ = std::max(ms, 1);
  if (enabled_) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void Timer::Tick() {
  Fire([this] {
    if (OnTimer) OnTimer(*this);
  });
}

}  // namespace form
