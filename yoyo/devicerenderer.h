// yoyo's device renderer: owns the 3-D context of the drawing area and offers the scene its
// few drawing operations (states, material, lights, transforms, points, lines, indexed
// triangles, present). Speaks only to gfx/; pairs with scene.h.
// offers: the fixed projection, the clip volume of the drawing area's aspect, ten light
//         slots remembered across rebuilds; not offered: textures, other vertex layouts.
#pragma once

#include <cstdint>
#include <memory>

#include "yoyo/devicetypes.h"

namespace gfx {
class View;
class Context;
}  // namespace gfx

// Maps the projected picture to the drawing area: x from clipX to clipX + clipWidth across,
// y from clipY down to clipY - clipHeight.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float clipX = 0.0f;
  float clipY = 0.0f;
  float clipWidth = 0.0f;
  float clipHeight = 0.0f;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

class DeviceRenderer {
 public:
  static constexpr int kLightSlots = 10;

  DeviceRenderer();
  ~DeviceRenderer();
  DeviceRenderer(const DeviceRenderer&) = delete;
  DeviceRenderer& operator=(const DeviceRenderer&) = delete;

  // The drawing area (not owned); reads its client size.
  void SetWindow(gfx::View* view);
  // Builds the context and viewport; 0 at once without a window. Sets `ready` on success.
  HRESULT Create();
  void InitMatrices();
  void ApplyTransforms();
  HRESULT CreateMaterial(const D3DMATERIAL& material);
  HRESULT SetMaterial(const D3DMATERIAL& material);
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  HRESULT SetLightState(D3DLIGHTSTATETYPE state, uint32_t value);
  // Slots 0 to 9; E_FAIL outside. Keeps a copy of the description for rebuilds.
  HRESULT SetLight(int slot, const D3DLIGHT2& light);
  // Clears the drawing area to black, and the depth buffer when there is one.
  HRESULT Clear();
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE kind, const D3DMATRIX& m);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE kind, D3DMATRIX& m);
  // `vertices` holds `count` 32-byte vertices (D3DFVF_VERTEX or D3DVT_VERTEX only).
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t vertexType, const void* vertices, int count,
                        uint32_t flags);
  // Indices that point past the vertices are refused (E_FAIL) rather than read.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t vertexType, const void* vertices,
                               int count, const uint16_t* indices, int indexCount, uint32_t flags);
  // Copies the finished picture into the drawing area; a lost context is rebuilt and the
  // copy tried once more.
  HRESULT Present();
  // Follows a new size of the drawing area: new buffers and viewport, then the stored
  // lights, the ambient colour and the transforms sent again. 0 when not ready.
  HRESULT Rebuild();
  // Releases everything; safe twice and before Create.
  void Destroy();

  // The last value given for a render state (0 if never set); the scene's tests read it.
  uint32_t RenderState(D3DRENDERSTATETYPE state) const;
  const Viewport& GetViewport() const { return viewport; }
  gfx::Context* GetContext() const { return context.get(); }

  bool ready = false;
  bool software = false;  // the 3-D layer draws with a software rasteriser
  bool wantDepth = true;  // the back buffer has a depth buffer
  gfx::View* window = nullptr;
  Rect screenRect;  // where the picture goes in the drawing area
  Rect clientRect;  // (0, 0, width, height): back buffer size, clear rectangle
  D3DMATRIX projection;
  D3DMATRIX identity;
  D3DMATRIX view;
  std::unique_ptr<D3DLIGHT2> lightDescs[kLightSlots];
  float ambientColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // r, g, b, a

 private:
  HRESULT BuildContext();
  HRESULT SendProjection();
  HRESULT SendLight(int slot);
  void ReadClientRect();

  std::unique_ptr<gfx::Context> context;
  Viewport viewport;
  D3DMATRIX projectionSent;  // as given, before the clip volume is applied
  bool haveMaterial = false;
  D3DMATERIAL material;
  uint32_t renderStates[8] = {};
};
