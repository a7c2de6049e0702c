// The measured frame rate drawn into a corner of a picture: "59.8 fps" in a small built-in
// bitmap font, white on a black box, so that it reads on any picture.
// offers: drawing the figure into 0x00RRGGBB rows, the box it takes;
// not offered: other texts, fonts or colours.
#pragma once

#include <cstddef>
#include <cstdint>

namespace form {

struct OverlayBox {
  int x = 0, y = 0, w = 0, h = 0;  // empty when nothing was drawn
};

// The font's size for a picture `height` pixels high: 2 (twice the size) from 1000 up, else 1.
int FrameRateScale(int height);
// The box the figure takes at the bottom-left corner of a width x height picture, clipped to
// it; the same for every figure, so that a larger one never leaves an old one showing.
OverlayBox FrameRateBox(int width, int height, int scale);

// Draws `fps` into the box at the bottom-left corner of the `width` x `height` picture whose
// row y starts at pixels + y * stride, with the font at `scale` (0: FrameRateScale(height)).
// Returns the box drawn.
OverlayBox DrawFrameRate(uint32_t* pixels, size_t stride, int width, int height, double fps,
                         int scale = 0);

}  // namespace form
