// The program icon of vorn: a ring of dots in the rainbow bands they sort into, around the
// attractor, on black.
#pragma once

#include <vector>

#include "form/canvas.h"

// `size` pixels square, rows top to bottom, 0x00BBGGRR.
std::vector<form::Color> VornIcon(int size);
