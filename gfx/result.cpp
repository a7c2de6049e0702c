// Readable names of the layer's result codes.
#include "gfx/result.h"

#include <cstdio>

namespace gfx {

// Maps each known code to a fixed phrase; other values leave the switch and are printed as their
// unsigned 32-bit pattern, so -1 gives "unknown result 0xFFFFFFFF", which fits the buffer.
std::string ResultText(Result r) {
  switch (r) {
    case kOk:
      return "no error";
    case kFail:
      return "unspecified failure";
    case kInvalidArg:
      return "invalid argument";
    case kOutOfMemory:
      return "out of memory";
    case kNoDevice:
      return "no 3-D device available";
    case kNoWebGL2:
      return "this browser gives the page no WebGL2";
    case kContextLost:
      return "the 3-D context was lost";
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "unknown result 0x%08X", static_cast<unsigned>(r));
  return buf;
}

}  // namespace gfx
