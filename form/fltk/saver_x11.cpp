// The foreign-window loop on Xlib: its own display connection, the window's size and end
// from StructureNotify events, presents through the shared-memory image (plain XPutImage
// where the server has no MIT-SHM), and a wait for the frame cap that wakes for X events and
// stop signals.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form/desktop/command_line.h"
#include "form/desktop/saver.h"
#include "form/desktop/signals.h"
#include "form/desktop/startup.h"
#include "form/fltk/shm_image.h"
#include "form/fps_overlay.h"
#include "form/frame_rate.h"

namespace form {
namespace {

// Xlib's default error handler ends the program; the window vanishing under us is a normal
// end here, and a failed shared-memory attach only means plain puts.
bool g_window_gone = false;
bool g_shm_failed = false;
int g_shm_opcode = -1;

int OnXError(Display* dpy, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) {
    g_window_gone = true;
  } else if (e->request_code == g_shm_opcode) {
    g_shm_failed = true;
  } else {
    char text[256] = "";
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, e->request_code);
  }
  return 0;
}

}  // namespace

SaverOptions SaverOptionsFrom(const Options& opt) {
  SaverOptions s;
  s.window = opt.window_id;
  s.root = opt.root;
  s.show_fps = opt.show_fps;
  s.max_fps = opt.MaxFps();
  return s;  // -display has set DISPLAY already
}

struct Saver::X {
  Display* dpy = nullptr;
  Window win = 0;
  int width = 0, height = 0;
  bool resized = false;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  std::unique_ptr<ShmImage> shm;
  std::vector<uint32_t> plain;  // the picture for plain puts
  FrameMeter meter;
  FrameCap cap;
  int (*old_handler)(Display*, XErrorEvent*) = nullptr;

  ~X() {
    if (!dpy) return;
    shm.reset();
    if (gc) XFreeGC(dpy, gc);
    XSync(dpy, False);
    XSetErrorHandler(old_handler);
    XCloseDisplay(dpy);  // also drops our event selection on the window
  }

  void HandleEvents() {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == ConfigureNotify && ev.xconfigure.window == win) {
        const int w = std::max(ev.xconfigure.width, 1), h = std::max(ev.xconfigure.height, 1);
        if (w != width || h != height) {
          width = w;
          height = h;
          resized = true;
        }
      } else if (ev.type == DestroyNotify && ev.xdestroywindow.window == win) {
        g_window_gone = true;
      }
    }
  }

  // Copies the picture to the top-left corner (black around it while the program catches up
  // with a new size), adds the frame rate, and puts the whole window.
  void Present(const SaverHooks& hooks, bool show_fps) {
    uint32_t* base = nullptr;
    size_t stride = 0;
    if (shm && shm->Ensure(width, height) && !g_shm_failed) {
      shm->BeginWrite();
      base = shm->Row(0);
      stride = shm->Stride();
    } else {
      shm.reset();
      plain.resize(static_cast<size_t>(width) * height);
      base = plain.data();
      stride = static_cast<size_t>(width);
    }
    int w = 0, h = 0;
    if (hooks.fill) {
      w = width;
      h = height;
      if (!hooks.fill(base, stride, w, h)) w = h = 0;
      w = std::clamp(w, 0, width);
      h = std::clamp(h, 0, height);
    } else {
      const Picture pic = hooks.picture ? hooks.picture() : Picture{};
      w = pic.pixels ? std::min(pic.width, width) : 0;
      h = pic.pixels ? std::min(pic.height, height) : 0;
      for (int y = 0; y < h; ++y)
        std::memcpy(base + y * stride, pic.pixels + static_cast<size_t>(y) * pic.stride,
                    static_cast<size_t>(w) * 4);
    }
    for (int y = 0; y < height; ++y) {
      uint32_t* row = base + y * stride;
      std::fill(row + (y < h ? w : 0), row + width, 0u);
    }
    if (show_fps) DrawFrameRate(base, stride, width, height, meter.Rate());
    // A 32-bit (ARGB) window shows its alpha byte: a compositor would take 0 as transparent.
    if (depth == 32)
      for (int y = 0; y < height; ++y) {
        uint32_t* row = base + y * stride;
        for (int i = 0; i < width; ++i) row[i] |= 0xff000000u;
      }
    if (shm) {
      shm->Put(win, gc, 0, 0, width, height);
      shm->Flush();
      return;
    }
    XImage* image =
        XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                     reinterpret_cast<char*>(plain.data()), static_cast<unsigned>(width),
                     static_cast<unsigned>(height), 32, width * 4);
    if (!image) return;
    XPutImage(dpy, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // ours
    XDestroyImage(image);
    XFlush(dpy);
  }

  // Waits until the cap lets the next frame start, handling the window's events meanwhile.
  // False when the window went or a stop signal came.
  bool Wait() {
    for (;;) {
      if (g_window_gone || StopRequested()) return false;
      const double seconds = cap.Wait();
      if (seconds <= 0.0) return true;
      pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {StopSignalFd(), POLLIN, 0}};
      const double ns = std::ceil(seconds * 1e9);
      timespec ts{static_cast<time_t>(ns / 1e9), static_cast<long>(std::fmod(ns, 1e9))};
      const int n = ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &ts, nullptr);
      if (n < 0 && errno != EINTR) return false;
      if (n > 0 && (fds[0].revents & POLLIN)) HandleEvents();
    }
  }
};

Saver::Saver(Application& app, SaverHooks hooks, SaverOptions options)
    : app_(app), hooks_(std::move(hooks)), options_(std::move(options)) {}

Saver::~Saver() = default;

int Saver::Width() const {
  return x_ ? x_->width : 0;
}
int Saver::Height() const {
  return x_ ? x_->height : 0;
}

Saver::Opened Saver::Open(std::string& error) {
  CatchStopSignals();
  x_ = std::make_unique<X>();
  X& x = *x_;
  x.cap = FrameCap(options_.max_fps);
  x.dpy = XOpenDisplay(options_.display.empty() ? nullptr : options_.display.c_str());
  if (!x.dpy) {
    error = NoDisplayText(options_.display);
    x_.reset();
    return Opened::kFailed;
  }
  g_window_gone = g_shm_failed = false;
  int event_base = 0, error_base = 0;
  if (!XQueryExtension(x.dpy, "MIT-SHM", &g_shm_opcode, &event_base, &error_base))
    g_shm_opcode = -1;
  x.old_handler = XSetErrorHandler(OnXError);
  x.win = options_.root ? DefaultRootWindow(x.dpy) : options_.window;
  // A window that is gone by now (a daemon that unblanked while we started) is the normal
  // end, as when it goes later.
  XWindowAttributes a{};
  if (!XGetWindowAttributes(x.dpy, x.win, &a) || g_window_gone) {
    x_.reset();
    return Opened::kWindowGone;
  }
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", x.win);
  // Checked before anything is made for it: X would refuse a graphics context on it.
  if (a.c_class == InputOnly) {
    error = std::string("the window ") + id + " cannot be drawn into: it is an input-only window";
    x_.reset();
    return Opened::kFailed;
  }
  if (a.depth != 24 && a.depth != 32) {
    error = std::string("the window ") + id + "'s visual is not 24-bit true colour (depth " +
            std::to_string(a.depth) + ")";
    x_.reset();
    return Opened::kFailed;
  }
  x.width = std::max(a.width, 1);
  x.height = std::max(a.height, 1);
  x.visual = a.visual;
  x.depth = a.depth;
  // StructureNotify may be selected by any number of clients: it brings the window's size
  // and its destruction without taking anything from its owner.
  XSelectInput(x.dpy, x.win, StructureNotifyMask);
  x.gc = XCreateGC(x.dpy, x.win, 0, nullptr);
  XSync(x.dpy, False);
  if (g_window_gone) {
    x_.reset();
    return Opened::kWindowGone;
  }
  const char* mode = std::getenv("FORM_PRESENT");
  if (!(mode && std::strcmp(mode, "drawimage") == 0) && ShmUsable(x.dpy, x.visual, x.depth))
    x.shm = std::make_unique<ShmImage>(x.dpy, x.visual, x.depth);
  hooks_.resize(x.width, x.height);
  StopSignalsToLoop();
  return Opened::kYes;
}

bool Saver::Step() {
  if (!x_) return false;
  X& x = *x_;
  x.HandleEvents();
  if (g_window_gone || StopRequested()) return false;
  if (x.resized) {
    x.resized = false;
    hooks_.resize(x.width, x.height);
  }
  if (hooks_.pointer) {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(x.dpy, x.win, &root, &child, &rx, &ry, &wx, &wy, &mask) && wx >= 0 &&
        wy >= 0 && wx < x.width && wy < x.height)
      hooks_.pointer(wx, wy);
  }
  x.cap.Start();
  app_.RunIdle();
  x.Present(hooks_, options_.show_fps);
  x.meter.Frame();
  ++frames_;
  return x.Wait();
}

int Saver::Run(const std::string& program) {
  std::string error;
  switch (Open(error)) {
    case Opened::kYes:
      break;
    case Opened::kWindowGone:
      return 0;
    case Opened::kFailed:
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 1;
  }
  while (Step()) {
  }
  x_.reset();
  return 0;
}

}  // namespace form
