// Forms in the page: a box with its own canvas under the controls' elements. A dialog shows
// over a backdrop that keeps the mouse from the forms beneath; the page's frames go on.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "form/application.h"
#include "form/form.h"
#include "form/fps_overlay.h"
#include "form/web/dom.h"
#include "form/web/page_extras.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form {

namespace {

// What goes to the page each frame: the picture, or the pixels that changed in it as pairs
// of index and pixel, for the page to draw on its last frame.
struct Presented {
  std::vector<uint32_t> scratch;  // the picture with the frame rate over it, or RGBA bytes
  std::vector<uint32_t> changes;
  std::vector<uint32_t> pairs;
};

// Puts a canvas on element `id`, with the frame rate drawn over it when asked for. The page
// takes the canvas's own pixels, or only those that changed, where it can; otherwise they go
// to it as RGBA bytes.
void Put(int id, Canvas& c, bool fps, Presented& out) {
  const int w = c.Width(), h = c.Height();
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Beyond a sixteenth of the picture, sending it whole costs no more.
  c.KeepChanges(n / 16);
  const bool listed = c.TakeChanges(out.changes);
  const uint32_t* const own = std::as_const(c).Native();  // read only: keeps the list going
  const uint32_t* pixels = own;
  std::vector<uint32_t>& scratch = out.scratch;
  Application* app = Application::Current();
  if (fps && app) {
    scratch.assign(pixels, pixels + n);
    DrawFrameRate(scratch.data(), w, w, h, app->FrameRate());
    pixels = scratch.data();
  }
  int count = -1;  // the whole picture
  if (listed && pixels == own) {
    out.pairs.resize(out.changes.size() * 2);
    for (size_t i = 0; i < out.changes.size(); ++i) {
      out.pairs[2 * i] = out.changes[i];
      out.pairs[2 * i + 1] = pixels[out.changes[i]];
    }
    count = static_cast<int>(out.changes.size());
  }
  if (web_put_pixels(id, pixels, w, h, out.pairs.data(), count)) return;
  if (pixels != scratch.data()) scratch.assign(pixels, pixels + n);
  for (uint32_t& p : scratch)
    p = 0xff000000u | ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16);
  web_put_rgba(id, reinterpret_cast<const uint8_t*>(scratch.data()), w, h);
}

}  // namespace

struct Form::Presenter {
  Presented out;
  bool shown = false;
};

Form::Form(int client_width, int client_height, const std::string& caption)
    : caption_(caption), presenter_(std::make_unique<Presenter>()) {
  auto* w = new NativeWidget(-1);
  Adopt(w);
  w->owner = this;
  web_form_create(w->id);
  color_ = clBtnFace;
  blank_ = color_;
  w->width = std::max(Scaled(client_width), 1);
  w->height = std::max(Scaled(client_height), 1);
  blank_w_ = w->width;
  blank_h_ = w->height;
  web_set_bounds(w->id, 0, 0, w->width, w->height);
  web_set_color(w->id, color_);
  if (Application* app = Application::Current()) app->AddForm(this);
}

Form::~Form() {
  HandlerBlock block;  // the program's part of the form is gone already
  auto& open = web::OpenDialogs();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  if (Application* app = Application::Current()) app->RemoveForm(this);
  delete widget_;
  widget_ = nullptr;
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (presenter_->shown && !modal_) web_set_title(caption_.c_str());
}

void Form::SetPosition(int, int) {}  // the page places its forms
void Form::CenterOnScreen() {}

void Form::SetClientSize(int width, int height) {
  SimulateResize(std::max(width, 1), std::max(height, 1));
}

Bounds Form::NativeBounds(const Control* c) const {
  if (!c) return {0, 0, widget_->width, widget_->height};
  return {c->Left(), c->Top(), c->Width(), c->Height()};
}

void Form::HideWindow() {
  FormWindow::Hide(*this);
}

void Form::NativeResized(int width, int height) {
  web_set_bounds(widget_->id, 0, 0, width, height);
}

// The page is the screen: a maximised form fills it, or gives its picture the page's size.
void Form::Maximize() {
  int w = 0, h = 0;
  if (web::PagePictureSize(w, h))
    SetPictureSizeKeepingControls(w, h);
  else
    web::FillPage(*this);
}

void Form::KeepSizeRange() {}

void Form::SetResizable(bool resizable) {
  resizable_ = resizable;
}

// Full screen is the page's (page_extras.js); the form follows the page's new size.
void Form::SetFullScreen(bool full) {
  if (full == full_screen_) return;
  full_screen_ = full;
  if (OnFullScreen) Fire([&] { OnFullScreen(*this, full); });
  web_full_screen(full ? 1 : 0);
}

void Form::Show() {
  presenter_->shown = true;
  web_form_show(widget_->id, 1);
  web_set_title(caption_.c_str());
}

bool Form::Shown() const {
  return presenter_->shown;
}

namespace {

// The default button among the controls of `c`, or null.
Button* DefaultButton(const Container& c) {
  for (Control* k : c.Children()) {
    if (auto* b = dynamic_cast<Button*>(k); b && b->Native()->default_button && b->Visible())
      return b;
    if (auto* inner = dynamic_cast<const Container*>(k))
      if (Button* b = DefaultButton(*inner)) return b;
  }
  return nullptr;
}

}  // namespace

// The page has no nested event loop: the dialog opens over its backdrop and this returns at
// once with mrNone; the dialog's buttons and close end it later. Frames go on meanwhile.
int Form::ShowModal() {
  modal_result_ = mrNone;
  modal_ = true;
  presenter_->shown = true;
  web::OpenDialogs().push_back(this);
  web_set_form_title(widget_->id, caption_.c_str());
  web_form_show(widget_->id, 2);
  // The keys go to the box: its default button, as a dialog opens, or its first control.
  if (Button* b = DefaultButton(*this))
    b->SetFocus();
  else
    SelectNext(true);
  Present();  // what the program drew before showing it, should the box outlive its form
  return mrNone;
}

void Form::SetModalResult(int result) {
  modal_result_ = result;
  if (result != mrNone && modal_) FormWindow::Hide(*this);
}

void FormWindow::Hide(Form& f) {
  f.modal_ = false;
  f.presenter_->shown = false;
  auto& open = web::OpenDialogs();
  open.erase(std::remove(open.begin(), open.end(), &f), open.end());
  web_form_show(f.widget_->id, 0);
}

namespace web {

// Enter that nothing took presses the default button, as the desktop's toolkit does.
bool PressDefaultButton(Form& f, int key) {
  Button* b = key == kReturn ? DefaultButton(f) : nullptr;
  if (b) b->Click();
  return b != nullptr;
}

}  // namespace web

void Form::Present() {
  if (!presenter_->shown) return;
  const double start = emscripten_get_now();
  Application* app = Application::Current();
  const bool fps = app && app->ShowsFrameRate();
  // Before its canvas is made the form shows its colour, which its element has already.
  if (canvas_made_ && canvas_.TakeDirty())
    Put(widget_->id, canvas_, fps && !picture_area_ && !modal_, presenter_->out);  // not a box's
  for (PaintBox* box : paint_boxes_)
    if (box->GetCanvas().TakeDirty())
      Put(box->Native()->id, box->GetCanvas(), fps && picture_area_ == box, presenter_->out);
  web::NotePresent(emscripten_get_now() - start);
}

// ---- simulated input: the page's events come this way too ----

void Form::SimulateResize(int client_width, int client_height) {
  widget_->width = std::max(client_width, 0);
  widget_->height = std::max(client_height, 0);
  HandleResize();
}

}  // namespace form
