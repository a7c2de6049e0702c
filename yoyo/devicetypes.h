// The blocks and codes that yoyo's scene hands to its DeviceRenderer: material and light
// descriptions, state, transform and primitive codes, vertex types and draw flags.
// Plain data; the renderer (devicerenderer.h) translates them for the 3-D layer.
#pragma once

#include <cstdint>

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct D3DCOLORVALUE {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

struct D3DVECTOR {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// A material: the colours the lights meet, and the sharpness of the highlight.
struct D3DMATERIAL {
  uint32_t size = 80;
  D3DCOLORVALUE diffuse;
  D3DCOLORVALUE ambient;
  D3DCOLORVALUE specular;
  D3DCOLORVALUE emissive;
  float power = 0.0f;
  uint32_t texture = 0;
  uint32_t rampSize = 0;
};
static_assert(sizeof(D3DMATERIAL) == 80, "an 80-byte material block");

enum D3DLIGHTTYPE : uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };
constexpr uint32_t D3DLIGHT_ACTIVE = 1;

// A light. Only directional lights reach the 3-D layer; of those only colour, direction and
// the active flag matter.
struct D3DLIGHT2 {
  uint32_t size = 80;
  uint32_t type = D3DLIGHT_DIRECTIONAL;
  D3DCOLORVALUE color;
  D3DVECTOR position;
  D3DVECTOR direction;
  float range = 0.0f;
  float falloff = 0.0f;
  float attenuation0 = 0.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
  uint32_t flags = 0;
};
static_assert(sizeof(D3DLIGHT2) == 80, "an 80-byte light description");

enum D3DRENDERSTATETYPE : uint32_t {
  D3DRENDERSTATE_ZENABLE = 1,
  D3DRENDERSTATE_FILLMODE = 2,
  D3DRENDERSTATE_CULLMODE = 3,
  D3DRENDERSTATE_DITHERENABLE = 4,
  D3DRENDERSTATE_SPECULARENABLE = 5,
};
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DLIGHTSTATETYPE : uint32_t { D3DLIGHTSTATE_MATERIAL = 1, D3DLIGHTSTATE_AMBIENT = 2 };

enum D3DTRANSFORMSTATETYPE : uint32_t {
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum D3DPRIMITIVETYPE : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_TRIANGLELIST = 4
};

// Vertex types, as flexible formats and as the older enumeration; the renderer accepts both.
constexpr uint32_t D3DFVF_VERTEX = 0x112;
constexpr uint32_t D3DFVF_LVERTEX = 0x1E2;
constexpr uint32_t D3DFVF_TLVERTEX = 0x1C4;
constexpr uint32_t D3DVT_VERTEX = 1;
constexpr uint32_t D3DVT_LVERTEX = 2;
constexpr uint32_t D3DVT_TLVERTEX = 3;

// Draw flag: the vertices are drawn unlit.
constexpr uint32_t D3DDP_DONOTLIGHT = 1;

// Transform matrices are 4 x 4 floats, row-major, translation in the fourth row.
struct D3DMATRIX {
  float m[4][4];
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};
