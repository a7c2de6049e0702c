// Mesh: counts, packing and the line list for every edge selection.
#include <gtest/gtest.h>

#include <vector>

#include "fizz/mesh.h"

namespace {

// Two triangles (0, 1, 2) and (3, 4, 5).
void TwoTriangles(Mesh& m) {
  // The counts come first because they allocate the arrays written below. The triangles share no
  // vertex, so every line in a list can be traced to one triangle and one side.
  m.SetVertexCount(6);
  m.SetTriangleCount(2);
  m.tris[0] = {0, 1, 2};
  m.tris[1] = {3, 4, 5};
}

std::vector<std::pair<int, int>> Lines(const Mesh& m) {
  // Reads only the first nlines entries and keeps their order, so the comparisons also fix the
  // sequence: triangle by triangle, then side by side.
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < m.nlines; ++i) out.emplace_back(m.lines[i].a, m.lines[i].b);
  return out;
}

TEST(Mesh, ConstructionValuesAreTheWidenedFloats) {
  Mesh m;
  EXPECT_EQ(m.nverts, 0);
  EXPECT_EQ(m.ntris, 0);
  // This is 1.7f widened to double; the double literal 1.7 would fail the exact comparison.
  EXPECT_EQ(m.diffuse.r, 1.7000000476837158);
  EXPECT_EQ(m.specular.g, 0.30000001192092896);
  EXPECT_EQ(m.ambient.b, 0.20000000298023224);
  EXPECT_EQ(m.emissive.r, 0.30000001192092896);
  EXPECT_EQ(m.emissive.g, 0.0);
  EXPECT_EQ(m.mode, 3);
  EXPECT_EQ(m.cullSel, 2);
  EXPECT_EQ(m.texture, -1);
  EXPECT_TRUE(m.packedDirty);
  EXPECT_FALSE(m.world);
}

TEST(Mesh, CountsAllocateAndZeroReleases) {
  Mesh m;
  m.SetVertexCount(5);
  m.SetTriangleCount(4);
  EXPECT_EQ(m.nverts, 5);
  EXPECT_EQ(m.ntris, 4);
  ASSERT_TRUE(m.verts && m.normals && m.uvs && m.packed && m.tris && m.lines);

  // Cleared so that the checks below show that releasing the arrays marks the mesh stale again.
  m.packedDirty = false;
  m.SetVertexCount(0);
  m.SetTriangleCount(0);
  EXPECT_EQ(m.nverts, 0);
  EXPECT_EQ(m.ntris, 0);
  EXPECT_EQ(m.nlines, 0);
  EXPECT_FALSE(m.verts || m.normals || m.uvs || m.packed || m.tris || m.lines);
  EXPECT_TRUE(m.packedDirty);
  EXPECT_TRUE(m.linesDirty);
  m.Pack();  // nothing to pack, nothing touched
  // A negative count is taken as zero.
  m.SetVertexCount(-3);
  EXPECT_EQ(m.nverts, 0);
}

TEST(Mesh, PackStoresNearestFloatsWithZeroDepth) {
  Mesh m;
  m.SetVertexCount(2);
  m.verts[0] = {0.1, -1.0 / 3.0};
  m.normals[0] = {0.0, 0.6, 0.8};
  m.uvs[0] = {0.25, 2.0 / 3.0};
  m.verts[1] = {1e10, 7.0};
  m.Pack();
  const Mesh::PackedVertex& p = m.packed[0];
  // The doubles are rounded once to the nearest float, so they equal the float literals exactly.
  // Vertices have only x and y, which is why z is 0.
  EXPECT_EQ(p.x, 0.1f);
  EXPECT_EQ(p.y, -1.0f / 3.0f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.nx, 0.0f);
  EXPECT_EQ(p.ny, 0.6f);
  EXPECT_EQ(p.nz, 0.8f);
  EXPECT_EQ(p.u, 0.25f);
  EXPECT_EQ(p.v, 2.0f / 3.0f);
  EXPECT_EQ(m.packed[1].x, 1e10f);
  EXPECT_EQ(m.packed[1].z, 0.0f);
}

TEST(Mesh, BuildLinesForEverySelection) {
  using L = std::vector<std::pair<int, int>>;
  // The selection is a set of bits: 1 picks side a-b, 2 picks b-c and 4 picks c-a, so 5 gives (0,
  // 1) and (2, 0). Values outside 0 to 7 give nothing, even -1 and 9, which have the a-b bit set.
  const struct {
    int sel;
    L lines;
  } cases[] = {
      {-1, {}},
      {0, {}},
      {1, {{0, 1}, {3, 4}}},
      {2, {{1, 2}, {4, 5}}},
      {3, {{0, 1}, {1, 2}, {3, 4}, {4, 5}}},
      {4, {{2, 0}, {5, 3}}},
      {5, {{0, 1}, {2, 0}, {3, 4}, {5, 3}}},
      {6, {{1, 2}, {2, 0}, {4, 5}, {5, 3}}},
      {7, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}},
      {8, {}},
      {9, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sel);
    Mesh m;
    TwoTriangles(m);
    EXPECT_EQ(m.BuildLines(c.sel), static_cast<int>(c.lines.size()));
    EXPECT_EQ(Lines(m), c.lines);
  }
}

TEST(Mesh, PointMeshGetsNoLines) {
  Mesh m;
  TwoTriangles(m);
  // Mode 1 overrides the selection: even 7, which asks for all three sides, yields no line.
  m.SetMode(1, 7);
  for (int sel : {1, 3, 7}) EXPECT_EQ(m.BuildLines(sel), 0);
  EXPECT_EQ(m.nlines, 0);
}

TEST(Mesh, PrepareRebuildsOnlyWhatIsStale) {
  Mesh m;
  TwoTriangles(m);
  m.SetMode(2, 7);
  m.verts[0] = {3.0, 4.0};
  m.Prepare();
  EXPECT_FALSE(m.packedDirty);
  EXPECT_FALSE(m.linesDirty);
  EXPECT_EQ(m.packed[0].x, 3.0f);
  EXPECT_EQ(m.nlines, 6);

  // Unmarked changes stay invisible until marked.
  m.verts[0] = {5.0, 4.0};
  // Written directly, so no flag is raised and Prepare keeps the old lines: the first still starts
  // at 0.
  m.tris[0] = {1, 1, 1};
  m.Prepare();
  EXPECT_EQ(m.packed[0].x, 3.0f);
  EXPECT_EQ(m.lines[0].a, 0);

  m.packedDirty = true;
  // Changing the selection makes the lines stale, while the vertices had to be marked by hand. The
  // rebuild then picks up the triangle changed earlier: one side each gives 2 lines, the first now
  // starting at 1.
  m.SetMode(2, 1);
  m.Prepare();
  EXPECT_EQ(m.packed[0].x, 5.0f);
  EXPECT_EQ(m.nlines, 2);
  EXPECT_EQ(m.lines[0].a, 1);
}

}  // namespace
