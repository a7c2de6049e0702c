// The 3-D view on a form. Read-back mode: an EGL context draws into the context's framebuffer
// object, and each present reads it straight into the window's shared-memory image in the
// X server's layout. GL-window mode: an Fl_Gl_Window over the area; frames are copied to its
// back buffer and swapped in. An expose shows the last frame again in either mode.
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form/application.h"
#include "form/fps_overlay.h"
#include "gfx/gl_view.h"
#include "gfx/headless.h"
#include "gfx/platform.h"

#ifndef GL_PACK_INVERT_MESA
#define GL_PACK_INVERT_MESA 0x8758
#endif

namespace gfx {
namespace {

constexpr int kGlMode = FL_RGB | FL_DOUBLE;

bool HeadlessApplication() {
  form::Application* app = form::Application::Current();
  return app && app->Headless();
}

// Fills [x0, width) of rows [0, y1) and every column of rows [y1, height) with black.
void BlackOutside(uint32_t* rows, size_t stride, int width, int height, int x0, int y1) {
  for (int y = 0; y < height; ++y) {
    const int from = y < y1 ? x0 : 0;
    if (from < width) std::fill(rows + y * stride + from, rows + y * stride + width, 0u);
  }
}

}  // namespace

// ---- read-back mode ----

class GlView::PixelPlatform : public Context::Platform {
 public:
  PixelPlatform(GlView& view, std::unique_ptr<Context::Platform> egl)
      : view_(view), egl_(std::move(egl)) {}
  ~PixelPlatform() override {
    if (view_.pixels_ == this) view_.pixels_ = nullptr;
  }

  bool MakeCurrent() override { return egl_->MakeCurrent(); }
  uint64_t Generation() const override { return egl_->Generation(); }
  void Show(unsigned fbo, int width, int height) override {
    fbo_ = fbo;
    width_ = width;
    height_ = height;
    has_frame_ = true;
    ShowFrame();
  }
  void Attach(Context* context) override {
    if (context)
      view_.pixels_ = this;
    else if (view_.pixels_ == this)
      view_.pixels_ = nullptr;
  }

  // The last frame again, after an expose; false when there is none.
  bool Reshow() {
    if (!has_frame_ || !MakeCurrent()) return false;
    BoundContext() = nullptr;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    return ShowFrame();
  }

 private:
  bool ShowFrame() {
    return view_.form::PixelArea::Show([this](uint32_t* rows, size_t stride, int w, int h) {
      const int rw = std::min(w, width_), rh = std::min(h, height_);
      if (rw > 0 && rh > 0) Read(rows, stride, rw, rh);
      BlackOutside(rows, stride, w, h, std::max(rw, 0), std::max(rh, 0));
    });
  }

  // The top-left rw x rh pixels of the frame, rows top to bottom. GL's rows run bottom to top:
  // Mesa's pack-invert writes them the other way round in the same pass.
  void Read(uint32_t* rows, size_t stride, int rw, int rh) {
    if (invert_ < 0) invert_ = HasExtension("GL_MESA_pack_invert") ? 1 : 0;
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const int y0 = height_ - rh;
    if (invert_) {
      glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(stride));
      glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
      glReadPixels(0, y0, rw, rh, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows);
      glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
      glPixelStorei(GL_PACK_ROW_LENGTH, 0);
      return;
    }
    scratch_.resize(static_cast<size_t>(rw) * rh);
    glReadPixels(0, y0, rw, rh, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, scratch_.data());
    for (int y = 0; y < rh; ++y)
      std::memcpy(rows + y * stride, &scratch_[static_cast<size_t>(rh - 1 - y) * rw],
                  static_cast<size_t>(rw) * 4);
  }

  GlView& view_;
  std::unique_ptr<Context::Platform> egl_;
  unsigned fbo_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool has_frame_ = false;
  int invert_ = -1;  // pack-invert offered: -1 not asked yet
  std::vector<uint32_t> scratch_;
};

// ---- GL-window mode ----

struct GlView::Window : public Fl_Gl_Window {
  Window(int w, int h) : Fl_Gl_Window(0, 0, w, h) {
    mode(kGlMode);
    end();  // later widgets belong to the form, not to this window
  }

  // Current, noting when FLTK replaced the GL context (it does so when the window is hidden
  // and shown again): everything made on the old one is gone.
  bool MakeCurrent() {
    // Without a GL visual FLTK would make a context on nothing.
    if (!can_do()) return false;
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

  // Clears the window's buffer to (r, g, b). The context shares this GL context and keeps
  // its own record of the clear colour it set, so that colour is put back.
  static void ClearWindow(float r, float g, float b) {
    GLfloat old[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(old[0], old[1], old[2], old[3]);
  }

  // The back buffer to the window's top-left corner, the rest black.
  void Blit(unsigned fbo, int fw, int fh) {
    BoundContext() = nullptr;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    if (fw != w() || fh != h()) ClearWindow(0.0f, 0.0f, 0.0f);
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
    if (!MakeCurrent()) return;
    BoundContext() = nullptr;
    if (source && generation == before) {
      Blit(source_fbo, source_w, source_h);
      glBindFramebuffer(GL_FRAMEBUFFER, source_fbo);
    } else {
      // Until the first frame: the area's own colour, not a flash of something else.
      uchar r = 0, g = 0, b = 0;
      Fl::get_color(parent() ? parent()->color() : FL_BLACK, r, g, b);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      ClearWindow(r / 255.0f, g / 255.0f, b / 255.0f);
    }
  }

  void hide() override {
    BoundContext() = nullptr;  // FLTK drops the GL context with the window
    Fl_Gl_Window::hide();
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
  FltkPlatform(GlView& view, GlView::Window* window) : view_(view), window_(window) {}
  bool MakeCurrent() override { return window_->MakeCurrent(); }
  uint64_t Generation() const override { return window_->generation; }
  void Show(unsigned fbo, int width, int height) override {
    window_->source_fbo = fbo;
    window_->source_w = width;
    window_->source_h = height;
    window_->Blit(fbo, width, height);
    if (view_.ShowsFrameRate()) OverlayFrameRate();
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
  // The figure goes into the window's back buffer only, over the copied frame: the
  // context's own back buffer (fizz's trails) never holds it. Every state the drawing
  // could meet is saved and put back, as the device keeps its own record of them.
  void OverlayFrameRate() {
    const int scale = form::FrameRateScale(window_->h());
    const form::OverlayBox box = form::FrameRateBox(window_->w(), window_->h(), scale);
    if (box.w <= 0 || box.h <= 0) return;
    overlay_.assign(static_cast<size_t>(box.w) * box.h, 0);
    form::DrawFrameRate(overlay_.data(), static_cast<size_t>(box.w), box.w, box.h,
                        form::Application::Current()->FrameRate(), scale);
    // The device's shader would colour the pixels: they go through the fixed pipeline.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum cap : {GL_TEXTURE_2D, GL_FOG, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST,
                       GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_DITHER})
      glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Rows top to bottom, from the box's top edge down.
    glWindowPos2i(box.x, window_->h() - box.y);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(box.w, box.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, overlay_.data());
    glPopClientAttrib();
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
  }

  GlView& view_;
  GlView::Window* window_;
  Context* mine_ = nullptr;
  std::vector<uint32_t> overlay_;
};

}  // namespace

// ---- the view ----

GlView::GlView(form::Container& parent, int left, int top, int width, int height)
    : PixelArea(parent, left, top, width, height) {
  passes_mouse_ = true;
  OnExpose = [this](form::PixelArea&) {
    if (mode_ == Mode::Window) return window_ != nullptr;  // the GL window shows itself
    return pixels_ && pixels_->Reshow();
  };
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
  if (mode_ == Mode::Unchosen) {
    const char* forced = std::getenv("GFX_PRESENT");
    if (forced && std::strcmp(forced, "window") == 0) mode_ = Mode::Window;
    if (forced && std::strcmp(forced, "pixels") == 0) mode_ = Mode::Pixels;
  }
  if (mode_ == Mode::Window) return CreateWindowContext(out);
  std::unique_ptr<Context> context;
  const Result r = CreatePixelContext(context);
  const bool chosen = mode_ == Mode::Pixels || (!Failed(r) && context->IsSoftware()) ||
                      !Fl_Gl_Window::can_do(kGlMode);
  if (chosen) {
    if (Failed(r)) return r;
    mode_ = Mode::Pixels;
    out = std::move(context);
    return kOk;
  }
  // A hardware driver: its own window shows frames faster than a read-back. The EGL context
  // goes first, so that the window's GL context can be made current.
  context.reset();
  headless_.reset();
  mode_ = Mode::Window;
  return CreateWindowContext(out);
}

Result GlView::CreatePixelContext(std::unique_ptr<Context>& out) {
  if (!headless_) headless_ = std::make_unique<HeadlessView>(Width(), Height());
  auto context =
      std::make_unique<Context>(std::make_unique<PixelPlatform>(*this, headless_->NewPlatform()));
  const Result r = context->Init(Width(), Height());
  if (Failed(r)) return r;
  out = std::move(context);
  return kOk;
}

Result GlView::CreateWindowContext(std::unique_ptr<Context>& out) {
  if (!Fl_Gl_Window::can_do(kGlMode)) return kNoDevice;
  if (!window_) {
    auto* group = static_cast<Fl_Group*>(Native());
    window_ = new Window(group->w(), group->h());
    group->add(window_);
    group->resizable(window_);
    window_->resize(group->x(), group->y(), group->w(), group->h());
  }
  auto context = std::make_unique<Context>(std::make_unique<FltkPlatform>(*this, window_));
  const Result r = context->Init(Width(), Height());
  if (Failed(r)) return r;
  out = std::move(context);
  return kOk;
}

}  // namespace gfx
