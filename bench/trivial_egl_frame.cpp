// The measuring stick of a first headless frame: a GL 3.3 core context on Mesa's surfaceless
// EGL platform, one shader, 3519 points drawn into a 1280 x 1024 framebuffer object and read
// back. Run as its own process by first_frame_bench; exits 0 when the points came back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must stand before the GL headers: glext.h declares the functions called directly below, such as
// glGenFramebuffers, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

int main() {
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return 1;
  EGLDisplay dpy = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) return 1;
  // The surface type is spelled out because EGL's default asks for window support, which a
  // platform without windows does not offer.
  const EGLint config_attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint n = 0;
  // A successful call can still match no config, hence the test of n as well.
  if (!eglChooseConfig(dpy, config_attrs, &config, 1, &n) || n < 1) return 1;
  // Contexts are created for the bound API, which is OpenGL ES until this call.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                          3,
                          EGL_CONTEXT_MINOR_VERSION,
                          3,
                          EGL_CONTEXT_OPENGL_PROFILE_MASK,
                          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                          EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, attrs);
  // With no surface there is no default framebuffer to draw into, so the framebuffer object below
  // takes its place.
  if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) return 1;

  const int w = 1280, h = 1024;
  GLuint fbo = 0, color = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glViewport(0, 0, w, h);

  const char* vs =
      "#version 330 core\nlayout(location = 0) in vec2 p;\n"
      "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fs = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  const GLuint program = glCreateProgram();
  for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    glAttachShader(program, s);
  }
  glLinkProgram(program);
  glUseProgram(program);

  std::vector<float> points;
  for (int i = 0; i < 3519; ++i) {
    // An ellipse in pixels, 320 by 256 in radius: i = 0 gives (0.5, 0), which lands at x = 960, y
    // = 512. Its outline is about 1815 pixels long, so neighbouring points often share a pixel.
    const double a = 2.0 * M_PI * i / 3519;
    points.push_back(static_cast<float>(0.5 * std::cos(a)));
    points.push_back(static_cast<float>(0.5 * std::sin(a)));
  }
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  // A core profile keeps attribute state in a vertex array object and has no default one, so this
  // precedes the attribute calls.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)),
               points.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The null pointer is offset 0 into the buffer bound at this moment; stride 0 means tightly
  // packed pairs.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDrawArrays(GL_POINTS, 0, 3519);
  std::vector<unsigned> pixels(static_cast<size_t>(w) * h);
  // Reading into client memory waits for the drawing to finish. Each pixel arrives as 0xAARRGGBB.
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  int lit = 0;
  // The mask drops alpha, since the clear leaves background pixels at 0xff000000.
  for (unsigned p : pixels) lit += (p & 0xffffff) != 0;
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(dpy, ctx);
  eglTerminate(dpy);
  // Overlapping points keep the count below 3519, hence the lower threshold; 2 tells a poor
  // picture from a failed setup, 1.
  return lit > 1000 ? 0 : 2;
}
