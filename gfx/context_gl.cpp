// The context on OpenGL 3.3 core or OpenGL ES 3.0: a framebuffer object as the back buffer,
// presented by the platform; WebGL2 counts as ES. Where they differ (pixel layouts, clip
// control), `es` decides.
#include "gfx/gl_api.h"

#ifndef GL_PACK_INVERT_MESA
#define GL_PACK_INVERT_MESA 0x8758
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/platform.h"

namespace gfx {
bool HasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

namespace {

// Storage for the bound framebuffer's depth buffer, attached.
void AllocateDepth(unsigned buffer, int width, int height) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
}

// Reads the bound framebuffer's rows y .. y + h - 1 (bottom to top, as GL counts them) into
// `out`, packed, as 0xAARRGGBB words. ES reads only RGBA bytes: their red and blue change
// places here.
void ReadWords(bool es, int y, int w, int h, uint32_t* out) {
  if (!es) {
    glReadPixels(0, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
    return;
  }
  glReadPixels(0, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = out[i];  // bytes R, G, B, A on a little-endian machine
    out[i] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
  }
}

}  // namespace

Context::Impl*& BoundContext() {
  static Context::Impl* bound = nullptr;
  return bound;
}

bool Context::Impl::Use() {
  if (!alive || platform->Generation() != generation) return false;
  if (BoundContext() == this) return true;
  if (!platform->MakeCurrent()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  BoundContext() = this;
  return true;
}

Context::Context(std::unique_ptr<Platform> platform)
    : impl_(std::make_unique<Impl>()), device_(*this) {
  impl_->platform = std::move(platform);
}

Context::~Context() {
  Impl& s = *impl_;
  if (s.Use()) {
    s.ReleaseDevice();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &s.fbo);
    glDeleteTextures(1, &s.colorBuffer);
    glDeleteRenderbuffers(1, &s.depthBuffer);
  }
  if (BoundContext() == &s) BoundContext() = nullptr;
  s.platform->Attach(nullptr);
}

Result Context::Init(int width, int height) {
  Impl& s = *impl_;
  BoundContext() = nullptr;
  if (!s.platform->MakeCurrent()) return kNoDevice;
  s.generation = s.platform->Generation();
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  const int version = major * 10 + minor;
  if (version < 30) return kNoDevice;  // no framebuffer objects to keep the picture in
  const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  s.es = versionText && std::strncmp(versionText, "OpenGL ES", 9) == 0;
#ifdef __EMSCRIPTEN__
  s.es = true;            // WebGL2 is ES 3.0 whatever it calls itself
  s.clipControl = false;  // and clips depth to -1..1 only
#else
  s.clipControl = !s.es && (version >= 45 || HasExtension("GL_ARB_clip_control"));
  if (s.clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  s.packInvert = !s.es && HasExtension("GL_MESA_pack_invert");
#endif
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  s.software =
      name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
      name.find("swrast") != std::string::npos || name.find("Software") != std::string::npos;

  glGenFramebuffers(1, &s.fbo);
  glGenTextures(1, &s.colorBuffer);
  glGenRenderbuffers(1, &s.depthBuffer);
  s.alive = true;
  const Result r = Resize(width, height);
  s.stats.resizes = 0;
  if (Failed(r)) {
    s.alive = false;
    return kNoDevice;
  }
  if (!s.InitDevice()) {
    s.alive = false;
    return kNoDevice;
  }
  s.platform->Attach(this);
  return kOk;
}

Result Context::SetClearColor(uint32_t argb) {
  Impl& s = *impl_;
  if (!s.Use()) return kFail;
  if (((argb ^ s.clearColor) & 0xffffffu) == 0) return kOk;
  s.clearColor = argb;
  glClearColor(((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f,
               (argb & 0xff) / 255.0f, 1.0f);
  return kOk;
}

Result Context::Clear(uint32_t flags) {
  Impl& s = *impl_;
  if (!s.Use()) return kFail;
  ++s.stats.clears;
  s.stats.lastClearFlags = flags;
  GLbitfield mask = 0;
  if (flags & kClearTarget) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
  if (mask != 0) {
    s.FlushDraws();
    s.FlushStates();
    glClear(mask);
  }
  return kOk;
}

Result Context::Resize(int width, int height) {
  Impl& s = *impl_;
  if (!s.Use()) return kFail;
  s.shown = false;
  if (s.platform->Away()) {
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    return kOk;
  }
  s.FlushDraws();
  ++s.stats.resizes;
  GLint limit = 0, textureLimit = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
  limit = std::min(limit, textureLimit);
  width = std::clamp(width, 1, std::max(limit, 1));
  height = std::clamp(height, 1, std::max(limit, 1));
  while (glGetError() != GL_NO_ERROR) {
  }
  // The colour buffer is a texture given in the read-back layout (BGRA bytes) with an unsized
  // format, so that a driver that can store it that way does: reading it back is then a plain
  // copy rather than a swap of red and blue in every pixel. ES knows only RGBA.
  GLint oldTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
  glBindTexture(GL_TEXTURE_2D, s.colorBuffer);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (s.es)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));
  if (s.depthAttached) AllocateDepth(s.depthBuffer, width, height);
  if (glGetError() == GL_OUT_OF_MEMORY) return kOutOfMemory;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.colorBuffer, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return kFail;
  s.width = width;
  s.height = height;
  glViewport(0, 0, width, height);
  // New storage holds garbage: start from black with the far depth.
  GLfloat old[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | (s.depthAttached ? GL_DEPTH_BUFFER_BIT : 0));
  glClearColor(old[0], old[1], old[2], old[3]);
  return kOk;
}

// The depth buffer is made with the first draw that tests depth: a program that never does
// (fizz) never pays for a screen-sized buffer. Until then no draw has written a depth, so a
// buffer cleared to the far depth now holds just what one made at the start would.
void Context::Impl::EnsureDepth() {
  depthAttached = true;
  AllocateDepth(depthBuffer, width, height);
  glClear(GL_DEPTH_BUFFER_BIT);
}

Result Context::UpdateFrame() {
  Impl& s = *impl_;
  if (!s.alive) return kFail;
  if (s.platform->Generation() != s.generation) return kContextLost;
  if (!s.Use()) return kFail;
  s.FlushDraws();
  ++s.stats.presents;
  s.platform->Show(s.fbo, s.width, s.height);
  s.shown = true;
  return kOk;
}

bool Context::HoldsShownFrame() const {
  return impl_->shown;
}

Result Context::TestState() const {
  const Impl& s = *impl_;
  if (!s.alive) return kFail;
  return s.platform->Generation() == s.generation ? kOk : kContextLost;
}

int Context::Width() const {
  return impl_->width;
}
int Context::Height() const {
  return impl_->height;
}
const Stats& Context::GetStats() const {
  return impl_->stats;
}
bool Context::HasClipControl() const {
  return impl_->clipControl;
}
bool Context::IsSoftware() const {
  return impl_->software;
}

bool Context::ReadRows(uint32_t* rows, size_t stride, int width, int height) const {
  Impl& s = *impl_;
  if (!s.Use()) return false;
  s.FlushDraws();
  const int w = std::min(width, s.width), h = std::min(height, s.height);
  if (w <= 0 || h <= 0) return true;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // GL rows run bottom to top: Mesa's pack-invert writes them the other way round in the same
  // pass; without it the rows are read at once and put in their places after.
  if (s.packInvert) {
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(stride));
    glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    glReadPixels(0, s.height - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows);
    glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
  }
  std::vector<uint32_t>& read = s.readBack;
  read.resize(static_cast<size_t>(w) * h);
  ReadWords(s.es, s.height - h, w, h, read.data());
  for (int y = 0; y < h; ++y)
    std::memcpy(rows + static_cast<size_t>(y) * stride, &read[static_cast<size_t>(h - 1 - y) * w],
                static_cast<size_t>(w) * sizeof(uint32_t));
  return true;
}

bool Context::ReadPixels(std::vector<uint32_t>& out) const {
  const Impl& s = *impl_;
  // Straight into `out`, the rows put top to bottom on the way where the driver can: no second
  // picture-sized buffer to fill.
  out.resize(static_cast<size_t>(s.width) * s.height);
  if (!ReadRows(out.data(), static_cast<size_t>(s.width), s.width, s.height)) return false;
  for (uint32_t& p : out) p &= 0x00ffffffu;
  return true;
}

}  // namespace gfx
