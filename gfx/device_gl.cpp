// The device on GLSL shaders and buffer objects, in the GL subset that desktop GL 3.3 core,
// GLES 3.0 and WebGL2 share. States become uniforms of one program (device_program.cpp); draws
// from memory are copied into stream buffers. Solid draws of one shape in a row, differing only
// in world and material, wait to be drawn as the instances of one draw. Wire and point fill of
// triangles are drawn as lines and points of the triangles' edges and corners, culled here, as
// GLES has no polygon modes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/device_program.h"
#include "gfx/device_stream.h"
#include "gfx/gl_api.h"
#include "gfx/platform.h"

namespace gfx {

// Draws of one shape waiting to be drawn as instances: each instance's world x view, normal
// matrix, (base, power) and light products, as the instanced variant's arrays take them.
struct Batch {
  int count = 0;
  int variant = 0;
  int nverts = 0;
  int nindices = 0;
  int lights = 0;
  float worldView[kBatch][16];
  float normal[kBatch][9];
  float basePower[kBatch][4];
  float diffuse[kBatch * kMaxLights][3];
  float specular[kBatch * kMaxLights][3];
};

struct DeviceGl {
  bool es = false;
  DeviceProgram programs[kProgramKeys];  // by key (variant and lights)
  int current = -1;                      // the key of the program in use
  const DeviceProgram& Program() const { return programs[current]; }
  unsigned vertexArray = 0;
  StreamBuffer vertices;
  StreamBuffer indices;
  // What the current program's uniforms hold, so that only changes are sent.
  Material material;
  bool specular = false;
  uint32_t ambient = 0;
  uint32_t fogColor = 0;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;
  bool fogDirty = true;
  float pointGrid[2] = {-1.0f, -1.0f};  // as the current program has it; -1: not yet sent
  bool colorsDirty = true;              // material, specular, ambient or lights changed
  std::vector<uint16_t> edges;          // wire and point fill: the lines or corners drawn
  Batch batch;
};

void DeviceGlFree::operator()(DeviceGl* gl) const {
  delete gl;
}

namespace {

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

void Toggle(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

void SendCull(Cull cull) {
  if (cull == Cull::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(cull == Cull::Clockwise ? GL_FRONT : GL_BACK);
}

float Channel(uint32_t argb, int shift) {
  return static_cast<float>((argb >> shift) & 0xff) / 255.0f;
}

// The inverse transpose of the 3 x 3 part of m: the cofactors over the determinant. A singular
// matrix keeps its cofactors, which still point normals the right way.
void NormalMatrix(const Matrix& m, float out[9]) {
  const auto a = [&m](int r, int c) { return m.m[r][c]; };
  const float c[9] = {a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                      a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
                      a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
                      a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
                      a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)};
  const float det = a(0, 0) * c[0] + a(0, 1) * c[1] + a(0, 2) * c[2];
  const float k = det != 0.0f ? 1.0f / det : 1.0f;
  for (int i = 0; i < 9; ++i) out[i] = c[i] * k;
}

// Whether the triangle (a, b, c) of clip-space points faces the way `cull` removes. The sign of
// the determinant of (x, y, w) rows is the winding on screen, also for points behind the eye.
bool Culled(Cull cull, const float* a, const float* b, const float* c) {
  if (cull == Cull::None) return false;
  const double det = static_cast<double>(a[0]) *
                         (static_cast<double>(b[1]) * c[3] - static_cast<double>(b[3]) * c[1]) -
                     static_cast<double>(a[1]) *
                         (static_cast<double>(b[0]) * c[3] - static_cast<double>(b[3]) * c[0]) +
                     static_cast<double>(a[3]) *
                         (static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0]);
  // det > 0: counter-clockwise with y up, as on screen.
  return cull == Cull::CounterClockwise ? det > 0.0 : det < 0.0;
}

// A draw's colours from its material under the lights on: emissive plus ambient (the part
// that needs no normal) with the specular power, then each light's diffuse and specular
// products, in the order of the lights.
struct Shading {
  float basePower[4];
  float diffuse[kMaxLights][3];
  float specular[kMaxLights][3];
};

Shading ShadingOf(const DeviceStates& w, const Material& m, bool specular, uint32_t ambient) {
  Shading c{};
  c.basePower[0] = m.emissive.r + m.ambient.r * Channel(ambient, 16);
  c.basePower[1] = m.emissive.g + m.ambient.g * Channel(ambient, 8);
  c.basePower[2] = m.emissive.b + m.ambient.b * Channel(ambient, 0);
  c.basePower[3] = std::clamp(m.power, 0.0f, 128.0f);
  const Color4 noSpecular{};
  const Color4& ms = specular ? m.specular : noSpecular;
  int n = 0;
  for (int i = 0; i < kMaxLights; ++i) {
    if (!w.lightOn[i]) continue;
    const Light& l = w.lights[i];
    c.basePower[0] += m.ambient.r * l.ambient.r;
    c.basePower[1] += m.ambient.g * l.ambient.g;
    c.basePower[2] += m.ambient.b * l.ambient.b;
    c.diffuse[n][0] = m.diffuse.r * l.diffuse.r;
    c.diffuse[n][1] = m.diffuse.g * l.diffuse.g;
    c.diffuse[n][2] = m.diffuse.b * l.diffuse.b;
    c.specular[n][0] = ms.r * l.specular.r;
    c.specular[n][1] = ms.g * l.specular.g;
    c.specular[n][2] = ms.b * l.specular.b;
    ++n;
  }
  return c;
}

// Light directions are given in world space, travelling: the shader wants the way towards each
// light, under the view, of unit length. Returns how many lights are on.
int LightDirections(const DeviceStates& w, const Matrix& view, float dir[kMaxLights][3]) {
  int n = 0;
  for (int i = 0; i < kMaxLights; ++i) {
    if (!w.lightOn[i]) continue;
    const Vec3& d = w.lights[i].direction;
    float e[3];
    for (int j = 0; j < 3; ++j)
      e[j] = -(d.x * view.m[0][j] + d.y * view.m[1][j] + d.z * view.m[2][j]);
    const float len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    for (int j = 0; j < 3; ++j) dir[n][j] = len > 0.0f ? e[j] / len : 0.0f;
    ++n;
  }
  return n;
}

// The attributes point at the start of the bound vertex buffer, whatever its storage; again
// whenever another of the stream's buffers is bound.
void PointAttributes() {
  const auto* normal = reinterpret_cast<const void*>(offsetof(Vertex, nx));
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), normal);
}

}  // namespace

bool Context::Impl::InitDevice() {
  gl.reset(new DeviceGl);
  DeviceGl& g = *gl;
  g.es = es;
  // The plain lit variant is made now, to know that the GL takes the shaders; the others when
  // first used.
  if (!g.programs[kLit].Build(g.es, kLit)) {
    gl.reset();
    return false;
  }
  g.current = kLit;
  glUseProgram(g.Program().program);
  // Core profiles draw nothing without a vertex array object.
  glGenVertexArrays(1, &g.vertexArray);
  glBindVertexArray(g.vertexArray);
  g.vertices.Create(GL_ARRAY_BUFFER);
  g.indices.Create(GL_ELEMENT_ARRAY_BUFFER);
  glEnableVertexAttribArray(kPositionAttribute);
  glEnableVertexAttribArray(kNormalAttribute);
  PointAttributes();

  // The states of a fresh device (gfx/device.h), which differ from GL's own defaults; they are
  // what DeviceStates holds when constructed.
  glDisable(GL_DITHER);
  // Front faces wind clockwise on screen; culling counter-clockwise ones culls back faces.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);  // clears reach every depth; nothing turns writes off
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  want = have = DeviceStates{};
  g.colorsDirty = g.fogDirty = true;
  projectionDirty = lightsDirty = modelViewDirty = true;
  return true;
}

void Context::Impl::ReleaseDevice() {
  if (!gl) return;
  gl->vertices.Release();
  gl->indices.Release();
  if (gl->vertexArray) glDeleteVertexArrays(1, &gl->vertexArray);
  for (DeviceProgram& p : gl->programs) p.Release();
  gl.reset();
}

void Context::Impl::RebindDevice() {
  glUseProgram(gl->Program().program);
  glBindVertexArray(gl->vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vertices.Name());
}

void Context::Impl::FlushStates() {
  DeviceStates& w = want;
  DeviceStates& h = have;
  if (w.dither != h.dither) Toggle(GL_DITHER, h.dither = w.dither);
  if (w.cull != h.cull) SendCull(h.cull = w.cull);
  if (w.depthTest != h.depthTest) Toggle(GL_DEPTH_TEST, h.depthTest = w.depthTest);
}

void Context::Impl::FlushTransforms() {
  DeviceGl& g = *gl;
  const DeviceProgram& p = g.Program();
  const DeviceStates& w = want;
  // The instanced variants take world x view and the colours per instance (FlushDraws).
  const bool single = !(g.current & kInstanced);
  if (projectionDirty) {
    Matrix m = projection;
    if (!clipControl) {
      // GL clips depth to -w..w: map the projection's 0..w onto it (z' = 2z - w).
      Matrix fix = Identity();
      fix.m[2][2] = 2.0f;
      fix.m[3][2] = -1.0f;
      m = Multiply(projection, fix);
    }
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, &m.m[0][0]);
    projectionDirty = false;
  }
  if (modelViewDirty && single) {
    const Matrix wv = Multiply(world, view);
    glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &wv.m[0][0]);
    float n[9];
    NormalMatrix(wv, n);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
    modelViewDirty = false;
  }
  if (!Same(&w.material, &g.material, sizeof(Material)) || w.specular != g.specular ||
      w.ambient != g.ambient) {
    g.material = w.material;
    g.specular = w.specular;
    g.ambient = w.ambient;
    g.colorsDirty = true;
  }
  if (lightsDirty || g.colorsDirty) {
    float dir[kMaxLights][3];
    const int n = LightDirections(w, view, dir);
    if (n > 0) glUniform3fv(p.lightDirection, n, &dir[0][0]);
    if (single) {
      const Shading c = ShadingOf(w, g.material, g.specular, g.ambient);
      glUniform3fv(p.base, 1, c.basePower);
      glUniform1f(p.power, c.basePower[3]);
      if (n > 0) {
        glUniform3fv(p.lightDiffuse, n, &c.diffuse[0][0]);
        glUniform3fv(p.lightSpecular, n, &c.specular[0][0]);
      }
    }
    lightsDirty = false;
    g.colorsDirty = false;
  }
  if (g.fogDirty || w.fogColor != g.fogColor) {
    g.fogColor = w.fogColor;
    glUniform3f(p.fogColor, Channel(g.fogColor, 16), Channel(g.fogColor, 8),
                Channel(g.fogColor, 0));
  }
  if (g.fogDirty || !Same(&w.fogStart, &g.fogStart, sizeof(float)) ||
      !Same(&w.fogEnd, &g.fogEnd, sizeof(float))) {
    g.fogStart = w.fogStart;
    g.fogEnd = w.fogEnd;
    // An empty range fogs all beyond its end.
    const float span = g.fogEnd - g.fogStart;
    glUniform2f(p.fogRange, g.fogEnd, span != 0.0f ? 1.0f / span : 1e30f);
  }
  g.fogDirty = false;
}

namespace {

// The key of the program a draw of `mode` with `flags` needs (DeviceGl::programs): its
// variant, and when lit, the number of lights on.
int VariantOf(const Context::Impl& s, GLenum mode, uint32_t flags, bool instanced) {
  const bool lit = s.want.lighting && !(flags & kDrawUnlit);
  const int lights =
      lit ? static_cast<int>(std::count(std::begin(s.want.lightOn), std::end(s.want.lightOn), true))
          : 0;
  return (lit ? kLit : 0) | (lit && s.want.specular ? kSpecular : 0) | (s.want.fog ? kFogged : 0) |
         (instanced ? kInstanced : 0) | (mode == GL_POINTS ? kPoints : 0) | lights * kVariants;
}

// States, transforms and vertices to GL before a draw of `mode`, drawn as instances or not.
void Prepare(Context::Impl& s, GLenum mode, const void* vertices, int nverts, uint32_t flags,
             bool instanced = false) {
  s.FlushDraws();
  s.FlushStates();
  if (s.have.depthTest && !s.depthAttached) s.EnsureDepth();
  DeviceGl& g = *s.gl;
  const int variant = VariantOf(s, mode, flags, instanced);
  if (variant != g.current) {
    DeviceProgram& p = g.programs[variant];
    // A variant that cannot be made draws with the one that was.
    if (p.program || p.Build(g.es, variant)) {
      glUseProgram(p.program);
      g.current = variant;
      // Another program: every uniform goes again.
      s.projectionDirty = s.modelViewDirty = g.colorsDirty = g.fogDirty = true;
      g.pointGrid[0] = g.pointGrid[1] = -1.0f;
    }
  }
  s.FlushTransforms();
  const float grid[2] = {mode == GL_POINTS ? 0.5f * static_cast<float>(s.width) : 0.0f,
                         mode == GL_POINTS ? 0.5f * static_cast<float>(s.height) : 0.0f};
  if (grid[0] != g.pointGrid[0] || grid[1] != g.pointGrid[1]) {
    glUniform2f(g.Program().pointGrid, grid[0], grid[1]);
    g.pointGrid[0] = grid[0];
    g.pointGrid[1] = grid[1];
  }
  if (g.vertices.Put(vertices, static_cast<size_t>(nverts) * sizeof(Vertex))) PointAttributes();
}

// The clip-space positions of the vertices, for culling the triangles of wire and point fill.
std::vector<float> ClipPositions(const Context::Impl& s, const Vertex* v, int nverts) {
  Matrix proj = s.projection;
  if (!s.clipControl) {
    Matrix fix = Identity();
    fix.m[2][2] = 2.0f;
    fix.m[3][2] = -1.0f;
    proj = Multiply(proj, fix);
  }
  const Matrix all = Multiply(Multiply(s.world, s.view), proj);
  std::vector<float> out(static_cast<size_t>(nverts) * 4);
  for (int i = 0; i < nverts; ++i)
    for (int j = 0; j < 4; ++j)
      out[i * 4 + j] =
          v[i].x * all.m[0][j] + v[i].y * all.m[1][j] + v[i].z * all.m[2][j] + all.m[3][j];
  return out;
}

// Wire fill: each triangle's three edges; point fill: its three corners. Triangles culled by
// the cull state are left out, as the fill mode would not have drawn them.
const std::vector<uint16_t>& Outline(Context::Impl& s, const void* vertices, int nverts,
                                     const uint16_t* indices, int nindices) {
  std::vector<uint16_t>& out = s.gl->edges;
  out.clear();
  const Cull cull = s.have.cull;
  const bool wire = s.want.fill == Fill::Wireframe;
  std::vector<float> clip;
  if (cull != Cull::None) clip = ClipPositions(s, static_cast<const Vertex*>(vertices), nverts);
  for (int t = 0; t + 2 < nindices; t += 3) {
    const uint16_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (cull != Cull::None && Culled(cull, &clip[a * 4], &clip[b * 4], &clip[c * 4])) continue;
    if (wire) {
      for (uint16_t i : {a, b, b, c, c, a}) out.push_back(i);
    } else {
      for (uint16_t i : {a, b, c}) out.push_back(i);
    }
  }
  return out;
}

std::vector<uint16_t> Sequence(int n) {
  std::vector<uint16_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[i] = static_cast<uint16_t>(i);
  return v;
}

// Appends the draw's vertices in clip space to the floor's capture, triangles culled.
void Record(Context::Impl& s, Primitive type, const void* vertices, int nverts,
            const uint16_t* indices, int n) {
  FrameFloor::Capture& c = *s.floor;
  c.depth = c.depth || s.have.depthTest;
  const std::vector<float> clip = ClipPositions(s, static_cast<const Vertex*>(vertices), nverts);
  std::vector<float>& out = type == Primitive::Points  ? c.points
                            : type == Primitive::Lines ? c.lines
                                                       : c.triangles;
  const int step = type == Primitive::Triangles ? 3 : 1;
  for (int i = 0; i + step <= n; i += step) {
    int at[3];
    for (int k = 0; k < step; ++k) at[k] = indices ? indices[i + k] : i + k;
    if (step == 3 && Culled(s.have.cull, &clip[at[0] * 4], &clip[at[1] * 4], &clip[at[2] * 4]))
      continue;
    for (int k = 0; k < step; ++k) out.insert(out.end(), &clip[at[k] * 4], &clip[at[k] * 4] + 4);
  }
}

// The range of vertices is given: a driver that would otherwise read the indices to find it, or
// fetch every vertex to the buffer's end, need not.
void DrawIndices(Context::Impl& s, GLenum mode, int nverts, const uint16_t* indices, int n) {
  if (n == 0) return;
  s.gl->indices.Put(indices, static_cast<size_t>(n) * sizeof(uint16_t));
  glDrawRangeElements(mode, 0, static_cast<GLuint>(nverts - 1), n, GL_UNSIGNED_SHORT, nullptr);
}

// Whether a solid triangle draw can join the waiting instances: the same vertices and indices,
// the same variant, and nothing changed since the first but the world and the material.
bool Joins(const Context::Impl& s, const void* vertices, int nverts, const uint16_t* indices,
           int nindices, uint32_t flags) {
  const DeviceGl& g = *s.gl;
  const Batch& b = g.batch;
  const DeviceStates& w = s.want;
  const DeviceStates& h = s.have;
  return b.count > 0 && b.count < kBatch && b.variant == VariantOf(s, GL_TRIANGLES, flags, true) &&
         b.nverts == nverts && b.nindices == nindices && w.dither == h.dither && w.cull == h.cull &&
         w.depthTest == h.depthTest && !s.projectionDirty && !s.lightsDirty &&
         w.fogColor == g.fogColor && Same(&w.fogStart, &g.fogStart, 4) &&
         Same(&w.fogEnd, &g.fogEnd, 4) &&
         g.vertices.Holds(vertices, static_cast<size_t>(nverts) * sizeof(Vertex)) &&
         g.indices.Holds(indices, static_cast<size_t>(nindices) * sizeof(uint16_t));
}

// A solid triangle draw as an instance: it joins the waiting ones or starts anew. Nothing can
// see the frame before the present, and the instances are drawn in their order, with nothing
// drawn between them, before anything else reaches GL: the picture is the same.
void Instance(Context::Impl& s, const void* vertices, int nverts, const uint16_t* indices,
              int nindices, uint32_t flags) {
  DeviceGl& g = *s.gl;
  Batch& b = g.batch;
  if (!Joins(s, vertices, nverts, indices, nindices, flags)) {
    Prepare(s, GL_TRIANGLES, vertices, nverts, flags, true);
    g.indices.Put(indices, static_cast<size_t>(nindices) * sizeof(uint16_t));
    b.count = 0;
    b.variant = g.current;
    b.nverts = nverts;
    b.nindices = nindices;
    // The variant could not be made: drawn alone with the one in use.
    if (!(g.current & kInstanced)) {
      glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(nverts - 1), nindices,
                          GL_UNSIGNED_SHORT, nullptr);
      return;
    }
  }
  const int i = b.count++;
  const Matrix wv = Multiply(s.world, s.view);
  std::memcpy(b.worldView[i], &wv.m[0][0], sizeof b.worldView[i]);
  NormalMatrix(wv, b.normal[i]);
  const DeviceStates& w = s.want;
  const Shading c = ShadingOf(w, w.material, w.specular, w.ambient);
  std::memcpy(b.basePower[i], c.basePower, sizeof c.basePower);
  std::memcpy(b.diffuse[i * kMaxLights], c.diffuse, sizeof c.diffuse);
  std::memcpy(b.specular[i * kMaxLights], c.specular, sizeof c.specular);
}

}  // namespace

void Context::Impl::FlushDraws() {
  if (!gl || gl->batch.count == 0) return;
  DeviceGl& g = *gl;
  Batch& b = g.batch;
  // Nothing reached GL since the first instance: its program and buffers are still bound.
  const DeviceProgram& p = g.programs[b.variant];
  glUniformMatrix4fv(p.worldView, b.count, GL_FALSE, b.worldView[0]);
  glUniformMatrix3fv(p.normalMatrix, b.count, GL_FALSE, b.normal[0]);
  glUniform4fv(p.base, b.count, b.basePower[0]);
  glUniform3fv(p.lightDiffuse, b.count * kMaxLights, b.diffuse[0]);
  glUniform3fv(p.lightSpecular, b.count * kMaxLights, b.specular[0]);
  glDrawElementsInstanced(GL_TRIANGLES, b.nindices, GL_UNSIGNED_SHORT, nullptr, b.count);
  b.count = 0;
}

Result Device::BeginScene() {
  return owner_.impl().Use() ? kOk : kFail;
}

Result Device::EndScene() {
  Context::Impl& s = owner_.impl();
  if (!s.Use()) return kFail;
  s.FlushDraws();
  return kOk;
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
      if (!Same(&s.view, &m, sizeof m)) {
        s.view = m;
        s.lightsDirty = true;
        s.modelViewDirty = true;
      }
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
  if (index < 0 || index >= kMaxLights) return kInvalidArg;
  if (!s.Use()) return kFail;
  if (!Same(&s.want.lights[index], &light, sizeof light)) {
    s.want.lights[index] = light;
    s.lightsDirty = true;
  }
  return kOk;
}

Result Device::LightEnable(int index, bool on) {
  Context::Impl& s = owner_.impl();
  if (index < 0 || index >= kMaxLights) return kInvalidArg;
  if (!s.Use()) return kFail;
  if (s.want.lightOn[index] != on) {
    s.want.lightOn[index] = on;
    s.lightsDirty = true;
  }
  return kOk;
}

Result Device::SetTexture(int stage, const Texture* texture) {
  if (stage < 0 || stage >= kTextureStages) return kInvalidArg;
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
  if (type == Primitive::Triangles && s.want.fill != Fill::Solid) {
    // 16-bit indices reach 65536 vertices: longer lists go in parts of whole triangles.
    for (int first = 0; first < count; first += 65535) {
      const int n = std::min(count - first, 65535);
      const auto* part = static_cast<const Vertex*>(vertices) + first;
      const std::vector<uint16_t> seq = Sequence(n);
      DrawIndexedPrimitive(type, part, n, seq.data(), n - n % 3, flags);
      --s.stats.draws;
    }
    return kOk;
  }
  Prepare(s, ToGl(type), vertices, count, flags);
  if (s.floor) Record(s, type, vertices, count, nullptr, count);
  glDrawArrays(ToGl(type), 0, count);
  return kOk;
}

Result Device::DrawIndexedPrimitive(Primitive type, const void* vertices, int nverts,
                                    const uint16_t* indices, int nindices, uint32_t flags) {
  Context::Impl& s = owner_.impl();
  if (!ValidPrimitive(type) || nverts < 0 || nindices < 0) return kInvalidArg;
  if (nindices > 0 && (!vertices || !indices)) return kInvalidArg;
  // Only the given vertices are copied: an index past the end would read beyond them.
  for (int i = 0; i < nindices; ++i)
    if (indices[i] >= nverts) return kInvalidArg;
  if (!s.Use()) return kFail;
  ++s.stats.draws;
  if (nindices == 0) return kOk;
  if (type == Primitive::Triangles && s.want.fill == Fill::Solid && !s.floor) {
    Instance(s, vertices, nverts, indices, nindices, flags);
    return kOk;
  }
  const bool outline = type == Primitive::Triangles && s.want.fill != Fill::Solid;
  const bool wire = s.want.fill == Fill::Wireframe;
  Prepare(s, outline ? (wire ? GL_LINES : GL_POINTS) : ToGl(type), vertices, nverts, flags);
  if (outline) {
    const std::vector<uint16_t>& out = Outline(s, vertices, nverts, indices, nindices);
    const int n = static_cast<int>(out.size());
    if (s.floor)
      Record(s, wire ? Primitive::Lines : Primitive::Points, vertices, nverts, out.data(), n);
    DrawIndices(s, wire ? GL_LINES : GL_POINTS, nverts, out.data(), n);
    return kOk;
  }
  if (s.floor) Record(s, type, vertices, nverts, indices, nindices);
  DrawIndices(s, ToGl(type), nverts, indices, nindices);
  return kOk;
}

}  // namespace gfx
