// The GL child window: an Fl_Gl_Window placed in a form. Frames are drawn into the context's
// framebuffer object and copied to the window's back buffer, then swapped in; an expose
// copies the last frame again.
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "form/application.h"
#include "gfx/gl_view.h"
#include "gfx/headless.h"
#include "gfx/platform.h"

namespace gfx {

struct GlView::Window : public Fl_Gl_Window {
  Window(int w, int h) : Fl_Gl_Window(0, 0, w, h) {
    mode(FL_RGB | FL_DOUBLE);
    end();  // later widgets belong to the form, not to this window
  }

  // Current, noting when FLTK replaced the GL context (it does so when the window is hidden
  // and shown again): everything made on the old one is gone.
  bool MakeCurrent() {
    if (!shown()) {
      // A child window exists on the server only once its form does.
      if (!window() || !window()->shown()) return false;
      show();
    }
    make_current();
    if (context() != last_context) {
      if (last_context) ++generation;
      last_context = context();
    }
    return context() != nullptr;
  }

  // The back buffer to the window's top-left corner, the rest black.
  void Blit(unsigned fbo, int fw, int fh) {
    BoundContext() = nullptr;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    if (fw != w() || fh != h()) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    const int top = h() - fh;
    glBlitFramebuffer(0, 0, fw, fh, 0, top, fw, top + fh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
        if (!form || passing_up) break;
        passing_up = true;
        const int saved_x = Fl::e_x, saved_y = Fl::e_y;
        Fl::e_x += x();
        Fl::e_y += y();
        const int used = form->handle(event);
        Fl::e_x = saved_x;
        Fl::e_y = saved_y;
        passing_up = false;
        return used;
      }
      default:
        break;
    }
    return Fl_Gl_Window::handle(event);
  }

  void draw() override {
    const uint64_t before = generation;
    MakeCurrent();
    if (source && generation == before) {
      Blit(source_fbo, source_w, source_h);
      glBindFramebuffer(GL_FRAMEBUFFER, source_fbo);
    } else {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  }

  Context* source = nullptr;
  unsigned source_fbo = 0;
  int source_w = 0;
  int source_h = 0;
  void* last_context = nullptr;
  uint64_t generation = 1;
  bool passing_up = false;
};

namespace {

class FltkPlatform : public Context::Platform {
 public:
  explicit FltkPlatform(GlView::Window* window) : window_(window) {}
  bool MakeCurrent() override { return window_->MakeCurrent(); }
  uint64_t Generation() const override { return window_->generation; }
  void Show(unsigned fbo, int width, int height) override {
    window_->source_fbo = fbo;
    window_->source_w = width;
    window_->source_h = height;
    window_->Blit(fbo, width, height);
    window_->swap_buffers();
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

bool HeadlessApplication() {
  form::Application* app = form::Application::Current();
  return app && app->Headless();
}

}  // namespace

GlView::GlView(form::Container& parent, int left, int top, int width, int height)
    : Control(parent, new Window(width > 0 ? width : 1, height > 0 ? height : 1)) {
  window_ = static_cast<Window*>(Native());
  SetBounds(left, top, width, height);
  passes_mouse_ = true;
}

GlView::~GlView() = default;

int GlView::ClientWidth() const {
  return Width();
}
int GlView::ClientHeight() const {
  return Height();
}

Result GlView::CreateContext(std::unique_ptr<Context>& out) {
  out.reset();
  if (HeadlessApplication()) {
    if (!headless_) headless_ = std::make_unique<HeadlessView>(Width(), Height());
    headless_->SetSize(Width(), Height());
    return headless_->CreateContext(out);
  }
  auto context = std::make_unique<Context>(std::make_unique<FltkPlatform>(window_));
  const Result r = context->Init(Width(), Height());
  if (Failed(r)) return r;
  out = std::move(context);
  return kOk;
}

}  // namespace gfx
