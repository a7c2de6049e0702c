// The device of a context (gfx/context.h): fixed-function states, transforms, material,
// directional lights and drawing from memory, in the conventions of a left-handed,
// row-vector 3-D API with clip depth 0..1 and clockwise front faces.
// offers: dither, cull, fill mode, depth test, linear fog, specular, lighting, ambient;
//         world, view and projection; one material; directional lights 0..7; a texture slot
//         per stage (only "none" can be bound); point, line and triangle lists of 32-byte
//         vertices with 16-bit indices; unlit drawing;
// not offered: vertex buffers, other vertex layouts, point and spot lights, texture loading,
//              blending, stencil.
#pragma once

#include <cstdint>

#include "gfx/matrix.h"
#include "gfx/result.h"

namespace gfx {

class Context;

enum class Cull { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class Fill { Point = 1, Wireframe = 2, Solid = 3 };
enum class Transform { World = 1, View = 2, Projection = 3 };
enum class Primitive { Points = 1, Lines = 2, Triangles = 4 };

struct Color4 {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

struct Material {
  Color4 diffuse;
  Color4 ambient;
  Color4 specular;
  Color4 emissive;
  float power = 0.0f;
};

// Lights a device holds (indices 0 to kMaxLights - 1), as the fixed-function APIs offer, and
// texture stages it accepts.
constexpr int kMaxLights = 8;
constexpr int kTextureStages = 8;

// A directional light; `direction` is the way the light travels.
struct Light {
  Color4 diffuse;
  Color4 specular;
  Color4 ambient;
  Vec3 direction;
};

// The one vertex layout: position, normal, one pair of texture coordinates (32 bytes).
struct Vertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(Vertex) == 32, "32-byte vertices");

// Draw flag: colour every vertex plain white instead of lighting it.
constexpr uint32_t kDrawUnlit = 1;

struct Texture;  // no textures are made; SetTexture(stage, nullptr) unbinds

// States start as: dither off, cull counter-clockwise, solid, depth test on, fog off (linear,
// black, 0..1), specular off, lighting on, ambient 0, identity transforms, a black material,
// every light off. Every call returns kFail when the context is dead.
class Device {
 public:
  Result BeginScene();
  Result EndScene();

  Result SetDither(bool on);
  Result SetCull(Cull cull);
  Result SetFill(Fill fill);
  Result SetDepthTest(bool on);
  Result SetFog(bool on);
  Result SetFogColor(uint32_t argb);           // alpha ignored
  Result SetFogRange(float start, float end);  // distances from the eye
  Result SetSpecular(bool on);
  Result SetLighting(bool on);
  Result SetAmbient(uint32_t argb);

  Result SetTransform(Transform which, const Matrix& m);
  Result GetTransform(Transform which, Matrix& out) const;
  Result SetMaterial(const Material& m);
  // `index` 0..7; others give kInvalidArg.
  Result SetLight(int index, const Light& light);
  Result LightEnable(int index, bool on);
  Result SetTexture(int stage, const Texture* texture);

  // `vertices` points to `count` Vertex records (any 32-byte record of that layout).
  Result DrawPrimitive(Primitive type, const void* vertices, int count, uint32_t flags);
  Result DrawIndexedPrimitive(Primitive type, const void* vertices, int nverts,
                              const uint16_t* indices, int nindices, uint32_t flags);

 private:
  friend class Context;
  explicit Device(Context& owner) : owner_(owner) {}
  Context& owner_;
};

}  // namespace gfx
