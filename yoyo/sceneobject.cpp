// Scene object arrays: allocation with result codes, the cube, the packed draw buffers.
#include "yoyo/sceneobject.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// Every array is limited to what a signed 32-bit byte count can describe; larger requests
// fail as an allocation failure would, so no size computation can overflow.
constexpr int64_t kMaxBytes = INT32_MAX;

template <class T>
std::unique_ptr<T[]> TryAlloc(int64_t n) {
  // Dividing the limit avoids multiplying n: for the 32-byte DrawVertex, up to 67108863 entries
  // pass. A count of 0 also passes and gives a pointer that is not null, so an empty array is no
  // failure.
  if (n < 0 || n > kMaxBytes / static_cast<int64_t>(sizeof(T))) return nullptr;
  // Plain numbers are left uninitialised here, so draw buffers hold no usable data until
  // FillBuffers has run.
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]);
}

}  // namespace

// The constructor relies on this for the counts and flags, which have no initialisers of their
// own.
void SceneObject::Reset() {
  positions.reset();
  normals.reset();
  texCoords.reset();
  vertexCount = 0;
  triangles.reset();
  triangleCount = 0;
  color = {0.8f, 0.8f, 0.9f};
  specular = {0.2f, 0.2f, 0.1f};
  ambient = {0.1f, 0.1f, 0.1f};
  emissive = {0.0f, 0.0f, 0.0f};
  hairLength = 0.0f;
  drawFaces = true;
  position = v3(0.0f, 0.0f, 0.0f);
  // As a matrix this flips x and y: (1, 2, 3) turns to (-1, -2, 3).
  orientation = {0.0f, 0.0f, 1.0f, 0.0f};
  scale = v3(1.0f, 1.0f, 1.0f);
  buffersReady = false;
  vertexBuffer.reset();
  indexBuffer.reset();
}

int SceneObject::AllocVertices(int32_t n) {
  positions.reset();
  normals.reset();
  texCoords.reset();
  vertexCount = 0;
  // The draw buffers still have the size of the old counts; clearing the flag makes DrawObject
  // skip them and FillBuffers allocate anew.
  buffersReady = false;
  int result = 0;
  if (!(positions = TryAlloc<v3>(n))) {
    result = 1;
  } else if (!(normals = TryAlloc<v3>(n))) {
    result = 2;
  } else if (!(texCoords = TryAlloc<v3>(n))) {
    result = 3;
  }
  if (result != 0) {
    // texCoords comes last in the chain, so after any failure it is already null.
    positions.reset();
    normals.reset();
    return result;
  }
  // The count is set once all three arrays exist, so loops up to vertexCount can index each of
  // them.
  vertexCount = n;
  return 0;
}

int SceneObject::AllocTriangles(int32_t n) {
  triangles = TryAlloc<IndexTriple>(n);
  buffersReady = false;
  if (!triangles) {
    triangleCount = 0;
    return 1;
  }
  triangleCount = n;
  return 0;
}

int SceneObject::AllocBuffers() {
  vertexBuffer.reset();
  indexBuffer.reset();
  buffersReady = false;
  if (!(vertexBuffer = TryAlloc<DrawVertex>(vertexCount))) return 1;
  // The product is formed in 64 bits, since 3 * triangleCount would overflow 32 bits above
  // 715827882 triangles.
  if (!(indexBuffer = TryAlloc<uint16_t>(3 * static_cast<int64_t>(triangleCount)))) {
    vertexBuffer.reset();
    return 2;
  }
  buffersReady = true;
  return 0;
}

void SceneObject::FillBuffers() {
  // After a failed AllocBuffers this tries again, and the next line gives up quietly if memory is
  // still short.
  if (!buffersReady) AllocBuffers();
  if (!vertexBuffer || !indexBuffer) return;
  for (int32_t i = 0; i < vertexCount; ++i) {
    const v3& p = positions[i];
    const v3& n = normals[i];
    const v3& t = texCoords[i];
    vertexBuffer[i] = DrawVertex{p.x, p.y, p.z, n.x, n.y, n.z, t.y, t.z};
  }
  // Indices are stored in 16 bits, so triangles can address vertices 0 to 65535.
  for (int32_t k = 0; k < triangleCount; ++k)
    for (int j = 0; j < 3; ++j)
      indexBuffer[3 * k + j] = static_cast<uint16_t>(triangles[k].v[j] & 0xffff);
}

void SceneObject::MakeCube() {
  static const v3 kCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
                                 {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1}};
  static const IndexTriple kFaces[12] = {{{0, 1, 2}}, {{2, 3, 0}}, {{7, 6, 4}}, {{4, 6, 5}},
                                         {{0, 4, 1}}, {{1, 4, 5}}, {{7, 3, 2}}, {{2, 6, 7}},
                                         {{0, 3, 7}}, {{7, 4, 0}}, {{1, 5, 2}}, {{2, 5, 6}}};
  // Reset also discards colours and placement, so a caller sets those afterwards. The draw buffers
  // stay empty until FillBuffers is called.
  Reset();
  if (AllocVertices(8) != 0) return;
  // One table serves as position, normal and texture coordinate, so the normals are about 1.73
  // long, not 1.
  for (int i = 0; i < 8; ++i) positions[i] = normals[i] = texCoords[i] = kCorners[i];
  if (AllocTriangles(12) != 0) return;
  for (int k = 0; k < 12; ++k) triangles[k] = kFaces[k];
}

void SceneObject::SetAxisAngle(const v3& axis, float angle) {
  // A quaternion holds half the angle: a quarter turn about (0, 0, 2) gives (0, 0, 0.7071,
  // 0.7071).
  float s = static_cast<float>(std::sin(angle / 2.0f));
  float c = static_cast<float>(std::cos(angle / 2.0f));
  float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  v3 a = axis;
  if (len != 0.0f) a = v3(axis.x / len, axis.y / len, axis.z / len);
  orientation = {a.x * s, a.y * s, a.z * s, c};
}
