// The device on fixed-function OpenGL. Row-major row-vector matrices load into GL unchanged
// (GL reads them column-major, which transposes them into its column-vector convention).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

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

// Points GL at the vertices and, for unlit drawing, turns lighting off for one call.
class UnlitScope {
 public:
  UnlitScope(const void* vertices, uint32_t flags) {
    const auto* base = static_cast<const char*>(vertices);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), base);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), base + 12);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + 24);
    if ((flags & kDrawUnlit) && glIsEnabled(GL_LIGHTING)) {
      relight_ = true;
      glDisable(GL_LIGHTING);
    }
    // Unlit vertices without colours of their own are white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  ~UnlitScope() {
    if (relight_) glEnable(GL_LIGHTING);
  }
  UnlitScope(const UnlitScope&) = delete;
  UnlitScope& operator=(const UnlitScope&) = delete;

 private:
  bool relight_ = false;
};

}  // namespace

void Context::Impl::SendMaterial() {
  const GLenum face = GL_FRONT_AND_BACK;
  SetColor(face, GL_DIFFUSE, material.diffuse, true);
  SetColor(face, GL_AMBIENT, material.ambient, true);
  SetColor(face, GL_EMISSION, material.emissive, true);
  // Without the specular switch no highlight is added at all.
  SetColor(face, GL_SPECULAR, specular ? material.specular : Color4{}, true);
  glMaterialf(face, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
}

void Context::Impl::Flush() {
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
    projectionDirty = false;
  }
  glMatrixMode(GL_MODELVIEW);
  if (lightsDirty) {
    // Light directions are given in world space: place them under the view alone.
    glLoadMatrixf(&view.m[0][0]);
    for (int i = 0; i < 8; ++i) {
      if (!lights[i].on) continue;
      const Vec3& d = lights[i].light.direction;
      // GL wants the way towards the light.
      const GLfloat towards[4] = {-d.x, -d.y, -d.z, 0.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, towards);
    }
    lightsDirty = false;
  }
  glLoadMatrixf(&view.m[0][0]);
  glMultMatrixf(&world.m[0][0]);
}

Result Device::BeginScene() {
  return owner_.impl().Use() ? kOk : kFail;
}

Result Device::EndScene() {
  return owner_.impl().Use() ? kOk : kFail;
}

Result Device::SetDither(bool on) {
  if (!owner_.impl().Use()) return kFail;
  Toggle(GL_DITHER, on);
  return kOk;
}

Result Device::SetCull(Cull cull) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  ++s.stats.cullChanges;
  switch (cull) {
    case Cull::None:
      glDisable(GL_CULL_FACE);
      break;
    case Cull::Clockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    case Cull::CounterClockwise:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    default:
      return kInvalidArg;
  }
  s.cull = cull;
  return kOk;
}

Result Device::SetFill(Fill fill) {
  if (!owner_.impl().Use()) return kFail;
  switch (fill) {
    case Fill::Point:
      glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
      return kOk;
    case Fill::Wireframe:
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      return kOk;
    case Fill::Solid:
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      return kOk;
  }
  return kInvalidArg;
}

Result Device::SetDepthTest(bool on) {
  if (!owner_.impl().Use()) return kFail;
  Toggle(GL_DEPTH_TEST, on);
  return kOk;
}

Result Device::SetFog(bool on) {
  if (!owner_.impl().Use()) return kFail;
  Toggle(GL_FOG, on);
  return kOk;
}

Result Device::SetFogColor(uint32_t argb) {
  if (!owner_.impl().Use()) return kFail;
  const GLfloat c[4] = {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f,
                        (argb & 0xff) / 255.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, c);
  return kOk;
}

Result Device::SetFogRange(float start, float end) {
  if (!owner_.impl().Use()) return kFail;
  glFogf(GL_FOG_START, start);
  glFogf(GL_FOG_END, end);
  return kOk;
}

Result Device::SetSpecular(bool on) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.specular = on;
  s.SendMaterial();
  return kOk;
}

Result Device::SetLighting(bool on) {
  if (!owner_.impl().Use()) return kFail;
  Toggle(GL_LIGHTING, on);
  return kOk;
}

Result Device::SetAmbient(uint32_t argb) {
  if (!owner_.impl().Use()) return kFail;
  const GLfloat c[4] = {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f,
                        (argb & 0xff) / 255.0f, ((argb >> 24) & 0xff) / 255.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
  return kOk;
}

Result Device::SetTransform(Transform which, const Matrix& m) {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  switch (which) {
    case Transform::World:
      s.world = m;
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
  s.material = m;
  s.SendMaterial();
  return kOk;
}

Result Device::SetLight(int index, const Light& light) {
  Context::Impl& s = owner_.impl();
  if (index < 0 || index >= 8) return kInvalidArg;
  if (!s.Use()) return kFail;
  s.lights[index].light = light;
  const GLenum id = GL_LIGHT0 + index;
  SetColor(id, GL_DIFFUSE, light.diffuse, false);
  SetColor(id, GL_SPECULAR, light.specular, false);
  SetColor(id, GL_AMBIENT, light.ambient, false);
  s.lightsDirty = true;
  return kOk;
}

Result Device::LightEnable(int index, bool on) {
  Context::Impl& s = owner_.impl();
  if (index < 0 || index >= 8) return kInvalidArg;
  if (!s.Use()) return kFail;
  s.lights[index].on = on;
  Toggle(GL_LIGHT0 + index, on);
  s.lightsDirty = true;
  return kOk;
}

Result Device::SetTexture(int stage, const Texture* texture) {
  if (stage < 0 || stage >= 8) return kInvalidArg;
  if (texture) return kInvalidArg;  // no texture can be made yet
  if (!owner_.impl().Use()) return kFail;
  if (stage == 0) glDisable(GL_TEXTURE_2D);
  return kOk;
}

Result Device::DrawPrimitive(Primitive type, const void* vertices, int count, uint32_t flags) {
  Context::Impl& s = owner_.impl();
  if (!ValidPrimitive(type) || count < 0 || (count > 0 && !vertices)) return kInvalidArg;
  if (!s.Use()) return kFail;
  ++s.stats.draws;
  if (count == 0) return kOk;
  s.Flush();
  const UnlitScope scope(vertices, flags);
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
  s.Flush();
  const UnlitScope scope(vertices, flags);
  glDrawRangeElements(ToGl(type), 0, nverts - 1, nindices, GL_UNSIGNED_SHORT, indices);
  return kOk;
}

}  // namespace gfx
