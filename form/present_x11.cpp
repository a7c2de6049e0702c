// Presenting pixels on X11. A shared-memory image the size of the window takes the rows to be
// shown, written in place by the caller, and the server copies it into the window; without
// MIT-SHM (or with an unusual visual) FLTK converts and sends the pixels itself.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "form/form_window.h"

namespace form {

// The image and its copies. It knows the window only by its X id and size, so it serves any
// drawable on the display.
struct Presenter::State {
  Fl_Window* window;
  bool shm_ok = false;
  bool shm_tried = false;
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  GC gc = nullptr;
  int width = 0;
  int height = 0;
  bool pending = false;           // puts of this frame not yet sent
  bool in_flight = false;         // puts sent that the server may still be reading
  std::vector<uint32_t> scratch;  // rows for FLTK's drawing when there is no shared image
  int scratch_w = 0;

  void Release() {
    if (image) {
      XShmDetach(fl_display, &info);
      XSync(fl_display, False);
      image->data = nullptr;
      XDestroyImage(image);
      shmdt(info.shmaddr);
      image = nullptr;
    }
  }

  // Whether pixels go through a shared image: asked once, of the window's own visual.
  bool TryShm(Window xid) {
    if (shm_tried) return shm_ok;
    shm_tried = true;
    const char* mode = std::getenv("FORM_PRESENT");
    if (mode && std::strcmp(mode, "drawimage") == 0) return shm_ok = false;
    XWindowAttributes a;
    if (!XShmQueryExtension(fl_display) || !XGetWindowAttributes(fl_display, xid, &a)) return false;
    const Visual* v = a.visual;
    shm_ok =
        a.depth == 24 && v->red_mask == 0xff0000 && v->green_mask == 0xff00 && v->blue_mask == 0xff;
    return shm_ok;
  }

  bool Ensure(int w, int h) {
    if (image && w <= width && h <= height) return true;
    Release();
    width = std::max(w, width);
    height = std::max(h, height);
    pending = false;
    in_flight = false;
    image = XShmCreateImage(fl_display, fl_visual->visual, 24, ZPixmap, nullptr, &info,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    info.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (info.shmid < 0) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    const bool attached =
        image->data != reinterpret_cast<char*>(-1) && XShmAttach(fl_display, &info);
    XSync(fl_display, False);
    shmctl(info.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    if (!attached) {
      if (image->data != reinterpret_cast<char*>(-1)) shmdt(image->data);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    return true;
  }

  // Fills [x, x + w) x [y, y + h) of the image and queues its copy to the window.
  bool ShowShm(Window xid, int win_w, int win_h, int x, int y, int w, int h, const Fill& fill) {
    if (!Ensure(win_w, win_h)) return false;
    if (!gc) gc = XCreateGC(fl_display, xid, 0, nullptr);
    if (in_flight) {
      // The server may still be copying the last frame out of the image.
      XSync(fl_display, False);
      in_flight = false;
    }
    const size_t stride = static_cast<size_t>(image->bytes_per_line) / 4;
    auto* base = reinterpret_cast<uint32_t*>(image->data);
    fill(base + static_cast<size_t>(y) * stride + x, stride, w, h);
    // The server copies while the program computes its next frame; the next write waits for
    // it before touching the image.
    XShmPutImage(fl_display, xid, gc, image, x, y, x, y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), False);
    pending = true;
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
  if (s_->image) s_->Release();
  if (s_->gc) XFreeGC(fl_display, s_->gc);
}

bool Presenter::UsesSharedMemory() const {
  return s_->shm_ok;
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

void Presenter::Finish() {
  if (!fl_display) return;
  XFlush(fl_display);
  if (s_->pending) s_->in_flight = true;
  s_->pending = false;
}

}  // namespace form
