// EGL for the 3-D layer: the displays, their configs, the GL that every context is made for,
// and which context is current.
#include "gfx/egl.h"

#include <EGL/eglext.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <vector>

namespace gfx::egl {
namespace {

// The GL every context is made for, here and nowhere else, by Api: OpenGL 3.3, which the
// device's shaders and the back buffer need and no more; else OpenGL ES 3.0, which has all the
// device uses (boards and drivers without desktop GL). The compatibility profile comes first for
// its points alone: there a point of size 1 is the classic kind, which Mesa's software
// rasteriser draws on a short path; the core profile makes every point a sprite, a square that
// takes the general path for triangles. The pixels are the same, the work is not: a fizz frame
// at 1920 x 1080 takes about 5.4M instructions in a compatibility context and 7.3M in a core
// one. The device uses nothing the compatibility profile lacks; a driver without it gives a
// core context.
struct Flavour {
  EGLenum api;
  EGLint renderable;
  EGLint attributes[7];
};
constexpr Flavour kFlavours[kApis] = {
    {EGL_OPENGL_API,
     EGL_OPENGL_BIT,
     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE}},
    {EGL_OPENGL_API,
     EGL_OPENGL_BIT,
     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
    {EGL_OPENGL_ES_API,
     EGL_OPENGL_ES3_BIT,
     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE}},
};

// The first kind of context to try: GFX_GL=es skips desktop GL and GFX_GL=core the
// compatibility profile, so that each way can be tried on a driver that has them all.
Api FirstApi() {
  const char* v = std::getenv("GFX_GL");
  if (v && std::strcmp(v, "es") == 0) return kEs;
  if (v && std::strcmp(v, "core") == 0) return kCore;
  return kCompat;
}

// Mesa's software rasteriser hands each frame's tiles to worker threads and waits for them.
// That pays only where there are processors to spare and enough tiles: on a small view the
// hand-over costs more than it saves, and with two processors the X server needs the second
// one to take the pictures in. Then the tiles are drawn on the calling thread, by the same
// code, so the pictures are the same. Its 8-bit path for simple rectangles, which classic points
// would take, rounds colours its own way: left out, a point is shaded as in a core context,
// pixel for pixel. Mesa reads both when a display starts; other drivers ignore them, and a
// value the user set stays.
void TuneSoftwareRasteriser(int width, int height) {
  constexpr long long kSmallView = 800 * 600;
  const bool small = static_cast<long long>(width) * height <= kSmallView;
  if (small || sysconf(_SC_NPROCESSORS_ONLN) <= 2) setenv("LP_NUM_THREADS", "0", 0);
  setenv("LP_PERF", "no_rast_linear", 0);
}

// Mesa's software rasteriser allocates and frees megabytes in every frame (its bins, the
// read-back's rows). By default the C library hands large blocks to the kernel and takes them
// back each time, so every frame paid a page fault for each of their pages: a third of a large
// fizz frame. Kept for reuse instead, up to sizes far beyond a frame's needs.
void KeepFreedMemory() {
#ifdef __GLIBC__
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
  }();
  (void)once;
#endif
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

// The first config of `dpy` with 8-bit colour channels for surfaces of `surface_type` that
// contexts of `api` draw with; with `visual_id` non-zero, the first that draws into windows of
// that X visual (the one with the fewest extra buffers: frames have their own depth buffer).
EGLConfig ChooseConfig(EGLDisplay dpy, EGLint surface_type, Api api, unsigned long visual_id) {
  const EGLint attrs[] = {EGL_SURFACE_TYPE,
                          surface_type,
                          EGL_RENDERABLE_TYPE,
                          kFlavours[api].renderable,
                          EGL_RED_SIZE,
                          8,
                          EGL_GREEN_SIZE,
                          8,
                          EGL_BLUE_SIZE,
                          8,
                          EGL_NONE};
  EGLint n = 0;
  if (!eglChooseConfig(dpy, attrs, nullptr, 0, &n) || n < 1) return nullptr;
  std::vector<EGLConfig> configs(static_cast<size_t>(n));
  if (!eglChooseConfig(dpy, attrs, configs.data(), n, &n)) return nullptr;
  for (int i = 0; i < n; ++i) {
    EGLint visual = 0;
    if (visual_id == 0 || (eglGetConfigAttrib(dpy, configs[i], EGL_NATIVE_VISUAL_ID, &visual) &&
                           static_cast<unsigned long>(visual) == visual_id))
      return configs[i];
  }
  return nullptr;
}

// Fills `d.config` for surfaces of `surface_type`.
void ChooseConfigs(Display& d, EGLint surface_type, unsigned long visual_id) {
  for (int api = 0; api < kApis; ++api) {
    d.config[api] = ChooseConfig(d.dpy, surface_type, static_cast<Api>(api), visual_id);
    d.ok = d.ok || d.config[api];
  }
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
    TuneSoftwareRasteriser(width, height);
    KeepFreedMemory();
    Display d;
    d.dpy = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (d.dpy != EGL_NO_DISPLAY) ChooseConfigs(d, EGL_PBUFFER_BIT, 0);
    return d;
  }();
  return display;
}

Display OnX11(void* xdisplay, unsigned long visual_id, int width, int height) {
  TuneSoftwareRasteriser(width, height);
  KeepFreedMemory();
  Display d;
  d.dpy = PlatformDisplay(EGL_PLATFORM_X11_KHR, xdisplay);
  if (d.dpy != EGL_NO_DISPLAY) ChooseConfigs(d, EGL_WINDOW_BIT, visual_id);
  return d;
}

EGLContext CreateContext(const Display& display, EGLConfig* config) {
  if (!display.ok) return EGL_NO_CONTEXT;
  for (int api = FirstApi(); api < kApis; ++api) {
    const Flavour& f = kFlavours[api];
    if (!display.config[api] || !eglBindAPI(f.api)) continue;
    const EGLContext context =
        eglCreateContext(display.dpy, display.config[api], EGL_NO_CONTEXT, f.attributes);
    if (context == EGL_NO_CONTEXT) continue;
    if (config) *config = display.config[api];
    return context;
  }
  return EGL_NO_CONTEXT;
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
