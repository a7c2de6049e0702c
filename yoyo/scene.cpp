// Scene drawing: camera into the view matrix, per-object placement, material and states.
#include "yoyo/scene.h"

#include "yoyo/scenemath.h"

namespace {

void SetRgb(D3DCOLORVALUE& c, const ColorRgb& rgb) {
  c.r = rgb.r;
  c.g = rgb.g;
  c.b = rgb.b;
}

}  // namespace

// The renderer is stored before the check, so a missing window still changes the scene. Create has
// to precede the matrices, material and render state, which are handed to what it builds.
int Scene::Attach(DeviceRenderer* r, gfx::View* w) {
  renderer = r;
  if (!r || !w) return 1;
  window = w;
  renderer->SetWindow(w);
  renderer->Create();  // a renderer that cannot be built simply draws nothing
  renderer->InitMatrices();
  renderer->ApplyTransforms();
  renderer->CreateMaterial(material);
  renderer->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 1);
  return 0;
}

void Scene::BeginFrame() {
  if (!renderer) return;
  // LookAt writes the renderer's view matrix in place, so it comes before ApplyTransforms.
  LookAt(eye, at, up, renderer->view);
  renderer->Clear();
  renderer->BeginScene();
  renderer->ApplyTransforms();
}

void Scene::EndFrame() {
  if (!renderer) return;
  renderer->EndScene();
  renderer->Present();
}

void Scene::DrawObject(const SceneObject& o) {
  if (!renderer) return;
  // Mode 4 follows the dialog's buttons; another mode is the object's own, so the cloud with mode
  // 2 stays points when wire is clicked.
  const int m = o.mode == 4 ? fillMode : o.mode;

  D3DMATRIX w0 = IdentityMatrix();
  renderer->GetTransform(D3DTRANSFORMSTATE_WORLD, w0);
  // Row vectors pass through the left factor first: the object's placement, then the world matrix
  // w0 that was already set.
  renderer->SetTransform(D3DTRANSFORMSTATE_WORLD, MatrixMultiply(w0, WorldMatrix(o)));

  // With diffuse and ambient black, lines and points get their colour from the emissive part,
  // whichever way their normals face the light.
  if (m == 1 || m == 2) {
    SetRgb(material.emissive, o.color);
    SetRgb(material.specular, o.specular);
    SetRgb(material.diffuse, ColorRgb{});
    SetRgb(material.ambient, ColorRgb{});
  } else {
    SetRgb(material.diffuse, o.color);
    SetRgb(material.ambient, o.ambient);
    SetRgb(material.emissive, o.emissive);
    SetRgb(material.specular, o.specular);
    material.power = 12.0f;
  }
  renderer->SetMaterial(material);

  if (m == 1) {
    renderer->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME);
    renderer->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  } else if (m == 2) {
    renderer->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_POINT);
    renderer->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  } else {
    renderer->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    renderer->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
  }

  // Buffers that are not ready may be shorter than the counts say: nothing to draw then.
  if (o.buffersReady) {
    if (o.drawFaces) {
      if (m == 2) {
        renderer->DrawPrimitive(D3DPT_POINTLIST, D3DFVF_VERTEX, o.vertexBuffer.get(), o.vertexCount,
                                D3DDP_DONOTLIGHT);
      } else {
        renderer->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, o.vertexBuffer.get(),
                                       o.vertexCount, o.indexBuffer.get(), 3 * o.triangleCount, 0);
      }
    }
    // The lines are built in object coordinates, so they must be drawn while the object's world
    // matrix is still set.
    if (o.hairLength != 0.0f) DrawHairs(o);
  }

  // Putting w0 back keeps placements from piling up from one object to the next.
  renderer->SetTransform(D3DTRANSFORMSTATE_WORLD, w0);
}

// One lit line per vertex along its normal, all in one list: the same lines as one call each.
void Scene::DrawHairs(const SceneObject& o) {
  // This overwrites the shared material; DrawObject sets both parts again for the next object.
  SetRgb(material.emissive, o.color);
  SetRgb(material.diffuse, o.color);
  renderer->SetMaterial(material);
  hairs_.resize(2 * static_cast<size_t>(o.vertexCount));
  for (int32_t i = 0; i < o.vertexCount; ++i) {
    const DrawVertex& v = o.vertexBuffer[i];
    float len = o.hairLength;
    hairs_[2 * i] = DrawVertex{v.x, v.y, v.z, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    // The normal is used at its own length: a cube corner's is about 1.73 long, so a hair length
    // of 0.5 gives a line of about 0.87.
    hairs_[2 * i + 1] = DrawVertex{
        v.x + v.nx * len, v.y + v.ny * len, v.z + v.nz * len, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  }
  renderer->DrawPrimitive(D3DPT_LINELIST, D3DFVF_VERTEX, hairs_.data(),
                          static_cast<int>(hairs_.size()), 0);
}
