// Internal to the 3-D layer: what GL says about a shader or program that failed to compile or
// link, printed on standard error so a driver's refusal names its reason.
#pragma once

#include <cstdio>
#include <string>

#include "gfx/gl_api.h"

namespace gfx {

// `what` names the object in the message ("vertex shader", "shader program").
inline void PrintInfoLog(GLuint object, const char* what) {
  const bool shader = glIsShader(object) == GL_TRUE;
  GLint length = 0;
  if (shader)
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  GLsizei written = 0;
  if (length > 0) {
    if (shader)
      glGetShaderInfoLog(object, length, &written, log.data());
    else
      glGetProgramInfoLog(object, length, &written, log.data());
  }
  log.resize(static_cast<size_t>(written > 0 ? written : 0));
  std::fprintf(stderr, "GL %s failed%s%s\n", what, log.empty() ? "" : ": ", log.c_str());
}

}  // namespace gfx
