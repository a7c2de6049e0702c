// Pictures of the 3-D device and of the 3-D programs against stored ones (tests/fixtures):
// lighting, specular, ambient, fog, fill modes, culling and unlit drawing, headless, within a
// small tolerance. TOYS_WRITE_FIXTURES=1 writes the pictures of this build as the new fixtures.
// Each is drawn on an OpenGL 3.3 compatibility context (the first choice), a core one
// (GFX_GL=core) and an OpenGL ES 3.0 one (GFX_GL=es), checked to be what was asked for: the
// device must need nothing beyond any of them. The two desktop profiles must draw each scene
// alike to the bit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "form/desktop/png_file.h"
#include "gfx/context.h"
#include "gfx/headless.h"
#include "gfx/matrix.h"

namespace {

using gfx::Matrix;
using gfx::Vertex;

constexpr int kSize = 96;

bool Writing() {
  const char* w = std::getenv("TOYS_WRITE_FIXTURES");
  return w && std::string(w) == "1";
}

std::string Fixture(const std::string& name) {
  return std::string(FIXTURE_DIR) + "/" + name + ".png";
}

// A picture matches when no channel of any pixel is off by more than kNear, apart from at most
// kStrayShare of the pixels (ends and crossings of lines, edges of triangles, where rasterising
// the same shape another way may move a pixel). A stray must be such a moved pixel: its colour
// is found, within kStrayFar in every channel, at its place or next to it in the stored
// picture. (Mesa's llvmpipe draws every stored picture here exactly: no strays at all.)
constexpr int kNear = 3;
constexpr double kStrayShare = 0.005;
constexpr int kStrayFar = 32;

int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    const int d =
        std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    if (d > worst) worst = d;
  }
  return worst;
}

// How far a picture is from the one it should be.
struct Difference {
  int strays = 0;    // pixels off by more than kNear
  int worst = 0;     // the largest channel difference of any pixel
  int farthest = 0;  // the largest difference of a stray from its place's neighbourhood
};

Difference Compare(int w, int h, const std::vector<uint32_t>& want,
                   const std::vector<uint32_t>& got) {
  Difference d;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const int off = ChannelDiff(got[i] & 0xffffff, want[i] & 0xffffff);
      d.worst = std::max(d.worst, off);
      if (off <= kNear) continue;
      ++d.strays;
      int nearest = off;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
          nearest = std::min(
              nearest,
              ChannelDiff(got[i] & 0xffffff, want[static_cast<size_t>(ny) * w + nx] & 0xffffff));
      d.farthest = std::max(d.farthest, nearest);
    }
  return d;
}

bool Alike(const Difference& d, size_t pixels) {
  return d.strays <= static_cast<int>(kStrayShare * pixels) && d.farthest <= kStrayFar;
}

void ExpectLike(const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
  const std::string path = Fixture(name);
  if (Writing()) {
    ASSERT_TRUE(form::WritePng(path, w, h, px.data())) << path;
    return;
  }
  int fw = 0, fh = 0;
  std::vector<uint32_t> want;
  ASSERT_TRUE(form::ReadPng(path, fw, fh, want)) << path;
  ASSERT_EQ(fw, w);
  ASSERT_EQ(fh, h);
  ASSERT_EQ(want.size(), px.size());
  const Difference d = Compare(w, h, want, px);
  EXPECT_TRUE(Alike(d, px.size())) << name << ": " << d.strays << " strays, the farthest "
                                   << d.farthest << " from its neighbourhood, worst " << d.worst;
  // A fixture that shows nothing would let any device pass.
  int lit = 0;
  for (uint32_t c : want) lit += (c & 0xffffff) != (want[0] & 0xffffff);
  EXPECT_GT(lit, 20) << name;
}

// The comparison itself, on a stored picture: pixels moved along its edges pass, while a few
// pixels of a wrong colour fail even where they are too few to count as more than strays.
TEST(PictureComparison, MovedPixelsPassAndWrongOnesFail) {
  int w = 0, h = 0;
  std::vector<uint32_t> want;
  ASSERT_TRUE(form::ReadPng(Fixture("device_fill"), w, h, want));
  const size_t share = static_cast<size_t>(kStrayShare * want.size());
  EXPECT_TRUE(Alike(Compare(w, h, want, want), want.size()));

  // Each pixel that differs from its right-hand neighbour takes that neighbour's colour, up to
  // the stray share: an edge moved by one pixel.
  std::vector<uint32_t> moved = want;
  size_t changed = 0;
  for (size_t i = 0; i + 1 < moved.size() && changed < share; i += 7)
    if (ChannelDiff(want[i], want[i + 1]) > kNear) {
      moved[i] = want[i + 1];
      ++changed;
    }
  ASSERT_GT(changed, share / 2);
  const Difference d = Compare(w, h, want, moved);
  EXPECT_TRUE(Alike(d, want.size())) << d.strays << " strays, the farthest " << d.farthest;

  // The same number of pixels in the opposite colour, scattered: a wrong picture.
  std::vector<uint32_t> wrong = want;
  for (size_t k = 0; k < changed; ++k) {
    const size_t i = (k * 7919) % wrong.size();
    wrong[i] = ~want[i] & 0xffffff;
  }
  EXPECT_FALSE(Alike(Compare(w, h, want, wrong), want.size()));
}

// A box from -1 to 1 with a normal per face (24 vertices) or one per corner pointing away from
// the centre (8 vertices); triangles wind clockwise seen from outside.
struct Box {
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
};

Box FacedBox() {
  Box b;
  // Each face: its normal, and two axes (u, v) with u x v = normal seen left-handed.
  const float faces[6][9] = {{0, 0, -1, 1, 0, 0, 0, 1, 0},  {0, 0, 1, -1, 0, 0, 0, 1, 0},
                             {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},
                             {0, 1, 0, 1, 0, 0, 0, 0, 1},   {0, -1, 0, 1, 0, 0, 0, 0, -1}};
  for (const auto& f : faces) {
    const uint16_t base = static_cast<uint16_t>(b.v.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
      Vertex x{};
      x.x = f[0] + c[0] * f[3] + c[1] * f[6];
      x.y = f[1] + c[0] * f[4] + c[1] * f[7];
      x.z = f[2] + c[0] * f[5] + c[1] * f[8];
      x.nx = f[0];
      x.ny = f[1];
      x.nz = f[2];
      b.v.push_back(x);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) b.idx.push_back(static_cast<uint16_t>(base + i));
  }
  return b;
}

Box CornerBox() {
  Box b;
  for (int i = 0; i < 8; ++i) {
    Vertex x{};
    x.x = (i & 1) ? 1.0f : -1.0f;
    x.y = (i & 2) ? 1.0f : -1.0f;
    x.z = (i & 4) ? 1.0f : -1.0f;
    const float n = 1.0f / std::sqrt(3.0f);
    x.nx = x.x * n;
    x.ny = x.y * n;
    x.nz = x.z * n;
    b.v.push_back(x);
  }
  // Same faces as FacedBox, by corner number.
  b.idx = {0, 2, 3, 0, 3, 1, 5, 7, 6, 5, 6, 4, 4, 6, 2, 4, 2, 0,
           1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 4, 0, 1, 4, 1, 5};
  return b;
}

Matrix Place(float sx, float sy, float sz, float angle, float tx, float ty, float tz) {
  // Scale, then turn about the axis (1, 1, 0) / sqrt 2, then move.
  Matrix s = gfx::Identity();
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  s.m[2][2] = sz;
  const float c = std::cos(angle), n = std::sin(angle) / std::sqrt(2.0f), k = 1.0f - c;
  const float ax = 1.0f / std::sqrt(2.0f), ay = ax;
  Matrix r = gfx::Identity();
  r.m[0][0] = c + ax * ax * k;
  r.m[0][1] = ax * ay * k;
  r.m[0][2] = -ay * n * std::sqrt(2.0f);
  r.m[1][0] = ax * ay * k;
  r.m[1][1] = c + ay * ay * k;
  r.m[1][2] = ax * n * std::sqrt(2.0f);
  r.m[2][0] = ay * n * std::sqrt(2.0f);
  r.m[2][1] = -ax * n * std::sqrt(2.0f);
  r.m[2][2] = c;
  Matrix t = gfx::Identity();
  t.m[3][0] = tx;
  t.m[3][1] = ty;
  t.m[3][2] = tz;
  return gfx::Multiply(gfx::Multiply(s, r), t);
}

gfx::Color4 C(float r, float g, float b) {
  return {r, g, b, 0};
}

// A context of the kind GFX_GL asks for, checked to be that: the device's shaders must draw
// the same pictures where no fixed-function pipeline stands behind them (core, ES) as where
// one does.
void MakeContext(const std::string& api, std::unique_ptr<gfx::Context>& ctx) {
  // A view keeps its GL context for all its contexts: one view per kind.
  static gfx::HeadlessView compat{kSize, kSize}, core{kSize, kSize}, es{kSize, kSize};
  setenv("GFX_GL", api.c_str(), 1);
  ASSERT_EQ((api == "es" ? es : api == "core" ? core : compat).CreateContext(ctx), gfx::kOk);
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (api == "es") {
    ASSERT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
    return;
  }
  GLint mask = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  ASSERT_NE(
      mask & (api == "core" ? GL_CONTEXT_CORE_PROFILE_BIT : GL_CONTEXT_COMPATIBILITY_PROFILE_BIT),
      0)
      << version;
}

// The scenes, each drawn on a fresh context of each kind in turn, in one process: the desktop
// profiles' pictures are compared with each other, and each context reads back in its own way.
class GfxPicture : public ::testing::Test {
 protected:
  // Draws `scene` on each kind of context and checks each picture against the fixture `name`.
  void DrawOnEach(const std::string& name, const std::function<void()>& scene) {
    const std::vector<std::string> apis = {"", "core", "es"};
    std::vector<uint32_t> compatibility;
    for (const std::string& api : apis) {
      SCOPED_TRACE(api.empty() ? "compatibility" : api);
      ctx.reset();
      ASSERT_NO_FATAL_FAILURE(MakeContext(api, ctx));
      ASSERT_TRUE(ctx);
      dev = &ctx->GetDevice();
      ctx->SetClearColor(0xff101828);
      ctx->Clear(gfx::kClearTarget | gfx::kClearDepth);
      dev->BeginScene();
      ASSERT_NO_FATAL_FAILURE(scene());
      dev->EndScene();
      ASSERT_EQ(ctx->UpdateFrame(), gfx::kOk);
      std::vector<uint32_t> px;
      ASSERT_TRUE(ctx->ReadPixels(px));
      ExpectLike(name, kSize, kSize, px);
      // The two desktop profiles draw every pixel alike: the first is chosen only for its speed.
      if (api.empty()) {
        compatibility = px;
      } else if (api == "core") {
        EXPECT_TRUE(px == compatibility) << name << ": the core profile's picture differs";
      }
    }
  }
  // A projection with focal factor 2 and no far plane, and a camera up and to the left.
  void YoyoCamera() {
    Matrix p{};
    p.m[0][0] = 2.0f;
    p.m[1][1] = 2.0f;
    p.m[2][2] = 1.0f;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -1.0f;
    dev->SetTransform(gfx::Transform::Projection, p);
    dev->SetTransform(gfx::Transform::View, gfx::LookAtLH({-3, 4, -8}, {0, 0, 0}, {0, 1, 0}));
  }
  // A light of length 15 turning in the y-z plane, and a second one from the right.
  void Lights() {
    gfx::Light l;
    l.diffuse = {1, 1, 1, 0};
    l.specular = {1, 1, 1, 0};
    l.direction = {0, 15 * std::sin(0.9f), 15 * std::cos(0.9f)};
    dev->SetLight(1, l);
    dev->LightEnable(1, true);
    gfx::Light r;
    r.diffuse = {0.2f, 0.3f, 0.6f, 0};
    r.ambient = {0.05f, 0.05f, 0.1f, 0};
    r.direction = {-1, 0, 0};
    dev->SetLight(3, r);
    dev->LightEnable(3, true);
  }
  void Solid(const gfx::Color4& color) {
    gfx::Material m;
    m.diffuse = color;
    m.ambient = C(0.3f, 0.3f, 0.3f);
    m.emissive = C(0.05f, 0.0f, 0.1f);
    m.specular = C(0.8f, 0.8f, 0.8f);
    m.power = 12.0f;
    dev->SetMaterial(m);
  }
  void Draw(const Box& b, const Matrix& world, uint32_t flags = 0) {
    dev->SetTransform(gfx::Transform::World, world);
    ASSERT_EQ(dev->DrawIndexedPrimitive(gfx::Primitive::Triangles, b.v.data(),
                                        static_cast<int>(b.v.size()), b.idx.data(),
                                        static_cast<int>(b.idx.size()), flags),
              gfx::kOk);
  }
  std::unique_ptr<gfx::Context> ctx;
  gfx::Device* dev = nullptr;
};

// Diffuse, ambient, emissive and specular light on boxes scaled unevenly (their normals are
// not made unit again), behind one another, back faces culled.
TEST_F(GfxPicture, LitSolidBoxes) {
  DrawOnEach("device_lit", [&] {
    YoyoCamera();
    Lights();
    dev->SetAmbient(0xff303030);
    dev->SetSpecular(true);
    Solid(C(0.9f, 0.5f, 0.2f));
    Draw(FacedBox(), Place(1.2f, 0.8f, 1.0f, 0.7f, -1.0f, 0.0f, 0.0f));
    Solid(C(0.2f, 0.8f, 0.4f));
    Draw(CornerBox(), Place(0.6f, 1.4f, 0.9f, 2.0f, 1.4f, 0.5f, 1.0f));
    dev->SetSpecular(false);
    Solid(C(0.5f, 0.5f, 0.9f));
    Draw(CornerBox(), Place(0.5f, 0.5f, 0.5f, 1.0f, 0.0f, -1.8f, -1.0f));
  });
}

// Wire and point fill without culling, lit lines along the normals, unlit points, and boxes
// that cull their front faces.
TEST_F(GfxPicture, FillModesLinesAndCulling) {
  DrawOnEach("device_fill", [&] {
    YoyoCamera();
    Lights();
    gfx::Material m;
    m.emissive = C(0.9f, 0.3f, 0.3f);
    m.specular = C(0.5f, 0.5f, 0.5f);
    dev->SetMaterial(m);
    dev->SetCull(gfx::Cull::None);
    dev->SetFill(gfx::Fill::Wireframe);
    Draw(CornerBox(), Place(1.2f, 0.8f, 1.0f, 0.7f, -1.2f, 0.8f, 0.0f));
    dev->SetFill(gfx::Fill::Point);
    Draw(FacedBox(), Place(0.8f, 0.8f, 0.8f, 0.3f, 1.5f, 1.0f, 0.0f), gfx::kDrawUnlit);
    // Culling stays in force in wire fill: only the faces turned towards the eye show.
    dev->SetFill(gfx::Fill::Wireframe);
    dev->SetCull(gfx::Cull::CounterClockwise);
    m.emissive = C(0.3f, 0.9f, 0.3f);
    dev->SetMaterial(m);
    Draw(FacedBox(), Place(0.7f, 0.7f, 0.7f, 1.1f, 1.6f, -1.4f, 0.0f));
    dev->SetFill(gfx::Fill::Solid);
    dev->SetCull(gfx::Cull::Clockwise);
    Solid(C(0.9f, 0.9f, 0.2f));
    Draw(FacedBox(), Place(0.7f, 0.7f, 0.7f, 0.4f, -1.5f, -1.5f, 0.0f));
    // Hair: a lit line per vertex from the vertex along its normal, the far end with no normal.
    dev->SetTransform(gfx::Transform::World, gfx::Identity());
    gfx::Material hair;
    hair.emissive = C(0.2f, 0.2f, 0.6f);
    hair.diffuse = C(0.2f, 0.2f, 0.6f);
    dev->SetMaterial(hair);
    const Box b = CornerBox();
    for (const Vertex& v : b.v) {
      const Vertex line[2] = {
          {v.x * 0.3f, v.y * 0.3f, v.z * 0.3f, 0, 0, 1, 0, 0},
          {v.x * 0.3f + v.nx, v.y * 0.3f + v.ny, v.z * 0.3f + v.nz, 0, 0, 0, 0, 0}};
      ASSERT_EQ(dev->DrawPrimitive(gfx::Primitive::Lines, line, 2, 0), gfx::kOk);
    }
  });
}

// A ring of lit points and a box in linear fog, with a field of view of 45 degrees.
TEST_F(GfxPicture, FogByDistance) {
  DrawOnEach("device_fog", [&] {
    dev->SetTransform(gfx::Transform::Projection,
                      gfx::PerspectiveFovLH(0.785398f, 1.0f, 0.1f, 100.0f));
    dev->SetTransform(gfx::Transform::View, gfx::LookAtLH({0, 3, -12}, {0, 0, 4}, {0, 1, 0}));
    gfx::Light l;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    l.ambient = {0, 0, 0, 1};
    l.direction = {1, -1, 1};
    dev->LightEnable(0, true);
    dev->SetLight(0, l);
    dev->SetFog(true);
    dev->SetFogColor(0x00101828);
    dev->SetFogRange(8.0f, 24.0f);
    dev->SetDither(true);
    std::vector<Vertex> ring;
    for (int i = 0; i < 400; ++i) {
      const float a = i * 0.05f;
      ring.push_back(
          {6 * std::cos(a), 6 * std::sin(a) * 0.4f, 8 * std::sin(a) + 6, std::cos(a), 0, -1, 0, 0});
    }
    gfx::Material m;
    m.diffuse = C(0.6f, 0.6f, 0.7f);
    m.ambient = C(0.5f, 0.5f, 0.5f);
    m.emissive = C(0.3f, 0.3f, 0.3f);
    dev->SetMaterial(m);
    ASSERT_EQ(
        dev->DrawPrimitive(gfx::Primitive::Points, ring.data(), static_cast<int>(ring.size()), 0),
        gfx::kOk);
    Solid(C(0.9f, 0.4f, 0.4f));
    Draw(FacedBox(), Place(1.5f, 1.5f, 1.5f, 0.5f, 0.0f, 0.0f, 10.0f));
  });
}

// The programs' own pictures, headless, at a size and frame count of each, on either kind of
// context, and on a driver without 3.3, which makes do with ES.
TEST(ProgramPicture, HeadlessFramesLookAsBefore) {
  const struct {
    const char* name;
    const char* program;
    int frames, w, h;
  } cases[] = {
      {"fizz_200", FIZZ_PATH, 200, 240, 192},
      {"yoyo_60", YOYO_PATH, 60, 225, 300},
      {"yoyo_300", YOYO_PATH, 300, 225, 300},
  };
  for (const auto& c : cases) {
    // The two desktop profiles draw every pixel alike: the first is chosen only for its speed.
    std::vector<uint32_t> desktop;
    for (const char* env :
         {"GFX_GL=", "GFX_GL=core", "GFX_GL=es", "MESA_GL_VERSION_OVERRIDE=3.1"}) {
      SCOPED_TRACE(std::string(c.name) + " " + env);
      const std::string png = ::testing::TempDir() + "program_picture.png";
      std::remove(png.c_str());
      const std::string cmd = std::string(env) + " " + c.program + " --headless --frames " +
                              std::to_string(c.frames) + " --size " + std::to_string(c.w) + "x" +
                              std::to_string(c.h) + " --png " + png + " > /dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
      int w = 0, h = 0;
      std::vector<uint32_t> px;
      ASSERT_TRUE(form::ReadPng(png, w, h, px));
      ExpectLike(c.name, w, h, px);
      if (std::string(env) == "GFX_GL=") {
        desktop = px;
      } else if (std::string(env) == "GFX_GL=core") {
        EXPECT_TRUE(px == desktop) << "the core profile's picture differs";
      }
    }
  }
}

}  // namespace
