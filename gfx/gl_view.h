// A GL child window on a form: the client area a context draws into and presents to. In a
// headless application it draws through EGL instead (gfx/headless.h), so one frame code
// serves both.
// offers: a form control with a GL context of its size; not offered: input events (the form
//         receives them), several contexts at once.
#pragma once

#include <memory>

#include "form/controls.h"
#include "gfx/context.h"

namespace gfx {

class GlView : public form::Control, public View {
 public:
  GlView(form::Container& parent, int left, int top, int width, int height);
  ~GlView() override;

  int ClientWidth() const override;
  int ClientHeight() const override;
  Result CreateContext(std::unique_ptr<Context>& out) override;

  struct Window;

 private:
  Window* window_;  // owned by the parent group
  std::unique_ptr<class HeadlessView> headless_;
};

}  // namespace gfx
