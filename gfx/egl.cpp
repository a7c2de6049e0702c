// EGL for the 3-D layer: the displays, their configs, the GL that every context is made for,
// and which context is current.
#include "gfx/egl.h"

#include <EGL/eglext.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace gfx::egl {
namespace {

// The GL every context is made for, here and nowhere else. The device's shaders need no more
// than OpenGL 3.3 core, but a core context rasterises a few of fizz's points elsewhere than the
// recorded pictures hold: until those are checked, the driver's default context is asked for.
constexpr EGLenum kApi = EGL_OPENGL_API;
constexpr EGLint kRenderable = EGL_OPENGL_BIT;
constexpr EGLint kContextAttributes[] = {EGL_NONE};

// Mesa's software rasteriser hands each frame's tiles to worker threads and waits for them.
// That pays only where there are processors to spare and enough tiles: on a small view the
// hand-over costs more than it saves, and with two processors the X server needs the second
// one to take the pictures in. Then the tiles are drawn on the calling thread, by the same
// code, so the pictures are the same. Mesa reads this when a display starts; other drivers
// ignore it, and a value the user set stays.
void ChooseSoftwareThreads(int width, int height) {
  constexpr long long kSmallView = 800 * 600;
  const bool small = static_cast<long long>(width) * height <= kSmallView;
  if (small || sysconf(_SC_NPROCESSORS_ONLN) <= 2) setenv("LP_NUM_THREADS", "0", 0);
}

EGLDisplay PlatformDisplay(EGLenum platform, void* native) {
  // Looked up rather than linked: an EGL without client extensions has none to offer.
  static const auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get) return EGL_NO_DISPLAY;
  const EGLDisplay dpy = get(platform, native, nullptr);
  if (dpy == EGL_NO_DISPLAY) return dpy;
  EGLint major = 0, minor = 0;
  return eglInitialize(dpy, &major, &minor) ? dpy : EGL_NO_DISPLAY;
}

struct Current {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
};

// The context made current last by this layer. Asking EGL instead costs a system call per
// question under libglvnd.
Current& Now() {
  static Current now;
  return now;
}

}  // namespace

const Display& Surfaceless(int width, int height) {
  static const Display display = [&] {
    ChooseSoftwareThreads(width, height);
    Display d;
    d.dpy = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (d.dpy == EGL_NO_DISPLAY) return d;
    const EGLint attrs[] = {EGL_SURFACE_TYPE,
                            EGL_PBUFFER_BIT,
                            EGL_RENDERABLE_TYPE,
                            kRenderable,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_NONE};
    EGLint n = 0;
    d.ok = eglChooseConfig(d.dpy, attrs, &d.config, 1, &n) && n == 1 && eglBindAPI(kApi);
    return d;
  }();
  return display;
}

Display OnX11(void* xdisplay, unsigned long visual_id, int width, int height) {
  ChooseSoftwareThreads(width, height);
  Display d;
  d.dpy = PlatformDisplay(EGL_PLATFORM_X11_KHR, xdisplay);
  if (d.dpy == EGL_NO_DISPLAY) return d;
  // The window's visual decides: the first config drawing into it, which is the one with the
  // fewest extra buffers (the frames have their own depth buffer).
  const EGLint attrs[] = {EGL_SURFACE_TYPE,
                          EGL_WINDOW_BIT,
                          EGL_RENDERABLE_TYPE,
                          kRenderable,
                          EGL_RED_SIZE,
                          8,
                          EGL_GREEN_SIZE,
                          8,
                          EGL_BLUE_SIZE,
                          8,
                          EGL_NONE};
  EGLint n = 0;
  if (!eglChooseConfig(d.dpy, attrs, nullptr, 0, &n) || n < 1) return d;
  std::vector<EGLConfig> configs(static_cast<size_t>(n));
  if (!eglChooseConfig(d.dpy, attrs, configs.data(), n, &n)) return d;
  for (int i = 0; i < n && !d.config; ++i) {
    EGLint visual = 0;
    if (eglGetConfigAttrib(d.dpy, configs[i], EGL_NATIVE_VISUAL_ID, &visual) &&
        static_cast<unsigned long>(visual) == visual_id)
      d.config = configs[i];
  }
  d.ok = d.config && eglBindAPI(kApi);
  return d;
}

EGLContext CreateContext(const Display& display) {
  if (!display.ok || !eglBindAPI(kApi)) return EGL_NO_CONTEXT;
  return eglCreateContext(display.dpy, display.config, EGL_NO_CONTEXT, kContextAttributes);
}

bool MakeCurrent(EGLDisplay dpy, EGLSurface surface, EGLContext context) {
  Current& now = Now();
  if (now.context == context && now.surface == surface && now.dpy == dpy) return true;
  if (!eglMakeCurrent(dpy, surface, surface, context)) {
    now = Current{};  // what EGL left current is not known
    return false;
  }
  now = Current{dpy, surface, context};
  return true;
}

void Forget(EGLDisplay dpy, EGLSurface surface, EGLContext context) {
  Current& now = Now();
  const bool mine =
      now.dpy == dpy && now.context != EGL_NO_CONTEXT &&
      (now.context == context || (surface != EGL_NO_SURFACE && now.surface == surface));
  if (!mine) return;
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  now = Current{};
}

}  // namespace gfx::egl
