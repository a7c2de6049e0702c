// The program icon of curlicue: two white spirals winding in, on the window's wine red.
#pragma once

#include <vector>

#include "form/canvas.h"

// `size` pixels square, rows top to bottom, 0x00BBGGRR.
std::vector<form::Color> CurlicueIcon(int size);
