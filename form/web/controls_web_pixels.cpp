// The pixel area in a page: a canvas element of its own. Pixels shown through Show go on it
// as on a paint box; a 3-D view draws on it with WebGL instead (form/web/gl_view_web.cpp). The
// mouse passes through it to the form, as on the desktop.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "form/fps_overlay.h"
#include "form/web/dom.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form {

PixelArea::PixelArea(Container& parent, int left, int top, int width, int height)
    : Control(parent, web::NewElement(parent, web::kPixelArea)) {
  Place(left, top, width, height);
  SetColor(clBlack);
}

bool PixelArea::OnScreen() const {
  const Form* f = FormOf(const_cast<PixelArea*>(this));
  return f && f->Shown() && Visible();
}

bool PixelArea::ShowsFrameRate() const {
  const Application* app = Application::Current();
  const Form* f = FormOf(const_cast<PixelArea*>(this));
  return app && app->ShowsFrameRate() && f && f->PictureArea() == this;
}

bool PixelArea::Show(const Fill& fill) {
  if (!OnScreen()) return false;
  const int w = Width(), h = Height();
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (w > 0 && h > 0) fill(pixels.data(), static_cast<size_t>(w), w, h);
  if (ShowsFrameRate()) DrawFrameRate(pixels.data(), w, w, h, Application::Current()->FrameRate());
  for (uint32_t& p : pixels)
    p = 0xff000000u | ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16);
  web_put_rgba(widget_->id, reinterpret_cast<const uint8_t*>(pixels.data()), w, h);
  return true;
}

}  // namespace form
