// The headless view: desktop OpenGL through EGL on Mesa's surfaceless platform. The context
// has no surface of its own; everything is drawn into the context's framebuffer object.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>

#include "gfx/headless.h"
#include "gfx/platform.h"

namespace gfx {
namespace {

// eglTerminate would end every context on the display, so the display is started once and
// stays up while any headless view or its contexts live.
struct Display {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  bool ok = false;
};

Display Open() {
  Display d;
  auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) return d;
  d.dpy = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d.dpy == EGL_NO_DISPLAY) return d;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d.dpy, &major, &minor)) return d;
  const EGLint attrs[] = {EGL_SURFACE_TYPE,
                          EGL_PBUFFER_BIT,
                          EGL_RENDERABLE_TYPE,
                          EGL_OPENGL_BIT,
                          EGL_RED_SIZE,
                          8,
                          EGL_GREEN_SIZE,
                          8,
                          EGL_BLUE_SIZE,
                          8,
                          EGL_NONE};
  EGLint n = 0;
  if (!eglChooseConfig(d.dpy, attrs, &d.config, 1, &n) || n < 1) return d;
  if (!eglBindAPI(EGL_OPENGL_API)) return d;
  d.ok = true;
  return d;
}

// The EGL context made current last by this layer. Asking EGL instead costs a system call
// per question under libglvnd.
EGLContext& CurrentEgl() {
  static EGLContext current = EGL_NO_CONTEXT;
  return current;
}

// Mesa's software rasteriser hands each frame's tiles to worker threads and waits for them.
// That pays only where there are processors to spare and enough tiles: on a small view the
// hand-over costs more than it saves, and with two processors the X server needs the second
// one to take the pictures in. Then the tiles are drawn on the calling thread, by the same code,
// so the pictures are the same. Mesa reads this once, when the display starts; other drivers
// ignore it, and a value the user set stays.
void ChooseSoftwareThreads(int width, int height) {
  constexpr long long kSmallView = 800 * 600;
  const bool small = static_cast<long long>(width) * height <= kSmallView;
  if (small || sysconf(_SC_NPROCESSORS_ONLN) <= 2) setenv("LP_NUM_THREADS", "0", 0);
}

}  // namespace

struct HeadlessView::Egl {
  Display display;
  EGLContext context = EGL_NO_CONTEXT;
  uint64_t generation = 1;

  ~Egl() { Drop(); }
  bool Make() {
    if (context != EGL_NO_CONTEXT) return true;
    if (!display.ok) return false;
    context = eglCreateContext(display.dpy, display.config, EGL_NO_CONTEXT, nullptr);
    return context != EGL_NO_CONTEXT;
  }
  void Drop() {
    if (context == EGL_NO_CONTEXT) return;
    if (CurrentEgl() == context) {
      eglMakeCurrent(display.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      CurrentEgl() = EGL_NO_CONTEXT;
    }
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
    if (!egl_->Make()) return false;
    if (CurrentEgl() == egl_->context) return true;
    if (!eglMakeCurrent(egl_->display.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context))
      return false;
    CurrentEgl() = egl_->context;
    return true;
  }
  uint64_t Generation() const override { return egl_->generation; }
  // Nothing to show; the frame's work is handed to the driver as a window's would be.
  void Show(unsigned, int, int) override { glFlush(); }

 private:
  std::shared_ptr<HeadlessView::Egl> egl_;  // a context may outlive its view
};

}  // namespace

HeadlessView::HeadlessView(int width, int height)
    : width_(width), height_(height), egl_(std::make_shared<Egl>()) {
  static const Display display = (ChooseSoftwareThreads(width, height), Open());
  egl_->display = display;
}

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
