// One drawable of the bubble scene: flat geometry in its own plane, a placement, a material and
// the way it is drawn. Keeps the packed vertices and the line list up to date on demand for
// the renderer (fizz/renderer.h), which also rebuilds `world` before every draw.
#pragma once

#include <cstdint>
#include <memory>

class Mesh {
 public:
  struct XY {
    double x = 0.0;
    double y = 0.0;
  };
  struct XYZ {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
  };
  struct UV {
    double u = 0.0;
    double v = 0.0;
  };
  struct RGBA {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
  };
  struct Tri {
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
  };
  struct Line {
    uint16_t a = 0;
    uint16_t b = 0;
  };
  // The device's 32-byte vertex: position, normal, one pair of texture coordinates.
  struct PackedVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
  };
  // Row-vector convention: a point is multiplied on the left.
  struct Matrix {
    float m[4][4];
  };

  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Reallocates verts, normals, uvs and packed (zero-filled); n <= 0 leaves none.
  void SetVertexCount(int n);
  // Reallocates tris and room for 3n lines; n <= 0 leaves none.
  void SetTriangleCount(int n);
  void SetMode(int mode, int edge_sel);
  // Brings packed and lines up to date; the renderer calls it before each draw.
  void Prepare();
  void Pack();
  // Returns the number of lines made.
  int BuildLines(int sel);

  std::unique_ptr<XY[]> verts;
  std::unique_ptr<XYZ[]> normals;
  std::unique_ptr<UV[]> uvs;
  int32_t nverts = 0;
  XYZ position{0.0, 0.0, 0.0};
  XYZ forward{0.0, 0.0, 1.0};
  XYZ up{0.0, 1.0, 0.0};
  XYZ scale{2.0, 2.0, 2.0};
  // Float literals in doubles on purpose: the material is 1.70000004768372, 0.300000011920929,
  // 0.200000002980232 as the lighting has always had it, not the decimal values.
  RGBA diffuse{1.7f, 1.7f, 1.7f, 0.0};
  RGBA specular{0.3f, 0.3f, 0.3f, 0.0};
  RGBA ambient{0.2f, 0.2f, 0.2f, 0.0};
  RGBA emissive{0.3f, 0.0, 0.0, 0.0};
  double power = 50.0;
  bool visible = true;
  int32_t texture = -1;  // index into the renderer's texture table; -1 for none
  std::unique_ptr<Tri[]> tris;
  int32_t ntris = 0;
  std::unique_ptr<Line[]> lines;  // room for 3 * ntris
  int32_t nlines = 0;
  int32_t mode = 3;     // 1 points, 2 lines, 3 triangles
  int32_t edgeSel = 1;  // bit 1 (a, b), bit 2 (b, c), bit 4 (c, a)
  int32_t cullSel = 2;  // 0 none, 1 clockwise, 2 counter-clockwise
  bool packedDirty = true;
  bool linesDirty = true;
  std::unique_ptr<PackedVertex[]> packed;
  std::unique_ptr<Matrix> world;  // allocated by the renderer on first draw
};

static_assert(sizeof(Mesh::PackedVertex) == 32, "the device reads 32-byte vertices");
