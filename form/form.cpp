// The part of forms that every backend shares: the picture's size, the canvas made on first
// use, the keys every form answers, and the input delivered as the window would deliver it.
#include "form/form.h"

#include <algorithm>

#include "form/application.h"

namespace form {

void Form::SetPictureSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The controls beside the picture take about what they take now; a step or two more settles
  // a layout that does not grow in step with the window.
  const Bounds now = PictureBounds();
  int cw = now.width > 0 ? width + ClientWidth() - now.width : width;
  int ch = now.height > 0 ? height + ClientHeight() - now.height : height;
  for (int i = 0; i < 4; ++i) {
    SetClientSize(cw, ch);
    const Bounds p = PictureBounds();
    if (p.width == width && p.height == height) return;
    cw = std::max(cw + width - p.width, 1);
    ch = std::max(ch + height - p.height, 1);
  }
}

Bounds Form::PictureBounds() const {
  if (picture_area_) return NativeBounds(picture_area_);
  int top = 0;
  for (const Control* c : children_)
    if (c->GetAlign() == Align::Top && c->Visible()) top = std::max(top, c->Top() + c->Height());
  const Bounds client = NativeBounds(nullptr);
  return {0, top, client.width, std::max(client.height - top, 0)};
}

void Form::SetFullScreenKeys(bool escape_leaves) {
  full_screen_keys_ = true;
  escape_leaves_ = escape_leaves;
}

void Form::HandleClose() {
  bool close = true;
  Fire([&] { close = !OnCloseQuery || OnCloseQuery(*this); });
  if (!close) return;
  if (modal_) modal_result_ = mrCancel;
  HideWindow();
  if (OnClose) Fire([&] { OnClose(*this); });
}

void Form::HandleResize() {
  const Bounds client = NativeBounds(nullptr);
  const int w = client.width, h = client.height;
  NativeResized(w, h);
  if (canvas_made_) {
    // The window's background is painted afresh at a new size: a picture drawn for the old
    // one would not fit the new mapping. (Only an uncovered window shows its picture again.)
    canvas_.Resize(0, 0, color_);
    canvas_.Resize(w, h, color_);
  } else {
    // A picture never drawn on stays a plain one, however large: a form whose children
    // cover it (fizz's 3-D view) never pays for a picture of its size.
    blank_ = color_;
    blank_w_ = std::max(w, 0);
    blank_h_ = std::max(h, 0);
    blank_dirty_ = true;
  }
  Realign();
  if (OnResize) Fire([&] { OnResize(*this); });
}

bool Form::SetPictureSizeKeepingControls(int width, int height) {
  SetPictureSize(width, height);
  int min_w = 1, min_h = 1;
  MinimumSize(min_w, min_h);
  if (ClientWidth() >= min_w && ClientHeight() >= min_h) return true;
  SetClientSize(std::max(ClientWidth(), min_w), std::max(ClientHeight(), min_h));
  return false;
}

void Form::MinimumSize(int& width, int& height) const {
  MinimumClientSize(picture_area_, width, height);
  width = std::max(width, 1);
  height = std::max(height, 1);
}

void Form::SetColor(Color color) {
  Container::SetColor(color);
  canvas_.SetBrushColor(color);
}

void Form::SetFont(const Font& font) {
  Control::SetFont(font);
}

void Form::Close() {
  HandleClose();
}

bool Form::OfferKey(int key) {
  if (full_screen_keys_ && (key == kF11 || (key == kEscape && full_screen_ && escape_leaves_))) {
    SetFullScreen(key == kF11 && !full_screen_);
    return true;
  }
  bool handled = false;
  if (OnKeyDown) Fire([&] { handled = OnKeyDown(*this, key); });
  return handled;
}

Canvas& Form::GetCanvas() {
  if (!canvas_made_) {
    canvas_made_ = true;
    canvas_.Resize(blank_w_, blank_h_, blank_);
  }
  return canvas_;
}

void Form::MarkCanvasDirty() {
  if (canvas_made_)
    canvas_.MarkDirty();
  else
    blank_dirty_ = true;
}

bool Form::OverChild(int x, int y) const {
  for (Control* c : children_) {
    if (!c->Visible() || c->PassesMouse()) continue;
    if (x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() && y < c->Top() + c->Height())
      return true;
  }
  return false;
}

void Form::RegisterPaintBox(PaintBox* box) {
  paint_boxes_.push_back(box);
}

void Form::UnregisterPaintBox(PaintBox* box) {
  paint_boxes_.erase(std::remove(paint_boxes_.begin(), paint_boxes_.end(), box),
                     paint_boxes_.end());
}

// ---- simulated input: the backends' events come this way too ----

void Form::SimulateMouseDown(MouseButton b, int x, int y, ShiftState s) {
  if (OverChild(x, y)) return;
  if (b == MouseButton::Left) pressed_left_ = true;
  if (OnMouseDown) OnMouseDown(*this, b, s, x, y);
}

void Form::SimulateMouseMove(int x, int y, ShiftState s) {
  if (!pressed_left_ && OverChild(x, y)) return;
  if (OnMouseMove) OnMouseMove(*this, s, x, y);
}

void Form::SimulateMouseUp(MouseButton b, int x, int y, ShiftState s) {
  const bool was_pressed = pressed_left_;
  if (b == MouseButton::Left) pressed_left_ = false;
  if (!was_pressed && b == MouseButton::Left) return;
  if (OnMouseUp) OnMouseUp(*this, b, s, x, y);
}

void Form::SimulateClick(int x, int y) {
  SimulateMouseDown(MouseButton::Left, x, y);
  const bool on_client = pressed_left_;
  SimulateMouseUp(MouseButton::Left, x, y);
  if (on_client && OnClick) OnClick(*this);
}

bool Form::HandleKey(int key, ShiftState s) {
  if (OfferKey(key)) return true;
  if (!s.ctrl || s.alt || (key != 'W' && key != 'Q')) return false;
  // The keys people expect of a desktop program (a page's browser keeps them for itself) where the
  // form gives them no meaning of its own: close this window, or quit (this window, then the main
  // one).
  HandleClose();
  Application* app = Application::Current();
  Form* main = app ? app->MainForm() : nullptr;
  if (key == 'Q' && main && main != this && main->Shown()) main->HandleClose();
  return true;
}

bool Form::SimulateKey(int key, ShiftState s) {
  return HandleKey(key, s);
}

}  // namespace form
