// yoyo's scene: the camera, the one material block carried from object to object and the fill
// mode, turning scene objects into draw calls on the DeviceRenderer. Pairs with frame.h,
// which composes a whole picture from it.
#pragma once

#include <vector>

#include "common/v3.h"
#include "yoyo/devicerenderer.h"
#include "yoyo/devicetypes.h"
#include "yoyo/sceneobject.h"

class Scene {
 public:
  // Stores both, then builds the renderer on the window with the fixed projection, the
  // material and specular highlights. 1 (storing only the renderer) when either is missing.
  int Attach(DeviceRenderer* renderer, gfx::View* window);
  // The view from eye, at and up (a failed LookAt keeps the previous one), clear, begin.
  void BeginFrame();
  void EndFrame();
  // One object: its placement, its material and states by draw mode, its points or
  // triangles, and the lines along its normals when it has a hair length.
  void DrawObject(const SceneObject& o);

  D3DMATERIAL material;
  int fillMode = 3;                    // for objects of mode 4: 3 solid, 1 wire-frame, 2 points
  DeviceRenderer* renderer = nullptr;  // not owned
  gfx::View* window = nullptr;         // not owned
  v3 eye;
  v3 at;
  v3 up;

 private:
  void DrawHairs(const SceneObject& o);
  std::vector<DrawVertex> hairs_;  // reused from frame to frame
};
