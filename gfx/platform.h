// Internal to the 3-D layer: what a context needs from the view's platform, and the state
// of a context shared by the context and device code (context_gl.cpp, device_gl.cpp).
#pragma once

#include <cstdint>

#include "gfx/context.h"

namespace gfx {

struct Context::Platform {
  virtual ~Platform() = default;
  // Makes the view's GL context current; false when there is none.
  virtual bool MakeCurrent() = 0;
  // Changes whenever the GL context under the view is replaced.
  virtual uint64_t Generation() const = 0;
  // Copies the back buffer (framebuffer object `fbo`, width x height) to the view.
  virtual void Show(unsigned fbo, int width, int height) = 0;
  // The context now drawing into the view (null when it goes): a window shows its back
  // buffer again when exposed.
  virtual void Attach(Context* context) { (void)context; }
};

struct LightSlot {
  Light light;
  bool on = false;
};

struct Context::Impl {
  std::unique_ptr<Platform> platform;
  uint64_t generation = 0;
  bool alive = false;
  bool clipControl = false;
  bool software = false;  // the GL renderer is a software rasteriser
  unsigned fbo = 0;
  unsigned colorBuffer = 0;
  unsigned depthBuffer = 0;
  int width = 0;
  int height = 0;
  uint32_t clearColor = 0;
  Stats stats;

  // Device state kept here: lights follow the view, specular follows its switch.
  Matrix world = Identity();
  Matrix view = Identity();
  Matrix projection = Identity();
  bool projectionDirty = true;
  bool lightsDirty = true;
  Material material;
  bool specular = false;
  Cull cull = Cull::CounterClockwise;
  LightSlot lights[8];

  // Current, with the back buffer bound; false when dead or lost.
  bool Use();
  void SendMaterial();
  // Projection, lights and model-view before a draw.
  void Flush();
};

}  // namespace gfx
