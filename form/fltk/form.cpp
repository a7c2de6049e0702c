// Forms: the window, its canvas, and the events it hands to the program.
#include "form/form.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "form/application.h"
#include "form/desktop/save_picture.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"
#include "form/fltk/form_window.h"
#include "form/fltk/x_options.h"

namespace form {

struct Form::Presenter : form::Presenter {
  using form::Presenter::Presenter;
};

Presenter& FormWindow::GetPresenter() {
  return *form_.presenter_;
}

Form::Form(int client_width, int client_height, const std::string& caption) : caption_(caption) {
  auto* w = new FormWindow(*this, std::max(Scaled(client_width), 1),
                           std::max(Scaled(client_height), 1), caption_.c_str());
  Adopt(NativeOf(w));
  color_ = clBtnFace;
  w->color(ToFl(color_));
  blank_ = color_;
  blank_w_ = w->w();
  blank_h_ = w->h();
  presenter_ = std::make_unique<Presenter>(w);
  if (Application* app = Application::Current()) app->AddForm(this);
}

Form::~Form() {
  HandlerBlock block;  // the program's part of the form is gone already
  if (Application* app = Application::Current()) app->RemoveForm(this);
  presenter_.reset();
  // Children are owned by their own members; keep FLTK from deleting them with the window.
  Fl_Group* g = GroupOf(*this);
  while (g->children() > 0) g->remove(g->child(0));
  delete FlOf(widget_);
  widget_ = nullptr;
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<Fl_Window*>(FlOf(widget_))->copy_label(caption_.c_str());
}

void Form::SetPosition(int left, int top) {
  FlOf(widget_)->position(left, top);
}

void Form::CenterOnScreen() {
  int x, y, w, h;
  if (Application* app = Application::Current(); app && app->Headless()) return;
  Fl::screen_work_area(x, y, w, h);
  FlOf(widget_)->position(x + (w - FlOf(widget_)->w()) / 2, y + (h - FlOf(widget_)->h()) / 2);
}

void Form::SetClientSize(int width, int height) {
  FlOf(widget_)->size(std::max(width, 1), std::max(height, 1));
  KeepSizeRange();
}

void Form::Maximize() {
  Application* app = Application::Current();
  if (app && app->Headless()) {
    FlOf(widget_)->resize(0, 0, 1280, 1024);
    return;
  }
  // Where a window manager runs, the window takes its maximised state: the manager fills the
  // work area around its own decorations, and restoring gives back the form's own size.
  if (WindowManagerRunning()) {
    auto* w = static_cast<Fl_Window*>(FlOf(widget_));
    if (w->shown())
      RequestMaximized(w, false);
    else
      maximize_on_show_ = true;
    return;
  }
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h);
  FlOf(widget_)->resize(x, y, w, h);
  KeepSizeRange();
}

void Form::FocusFirst() {
  // The children are drawn in the order they were made, which need not be the tab order:
  // the first show gives the focus to the first control in tab order, not to the first made.
  if (std::exchange(focus_placed_, true)) return;
  if (!(Fl::focus() && FlOf(widget_)->contains(Fl::focus()))) SelectNext(true);
}

void Form::KeepSizeRange() {
  // FLTK pins the size of a window without a resizable child whenever the program sizes it.
  if (!resizable_) return;
  int w = 0, h = 0;
  MinimumSize(w, h);
  static_cast<Fl_Window*>(FlOf(widget_))->size_range(w, h, 0, 0);
}

void Form::SetResizable(bool resizable) {
  resizable_ = resizable;
  auto* w = static_cast<Fl_Window*>(FlOf(widget_));
  if (resizable)
    KeepSizeRange();
  else
    w->size_range(w->w(), w->h(), w->w(), w->h());
}

Bounds Form::NativeBounds(const Control* c) const {
  const Fl_Widget* w = FlOf(c ? c->Native() : widget_);
  if (!c) return {0, 0, w->w(), w->h()};
  return {w->x(), w->y(), w->w(), w->h()};
}

void Form::HideWindow() {
  FlOf(widget_)->hide();
}

void Form::NativeResized(int, int) {}  // FLTK has placed and sized the window itself

void Form::ApplyStartPlacement(bool headless) {
  const std::optional<StartPlacement> p = form::TakeStartPlacement();
  if (!p) return;
  if (p->width > 0 || p->height > 0) {
    // -geometry within the window's minimum, as a window manager would keep it.
    int min_w = 1, min_h = 1;
    if (resizable_) MinimumSize(min_w, min_h);
    SetClientSize(std::max(p->width > 0 ? p->width : FlOf(widget_)->w(), min_w),
                  std::max(p->height > 0 ? p->height : FlOf(widget_)->h(), min_h));
  }
  if (p->picture_width > 0) {
    // Headless the picture is the size asked for; a window keeps its controls whole.
    if (headless) {
      SetPictureSize(p->picture_width, p->picture_height);
    } else if (!SetPictureSizeKeepingControls(p->picture_width, p->picture_height)) {
      const Bounds b = PictureBounds();
      std::fprintf(stderr,
                   "%s: --size %dx%d is too small for the controls: the drawing area is %dx%d\n",
                   p->program.c_str(), p->picture_width, p->picture_height, b.width, b.height);
    }
  }
  // A size asked for wins over opening maximised, and over the screen's.
  if (p->width > 0 || p->height > 0 || p->picture_width > 0) {
    maximize_on_show_ = false;
    size_asked_ = true;
  }
  if (!p->placed || headless) return;
  int x = p->x, y = p->y;
  if (p->from_right) x += Fl::w() - FlOf(widget_)->w();
  if (p->from_bottom) y += Fl::h() - FlOf(widget_)->h();
  screen_center_ = false;
  static_cast<FormWindow*>(FlOf(widget_))->PlaceAt(x, y);
}

void Form::Show() {
  Application* app = Application::Current();
  const bool headless = app && app->Headless();
  ApplyStartPlacement(headless);
  if (headless) return;
  if (!size_asked_ && !maximize_on_show_ && !full_screen_ && resizable_ && !Shown()) FitWorkArea();
  if (screen_center_) CenterOnScreen();
  auto* w = static_cast<Fl_Window*>(FlOf(widget_));
  Fl_Window* owner = Fl::first_window();
  ShowWithXOptions(w);
  KeepSizeRange();  // a size set by the program pins FLTK's size range
  if (dialog_frame_) SetDialogHints(w, dialog_owned_ ? owner : nullptr);
  FocusFirst();
  if (maximize_on_show_) {
    maximize_on_show_ = false;
    RequestMaximized(w, true);
  }
}

void Form::FitWorkArea() {
  // The design's size grows with the screen's scale, and may then outgrow the screen: the
  // window, frame and title bar included, starts inside the work area, the picture smaller.
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h);
  const int cw = FlOf(widget_)->w(), ch = FlOf(widget_)->h();
  if (cw + 100 <= w && ch + 200 <= h) return;  // far inside whatever the frame takes
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!FrameExtents(left, right, top, bottom)) {
    top = Scaled(24);  // what a title bar takes, about
    left = right = bottom = Scaled(2);
  }
  const int fit_w = w - left - right, fit_h = h - top - bottom;
  if (cw <= fit_w && ch <= fit_h) return;
  int min_w = 1, min_h = 1;
  MinimumSize(min_w, min_h);
  SetClientSize(std::max(std::min(cw, fit_w), min_w), std::max(std::min(ch, fit_h), min_h));
}

bool Form::Shown() const {
  // A minimised window is unmapped, and FLTK then clears visible(); the form stays shown.
  return static_cast<Fl_Window*>(FlOf(widget_))->shown();
}

int Form::ShowModal() {
  modal_result_ = mrNone;
  Application* app = Application::Current();
  if (app && app->Headless()) return mrCancel;
  auto* w = static_cast<Fl_Window*>(FlOf(widget_));
  if (screen_center_) CenterOnScreen();
  w->set_modal();
  Fl_Window* owner = Fl::first_window();
  w->show();
  if (dialog_frame_) SetDialogHints(w, dialog_owned_ ? owner : nullptr);
  FocusFirst();
  modal_ = true;
  while (w->shown() && modal_result_ == mrNone) Fl::wait(1e20);
  modal_ = false;
  w->hide();
  if (modal_result_ == mrNone) modal_result_ = mrCancel;
  return modal_result_;
}

void Form::SetModalResult(int result) {
  modal_result_ = result;
  if (result != mrNone && modal_) FlOf(widget_)->hide();
}

void Form::SetSavePicture(const std::string& program, DrawingArea area) {
  picture_program_ = program;
  picture_ = std::move(area);
}

std::string Form::SavePicture() {
  return picture_ ? form::SavePicture(picture_program_, picture_) : "";
}

namespace {

// The parts of [0, w) x [0, h) not covered by the given rectangles, as horizontal bands.
std::vector<Rect> Uncovered(int w, int h, const std::vector<Rect>& covers) {
  std::vector<int> ys{0, h};
  for (const Rect& r : covers) {
    ys.push_back(std::clamp(r.y, 0, h));
    ys.push_back(std::clamp(r.y + r.h, 0, h));
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<Rect> out;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int y0 = ys[i], y1 = ys[i + 1];
    std::vector<std::pair<int, int>> spans;
    for (const Rect& r : covers)
      if (r.y <= y0 && r.y + r.h >= y1) spans.emplace_back(r.x, r.x + r.w);
    std::sort(spans.begin(), spans.end());
    int x = 0;
    for (auto [a, b] : spans) {
      if (a > x) out.push_back({x, y0, std::min(a, w) - x, y1 - y0});
      x = std::max(x, b);
      if (x >= w) break;
    }
    if (x < w) out.push_back({x, y0, w - x, y1 - y0});
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Rect& r) { return r.w <= 0; }),
            out.end());
  return out;
}

}  // namespace

void Form::Present() {
  if (!Shown() || !FlOf(widget_)->visible()) return;  // nothing to copy to while minimised
  bool any = false;
  if (canvas_made_ ? canvas_.TakeDirty() : std::exchange(blank_dirty_, false)) {
    std::vector<Rect> covers;
    for (Control* c : children_)
      if (c->Visible()) covers.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
    const std::vector<Rect> rects = Uncovered(FlOf(widget_)->w(), FlOf(widget_)->h(), covers);
    if (canvas_made_) {
      presenter_->Blit(canvas_, 0, 0, rects);
    } else {
      const uint32_t native = Canvas::ToNative(blank_);
      for (Rect r : rects) {
        r.w = std::min(r.w, blank_w_ - r.x);
        r.h = std::min(r.h, blank_h_ - r.y);
        if (r.w <= 0 || r.h <= 0) continue;
        presenter_->Show(r, [native](uint32_t* rows, size_t stride, int w, int h) {
          for (int y = 0; y < h; ++y) std::fill_n(rows + y * stride, w, native);
        });
      }
    }
    any = !rects.empty();
  }
  for (PaintBox* box : paint_boxes_) {
    if (!box->GetCanvas().TakeDirty() || !FlOf(box->Native())->visible_r()) continue;
    Fl_Widget* w = FlOf(box->Native());
    presenter_->Blit(box->GetCanvas(), w->x(), w->y(), {{w->x(), w->y(), w->w(), w->h()}});
    any = true;
  }
  if (!any) return;
  // A pixel area shows the figure itself, with its own pictures.
  Application* app = Application::Current();
  if (app && app->ShowsFrameRate() && !dynamic_cast<PixelArea*>(picture_area_)) {
    const Bounds b = PictureBounds();
    presenter_->Overlay({b.left, b.top, b.width, b.height}, app->FrameRate());
  }
  presenter_->Finish();
}

// ---- simulated input ----

void Form::SimulateResize(int client_width, int client_height) {
  FlOf(widget_)->size(std::max(client_width, 0), std::max(client_height, 0));
  KeepSizeRange();
}

}  // namespace form
