// The shared-memory image: one segment, grown when a larger picture needs it, detached and
// freed once both the server and the program let go of it.
#include "form/fltk/shm_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace form {

bool ShmUsable(Display* dpy, const Visual* visual, int depth) {
  return dpy && visual && XShmQueryExtension(dpy) && (depth == 24 || depth == 32) &&
         visual->c_class == TrueColor && visual->red_mask == 0xff0000 &&
         visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

void ShmImage::Release() {
  if (!image_) return;
  XShmDetach(dpy_, &info_);
  XSync(dpy_, False);
  image_->data = nullptr;
  XDestroyImage(image_);
  shmdt(info_.shmaddr);
  image_ = nullptr;
  pending_ = in_flight_ = false;
}

bool ShmImage::Ensure(int w, int h) {
  if (image_ && w <= width_ && h <= height_) return true;
  Release();
  width_ = std::max(w, width_);
  height_ = std::max(h, height_);
  image_ = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &info_,
                           static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  if (!image_) return false;
  info_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_, IPC_CREAT | 0600);
  if (info_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
  info_.readOnly = False;
  const bool attached = image_->data != reinterpret_cast<char*>(-1) && XShmAttach(dpy_, &info_);
  XSync(dpy_, False);
  shmctl(info_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  if (!attached) {
    if (image_->data != reinterpret_cast<char*>(-1)) shmdt(image_->data);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  return true;
}

uint32_t* ShmImage::Row(int y) const {
  return reinterpret_cast<uint32_t*>(image_->data +
                                     static_cast<size_t>(y) * image_->bytes_per_line);
}

size_t ShmImage::Stride() const {
  return static_cast<size_t>(image_->bytes_per_line) / 4;
}

void ShmImage::BeginWrite() {
  if (!in_flight_) return;
  XSync(dpy_, False);
  in_flight_ = false;
}

void ShmImage::Put(Drawable d, GC gc, int x, int y, int w, int h) {
  // Each rectangle has its own place in the image, so the puts of one frame never overwrite
  // each other.
  XShmPutImage(dpy_, d, gc, image_, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
               False);
  pending_ = true;
}

void ShmImage::Flush() {
  XFlush(dpy_);
  if (pending_) in_flight_ = true;
  pending_ = false;
}

}  // namespace form
