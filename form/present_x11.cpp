// Presenting canvases on X11. A shared-memory image the size of the window takes the rows to
// be shown and the server copies it in place; without MIT-SHM (or with an unusual visual)
// FLTK converts and sends the pixels itself.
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

struct Presenter::State {
  Fl_Window* window;
  bool shm_ok = false;
  bool shm_tried = false;
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  GC gc = nullptr;
  int width = 0;
  int height = 0;
  bool pending = false;    // puts of this frame not yet sent
  bool in_flight = false;  // puts sent that the server may still be reading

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

  bool Ensure(int w, int h) {
    if (image && w <= width && h <= height) return true;
    Release();
    width = std::max(w, width);
    height = std::max(h, height);
    pending = false;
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

void Presenter::Blit(const Canvas& canvas, int origin_x, int origin_y,
                     const std::vector<Rect>& rects) {
  Fl_Window* win = s_->window;
  if (!win->shown() || !fl_display) return;
  if (!s_->shm_tried) {
    s_->shm_tried = true;
    const char* mode = std::getenv("FORM_PRESENT");
    const bool want_shm = !(mode && std::strcmp(mode, "drawimage") == 0);
    const Visual* v = fl_visual->visual;
    s_->shm_ok = want_shm && XShmQueryExtension(fl_display) && fl_visual->depth == 24 &&
                 v->red_mask == 0xff0000 && v->green_mask == 0xff00 && v->blue_mask == 0xff;
  }
  const Window xid = fl_xid(win);
  if (!xid) return;
  const uint32_t* src = canvas.Native();
  const int cw = canvas.Width();
  for (const Rect& r0 : rects) {
    // Clip to the canvas and the window.
    int x0 = std::max({r0.x, origin_x, 0}), y0 = std::max({r0.y, origin_y, 0});
    int x1 = std::min({r0.x + r0.w, origin_x + cw, win->w()});
    int y1 = std::min({r0.y + r0.h, origin_y + canvas.Height(), win->h()});
    if (x0 >= x1 || y0 >= y1) continue;
    const int w = x1 - x0, h = y1 - y0;
    if (s_->shm_ok && s_->Ensure(win->w(), win->h())) {
      if (!s_->gc) s_->gc = XCreateGC(fl_display, xid, 0, nullptr);
      if (s_->in_flight) {
        // The server may still be copying the last frame out of the image.
        XSync(fl_display, False);
        s_->in_flight = false;
      }
      for (int y = 0; y < h; ++y) {
        const uint32_t* row = src + static_cast<size_t>(y0 - origin_y + y) * cw + (x0 - origin_x);
        std::memcpy(s_->image->data + static_cast<size_t>(y0 + y) * s_->image->bytes_per_line +
                        static_cast<size_t>(x0) * 4,
                    row, static_cast<size_t>(w) * 4);
      }
      // Each rectangle has its own place in the window-sized image, so the copies of one
      // frame never overwrite each other. The server copies while the program computes
      // its next frame; the next present waits for it before touching the image.
      XShmPutImage(fl_display, xid, s_->gc, s_->image, x0, y0, x0, y0, static_cast<unsigned>(w),
                   static_cast<unsigned>(h), False);
      s_->pending = true;
    } else {
      s_->shm_ok = false;
      struct Src {
        const uint32_t* base;
        int stride;
      } data{src + static_cast<size_t>(y0 - origin_y) * cw + (x0 - origin_x), cw};
      win->make_current();
      fl_draw_image(
          [](void* d, int x, int y, int w, uchar* out) {
            auto* s = static_cast<Src*>(d);
            const uint32_t* row = s->base + static_cast<size_t>(y) * s->stride + x;
            for (int i = 0; i < w; ++i) {
              out[3 * i] = static_cast<uchar>(row[i] >> 16);
              out[3 * i + 1] = static_cast<uchar>(row[i] >> 8);
              out[3 * i + 2] = static_cast<uchar>(row[i]);
            }
          },
          &data, x0, y0, w, h, 3);
    }
  }
}

void Presenter::Finish() {
  if (!fl_display) return;
  XFlush(fl_display);
  if (s_->pending) s_->in_flight = true;
  s_->pending = false;
}

}  // namespace form
