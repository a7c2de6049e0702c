// The headless view: a context on EGL's surfaceless display with no surface of its own;
// everything is drawn into the context's framebuffer object.
#include "gfx/headless.h"

#include <GL/gl.h>

#include "gfx/egl.h"
#include "gfx/platform.h"

namespace gfx {

struct HeadlessView::Egl {
  const egl::Display& display;
  EGLContext context = EGL_NO_CONTEXT;
  uint64_t generation = 1;

  explicit Egl(const egl::Display& d) : display(d) {}
  ~Egl() { Drop(); }
  bool Make() {
    if (context == EGL_NO_CONTEXT) context = egl::CreateContext(display);
    return context != EGL_NO_CONTEXT;
  }
  void Drop() {
    if (context == EGL_NO_CONTEXT) return;
    egl::Forget(display.dpy, EGL_NO_SURFACE, context);
    BoundContext() = nullptr;
    eglDestroyContext(display.dpy, context);
    context = EGL_NO_CONTEXT;
    ++generation;
  }
};

namespace {

class EglPlatform : public Context::Platform {
 public:
  explicit EglPlatform(std::shared_ptr<HeadlessView::Egl> egl) : egl_(std::move(egl)) {}
  bool MakeCurrent() override {
    return egl_->Make() && egl::MakeCurrent(egl_->display.dpy, EGL_NO_SURFACE, egl_->context);
  }
  uint64_t Generation() const override { return egl_->generation; }
  // Nothing to show; the frame's work is handed to the driver as a window's would be.
  void Show(unsigned, int, int) override { glFlush(); }

 private:
  std::shared_ptr<HeadlessView::Egl> egl_;  // a context may outlive its view
};

}  // namespace

HeadlessView::HeadlessView(int width, int height)
    : width_(width),
      height_(height),
      egl_(std::make_shared<Egl>(egl::Surfaceless(width, height))) {}

HeadlessView::~HeadlessView() = default;

void HeadlessView::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

std::unique_ptr<Context::Platform> HeadlessView::NewPlatform() {
  return std::make_unique<EglPlatform>(egl_);
}

Result HeadlessView::CreateContext(std::unique_ptr<Context>& out) {
  out.reset();
  auto context = std::make_unique<Context>(NewPlatform());
  const Result r = context->Init(width_, height_);
  if (Failed(r)) return r;
  out = std::move(context);
  return kOk;
}

void HeadlessView::LoseContext() {
  egl_->Drop();
  egl_->Make();
}

}  // namespace gfx
