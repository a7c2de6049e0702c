// Preloaded into a program by the context failure tests: an EGL that makes every display and
// context asked for but makes none current, as a driver that cannot bind one to the thread.
#define EGL_NO_X11 1
#include <EGL/egl.h>

extern "C" EGLBoolean eglMakeCurrent(EGLDisplay, EGLSurface, EGLSurface, EGLContext) {
  return EGL_FALSE;
}
