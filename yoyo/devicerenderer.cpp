// The device renderer on the 3-D layer: translation of yoyo's blocks and codes into gfx calls,
// the clip volume folded into the projection, and light slots kept for rebuilds.
#include "yoyo/devicerenderer.h"

#include <algorithm>
#include <cstring>

#include "gfx/context.h"
#include "gfx/device.h"

namespace {

// Drives one gfx context for callers that speak the D3D types, turning their structures and codes
// into gfx calls. SetWindow must come before Create, which sets ready; until then the setters and
// draws return an error, while Clear and Present do nothing. Material, render states, lights and
// ambient colour are also kept in members, so that when Present finds the context lost, Rebuild
// can make a new one and send them again. Matrices cross between the two types as raw bytes, which
// needs both to have the same layout.
gfx::Matrix ToGfx(const D3DMATRIX& m) {
  gfx::Matrix g;
  std::memcpy(g.m, m.m, sizeof g.m);
  return g;
}

D3DMATRIX FromGfx(const gfx::Matrix& g) {
  D3DMATRIX m;
  std::memcpy(m.m, g.m, sizeof m.m);
  return m;
}

D3DMATRIX Zero() {
  D3DMATRIX m;
  std::memset(m.m, 0, sizeof m.m);
  return m;
}

D3DMATRIX Identity() {
  D3DMATRIX m = Zero();
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

gfx::Color4 ToGfx(const D3DCOLORVALUE& c) {
  return {c.r, c.g, c.b, c.a};
}

gfx::Material ToGfx(const D3DMATERIAL& m) {
  gfx::Material g;
  g.diffuse = ToGfx(m.diffuse);
  g.ambient = ToGfx(m.ambient);
  g.specular = ToGfx(m.specular);
  g.emissive = ToGfx(m.emissive);
  g.power = m.power;
  return g;
}

// A light's colour lights both the diffuse and the specular part.
gfx::Light ToGfx(const D3DLIGHT2& l) {
  gfx::Light g;
  g.diffuse = ToGfx(l.color);
  g.specular = ToGfx(l.color);
  // Type and flags are not carried over here; SendLight acts on them itself.
  g.direction = {l.direction.x, l.direction.y, l.direction.z};
  return g;
}

// Vertices arrive as untyped pointers, so the draw calls rely on this code check to refuse any
// other layout.
bool IsPlainVertex(uint32_t vertexType) {
  return vertexType == D3DFVF_VERTEX || vertexType == D3DVT_VERTEX;
}

// An unlisted type returns false and leaves out unset, so the caller must test the result before
// using it.
bool ToPrimitive(D3DPRIMITIVETYPE type, gfx::Primitive& out) {
  switch (type) {
    case D3DPT_POINTLIST:
      out = gfx::Primitive::Points;
      return true;
    case D3DPT_LINELIST:
      out = gfx::Primitive::Lines;
      return true;
    case D3DPT_TRIANGLELIST:
      out = gfx::Primitive::Triangles;
      return true;
  }
  return false;
}

// Flags other than D3DDP_DONOTLIGHT are dropped without an error.
uint32_t ToDrawFlags(uint32_t flags) {
  return (flags & D3DDP_DONOTLIGHT) ? gfx::kDrawUnlit : 0u;
}

// Takes r, g, b, a and packs them as 0xAARRGGBB, clamping and then truncating each part: {1, 0.5,
// 0, 1} gives 0xffff7f00, as 127.5 becomes 127.
uint32_t PackArgb(const float c[4]) {
  auto byte = [](float v) {
    float s = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint32_t>(s);
  };
  return (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

}  // namespace

DeviceRenderer::DeviceRenderer() : projectionSent(Zero()) {
  InitMatrices();
}

DeviceRenderer::~DeviceRenderer() {
  Destroy();
}

// The view is kept as a raw pointer and used again by BuildContext, so it must outlive its use
// here. An existing context is not touched.
void DeviceRenderer::SetWindow(gfx::View* view) {
  window = view;
  ReadClientRect();
}

void DeviceRenderer::ReadClientRect() {
  // A window of no width or height counts as 1 pixel, which keeps the aspect division valid.
  int w = window ? std::max(window->ClientWidth(), 1) : 0;
  int h = window ? std::max(window->ClientHeight(), 1) : 0;
  clientRect = Rect{0, 0, w, h};
  screenRect = clientRect;
  // The clip volume keeps the area's aspect: x from -1 to 1, y from -h/w to h/w.
  viewport.x = 0;
  viewport.y = 0;
  viewport.width = w;
  viewport.height = h;
  float aspect = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 1.0f;
  viewport.clipX = -1.0f;
  // For an area of 400 by 300, clipY is 0.75 and clipHeight 1.5, so y runs from 0.75 at the top to
  // -0.75 at the bottom.
  viewport.clipY = aspect;
  viewport.clipWidth = 2.0f;
  viewport.clipHeight = 2.0f * static_cast<float>(h) / static_cast<float>(w > 0 ? w : 1);
  viewport.minZ = 0.0f;
  viewport.maxZ = 1.0f;
}

// With no window this returns S_OK but leaves ready as it was. On success the context is still
// bare: transforms, material and lights are up to the caller, for example through ApplyTransforms.
HRESULT DeviceRenderer::Create() {
  if (!window) return S_OK;
  ReadClientRect();
  HRESULT r = BuildContext();
  if (r < 0) return r;
  ready = true;
  return S_OK;
}

// Needs a window. The old context is released before a new one is requested, and a success code
// that comes with no context is turned into E_FAIL, so S_OK guarantees a usable pointer.
HRESULT DeviceRenderer::BuildContext() {
  context.reset();
  HRESULT r = window->CreateContext(context);
  if (r < 0 || !context) {
    context.reset();
    return r < 0 ? r : E_FAIL;
  }
  context->SetClearColor(0);  // black: no background is ever set
  software = context->IsSoftware();
  return S_OK;
}

void DeviceRenderer::InitMatrices() {
  identity = Identity();
  view = Identity();
  // Focal factor 2 on both axes, depth 0 at the near plane z = 1, no far plane.
  projection = Zero();
  projection.m[0][0] = 2.0f;
  projection.m[1][1] = 2.0f;
  projection.m[2][2] = 1.0f;
  projection.m[2][3] = 1.0f;
  // Vectors are rows, so w becomes z and depth is (z - 1) / z: z = 1 gives 0, z = 2 gives 0.5, and
  // far points approach 1.
  projection.m[3][2] = -1.0f;
}

void DeviceRenderer::ApplyTransforms() {
  SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
  SetTransform(D3DTRANSFORMSTATE_VIEW, view);
}

HRESULT DeviceRenderer::CreateMaterial(const D3DMATERIAL& m) {
  return SetMaterial(m);
}

HRESULT DeviceRenderer::SetMaterial(const D3DMATERIAL& m) {
  if (!ready) return E_FAIL;
  // Kept before the device answers, so that Rebuild has it to send to a new context.
  material = m;
  haveMaterial = true;
  return context->GetDevice().SetMaterial(ToGfx(m));
}

HRESULT DeviceRenderer::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (!ready) return E_FAIL;
  gfx::Device& d = context->GetDevice();
  // This result stands for unknown states and for fill or cull values outside their range. The
  // casts below rely on the gfx enums using the same numbers.
  HRESULT r = gfx::kInvalidArg;
  switch (state) {
    case D3DRENDERSTATE_ZENABLE:
      r = d.SetDepthTest(value != 0);
      break;
    case D3DRENDERSTATE_DITHERENABLE:
      r = d.SetDither(value != 0);
      break;
    case D3DRENDERSTATE_SPECULARENABLE:
      r = d.SetSpecular(value != 0);
      break;
    case D3DRENDERSTATE_FILLMODE:
      if (value >= D3DFILL_POINT && value <= D3DFILL_SOLID)
        r = d.SetFill(static_cast<gfx::Fill>(value));
      break;
    case D3DRENDERSTATE_CULLMODE:
      if (value >= D3DCULL_NONE && value <= D3DCULL_CCW)
        r = d.SetCull(static_cast<gfx::Cull>(value));
      break;
  }
  // Only accepted values are recorded, and an unknown state never gets to index the array.
  if (r >= 0) renderStates[state] = value;
  return r;
}

// Answers from the recorded values without asking the device; state numbers from 8 up give 0.
uint32_t DeviceRenderer::RenderState(D3DRENDERSTATETYPE state) const {
  return state < 8 ? renderStates[state] : 0;
}

HRESULT DeviceRenderer::SetLightState(D3DLIGHTSTATETYPE state, uint32_t value) {
  if (!ready) return E_FAIL;
  switch (state) {
    case D3DLIGHTSTATE_MATERIAL:
      return S_OK;  // the one material is always current
    case D3DLIGHTSTATE_AMBIENT:
      // Unpacks 0xAARRGGBB into r, g, b, a between 0 and 1, the order PackArgb expects when
      // Rebuild sends the colour again.
      ambientColor[0] = static_cast<float>((value >> 16) & 0xff) / 255.0f;
      ambientColor[1] = static_cast<float>((value >> 8) & 0xff) / 255.0f;
      ambientColor[2] = static_cast<float>(value & 0xff) / 255.0f;
      ambientColor[3] = static_cast<float>(value >> 24) / 255.0f;
      return context->GetDevice().SetAmbient(value);
  }
  return gfx::kInvalidArg;
}

HRESULT DeviceRenderer::SetLight(int slot, const D3DLIGHT2& light) {
  if (slot < 0 || slot >= kLightSlots) return E_FAIL;
  if (!ready) return E_FAIL;
  // The old light is switched off first, so if its replacement is refused the slot ends up dark
  // and empty instead of showing the previous light.
  if (lightDescs[slot]) {
    context->GetDevice().LightEnable(slot, false);
    lightDescs[slot].reset();
  }
  lightDescs[slot] = std::make_unique<D3DLIGHT2>(light);
  HRESULT r = SendLight(slot);
  // A refused light is forgotten, which keeps Rebuild from sending it again.
  if (r < 0) lightDescs[slot].reset();
  return r;
}

// The slot must hold a description and the context must exist; SetLight and Rebuild see to both.
HRESULT DeviceRenderer::SendLight(int slot) {
  const D3DLIGHT2& l = *lightDescs[slot];
  gfx::Device& d = context->GetDevice();
  // The layer lights with directional lights only, in slots 0 to 7.
  if (l.type != D3DLIGHT_DIRECTIONAL) return gfx::kInvalidArg;
  HRESULT r = d.SetLight(slot, ToGfx(l));
  if (r < 0) return r;
  // A light without the active flag is still sent, but stays disabled.
  return d.LightEnable(slot, (l.flags & D3DLIGHT_ACTIVE) != 0);
}

HRESULT DeviceRenderer::Clear() {
  if (!ready) return S_OK;
  return context->Clear(gfx::kClearTarget | (wantDepth ? gfx::kClearDepth : 0u));
}

HRESULT DeviceRenderer::BeginScene() {
  return ready ? context->GetDevice().BeginScene() : E_FAIL;
}

HRESULT DeviceRenderer::EndScene() {
  return ready ? context->GetDevice().EndScene() : E_FAIL;
}

HRESULT DeviceRenderer::SetTransform(D3DTRANSFORMSTATETYPE kind, const D3DMATRIX& m) {
  if (!ready) return E_FAIL;
  switch (kind) {
    case D3DTRANSFORMSTATE_WORLD:
      return context->GetDevice().SetTransform(gfx::Transform::World, ToGfx(m));
    case D3DTRANSFORMSTATE_VIEW:
      return context->GetDevice().SetTransform(gfx::Transform::View, ToGfx(m));
    case D3DTRANSFORMSTATE_PROJECTION:
      // Stored before the clip volume is folded in, because GetTransform must return the caller's
      // own matrix.
      projectionSent = m;
      return SendProjection();
  }
  return gfx::kInvalidArg;
}

// The device maps x and y from -1 to 1 across the area; the viewport's clip volume is folded
// into the projection so that the area shows x from clipX and y down from clipY.
HRESULT DeviceRenderer::SendProjection() {
  const Viewport& v = viewport;
  D3DMATRIX c = Identity();
  c.m[0][0] = 2.0f / v.clipWidth;
  c.m[1][1] = 2.0f / v.clipHeight;
  // For the 400 by 300 area the x and y scales are 1 and 1.333 and both offsets come to 0, so y =
  // 0.75 lands on 1, the top edge.
  c.m[3][0] = -2.0f * v.clipX / v.clipWidth - 1.0f;
  c.m[3][1] = 1.0f - 2.0f * v.clipY / v.clipHeight;
  // The clip matrix goes second because it works on already projected points; its offsets sit in
  // the last row, get multiplied by w, and so survive the perspective divide as plain shifts.
  gfx::Matrix p = gfx::Multiply(ToGfx(projectionSent), ToGfx(c));
  return context->GetDevice().SetTransform(gfx::Transform::Projection, p);
}

HRESULT DeviceRenderer::GetTransform(D3DTRANSFORMSTATETYPE kind, D3DMATRIX& m) {
  if (!ready) return E_FAIL;
  gfx::Matrix g;
  HRESULT r = gfx::kInvalidArg;
  switch (kind) {
    case D3DTRANSFORMSTATE_WORLD:
      r = context->GetDevice().GetTransform(gfx::Transform::World, g);
      break;
    case D3DTRANSFORMSTATE_VIEW:
      r = context->GetDevice().GetTransform(gfx::Transform::View, g);
      break;
    case D3DTRANSFORMSTATE_PROJECTION:
      m = projectionSent;
      return S_OK;
  }
  // On failure the caller's matrix is left unchanged.
  if (r >= 0) m = FromGfx(g);
  return r;
}

HRESULT DeviceRenderer::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t vertexType,
                                      const void* vertices, int count, uint32_t flags) {
  if (!ready) return E_FAIL;
  gfx::Primitive p;
  if (!IsPlainVertex(vertexType) || !ToPrimitive(type, p)) return gfx::kInvalidArg;
  // Format is checked before count, so a bad type is an error even with nothing to draw, while an
  // empty draw succeeds even with null vertices.
  if (count <= 0) return S_OK;
  if (!vertices) return gfx::kInvalidArg;
  return context->GetDevice().DrawPrimitive(p, vertices, count, ToDrawFlags(flags));
}

HRESULT DeviceRenderer::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t vertexType,
                                             const void* vertices, int count,
                                             const uint16_t* indices, int indexCount,
                                             uint32_t flags) {
  if (!ready) return E_FAIL;
  gfx::Primitive p;
  if (!IsPlainVertex(vertexType) || !ToPrimitive(type, p)) return gfx::kInvalidArg;
  if (indexCount <= 0) return S_OK;
  if (!vertices || !indices) return gfx::kInvalidArg;
  // An index equal to count is already past the last vertex: with 4 vertices, 3 passes and 4
  // rejects the whole call before anything is drawn.
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= count) return E_FAIL;
  return context->GetDevice().DrawIndexedPrimitive(p, vertices, count, indices, indexCount,
                                                   ToDrawFlags(flags));
}

HRESULT DeviceRenderer::Present() {
  if (!ready) return S_OK;
  HRESULT r = context->UpdateFrame();
  // A lost context gets one rebuild and one more try; a second failure goes back to the caller.
  if (r == gfx::kContextLost) {
    r = Rebuild();
    if (r >= 0 && ready) r = context->UpdateFrame();
  }
  return r;
}

// Serves a changed window size as well as a lost context: a context that still tests good is only
// resized.
HRESULT DeviceRenderer::Rebuild() {
  if (!ready) return S_OK;
  ready = false;
  // Must run before ApplyTransforms below, since SendProjection folds in the clip volume computed
  // here.
  ReadClientRect();
  HRESULT r = S_OK;
  bool lost = context->TestState() < 0;
  if (lost) {
    r = BuildContext();
  } else {
    r = context->Resize(clientRect.Width(), clientRect.Height());
  }
  // Failure leaves ready false, so later calls refuse or skip their work until Create succeeds.
  if (r < 0) return r;
  // Set before the state is sent again, because the setters used below return E_FAIL while it is
  // false.
  ready = true;
  for (int slot = 0; slot < kLightSlots; ++slot)
    if (lightDescs[slot]) SendLight(slot);
  SetLightState(D3DLIGHTSTATE_AMBIENT, PackArgb(ambientColor));
  ApplyTransforms();
  if (lost) {
    // A new context starts from the layer's defaults: give it what the old one had.
    if (haveMaterial) SetMaterial(material);
    for (uint32_t s = 1; s < 8; ++s)
      if (renderStates[s] != 0) SetRenderState(static_cast<D3DRENDERSTATETYPE>(s), renderStates[s]);
  }
  return S_OK;
}

// May be called repeatedly. The window pointer stays, so Create can follow without another
// SetWindow, but material and lights must be set anew.
void DeviceRenderer::Destroy() {
  haveMaterial = false;
  for (auto& desc : lightDescs) desc.reset();
  context.reset();
  ready = false;
}
