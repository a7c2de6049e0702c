// The program icon of idler: white specks swirling about the attractor, on black.
#pragma once

#include <vector>

#include "form/canvas.h"

// `size` pixels square, rows top to bottom, 0x00BBGGRR.
std::vector<form::Color> IdlerIcon(int size);
