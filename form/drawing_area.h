// A program's drawing area copied out as a picture, for the clips and pictures saved from it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "form/canvas.h"

namespace form {

// Copies the drawing area as it is now into `pixels` (0x00RRGGBB, width x height, rows top to
// bottom; the top byte may be anything); false when there is no picture to take.
using DrawingArea = std::function<bool(std::vector<uint32_t>& pixels, int& width, int& height)>;

// The canvas's rows from `top` down, all of its width.
inline bool CopyCanvas(const Canvas& c, int top, std::vector<uint32_t>& pixels, int& width,
                       int& height) {
  width = c.Width();
  height = c.Height() - top;
  if (width <= 0 || height <= 0 || top < 0) return false;
  const uint32_t* first = c.Native() + static_cast<size_t>(top) * width;
  pixels.assign(first, first + static_cast<size_t>(width) * height);
  return true;
}

}  // namespace form
