// Internal to the window layer: a shared-memory XImage that pixels are copied into and put
// from, used by the form windows' presenter and by the foreign-window presenter of the
// screensaver mode. Pairs with form/fltk/shm_image.cpp.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

namespace form {

// Whether pixels in the canvas's 0x00RRGGBB layout can be put on `visual` of `depth` as they
// are, through MIT-SHM on `dpy`.
bool ShmUsable(Display* dpy, const Visual* visual, int depth);

class ShmImage {
 public:
  ShmImage(Display* dpy, Visual* visual, int depth) : dpy_(dpy), visual_(visual), depth_(depth) {}
  ~ShmImage() { Release(); }
  ShmImage(const ShmImage&) = delete;
  ShmImage& operator=(const ShmImage&) = delete;

  // An image of at least w x h (it only grows); false when shared memory cannot be had.
  bool Ensure(int w, int h);
  void Release();

  // Row y of the image, `Width()` pixels; valid after Ensure. Call BeginWrite first.
  uint32_t* Row(int y) const;
  // Pixels from one row to the next.
  size_t Stride() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Waits until the server has read the puts of the last frame out of the image.
  void BeginWrite();
  // Puts [x, x + w) x [y, y + h) of the image at the same place in `d`.
  void Put(Drawable d, GC gc, int x, int y, int w, int h);
  // Sends this frame's puts; the server copies while the program computes its next frame.
  void Flush();

 private:
  Display* dpy_;
  Visual* visual_;
  int depth_;
  XShmSegmentInfo info_{};
  XImage* image_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool pending_ = false;    // puts of this frame not yet sent
  bool in_flight_ = false;  // puts sent that the server may still be reading
};

}  // namespace form
