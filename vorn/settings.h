// vorn's controls as the command line sets them (--dots, --twist, ...): each moves its slider
// or clicks its button as a user would at start. Pairs with tform1.h and main.cpp.
#pragma once

#include <vector>

#include "form/desktop/command_line.h"
#include "vorn/tform1.h"

// The settings, with the ranges of the controls they move.
const std::vector<form::Setting>& Settings();
// Applies opt.settings in the order given.
void ApplySettings(vorn::TForm1& form, const form::Options& opt);
