// The device on fixed-function OpenGL. Row-major row-vector matrices load into GL unchanged
// (GL reads them column-major, which transposes them into its column-vector convention).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "gfx/platform.h"

namespace gfx {
namespace {

void SetColor(GLenum light_or_face, GLenum what, const Color4& c, bool material) {
  const GLfloat v[4] = {c.r, c.g, c.b, c.a};
  if (material)
    glMaterialfv(light_or_face, what, v);
  else
    glLightfv(light_or_face, what, v);
}

void Toggle(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

GLenum ToGl(Primitive p) {
  switch (p) {
    case Primitive::Points:
      return GL_POINTS;
    case Primitive::Lines:
      return GL_LINES;
    case Primitive::Triangles:
      return GL_TRIANGLES;
  }
  return GL_POINTS;
}

bool ValidPrimitive(Primitive p) {
  return p == Primitive::Points || p == Primitive::Lines || p == Primitive::Triangles;
}

bool Same(const void* a, const void* b, size_t n) {
  return std::memcmp(a, b, n) == 0;
}

void SendLightColors(int index, const Light& light) {
  const GLenum id = GL_LIGHT0 + index;
  SetColor(id, GL_DIFFUSE, light.diffuse, false);
  SetColor(id, GL_SPECULAR, light.specular, false);
  SetColor(id, GL_AMBIENT, light.ambient, false);
}

void SendCull(Cull cull) {
  if (cull == Cull::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(cull == Cull::Clockwise ? GL_FRONT : GL_BACK);
}

GLenum ToGl(Fill fill) {
  switch (fill) {
    case Fill::Point:
      return GL_POINT;
    case Fill::Wireframe:
      return GL_LINE;
    case Fill::Solid:
      break;
  }
  return GL_FILL;
}

void SendColor(GLenum what, uint32_t argb, float alpha) {
  const GLfloat c[4] = {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f,
                        (argb & 0xff) / 255.0f, alpha};
  if (what == GL_FOG_COLOR)
    glFogfv(what, c);
  else
    glLightModelfv(what, c);
}

}  // namespace

void SendMaterial(const Material& material, bool specular) {
  const GLenum face = GL_FRONT_AND_BACK;
  SetColor(face, GL_DIFFUSE, material.diffuse, true);
  SetColor(face, GL_AMBIENT, material.ambient, true);
  SetColor(face, GL_EMISSION, material.emissive, true);
  SetColor(face, GL_SPECULAR, specular ? material.specular : Color4{}, true);
  glMaterialf(face, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
}

void Context::Impl::FlushStates() {
  DeviceStates& w = want;
  DeviceStates& h = have;
  if (w.dither != h.dither) Toggle(GL_DITHER, h.dither = w.dither);
  if (w.cull != h.cull) SendCull(h.cull = w.cull);
  if (w.fill != h.fill) glPolygonMode(GL_FRONT_AND_BACK, ToGl(h.fill = w.fill));
  if (w.depthTest != h.depthTest) Toggle(GL_DEPTH_TEST, h.depthTest = w.depthTest);
  if (w.fog != h.fog) Toggle(GL_FOG, h.fog = w.fog);
  if (w.fogColor != h.fogColor) SendColor(GL_FOG_COLOR, h.fogColor = w.fogColor, 1.0f);
  if (!Same(&w.fogStart, &h.fogStart, sizeof(float))) glFogf(GL_FOG_START, h.fogStart = w.fogStart);
  if (!Same(&w.fogEnd, &h.fogEnd, sizeof(float))) glFogf(GL_FOG_END, h.fogEnd = w.fogEnd);
  if (w.lighting != h.lighting) Toggle(GL_LIGHTING, h.lighting = w.lighting);
  if (w.ambient != h.ambient)
    SendColor(GL_LIGHT_MODEL_AMBIENT, h.ambient = w.ambient, ((w.ambient >> 24) & 0xff) / 255.0f);
  if (w.specular != h.specular || !Same(&w.material, &h.material, sizeof(Material))) {
    h.specular = w.specular;
    h.material = w.material;
    SendMaterial(h.material, h.specular);
  }
  for (int i = 0; i < 8; ++i) {
    if (!Same(&w.lights[i], &h.lights[i], sizeof(Light))) {
      // Only the colours go now; directions follow the view in FlushTransforms.
      if (!Same(&w.lights[i].diffuse, &h.lights[i].diffuse, 3 * sizeof(Color4)))
        SendLightColors(i, w.lights[i]);
      h.lights[i] = w.lights[i];
    }
    if (w.lightOn[i] != h.lightOn[i]) Toggle(GL_LIGHT0 + i, h.lightOn[i] = w.lightOn[i]);
  }
}

void Context::Impl::FlushTransforms() {
  if (projectionDirty) {
    glMatrixMode(GL_PROJECTION);
    if (clipControl) {
      glLoadMatrixf(&projection.m[0][0]);
    } else {
      // GL clips depth to -w..w: map the projection's 0..w onto it (z' = 2z - w).
      Matrix fix = Identity();
      fix.m[2][2] = 2.0f;
      fix.m[3][2] = -1.0f;
      const Matrix p = Multiply(projection, fix);
      glLoadMatrixf(&p.m[0][0]);
    }
    glMatrixMode(GL_MODELVIEW);
    projectionDirty = false;
  }
  if (lightsDirty) {
    // Light directions are given in world space: place them under the view alone.
    glLoadMatrixf(&view.m[0][0]);
    for (int i = 0; i < 8; ++i) {
      if (!have.lightOn[i]) continue;
      const Vec3& d = have.lights[i].direction;
      // GL wants the way towards the light.
      const GLfloat towards[4] = {-d.x, -d.y, -d.z, 0.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, towards);
    }
    lightsDirty = false;
    modelViewDirty = true;
  }
  if (modelViewDirty) {
    glLoadMatrixf(&view.m[0][0]);
    glMultMatrixf(&world.m[0][0]);
    modelViewDirty = false;
  }
}

namespace {

// States and transforms to GL, its arrays at the vertices and, for unlit drawing, lighting off
// for one call.
class DrawScope {
 public:
  DrawScope(Context::Impl& s, const void* vertices, uint32_t flags) {
    s.FlushStates();
    if (s.have.depthTest && !s.depthAttached) s.EnsureDepth();
    s.FlushTransforms();
    if (vertices != s.arrays) {
      const auto* base = static_cast<const char*>(vertices);
      glVertexPointer(3, GL_FLOAT, sizeof(Vertex), base);
      glNormalPointer(GL_FLOAT, sizeof(Vertex), base + 12);
      glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + 24);
      s.arrays = vertices;
    }
    if ((flags & kDrawUnlit) && s.have.lighting) {
      relight_ = true;
      glDisable(GL_LIGHTING);
    }
  }
  ~DrawScope() {
    if (relight_) glEnable(GL_LIGHTING);
  }
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  bool relight_ = false;
};

}  // namespace

Result Device::BeginScene() {
  return owner_.impl().Use() ? kOk : kFail;
}

Result Device::EndScene() {
  return owner_.impl().Use() ? kOk : kFail;
}

Result Device::SetDither(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.dither = on;
  return kOk;
}

Result Device::SetCull(Cull cull) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  ++s.stats.cullChanges;
  if (cull != Cull::None && cull != Cull::Clockwise && cull != Cull::CounterClockwise)
    return kInvalidArg;
  s.want.cull = cull;
  return kOk;
}

Result Device::SetFill(Fill fill) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  if (fill != Fill::Point && fill != Fill::Wireframe && fill != Fill::Solid) return kInvalidArg;
  s.want.fill = fill;
  return kOk;
}

Result Device::SetDepthTest(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.depthTest = on;
  return kOk;
}

Result Device::SetFog(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.fog = on;
  return kOk;
}

Result Device::SetFogColor(uint32_t argb) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.fogColor = argb & 0xffffffu;
  return kOk;
}

Result Device::SetFogRange(float start, float end) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.fogStart = start;
  s.want.fogEnd = end;
  return kOk;
}

Result Device::SetSpecular(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.specular = on;
  return kOk;
}

Result Device::SetLighting(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.lighting = on;
  return kOk;
}

Result Device::SetAmbient(uint32_t argb) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.ambient = argb;
  return kOk;
}

Result Device::SetTransform(Transform which, const Matrix& m) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  switch (which) {
    case Transform::World:
      if (!Same(&s.world, &m, sizeof m)) {
        s.world = m;
        s.modelViewDirty = true;
      }
      return kOk;
    case Transform::View:
      s.view = m;
      s.lightsDirty = true;
      return kOk;
    case Transform::Projection:
      s.projection = m;
      s.projectionDirty = true;
      return kOk;
  }
  return kInvalidArg;
}

Result Device::GetTransform(Transform which, Matrix& out) const {
  const Context::Impl& s = owner_.impl();
  if (!s.alive) return kFail;
  switch (which) {
    case Transform::World:
      out = s.world;
      return kOk;
    case Transform::View:
      out = s.view;
      return kOk;
    case Transform::Projection:
      out = s.projection;
      return kOk;
  }
  return kInvalidArg;
}

Result Device::SetMaterial(const Material& m) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.want.material = m;
  return kOk;
}

Result Device::SetLight(int index, const Light& light) {
  Context::Impl& s = owner_.impl();
  if (index < 0 || index >= 8) return kInvalidArg;
  if (!s.Use()) return kFail;
  s.want.lights[index] = light;
  // The directions are placed under the view before the next draw.
  s.lightsDirty = true;
  return kOk;
}

Result Device::LightEnable(int index, bool on) {
  Context::Impl& s = owner_.impl();
  if (index < 0 || index >= 8) return kInvalidArg;
  if (!s.Use()) return kFail;
  s.want.lightOn[index] = on;
  s.lightsDirty = true;
  return kOk;
}

Result Device::SetTexture(int stage, const Texture* texture) {
  if (stage < 0 || stage >= 8) return kInvalidArg;
  if (texture) return kInvalidArg;  // no texture can be made yet: stage 0 stays untextured
  if (!owner_.impl().Use()) return kFail;
  return kOk;
}

Result Device::DrawPrimitive(Primitive type, const void* vertices, int count, uint32_t flags) {
  Context::Impl& s = owner_.impl();
  if (!ValidPrimitive(type) || count < 0 || (count > 0 && !vertices)) return kInvalidArg;
  if (!s.Use()) return kFail;
  ++s.stats.draws;
  if (count == 0) return kOk;
  const DrawScope scope(s, vertices, flags);
  glDrawArrays(ToGl(type), 0, count);
  return kOk;
}

Result Device::DrawIndexedPrimitive(Primitive type, const void* vertices, int nverts,
                                    const uint16_t* indices, int nindices, uint32_t flags) {
  Context::Impl& s = owner_.impl();
  if (!ValidPrimitive(type) || nverts < 0 || nindices < 0) return kInvalidArg;
  if (nindices > 0 && (!vertices || !indices)) return kInvalidArg;
  // GL reads the vertices straight from our memory: an index past the end would read beyond.
  for (int i = 0; i < nindices; ++i)
    if (indices[i] >= nverts) return kInvalidArg;
  if (!s.Use()) return kFail;
  ++s.stats.draws;
  if (nindices == 0) return kOk;
  const DrawScope scope(s, vertices, flags);
  glDrawRangeElements(ToGl(type), 0, nverts - 1, nindices, GL_UNSIGNED_SHORT, indices);
  return kOk;
}

}  // namespace gfx
