// The figure is drawn in memory, put in a texture and copied over with rows flipped, which
// leaves every drawing state as it was.
#include "gfx/frame_rate_gl.h"

#include "form/fps_overlay.h"
#include "gfx/gl_api.h"

namespace gfx {

void FrameRateGl::Draw(int width, int height, double fps) {
  const int scale = form::FrameRateScale(height);
  const form::OverlayBox box = form::FrameRateBox(width, height, scale);
  if (box.w <= 0 || box.h <= 0) return;
  pixels_.assign(static_cast<size_t>(box.w) * box.h, 0);
  form::DrawFrameRate(pixels_.data(), static_cast<size_t>(box.w), box.w, box.h, fps, scale);
  if (fbo_ == 0) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &fbo_);
  }
  GLint old_texture = 0, old_read = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_texture);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &old_read);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // As RGBA bytes, the one layout ES takes as well as desktop GL.
  for (uint32_t& p : pixels_) p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, box.w, box.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels_.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_texture));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  // The texture's first row is the box's top; GL counts rows from the bottom.
  const int top = height - box.y;
  glBlitFramebuffer(0, 0, box.w, box.h, box.x, top, box.x + box.w, top - box.h, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old_read));
}

}  // namespace gfx
