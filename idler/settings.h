// idler's controls as the command line sets them (--trails, --erase): as a user would at
// start, the check box toggled and the hidden field's text written. Pairs with tform1.h.
#pragma once

#include <vector>

#include "form/desktop/command_line.h"
#include "idler/tform1.h"

// The settings, with the ranges of the controls they set.
const std::vector<form::Setting>& Settings();
// Applies opt.settings in the order given.
void ApplySettings(idler::TForm1& form, const form::Options& opt);
