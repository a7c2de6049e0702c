// One frame of an animated WebP clip as a still lossless WebP: the whole picture, or only the
// rectangle that changed since the frame before, with the pixels that stayed the same left
// transparent (blended over what is there), which packs trails and still backgrounds to
// almost nothing. Also the way back: a stored frame drawn onto a picture, and a picture
// scaled to fit another size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace form {

// A frame's place in a clip of its own size and its bytes (a whole still WebP file).
struct WebpFrame {
  int x = 0, y = 0, w = 0, h = 0;  // x and y even, as the container needs
  bool blend = false;              // transparent pixels keep what was there
  std::string webp;
};

enum class FrameResult { kEncoded, kUnchanged, kFailed };

// Encodes `pixels` (width x height, 0x00RRGGBB, the top byte ignored, rows `stride` pixels
// apart). With `before` (the frame before at the same size, rows `width` apart) only what
// changed; kUnchanged when nothing did. kFailed with `error` said.
FrameResult EncodeWebpFrame(const uint32_t* pixels, int width, int height, size_t stride,
                            const uint32_t* before, WebpFrame& out, std::string& error);

// Draws a frame made by EncodeWebpFrame onto `picture` (width x height, 0x00RRGGBB) at its
// place. False when its bytes do not decode or do not fit.
bool DrawWebpFrame(const WebpFrame& frame, std::vector<uint32_t>& picture, int width, int height);

// `from` (fw x fh) scaled to fit `to` (tw x th), nearest pixel, centred on black.
void ScaleToFit(const uint32_t* from, int fw, int fh, std::vector<uint32_t>& to, int tw, int th);

}  // namespace form
