// A 3-D view on a form: the client area a context draws into and presents to. Where the GL
// draws in software, frames are drawn on EGL's surfaceless display and read back straight into
// the window's shared-memory image, as 2-D frames are presented; where it draws in hardware,
// an EGL window surface on a child window over the area shows them. In a headless application
// it draws surfaceless only (gfx/headless.h), so one frame code serves all three. In a web page
// it draws with WebGL2 on the area's own canvas.
// offers: a form control with a GL context of its size, its colour until the first frame;
// not offered: input events (the form receives them), several contexts at once.
#pragma once

#include <memory>

#include "form/controls.h"
#include "gfx/context.h"

namespace gfx {

class GlView : public form::PixelArea, public View {
 public:
  GlView(form::Container& parent, int left, int top, int width, int height);
  ~GlView() override;

  int ClientWidth() const override;
  int ClientHeight() const override;
  // The first call chooses how frames are shown: read back where the GL draws in software or
  // where no window surface can be had, a window surface otherwise. GFX_PRESENT=window or
  // GFX_PRESENT=pixels in the environment forces one.
  Result CreateContext(std::unique_ptr<Context>& out) override;
  // True once frames are shown through an EGL window surface.
  bool UsesWindowSurface() const { return mode_ == Mode::Window; }

  struct Window;
  struct WebGl;

 private:
  enum class Mode { Unchosen, Pixels, Window };
#ifdef __EMSCRIPTEN__
  // In a web page: the WebGL2 context of the area's canvas, made once (form/web/gl_view_web.cpp).
  std::shared_ptr<WebGl> webgl_;
  Mode mode_ = Mode::Unchosen;
#else
  class PixelPlatform;
  Result CreatePixelContext(std::unique_ptr<Context>& out);
  Result CreateWindowContext(std::unique_ptr<Context>& out);  // form/fltk/gl_view_x11.cpp
  void DropWindow();                                          // form/fltk/gl_view_x11.cpp
  // Reads the context's frame into the area; false while the area cannot be seen.
  bool ShowFrame(const Context& context);

  Mode mode_ = Mode::Unchosen;
  Window* window_ = nullptr;  // made in window mode; owned by the area's group
  Context* shown_ = nullptr;  // the context whose frames are read back, for an expose
  std::unique_ptr<class HeadlessView> headless_;
#endif
};

}  // namespace gfx
