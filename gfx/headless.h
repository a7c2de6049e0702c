// A view without a display: a GL context through EGL on Mesa's surfaceless platform, drawing
// only into the context's back buffer. Used by tests, benchmarks and --headless runs.
// offers: a client size that can change, context creation, a simulated context loss;
// not offered: showing anything.
#pragma once

#include <memory>

#include "gfx/context.h"

namespace gfx {

class HeadlessView : public View {
 public:
  HeadlessView(int width, int height);
  ~HeadlessView() override;
  HeadlessView(const HeadlessView&) = delete;
  HeadlessView& operator=(const HeadlessView&) = delete;

  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void SetSize(int width, int height);
  Result CreateContext(std::unique_ptr<Context>& out) override;

  // A platform drawing through this view's EGL context, for a view that shows the frames
  // elsewhere (form/gl_view.h).
  std::unique_ptr<Context::Platform> NewPlatform();

  // Drops the GL context and makes a new one, as a window system may do: contexts made
  // before report kContextLost.
  void LoseContext();

  struct Egl;

 private:
  int width_;
  int height_;
  std::shared_ptr<Egl> egl_;
};

}  // namespace gfx
