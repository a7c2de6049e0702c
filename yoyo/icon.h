// The program icon of yoyo: a cube on its string before a ring of surface points, on black.
#pragma once

#include <vector>

#include "form/canvas.h"

// `size` pixels square, rows top to bottom, 0x00BBGGRR.
std::vector<form::Color> YoyoIcon(int size);
