// Internal to the 3-D layer: the device's shader program (lighting per vertex, linear fog per
// fragment) with the places of its inputs, for desktop GL 3.3 core and GLES 3.0 / WebGL2. One
// source gives its variants by the flags below: lit or plain white, with or without the
// specular highlight, with or without fog, one draw or instances, points or other primitives;
// and for each number of lights on, whose loop the shader compiler then unrolls. A software
// rasteriser runs a shader's every line, so what a draw does not need costs it nothing: with
// the count in a uniform, fizz's vertex shader did twice the work (a tenth of its frame).
#pragma once

#include "gfx/device.h"

namespace gfx {

// Vertex attributes: position and normal of the 32-byte vertex.
constexpr unsigned kPositionAttribute = 0;
constexpr unsigned kNormalAttribute = 1;
// Draws of one shape merged into one instanced draw, at most.
constexpr int kBatch = 8;

// Variant flags. kPoints: a point is one fragment, which takes its vertex's values as they
// are, so its colour is finished in the vertex shader (highlight added, clamped, fogged) and
// passed on alone.
constexpr int kLit = 1;
constexpr int kFogged = 2;
constexpr int kInstanced = 4;
constexpr int kSpecular = 8;
constexpr int kPoints = 16;
constexpr int kVariants = 32;
// A program's key: its variant plus kVariants times the number of lights on (0..kMaxLights).
// kVariants is a power of two, so a key's flags test as its variant's do.
constexpr int kProgramKeys = kVariants * (kMaxLights + 1);

struct DeviceProgram {
  unsigned program = 0;
  // Uniform locations.
  // In the instanced variants, worldView, normalMatrix, lightDiffuse and lightSpecular are
  // arrays with an entry (kMaxLights entries) per instance, and base holds (base, power).
  int worldView = -1;       // mat4, row-vector world x view, given row-major as it is
  int projection = -1;      // mat4, likewise
  int normalMatrix = -1;    // mat3, the inverse transpose of world x view's 3 x 3 part
  int base = -1;            // vec3: emissive plus ambient, the part that needs no normal
  int power = -1;           // float: the specular power
  int lightDirection = -1;  // vec3[]: towards the light, unit, in eye space
  int lightDiffuse = -1;    // vec3[]: light diffuse x material diffuse
  int lightSpecular = -1;   // vec3[]: light specular x material specular
  int fogColor = -1;        // vec3
  int fogRange = -1;        // vec2: (end, 1 / (end - start))
  int pointGrid = -1;       // vec2: half the viewport in pixels when drawing points, else 0

  // Compiles and links the program of `key` (the variant, kLit | kFogged | ..., with its
  // number of lights) for the current GL (`es`: GLES or WebGL). False, with nothing left
  // behind, when the GL takes neither. Uniforms absent from a variant are at -1.
  bool Build(bool es, int key);
  void Release();
};

}  // namespace gfx
