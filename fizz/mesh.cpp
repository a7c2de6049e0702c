// Mesh storage, packing and the line list derived from the triangles.
#include "fizz/mesh.h"

// Keeps geometry in doubles and turns it into the float vertices and 16-bit line list used for
// drawing. The Set methods replace arrays or drawing choices and raise dirty flags; Prepare then
// runs Pack and BuildLines just for what is stale. Code that writes verts, normals or uvs directly
// has to raise packedDirty itself, or the old floats stay in use.
Mesh::Mesh() = default;

Mesh::~Mesh() {
  SetVertexCount(0);
  SetTriangleCount(0);
}

void Mesh::SetVertexCount(int n) {
  verts.reset();
  normals.reset();
  uvs.reset();
  packed.reset();
  nverts = 0;
  if (n > 0) {
    verts = std::make_unique<XY[]>(n);
    normals = std::make_unique<XYZ[]>(n);
    uvs = std::make_unique<UV[]>(n);
    packed = std::make_unique<PackedVertex[]>(n);
    nverts = n;
  }
  packedDirty = true;
}

void Mesh::SetTriangleCount(int n) {
  tris.reset();
  lines.reset();
  ntris = 0;
  nlines = 0;
  if (n > 0) {
    tris = std::make_unique<Tri[]>(n);
    // Three lines per triangle is the most BuildLines can write, so it fills the array without a
    // bounds check.
    lines = std::make_unique<Line[]>(3 * static_cast<size_t>(n));
    ntris = n;
  }
  packedDirty = true;
  linesDirty = true;
}

void Mesh::SetMode(int mode_, int edge_sel) {
  mode = mode_;
  edgeSel = edge_sel;
  linesDirty = true;
}

void Mesh::Prepare() {
  if (packedDirty) {
    Pack();
    packedDirty = false;
  }
  if (linesDirty) {
    BuildLines(edgeSel);
    linesDirty = false;
  }
}

void Mesh::Pack() {
  for (int i = 0; i < nverts; ++i) {
    PackedVertex& p = packed[i];
    p.x = static_cast<float>(verts[i].x);
    p.y = static_cast<float>(verts[i].y);
    p.z = 0.0f;
    p.nx = static_cast<float>(normals[i].x);
    p.ny = static_cast<float>(normals[i].y);
    p.nz = static_cast<float>(normals[i].z);
    p.u = static_cast<float>(uvs[i].u);
    p.v = static_cast<float>(uvs[i].v);
  }
}

int Mesh::BuildLines(int sel) {
  nlines = 0;
  if (mode == 1) return 0;  // a point mesh needs no line list
  // Selection 5 follows the bits like every other value: (a, b) and (c, a).
  const bool ab = sel >= 1 && sel <= 7 && (sel & 1);
  // A selection outside 1 to 7 gives no lines, even 9, whose lowest bit is set. With 3 each
  // triangle gives (a, b) and (b, c), so two triangles make four lines.
  const bool bc = sel >= 1 && sel <= 7 && (sel & 2);
  const bool ca = sel >= 1 && sel <= 7 && (sel & 4);
  int n = 0;
  for (int t = 0; t < ntris; ++t) {
    const Tri& tri = tris[t];
    if (ab) lines[n++] = {tri.a, tri.b};
    if (bc) lines[n++] = {tri.b, tri.c};
    if (ca) lines[n++] = {tri.c, tri.a};
  }
  nlines = n;
  return nlines;
}
