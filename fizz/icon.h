// The program's icon: a wobbly ring of pale points on night blue.
#pragma once

#include <vector>

#include "form/canvas.h"

// `size` pixels square, rows top to bottom, 0x00BBGGRR.
std::vector<form::Color> FizzIcon(int size);
