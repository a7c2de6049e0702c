// The floor of a frame: the captured clip-space vertices drawn by a pass-through shader.
#include "gfx/frame_floor.h"

#include <cstring>

#include "gfx/gl_api.h"
#include "gfx/gl_log.h"
#include "gfx/platform.h"

namespace gfx {
namespace {

// Neither shader source has a #version line, since Program puts the one for the current kind of GL
// in front. Positions arrive already in clip space, so no matrix is applied, and ES needs
// gl_PointSize written for points to have a defined size.
const char* const kVertexShader = R"(
layout(location = 0) in vec4 aClip;
void main() {
  gl_Position = aClip;
  gl_PointSize = 1.0;
}
)";

const char* const kFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs a current GL context, whose version string picks the header. A failed compile or link is
// only printed: the program's name is returned all the same.
GLuint Program() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const GLuint program = glCreateProgram();
  for (GLenum kind : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
    const char* parts[2] = {header, kind == GL_VERTEX_SHADER ? kVertexShader : kFragmentShader};
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
      PrintInfoLog(shader, kind == GL_VERTEX_SHADER ? "vertex shader" : "fragment shader");
    glAttachShader(program, shader);
    // Only marks the shader while it is attached; GL frees it along with the program.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) PrintInfoLog(program, "shader program");
  return program;
}

}  // namespace

FrameFloor::FrameFloor(Context& context) : context_(context), capture_(new Capture) {}

FrameFloor::~FrameFloor() {
  Context::Impl& s = context_.impl();
  // Done before the test for a usable context, so that a lost context keeps no pointer to the
  // freed capture. Another floor's capture is left alone.
  if (s.floor == capture_.get()) s.floor = nullptr;
  if (!s.Use()) return;
  if (capture_->program) glDeleteProgram(capture_->program);
  if (capture_->vertexArray) glDeleteVertexArrays(1, &capture_->vertexArray);
  if (capture_->buffer) glDeleteBuffers(1, &capture_->buffer);
}

void FrameFloor::Start() {
  Capture& c = *capture_;
  c.points.clear();
  c.lines.clear();
  c.triangles.clear();
  c.depth = false;
  context_.impl().floor = &c;
}

int FrameFloor::Stop() {
  Context::Impl& s = context_.impl();
  // Capturing ends here even if the context is lost and 0 comes back.
  s.floor = nullptr;
  Capture& c = *capture_;
  if (!s.Use()) return 0;
  s.FlushDraws();
  if (!c.program) {
    c.program = Program();
    glGenVertexArrays(1, &c.vertexArray);
    glGenBuffers(1, &c.buffer);
  }
  glBindVertexArray(c.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, c.buffer);
  // Points, then lines, then triangles: Draw works out its offsets from this order. With 2, 4 and
  // 3 vertices the kinds start at 0, 2 and 6, and 36 floats give a count of 9.
  std::vector<float> all = c.points;
  all.insert(all.end(), c.lines.begin(), c.lines.end());
  all.insert(all.end(), c.triangles.begin(), c.triangles.end());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(float)), all.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers this buffer and layout, so Draw binds only the vertex array.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  s.RebindDevice();
  return static_cast<int>(all.size() / 4);
}

void FrameFloor::Draw() {
  Context::Impl& s = context_.impl();
  const Capture& c = *capture_;
  // The program stays 0 until a Stop has found the context usable, so before that there is nothing
  // to draw.
  if (!c.program || !s.Use()) return;
  s.FlushDraws();
  if (c.depth && !s.depthAttached) s.EnsureDepth();
  // The triangles were culled when captured; the device's states come back afterwards.
  glDisable(GL_CULL_FACE);
  // `have` is left unchanged here because the same test below puts GL back to it.
  if (c.depth != s.have.depthTest) c.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glUseProgram(c.program);
  glBindVertexArray(c.vertexArray);
  const GLint points = static_cast<GLint>(c.points.size() / 4);
  const GLint lines = static_cast<GLint>(c.lines.size() / 4);
  const GLint triangles = static_cast<GLint>(c.triangles.size() / 4);
  if (points) glDrawArrays(GL_POINTS, 0, points);
  if (lines) glDrawArrays(GL_LINES, points, lines);
  if (triangles) glDrawArrays(GL_TRIANGLES, points + lines, triangles);
  if (s.have.cull != Cull::None) glEnable(GL_CULL_FACE);
  if (c.depth != s.have.depthTest)
    s.have.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  s.RebindDevice();
}

}  // namespace gfx
