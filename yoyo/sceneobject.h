// The drawable thing of yoyo: vertices with normals, an optional triangle list, colours and a
// placement, plus the packed draw buffers the renderer reads. Pairs with scene.h, which draws it.
#pragma once

#include <cstdint>
#include <memory>

#include "common/v3.h"

struct ColorRgb {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

// A rotation as a unit quaternion.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

// Corner indices of one triangle into the vertex arrays.
struct IndexTriple {
  int32_t v[3] = {0, 0, 0};
};

// The untransformed, unlit vertex layout of the device: position, normal, u, v.
struct DrawVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(DrawVertex) == 32, "a draw vertex is 32 bytes");

class SceneObject {
 public:
  SceneObject() { Reset(); }
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Frees every array and buffer and restores the start values of all fields but `mode`.
  void Reset();
  // 0 on success; 1, 2 or 3 when positions, normals or texCoords could not be had (also for
  // a count below 0 or too large to represent); on failure the object holds no vertices.
  int AllocVertices(int32_t n);
  // 0 on success, 1 on failure (then no triangles).
  int AllocTriangles(int32_t n);
  // 0 on success; 1 or 2 when the vertex or index buffer could not be had (then neither).
  int AllocBuffers();
  // Copies the arrays into the draw buffers, allocating them first when not ready.
  void FillBuffers();
  // The unit cube: corners at +-1, normals through the corners, 12 triangles.
  void MakeCube();
  // A rotation of `angle` radians about `axis` (normalised here; a zero axis gives no turn).
  void SetAxisAngle(const v3& axis, float angle);

  int32_t mode = 4;  // 1 wire-frame, 2 points, 3 solid, 4 the scene's fill mode
  std::unique_ptr<v3[]> positions;
  std::unique_ptr<v3[]> normals;
  std::unique_ptr<v3[]> texCoords;  // only y and z are used, as u and v
  int32_t vertexCount;
  std::unique_ptr<IndexTriple[]> triangles;
  int32_t triangleCount;
  ColorRgb color;
  ColorRgb specular;
  ColorRgb ambient;
  ColorRgb emissive;
  float hairLength;  // not 0: a line this long is drawn along each vertex normal
  bool drawFaces;
  v3 position;
  Quaternion orientation;  // starts as a half turn about z
  v3 scale;
  bool buffersReady;
  std::unique_ptr<DrawVertex[]> vertexBuffer;  // vertexCount entries
  std::unique_ptr<uint16_t[]> indexBuffer;     // 3 * triangleCount entries
};
