// The device's shader program. Lighting follows the fixed-function model of a left-handed,
// row-vector 3-D API: directional lights only, a local viewer for the specular highlight,
// normals as the world and view leave them (not made unit again), colours clamped per vertex,
// the highlight added after the clamp; linear fog by the eye-plane distance. A point covers the
// one pixel its position falls in, as points of size 1 always have, rather than the pixels a
// square around it touches.
#include "gfx/device_program.h"

#include <string>
#include <utility>

#include "gfx/gl_api.h"
#include "gfx/gl_log.h"

namespace gfx {
namespace {

// Matrices arrive row-major as the row-vector API keeps them: GLSL reads them transposed, so
// M * v here is the row vector v times the original matrix.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uProjection;
uniform vec3 uLightDirection[MAX_LIGHTS];
uniform vec2 uPointGrid;
#if INSTANCED
// Per instance: world x view, its normal matrix, (base, power), and the lights' products.
uniform mat4 uWorldView[BATCH];
uniform mat3 uNormalMatrix[BATCH];
uniform vec4 uBase[BATCH];
uniform vec3 uLightDiffuse[BATCH * MAX_LIGHTS];
uniform vec3 uLightSpecular[BATCH * MAX_LIGHTS];
#define WORLD_VIEW uWorldView[gl_InstanceID]
#define NORMAL_MATRIX uNormalMatrix[gl_InstanceID]
#define BASE uBase[gl_InstanceID].xyz
#define POWER uBase[gl_InstanceID].w
#define LIGHT(i) (gl_InstanceID * MAX_LIGHTS + (i))
#else
uniform mat4 uWorldView;
uniform mat3 uNormalMatrix;
uniform vec3 uBase;
uniform float uPower;
uniform vec3 uLightDiffuse[MAX_LIGHTS];
uniform vec3 uLightSpecular[MAX_LIGHTS];
#define WORLD_VIEW uWorldView
#define NORMAL_MATRIX uNormalMatrix
#define BASE uBase
#define POWER uPower
#define LIGHT(i) (i)
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec3 vColor;
#if !POINTS
#if SPECULAR
out vec3 vSpecular;
#endif
#if FOG
out float vDepth;
#endif
#endif
void main() {
  vec4 eye = WORLD_VIEW * vec4(aPosition, 1.0);
  gl_Position = uProjection * eye;
  gl_PointSize = 1.0;
  // Points are drawn as squares of one pixel around their position, which touch the corners of
  // up to four pixels when it lies on a pixel's edge: moved to the centre of the pixel it falls
  // in, a point lights just that one. Positions within 1/512 of an edge count as on it, as the
  // rasteriser's 8 bits below the pixel would round them.
  vec2 ndc = gl_Position.xy / gl_Position.w;
  if (uPointGrid.x > 0.0 && all(lessThanEqual(abs(ndc), vec2(1.0)))) {
    vec2 pixel = floor((ndc + 1.0) * uPointGrid + 1.0 / 512.0) + 0.5;
    gl_Position.xy = (pixel / uPointGrid - 1.0) * gl_Position.w;
  }
  float depth = abs(eye.z);
#if !LIT
  vec3 color = vec3(1.0);
#else
  vec3 n = NORMAL_MATRIX * aNormal;
#if SPECULAR
  vec3 toEye = -normalize(eye.xyz);
  vec3 s = vec3(0.0);
#endif
  vec3 c = BASE;
  for (int i = 0; i < LIGHTS; ++i) {
    float d = dot(n, uLightDirection[i]);
    if (d > 0.0) {
      c += d * uLightDiffuse[LIGHT(i)];
#if SPECULAR
      float h = dot(n, normalize(uLightDirection[i] + toEye));
      if (h > 0.0) s += pow(h, POWER) * uLightSpecular[LIGHT(i)];
#endif
    }
  }
  vec3 color = clamp(c, 0.0, 1.0);
#endif
  // Without the highlight the fragment shader adds none: what it would add is 0.
#if POINTS
#if LIT && SPECULAR
  color = min(color + clamp(s, 0.0, 1.0), vec3(1.0));
#endif
#if FOG
  color = mix(uFogColor, color, clamp((uFogRange.x - depth) * uFogRange.y, 0.0, 1.0));
#endif
#else
#if SPECULAR
  vSpecular = clamp(s, 0.0, 1.0);
#endif
#if FOG
  vDepth = depth;
#endif
#endif
  vColor = color;
}
)";

// The ins and uniforms follow the same flags as the vertex shader's outs, since both stages are
// compiled with one set of defines: an in declared here alone would fail the link. The sum of
// colour and highlight can pass 1, as 0.8 + 0.5 does, so it is cut to 1 before the fog mixes it.
// With fog from 10 to 30, uFogRange is (30, 0.05): a depth of 20 gives (30 - 20) * 0.05 = 0.5,
// half fog; 10 or nearer gives none.
const char* const kFragmentShader = R"(
in vec3 vColor;
out vec4 fragColor;
#if POINTS
void main() { fragColor = vec4(vColor, 1.0); }
#else
#if SPECULAR
in vec3 vSpecular;
#endif
#if FOG
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
void main() {
#if SPECULAR
  vec3 c = min(vColor + vSpecular, vec3(1.0));
#else
  vec3 c = min(vColor, vec3(1.0));
#endif
#if FOG
  c = mix(uFogColor, c, clamp((uFogRange.x - vDepth) * uFogRange.y, 0.0, 1.0));
#endif
  fragColor = vec4(c, 1.0);
}
#endif
)";

// Gives a shader the caller must delete, or 0 once the log is printed and the failed shader
// deleted.
GLuint Compile(GLenum kind, bool es, const std::string& defines, const char* body) {
  // The header is a part of its own because #version must come before the defines. GLES gives
  // floats in fragment shaders no default precision, hence the precision lines there.
  const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          : "#version 330 core\n";
  const char* parts[3] = {header, defines.c_str(), body};
  const GLuint shader = glCreateShader(kind);
  // Null lengths mean each part ends at its zero byte. GL copies the text during the call, so the
  // defines need not outlive it.
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  PrintInfoLog(shader, kind == GL_VERTEX_SHADER ? "vertex shader" : "fragment shader");
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// A key with kSpecular needs kLit as well: the vertex shader declares the highlight's sum only
// when LIT.
bool DeviceProgram::Build(bool es, int key) {
  // Key 73, for example, is 2 * 32 + 9: the remainder 9 is kLit | kSpecular, the quotient 2 the
  // number of lights.
  const int variant = key % kVariants;
  // BATCH and MAX_LIGHTS size the uniform arrays, so they come from the constants the C++ side
  // uses. LIGHTS only bounds the loop; the arrays keep their full size and LIGHT(i) its stride of
  // MAX_LIGHTS whatever the count.
  std::string defines = "#define BATCH " + std::to_string(kBatch) + "\n#define MAX_LIGHTS " +
                        std::to_string(kMaxLights) + "\n#define LIGHTS " +
                        std::to_string(key / kVariants) + "\n";
  // Each flag is defined as 0 or 1, not left out, as GLSL's #if does not read an undefined name as
  // 0 the way C's does.
  for (const auto& [flag, name] : {std::pair{kLit, "LIT"},
                                   {kFogged, "FOG"},
                                   {kInstanced, "INSTANCED"},
                                   {kSpecular, "SPECULAR"},
                                   {kPoints, "POINTS"}})
    defines += std::string("#define ") + name + ((variant & flag) ? " 1\n" : " 0\n");
  const GLuint vs = Compile(GL_VERTEX_SHADER, es, defines, kVertexShader);
  // The fragment shader is tried only after the vertex shader compiled, so a zero fs stands for a
  // failure of either.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, es, defines, kFragmentShader) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  // This overwrites the handle, so a program built earlier has to be released first.
  program = glCreateProgram();
  // The attribute places need no binding before the link: the vertex shader fixes them by its
  // layout qualifiers, which must agree with kPositionAttribute and kNormalAttribute.
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps what it needs; the shaders go with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log is read from the program, so it is printed before Release deletes it and sets the
    // handle back to 0.
    PrintInfoLog(program, "shader program");
    Release();
    return false;
  }
  // Locations exist only after a successful link. An array's plain name gives the place of its
  // first element, and GL ignores a glUniform call on -1, so setting an input the variant lacks
  // does nothing.
  const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
  worldView = at("uWorldView");
  projection = at("uProjection");
  normalMatrix = at("uNormalMatrix");
  base = at("uBase");
  power = at("uPower");
  lightDirection = at("uLightDirection");
  lightDiffuse = at("uLightDiffuse");
  lightSpecular = at("uLightSpecular");
  fogColor = at("uFogColor");
  fogRange = at("uFogRange");
  pointGrid = at("uPointGrid");
  return true;
}

// A second call does nothing, as the handle is 0 by then. The locations keep their old values
// until the next Build.
void DeviceProgram::Release() {
  if (program) glDeleteProgram(program);
  program = 0;
}

}  // namespace gfx
