// The renderer's frame: clear and fog, light, camera, then each mesh with its placement and
// material; presenting follows the window's size and recovers a lost context.
#include "fizz/renderer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Draws meshes through a graphics context and rebuilds that context when it is lost. Create makes
// the context and SetupDevice gives it its fixed states; a frame then goes BeginFrame, Draw per
// mesh, EndFrame, with inScene refusing a Draw outside that span. Camera matrices and the cull
// mode are sent just when they change, so a new context has to be told them again. Present follows
// the window's size and, on a loss, leads into Recover, which runs Release and Create once more.
constexpr const char* kCaption = "D3DX Error";
constexpr const char* kNoDeviceText =
    "D3DXERR_NODIRECT3DDEVICEAVAILABLE\n\nNo suitable 3D device found.  Try enabling the "
    "reference rasterizer.";

// A colour channel in 0..1 as a byte, truncated; out-of-range values are held to the ends.
uint32_t Byte(double c) {
  // Written as a negated test so that NaN gives 0 too. A channel of 0.14 gives 35, since 35.7 is
  // truncated.
  if (!(c > 0.0)) return 0;
  if (c >= 1.0) return 255;
  return static_cast<uint32_t>(c * 255.0);
}

gfx::Color4 ToColor(const Color4d& c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
          static_cast<float>(c.a)};
}

gfx::Color4 ToColor(const Mesh::RGBA& c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
          static_cast<float>(c.a)};
}

gfx::Vec3 ToVec(const Vec3d& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The mesh's placement: its x axis (up x forward), y axis and z axis scaled, then its position.
void BuildWorld(Mesh& mesh) {
  if (!mesh.world) mesh.world = std::make_unique<Mesh::Matrix>();
  const Mesh::XYZ& u = mesh.up;
  const Mesh::XYZ& f = mesh.forward;
  const Mesh::XYZ& s = mesh.scale;
  // With up (0, 1, 0), forward (0, 0, 1) and scale 2 the first row is (2, 0, 0). Up and forward
  // are not normalised here, so their lengths scale the mesh as well.
  const double rows[4][3] = {
      {(u.y * f.z - u.z * f.y) * s.x, (u.z * f.x - u.x * f.z) * s.x, (u.x * f.y - u.y * f.x) * s.x},
      {u.x * s.y, u.y * s.y, u.z * s.y},
      {f.x * s.z, f.y * s.z, f.z * s.z},
      {mesh.position.x, mesh.position.y, mesh.position.z},
  };
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) mesh.world->m[i][j] = static_cast<float>(rows[i][j]);
    mesh.world->m[i][3] = i == 3 ? 1.0f : 0.0f;
  }
}

}  // namespace

// A caller that changes eye, at, up or a projection value must invalidate the matching matrix, or
// the old one stays in use. Both flags start true, so the first call allocates both matrices
// before BeginFrame dereferences them.
void Camera::Update() {
  if (projDirty) {
    if (!proj) proj = std::make_unique<gfx::Matrix>();
    *proj = gfx::PerspectiveFovLH(static_cast<float>(fov), static_cast<float>(aspect),
                                  static_cast<float>(znear), static_cast<float>(zfar));
    projDirty = false;
  }
  if (viewDirty) {
    if (!view) view = std::make_unique<gfx::Matrix>();
    *view = gfx::LookAtLH(ToVec(eye), ToVec(at), ToVec(up));
    viewDirty = false;
  }
}

Renderer::Renderer() : stack(std::make_unique<gfx::MatrixStack>()) {}

Renderer::~Renderer() {
  textures.clear();
  ntextures = 0;
  Release();
  stack.reset();
}

gfx::Result Renderer::Create(gfx::View* window) {
  lastResult = window ? window->CreateContext(context) : gfx::kInvalidArg;
  if (gfx::Failed(lastResult)) {
    ShowError(lastResult);
    return lastResult;
  }
  ready = true;
  hwnd = window;
  return SetupDevice();
}

// Runs on each new context, recovered ones included, and stops at the first checked call that
// fails, with the error shown and kept in lastResult.
gfx::Result Renderer::SetupDevice() {
  if (!ready || !context) return gfx::kFail;
  device = &context->GetDevice();

  const auto check = [this](gfx::Result r) {
    lastResult = r;
    if (gfx::Failed(r)) ShowError(r);
    return gfx::Failed(r);
  };
  if (check(device->SetDither(true))) return lastResult;
  // Sends the remembered cull mode, so the value Draw compares against matches the new device.
  if (check(device->SetCull(static_cast<gfx::Cull>(cull)))) return lastResult;
  if (check(device->SetFill(gfx::Fill::Solid))) return lastResult;
  // Texture coordinates are always interpolated in perspective here.
  if (check(context->SetClearColor(0x004C4C66))) return lastResult;
  if (check(context->Clear(gfx::kClearTarget | gfx::kClearDepth))) return lastResult;

  device->SetFog(false);
  // A new context knows no transforms yet: send the camera's again with the next frame.
  camera.InvalidateView();
  camera.InvalidateProjection();

  CheckSize();
  Present();
  return gfx::kOk;
}

gfx::Result Renderer::Release() {
  // The device belongs to the context, so its pointer is dropped along with it. The window pointer
  // and client size stay; Recover needs the window to create a context again.
  device = nullptr;
  context.reset();
  ready = false;
  inScene = false;
  return gfx::kOk;
}

gfx::Result Renderer::BeginFrame() {
  if (!ready) return gfx::kFail;
  lastResult = device->BeginScene();
  if (gfx::Failed(lastResult)) {
    // A context taken away since the last present is rebuilt as a present would rebuild it,
    // without a box: this frame is skipped.
    if (context->TestState() == gfx::kContextLost)
      Recover();
    else
      ShowError(lastResult);
    return lastResult;
  }

  const uint32_t r = Byte(background.r), g = Byte(background.g), b = Byte(background.b);
  // Night blue (0.06, 0.06, 0.14) becomes the bytes 15, 15, 35 and the colour 0xFF0F0F23.
  context->SetClearColor(0xFF000000u + r * 65536u + g * 256u + b);
  uint32_t flags = 0;
  if (clearTarget || resized) flags |= gfx::kClearTarget;
  resized = false;
  if (clearDepth && depthTest) flags |= gfx::kClearDepth;
  context->Clear(flags);  // also with no flags
  device->SetDepthTest(depthTest);
  if (fogOn) {
    device->SetFog(true);
    // Fog takes the background colour, so distant geometry fades into what the frame is cleared
    // to.
    fogColor = {background.r, background.g, background.b, 0.0};
    device->SetFogColor(Byte(fogColor.a) * 16777216u + Byte(fogColor.r) * 65536u +
                        Byte(fogColor.g) * 256u + Byte(fogColor.b));
    device->SetFogRange(static_cast<float>(fogStart), static_cast<float>(fogEnd));
  } else {
    device->SetFog(false);
  }

  gfx::Light light;
  light.diffuse = ToColor(lightDiffuse);
  light.specular = ToColor(lightSpecular);
  light.ambient = ToColor(lightAmbient);
  light.direction = ToVec(lightDir);
  device->LightEnable(0, true);
  device->SetLight(0, light);

  // Update resets both flags, so they are read first; otherwise the new matrices would not be sent
  // to the device.
  const bool proj_was_dirty = camera.projDirty;
  const bool view_was_dirty = camera.viewDirty;
  camera.Update();
  if (proj_was_dirty) device->SetTransform(gfx::Transform::Projection, *camera.proj);
  if (view_was_dirty) device->SetTransform(gfx::Transform::View, *camera.view);
  stack->LoadIdentity();

  inScene = true;
  return gfx::kOk;
}

// Refuses a null mesh or a call outside a begun frame without showing a message. A hidden mesh
// counts as success and still has its arrays prepared.
gfx::Result Renderer::Draw(Mesh* mesh) {
  if (!mesh || !inScene) return gfx::kFail;
  mesh->Prepare();
  if (!mesh->visible) return gfx::kOk;
  BuildWorld(*mesh);

  stack->Push();
  gfx::Matrix world;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) world.m[i][j] = mesh->world->m[i][j];
  stack->MultMatrix(world);
  device->SetTransform(gfx::Transform::World, stack->GetTop());

  gfx::Material material;
  material.diffuse = ToColor(mesh->diffuse);
  material.ambient = ToColor(mesh->ambient);
  material.specular = ToColor(mesh->specular);
  material.emissive = ToColor(mesh->emissive);
  material.power = static_cast<float>(mesh->power);
  device->SetMaterial(material);

  // The index has to lie within both ntextures and the vector. Otherwise, as with the default -1,
  // null is set so that the previous mesh's texture does not carry over.
  const bool has_texture = mesh->texture >= 0 && mesh->texture < ntextures &&
                           mesh->texture < static_cast<int>(textures.size());
  device->SetTexture(0, has_texture ? textures[mesh->texture].surface : nullptr);

  if (mesh->cullSel >= 0 && mesh->cullSel <= 2) {
    // Mesh selections 0 to 2 map to device modes 1 to 3, so 0, no culling, becomes 1. Other
    // selections leave the current mode in place.
    const uint32_t want = static_cast<uint32_t>(mesh->cullSel) + 1;
    if (want != cull) {
      device->SetCull(static_cast<gfx::Cull>(want));
      cull = want;
    }
  }

  static_assert(sizeof(Mesh::Tri) == 6 && sizeof(Mesh::Line) == 4, "packed 16-bit indices");
  gfx::Result r = gfx::kOk;
  // The indexed calls count indices, 3 per triangle and 2 per line. Points go without indices, and
  // an unknown mode draws nothing but still returns kOk.
  switch (mesh->mode) {
    case 3:
      r = device->DrawIndexedPrimitive(gfx::Primitive::Triangles, mesh->packed.get(), mesh->nverts,
                                       reinterpret_cast<const uint16_t*>(mesh->tris.get()),
                                       3 * mesh->ntris, 0);
      break;
    case 2:
      r = device->DrawIndexedPrimitive(gfx::Primitive::Lines, mesh->packed.get(), mesh->nverts,
                                       reinterpret_cast<const uint16_t*>(mesh->lines.get()),
                                       2 * mesh->nlines, 0);
      break;
    case 1:
      r = device->DrawPrimitive(gfx::Primitive::Points, mesh->packed.get(), mesh->nverts, 0);
      break;
    default:
      break;
  }
  // Popped before the result is examined, so a failed draw leaves the stack balanced.
  stack->Pop();
  if (gfx::Failed(r)) {
    lastResult = r;
    ShowError(r);
    return r;
  }
  return gfx::kOk;
}

void Renderer::EndFrame() {
  if (!ready) return;
  inScene = false;
  device->EndScene();
  Present();
}

void Renderer::Present() {
  if (!context) return;
  const gfx::Result code = context->UpdateFrame();
  CheckSize();
  if (code == gfx::kContextLost) Recover();
}

// A working context gives kOk; a lost one is released and created anew, with Create's result
// returned. Another failure goes back unchanged, and a missing context counts as kFail.
gfx::Result Renderer::Recover() {
  // Nothing can hold our display exclusively, and a back buffer is never lost on its own:
  // either the whole GL context is gone or all is well.
  const gfx::Result code = context ? context->TestState() : gfx::kFail;
  if (!gfx::Failed(code)) return gfx::kOk;
  if (code == gfx::kContextLost) {
    gfx::View* window = hwnd;
    Release();
    return Create(window);
  }
  return code;
}

void Renderer::CheckSize() {
  if (!hwnd) return;
  const int w = hwnd->ClientWidth();
  const int h = hwnd->ClientHeight();
  // A minimised or empty client area has no aspect: keep the last one until it has a size.
  if (w <= 0 || h <= 0) return;
  if (w == clientW && h == clientH) return;
  if (context) context->Resize(w, h);
  // The first size is no resize, as clientW starts at 0; later ones make BeginFrame clear the
  // target once.
  resized = clientW != 0;
  clientW = w;
  clientH = h;
  // Height over width: 1600 x 900 gives 0.5625.
  camera.aspect = static_cast<double>(h) / static_cast<double>(w);
  camera.InvalidateProjection();
}

void Renderer::ShowError(gfx::Result code) {
  std::string text = code == gfx::kNoDevice ? kNoDeviceText : gfx::ResultText(code);
  if (text.size() > 255) text.resize(255);  // the text buffer holds 256 characters
  if (messageBox)
    messageBox(kCaption, text);
  else
    std::fprintf(stderr, "%s: %s\n", kCaption, text.c_str());
}
