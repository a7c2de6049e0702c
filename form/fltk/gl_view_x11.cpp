// The 3-D view's window way, for hardware drivers: an EGL window surface on a child window
// over the area. Frames are copied from the context's framebuffer object into the surface's
// back buffer and swapped in; an expose shows the last frame again.
#include <vector>

#include "form/application.h"
#include "form/fltk/controls_native.h"
#include "form/gl_view.h"
#include "gfx/egl.h"
#include "gfx/frame_rate_gl.h"
#include "gfx/platform.h"

// Xlib's macros (None, Status, ...) after every header of ours.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace gfx {

struct GlView::Window : public Fl_Window {
  Window(GlView& view, int w, int h) : Fl_Window(0, 0, w, h), view_(view) {
    end();  // later widgets belong to the form, not to this window
  }
  // Fl_Window's destructor hides the window without this class's hide().
  ~Window() override {
    DropSurface();
    if (context_ == EGL_NO_CONTEXT) return;
    egl::Forget(display_.dpy, EGL_NO_SURFACE, context_);
    BoundContext() = nullptr;
    eglDestroyContext(display_.dpy, context_);
  }

  // Current, on the window's surface while the window is on the server. The display, the
  // context and the surface are made on the first call, which needs the form shown; the
  // context outlives the window's surface when the window is hidden and shown again.
  bool MakeCurrent() {
    if (!shown() && window() && window()->shown()) {
      // The server fills a new window with its background: the area's colour, as under it.
      if (parent()) color(parent()->color());
      show();
    }
    if (!tried_) {
      tried_ = true;
      if (!shown()) return false;
      XWindowAttributes a;
      if (!XGetWindowAttributes(fl_display, fl_xid(this), &a)) return false;
      display_ = egl::OnX11(fl_display, XVisualIDFromVisual(a.visual), w(), h());
      context_ = egl::CreateContext(display_, &config_);
      if (context_ == EGL_NO_CONTEXT || !MakeSurface()) return false;
    }
    if (context_ == EGL_NO_CONTEXT) return false;
    if (surface_ == EGL_NO_SURFACE && shown()) MakeSurface();
    return egl::MakeCurrent(display_.dpy, surface_, context_);
  }

  // The frame (framebuffer object `fbo`, fw x fh) at the window's top-left corner, the rest
  // black, with the frame rate over it when asked for.
  void Present(unsigned fbo, int fw, int fh) {
    if (surface_ == EGL_NO_SURFACE) return;
    BoundContext() = nullptr;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (fw != w() || fh != h()) ClearWindow(0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    const int top = h() - fh;
    glBlitFramebuffer(0, 0, fw, fh, 0, top, fw, top + fh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (view_.ShowsFrameRate()) overlay_.Draw(w(), h(), form::Application::Current()->FrameRate());
    eglSwapBuffers(display_.dpy, surface_);
  }

  // The form takes the mouse over the drawing area as over its client area: a child window
  // gets the pointer's events from the server, so they are passed up in the form's
  // coordinates. The form hands events over a child back to it, hence the guard.
  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
      case FL_DRAG:
      case FL_RELEASE:
      case FL_MOVE:
      case FL_MOUSEWHEEL: {
        Fl_Window* form = window();
        if (!form || passing_up_) break;
        passing_up_ = true;
        const int saved_x = Fl::e_x, saved_y = Fl::e_y;
        Fl::e_x += x();
        Fl::e_y += y();
        const int used = form->handle(event);
        Fl::e_x = saved_x;
        Fl::e_y = saved_y;
        passing_up_ = false;
        return used;
      }
      default:
        break;
    }
    return Fl_Window::handle(event);
  }

  void draw() override {
    if (!MakeCurrent() || surface_ == EGL_NO_SURFACE) return;
    BoundContext() = nullptr;
    if (source) {
      Present(source_fbo, source_w, source_h);
      return;
    }
    // Until the first frame: the area's own colour, not a flash of something else.
    uchar r = 0, g = 0, b = 0;
    Fl::get_color(parent() ? parent()->color() : FL_BLACK, r, g, b);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ClearWindow(r / 255.0f, g / 255.0f, b / 255.0f);
    eglSwapBuffers(display_.dpy, surface_);
  }

  // The surface goes before its X window does.
  void hide() override {
    DropSurface();
    Fl_Window::hide();
  }

  Context* source = nullptr;  // the context whose frames the window shows
  unsigned source_fbo = 0;
  int source_w = 0;
  int source_h = 0;

 private:
  bool MakeSurface() {
    surface_ = eglCreateWindowSurface(display_.dpy, config_,
                                      static_cast<EGLNativeWindowType>(fl_xid(this)), nullptr);
    return surface_ != EGL_NO_SURFACE;
  }
  void DropSurface() {
    if (surface_ == EGL_NO_SURFACE) return;
    egl::Forget(display_.dpy, surface_, EGL_NO_CONTEXT);
    BoundContext() = nullptr;
    eglDestroySurface(display_.dpy, surface_);
    surface_ = EGL_NO_SURFACE;
  }

  // Clears the bound draw framebuffer to (r, g, b). The context keeps its own record of the
  // clear colour it set, so that colour is put back.
  static void ClearWindow(float r, float g, float b) {
    GLfloat old[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(old[0], old[1], old[2], old[3]);
  }

  GlView& view_;
  bool tried_ = false;  // the display, context and surface were asked for
  egl::Display display_;
  EGLConfig config_ = nullptr;  // the context's
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  // The figure goes into the surface's back buffer only, over the copied frame: the
  // context's own back buffer (fizz's trails) never holds it.
  FrameRateGl overlay_;
  bool passing_up_ = false;
};

namespace {

class WindowPlatform : public Context::Platform {
 public:
  explicit WindowPlatform(GlView::Window* window) : window_(window) {}
  bool MakeCurrent() override { return window_->MakeCurrent(); }
  // The context lives as long as the window; only its surface comes and goes.
  uint64_t Generation() const override { return 1; }
  void Show(unsigned fbo, int width, int height) override {
    window_->source_fbo = fbo;
    window_->source_w = width;
    window_->source_h = height;
    window_->Present(fbo, width, height);
  }
  void Attach(Context* context) override {
    if (context) {
      mine_ = context;
      window_->source = context;
    } else if (window_->source == mine_) {
      window_->source = nullptr;
    }
  }

 private:
  GlView::Window* window_;
  Context* mine_ = nullptr;
};

}  // namespace

Result GlView::CreateWindowContext(std::unique_ptr<Context>& out) {
  if (!window_) {
    auto* group = static_cast<Fl_Group*>(form::FlOf(Native()));
    window_ = new Window(*this, group->w(), group->h());
    group->add(window_);
    group->resizable(window_);
    window_->resize(group->x(), group->y(), group->w(), group->h());
  }
  auto context = std::make_unique<Context>(std::make_unique<WindowPlatform>(window_));
  const Result r = context->Init(Width(), Height());
  if (Failed(r)) {
    // Nothing is left over the area, which shows its own colour again.
    context.reset();
    DropWindow();
    return r;
  }
  out = std::move(context);
  return kOk;
}

void GlView::DropWindow() {
  if (!window_) return;
  if (Fl_Group* group = window_->parent()) {
    group->remove(window_);
    group->resizable(group);
  }
  delete window_;
  window_ = nullptr;
}

}  // namespace gfx
