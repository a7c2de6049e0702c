// Internal to the 3-D layer: what a context needs from the view's platform, and the state
// of a context shared by the context and device code (context_gl.cpp, device_gl.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/context.h"
#include "gfx/frame_floor.h"

namespace gfx {

struct Context::Platform {
  virtual ~Platform() = default;
  // Makes the view's GL context current; false when there is none.
  virtual bool MakeCurrent() = 0;
  // Changes whenever the GL context under the view is replaced.
  virtual uint64_t Generation() const = 0;
  // True while the GL context is taken away and not yet replaced: its calls do nothing, and
  // sizes are only noted until the replacement is built at the view's size.
  virtual bool Away() const { return false; }
  // Copies the back buffer (framebuffer object `fbo`, width x height) to the view.
  virtual void Show(unsigned fbo, int width, int height) = 0;
  // The context now drawing into the view (null when it goes): a window shows its back
  // buffer again when exposed.
  virtual void Attach(Context* context) { (void)context; }
};

// The context whose GL context is current with its framebuffer bound for drawing and reading;
// null when no context of ours is, or when that is not known. Whatever makes another GL context
// current or binds another framebuffer clears it, so that the next use makes it current again.
Context::Impl*& BoundContext();

// The device's states. The program's calls set the wanted ones; GL is told only what differs
// from what it already has, just before it draws or clears.
struct DeviceStates {
  bool dither = false;
  Cull cull = Cull::CounterClockwise;
  Fill fill = Fill::Solid;
  bool depthTest = true;
  bool fog = false;
  uint32_t fogColor = 0;  // 0x00RRGGBB, alpha 1 in GL
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  bool lighting = true;
  uint32_t ambient = 0;  // 0xAARRGGBB
  Material material;
  bool specular = false;
  Light lights[kMaxLights];
  bool lightOn[kMaxLights] = {};
};

// Whether the current GL context offers the extension.
bool HasExtension(const char* name);

// The device's GL objects (device_gl.cpp).
struct DeviceGl;
struct DeviceGlFree {
  void operator()(DeviceGl* gl) const;
};

// A frame's draws as clip-space vertices (x, y, z, w each), by kind, and the replay's GL objects.
struct FrameFloor::Capture {
  std::vector<float> points, lines, triangles;
  bool depth = false;
  unsigned program = 0;
  unsigned vertexArray = 0;
  unsigned buffer = 0;
};

struct Context::Impl {
  std::unique_ptr<Platform> platform;
  uint64_t generation = 0;
  bool alive = false;
  bool shown = false;  // the back buffer holds the picture last shown
  bool clipControl = false;
  bool packInvert = false;  // reads can write rows top to bottom (GL_MESA_pack_invert)
  bool es = false;        // an OpenGL ES context: RGBA reads, no BGRA textures or pack-invert
  bool software = false;  // the GL renderer is a software rasteriser
  unsigned fbo = 0;
  unsigned colorBuffer = 0;
  unsigned depthBuffer = 0;
  bool depthAttached = false;  // the depth buffer has storage (EnsureDepth)
  int width = 0;
  int height = 0;
  uint32_t clearColor = 0;
  Stats stats;
  std::vector<uint32_t> readBack;  // rows read before they are put in place (ReadRows)

  // Transforms kept here: lights follow the view, world x view goes to the shader.
  Matrix world = Identity();
  Matrix view = Identity();
  Matrix projection = Identity();
  bool projectionDirty = true;
  bool lightsDirty = true;
  bool modelViewDirty = true;
  DeviceStates want;  // as the program set them
  DeviceStates have;  // as GL has them
  std::unique_ptr<DeviceGl, DeviceGlFree> gl;
  FrameFloor::Capture* floor = nullptr;  // capturing the draws (gfx/frame_floor.h)

  // Current, with the back buffer bound; false when dead or lost. Cheap when it already is.
  bool Use();
  // Makes the device's program and buffers and gives GL the states of a fresh device; false
  // when the GL cannot run the device's shaders.
  bool InitDevice();
  // Deletes the device's GL objects (the context is current).
  void ReleaseDevice();
  // Binds the device's program, vertex array and stream again after others were bound.
  void RebindDevice();
  // Puts GL in the states the program set that clears obey too (dither).
  void FlushStates();
  // Draws what waits to be drawn as instances; before anything else reaches GL.
  void FlushDraws();
  // Makes the depth buffer, at the first draw that tests depth (when !depthAttached).
  void EnsureDepth();
  // Transforms, lights, material and fog into the shader's uniforms before a draw.
  void FlushTransforms();
};

}  // namespace gfx
