// The program's icon: a ring of pale points on night blue, kIconSize pixels square.
#pragma once

#include <vector>

#include "form/canvas.h"

constexpr int kIconSize = 32;

std::vector<form::Color> FizzIcon();
