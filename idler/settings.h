// idler's controls as the command line sets them (--trails, --erase): as a user would at
// start, the check box toggled and the hidden field's text written. Pairs with tform1.h.
#pragma once

#include <vector>

#include "form/setting.h"
#include "idler/tform1.h"

// The settings, with the ranges of the controls they set.
const std::vector<form::Setting>& Settings();
// Applies the settings in the order given.
void ApplySettings(idler::TForm1& form, const std::vector<form::GivenSetting>& given);
// The settings that bring the controls at start to the state they show now, each in the
// table's name with the value as its control holds it, in an order that applies them so.
std::vector<form::GivenSetting> CurrentSettings(const idler::TForm1& form);
