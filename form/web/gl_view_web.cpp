// The 3-D view in a web page: a WebGL2 context on the area's own canvas, made through
// emscripten's HTML5 interface. The context draws into its framebuffer object as everywhere;
// each present copies that to the canvas's drawing buffer, which the browser shows after the
// animation frame and keeps until the next present (preserveDrawingBuffer), so that the page
// can read the last frame.
#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <utility>

#include "form/application.h"
#include "form/gl_view.h"
#include "form/web/dom.h"
#include "form/web/widget.h"
#include "gfx/frame_rate_gl.h"
#include "gfx/gl_api.h"
#include "gfx/platform.h"

namespace gfx {

struct GlView::WebGl {
  int element = 0;  // the canvas, by the backend's element number
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
  int width = 0;  // the canvas's drawing buffer
  int height = 0;
  // The browser may take the context away (a reset of the GPU, too many contexts in other tabs)
  // and give it back later with every object made on it gone. While it is away the frames draw
  // into nothing; once it is back the generation moves on, so the contexts made on it report
  // themselves lost and the program builds new ones, on a new handle of the same canvas.
  uint64_t generation = 1;
  bool away = false;
  bool stale = false;            // given back: the next context needs a new handle
  bool told = false;             // the page said it has no WebGL2
  const GlView* view = nullptr;  // while it lives: whether the frame rate shows
  FrameRateGl overlay;

  ~WebGl() {
    if (handle <= 0) return;
    const std::string target = Target();
    emscripten_set_webglcontextlost_callback(target.c_str(), nullptr, false, nullptr);
    emscripten_set_webglcontextrestored_callback(target.c_str(), nullptr, false, nullptr);
    emscripten_webgl_destroy_context(handle);
  }
  std::string Target() const { return "canvas[data-fw=\"" + std::to_string(element) + "\"]"; }

  // Makes the handle, and again after the context came back; false when WebGL2 is missing.
  bool Open() {
    if (handle > 0 && !stale) return true;
    if (handle > 0) emscripten_webgl_destroy_context(handle);
    stale = false;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // The picture is kept in the context's framebuffer: the canvas needs colour alone, opaque.
    a.alpha = false;
    a.depth = false;
    a.stencil = false;
    a.antialias = false;
    a.preserveDrawingBuffer = true;
    const std::string target = Target();
    handle = emscripten_webgl_create_context(target.c_str(), &a);
    if (handle <= 0) return false;
    // Saying the loss is handled (true) is what lets the browser give the context back.
    emscripten_set_webglcontextlost_callback(target.c_str(), this, false,
                                             [](int, const void*, void* self) -> EM_BOOL {
                                               static_cast<WebGl*>(self)->away = true;
                                               return EM_TRUE;
                                             });
    emscripten_set_webglcontextrestored_callback(target.c_str(), this, false,
                                                 [](int, const void*, void* self) -> EM_BOOL {
                                                   auto* gl = static_cast<WebGl*>(self);
                                                   gl->away = false;
                                                   gl->stale = true;
                                                   gl->overlay.Forget();
                                                   ++gl->generation;
                                                   return EM_TRUE;
                                                 });
    return true;
  }
  void SetCanvasSize(int w, int h) {
    if (w == width && h == height) return;
    web_set_canvas_size(element, w, h);
    width = w;
    height = h;
  }
};

namespace {

class WebGlPlatform : public Context::Platform {
 public:
  explicit WebGlPlatform(std::shared_ptr<GlView::WebGl> gl) : gl_(std::move(gl)) {}
  bool MakeCurrent() override {
    return emscripten_webgl_make_context_current(gl_->handle) == EMSCRIPTEN_RESULT_SUCCESS;
  }
  uint64_t Generation() const override { return gl_->generation; }
  bool Away() const override { return gl_->away; }
  // The context is current with its framebuffer bound: copy it to the canvas's own buffer,
  // rows in the same order, and bind it again for drawing.
  void Show(unsigned fbo, int width, int height) override {
    gl_->SetCanvasSize(width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Over the canvas's copy only: the context's own frame (fizz's trails) never holds it.
    if (gl_->view && gl_->view->ShowsFrameRate())
      gl_->overlay.Draw(width, height, form::Application::Current()->FrameRate());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  }

 private:
  std::shared_ptr<GlView::WebGl> gl_;  // a context may outlive its view
};

}  // namespace

GlView::GlView(form::Container& parent, int left, int top, int width, int height)
    : PixelArea(parent, left, top, width, height) {
  passes_mouse_ = true;
}

GlView::~GlView() {
  if (webgl_) webgl_->view = nullptr;
}

int GlView::ClientWidth() const {
  return Width();
}
int GlView::ClientHeight() const {
  return Height();
}

Result GlView::CreateContext(std::unique_ptr<Context>& out) {
  out.reset();
  if (!webgl_) {
    webgl_ = std::make_shared<WebGl>();
    webgl_->element = Native()->id;
    webgl_->view = this;
    mode_ = Mode::Pixels;
  }
  if (webgl_->away) return kNoDevice;
  if (!webgl_->Open()) {
    if (!std::exchange(webgl_->told, true))
      web_page_problem(
          "This browser gives the page no WebGL2, which draws the picture: try another browser, "
          "or turn on hardware acceleration (WebGL) in its settings.");
    return kNoWebGL2;
  }
  auto context = std::make_unique<Context>(std::make_unique<WebGlPlatform>(webgl_));
  const int w = std::max(Width(), 1), h = std::max(Height(), 1);
  const Result r = context->Init(w, h);
  if (Failed(r)) return r;
  webgl_->SetCanvasSize(context->Width(), context->Height());
  out = std::move(context);
  return kOk;
}

}  // namespace gfx
