// Internal to the 3-D layer: the GL declarations the device is written against, the subset that
// OpenGL 3.3 core, OpenGL ES 3.0 and WebGL2 share (emscripten's GLES 3 header in the browser).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
