// Presenting pixels on X11. A shared-memory image the size of the window takes the rows to be
// shown, written in place by the caller, and the server copies it into the window; without
// MIT-SHM (or with an unusual visual) FLTK converts and sends the pixels itself.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "form/application.h"
#include "form/fltk/form_window.h"
#include "form/fltk/shm_image.h"
#include "form/fps_overlay.h"

namespace form {

// The image and its copies. It knows the window only by its X id and size, so it serves any
// drawable on the display.
struct Presenter::State {
  Fl_Window* window;
  bool shm_ok = false;
  bool shm_tried = false;
  std::unique_ptr<ShmImage> image;
  GC gc = nullptr;
  std::vector<uint32_t> scratch;  // rows for FLTK's drawing when there is no shared image
  int scratch_w = 0;

  // Whether pixels go through a shared image: asked once, of the window's own visual.
  bool TryShm(Window xid) {
    if (shm_tried) return shm_ok;
    shm_tried = true;
    const char* mode = std::getenv("FORM_PRESENT");
    if (mode && std::strcmp(mode, "drawimage") == 0) return shm_ok = false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(fl_display, xid, &a)) return false;
    shm_ok = a.depth == 24 && ShmUsable(fl_display, a.visual, a.depth);
    if (shm_ok) image = std::make_unique<ShmImage>(fl_display, a.visual, a.depth);
    return shm_ok;
  }

  // Fills [x, x + w) x [y, y + h) of the image and queues its copy to the window.
  bool ShowShm(Window xid, int win_w, int win_h, int x, int y, int w, int h, const Fill& fill) {
    if (!image->Ensure(win_w, win_h)) return false;
    if (!gc) gc = XCreateGC(fl_display, xid, 0, nullptr);
    // The server may still be copying the last frame out of the image.
    image->BeginWrite();
    fill(image->Row(y) + x, image->Stride(), w, h);
    // The server copies while the program computes its next frame.
    image->Put(xid, gc, x, y, w, h);
    return true;
  }

  void ShowDrawImage(int x, int y, int w, int h, const Fill& fill) {
    scratch.resize(static_cast<size_t>(w) * h);
    scratch_w = w;
    fill(scratch.data(), static_cast<size_t>(w), w, h);
    window->make_current();
    fl_draw_image(
        [](void* d, int x, int y, int w, uchar* out) {
          auto* s = static_cast<State*>(d);
          const uint32_t* row = s->scratch.data() + static_cast<size_t>(y) * s->scratch_w + x;
          for (int i = 0; i < w; ++i) {
            out[3 * i] = static_cast<uchar>(row[i] >> 16);
            out[3 * i + 1] = static_cast<uchar>(row[i] >> 8);
            out[3 * i + 2] = static_cast<uchar>(row[i]);
          }
        },
        this, x, y, w, h, 3);
  }
};

Presenter::Presenter(Fl_Window* window) : s_(new State) {
  s_->window = window;
}

Presenter::~Presenter() {
  s_->image.reset();
  if (s_->gc) XFreeGC(fl_display, s_->gc);
}

void Presenter::Show(const Rect& r, const Fill& fill) {
  Fl_Window* win = s_->window;
  if (!win->shown() || !fl_display) return;
  const Window xid = fl_xid(win);
  if (!xid) return;
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, win->w()), y1 = std::min(r.y + r.h, win->h());
  if (x0 >= x1 || y0 >= y1) return;
  const int w = x1 - x0, h = y1 - y0;
  // The caller's rows start at the rectangle's own top-left pixel.
  const Fill clipped = [&](uint32_t* rows, size_t stride, int cw, int ch) {
    if (x0 == r.x && y0 == r.y) return fill(rows, stride, cw, ch);
    // Rows left of or above the window are written to scratch space and dropped.
    std::vector<uint32_t> whole(static_cast<size_t>(r.w) * (y1 - r.y));
    fill(whole.data(), static_cast<size_t>(r.w), std::min(r.w, x1 - r.x), y1 - r.y);
    for (int y = 0; y < ch; ++y)
      std::memcpy(rows + y * stride,
                  whole.data() + static_cast<size_t>(y0 - r.y + y) * r.w + (x0 - r.x),
                  static_cast<size_t>(cw) * 4);
  };
  if (s_->TryShm(xid) && s_->ShowShm(xid, win->w(), win->h(), x0, y0, w, h, clipped)) return;
  s_->shm_ok = false;
  s_->ShowDrawImage(x0, y0, w, h, clipped);
}

void Presenter::Blit(const Canvas& canvas, int origin_x, int origin_y,
                     const std::vector<Rect>& rects) {
  const uint32_t* src = canvas.Native();
  const int cw = canvas.Width();
  for (const Rect& r0 : rects) {
    // Clip to the canvas; Show clips to the window.
    const int x0 = std::max({r0.x, origin_x, 0}), y0 = std::max({r0.y, origin_y, 0});
    const int x1 = std::min(r0.x + r0.w, origin_x + cw);
    const int y1 = std::min(r0.y + r0.h, origin_y + canvas.Height());
    if (x0 >= x1 || y0 >= y1) continue;
    Show({x0, y0, x1 - x0, y1 - y0}, [&](uint32_t* rows, size_t stride, int w, int h) {
      for (int y = 0; y < h; ++y)
        std::memcpy(rows + y * stride,
                    src + static_cast<size_t>(y0 - origin_y + y) * cw + (x0 - origin_x),
                    static_cast<size_t>(w) * 4);
    });
  }
}

void Presenter::Overlay(const Rect& area, double fps) {
  const int scale = FrameRateScale(area.h);
  const OverlayBox box = FrameRateBox(area.w, area.h, scale);
  if (box.w <= 0 || box.h <= 0) return;
  Show({area.x + box.x, area.y + box.y, box.w, box.h},
       [&](uint32_t* rows, size_t stride, int w, int h) {
         DrawFrameRate(rows, stride, w, h, fps, scale);
       });
}

void Presenter::Finish() {
  if (!fl_display) return;
  if (Application* app = Application::Current()) app->NotePictureShown();
  if (s_->image)
    s_->image->Flush();
  else
    XFlush(fl_display);
}

}  // namespace form
