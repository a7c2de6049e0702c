// Internal to the 3-D layer: the one way it gets a GL context, through EGL. A display is
// either Mesa's surfaceless platform (headless, and read-back views) or an X11 display
// (a window surface); both make OpenGL 3.3 contexts, or OpenGL ES 3.0 ones where the driver
// has no 3.3 (egl.cpp says how and why).
#pragma once

#define EGL_NO_X11 1
#include <EGL/egl.h>

namespace gfx::egl {

// The kinds of context, in the order they are tried.
enum Api { kCompat, kCore, kEs, kApis };

struct Display {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config[kApis] = {};  // by Api; null where the display has none
  bool ok = false;               // initialised, with a config for some API
};

// The surfaceless display, started once for the process: eglTerminate would end every
// context on it. `width` x `height` is the first view's size, for the software threads.
const Display& Surfaceless(int width, int height);

// The display of an X11 connection (`xdisplay`, a Display*), with a config for windows of the
// visual `visual_id`; `width` x `height` as above. Started once per connection.
Display OnX11(void* xdisplay, unsigned long visual_id, int width, int height);

// A context the device can draw with: OpenGL 3.3 compatibility, else core, else OpenGL ES 3.0
// (from core on when the environment has GFX_GL=core, only ES with GFX_GL=es). EGL_NO_CONTEXT when
// the driver can make neither. `config`, when given, receives the config of the context made, for
// its surfaces.
EGLContext CreateContext(const Display& display, EGLConfig* config = nullptr);

// Makes `context` current on `surface` (EGL_NO_SURFACE: none, drawing only into framebuffer
// objects). Cheap when it already is; false when EGL refuses.
bool MakeCurrent(EGLDisplay dpy, EGLSurface surface, EGLContext context);
// Releases `context` and `surface` from being current where they are, before they go.
void Forget(EGLDisplay dpy, EGLSurface surface, EGLContext context);

}  // namespace gfx::egl
