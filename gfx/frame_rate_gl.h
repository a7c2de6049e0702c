// Internal to the 3-D views: the frame-rate figure over a shown frame, in whatever framebuffer
// is bound for drawing (a window's, a canvas's), never in the context's own back buffer.
// offers: drawing the figure at the picture's bottom-left corner; not offered: changing any
// drawing state of the context (what it binds, it binds back).
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

class FrameRateGl {
 public:
  // Over the bound draw framebuffer of `width` x `height`, with the current context.
  void Draw(int width, int height, double fps);
  // The context that made the texture is gone: make new ones next time.
  void Forget() { texture_ = fbo_ = 0; }

 private:
  unsigned texture_ = 0;
  unsigned fbo_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace gfx
