// The program icon of yoyo: a 32 x 32 picture drawn in code (a cube on its string).
#pragma once

#include <vector>

#include "form/canvas.h"

constexpr int kIconSize = 32;

// kIconSize x kIconSize pixels, rows top to bottom, 0x00BBGGRR; `background` fills the rest.
std::vector<form::Color> YoyoIcon(form::Color background);
