// Result codes of the 3-D layer: 0 for success, negative for failure, each with a readable name.
// offers: the codes the layer returns, Failed, ResultText; not offered: exceptions.
#pragma once

#include <cstdint>
#include <string>

namespace gfx {

using Result = int32_t;

constexpr Result kOk = 0;
// Unspecified failure; also what every call on a dead or unready context gives (E_FAIL).
constexpr Result kFail = static_cast<Result>(0x80004005u);
constexpr Result kInvalidArg = static_cast<Result>(0x80070057u);
constexpr Result kOutOfMemory = static_cast<Result>(0x8007000Eu);
// No OpenGL context could be made for the view (no display, no driver, no framebuffer objects).
constexpr Result kNoDevice = static_cast<Result>(0xC8770BBDu);
// The browser gives the page no WebGL2 (the 3-D view in a web page).
constexpr Result kNoWebGL2 = static_cast<Result>(0x8876086Au);
// The GL context under the view was rebuilt: device states and the back buffer are gone and
// the context must be created again.
constexpr Result kContextLost = static_cast<Result>(0x887601C2u);

constexpr bool Failed(Result r) {
  return r < 0;
}

// A short readable name such as "no 3-D device available"; unknown codes give their hex value.
std::string ResultText(Result r);

}  // namespace gfx
