// vorn's controls as the command line sets them (--dots, --twist, ...): each moves its slider
// or clicks its button as a user would at start. Pairs with tform1.h and main.cpp.
#pragma once

#include <vector>

#include "form/setting.h"
#include "vorn/tform1.h"

// The settings, with the ranges of the controls they move.
const std::vector<form::Setting>& Settings();
// Applies the settings in the order given.
void ApplySettings(vorn::TForm1& form, const std::vector<form::GivenSetting>& given);
// The settings that bring the controls at start to the state they show now, each in the
// table's name with the value as its control holds it, in an order that applies them so.
std::vector<form::GivenSetting> CurrentSettings(const vorn::TForm1& form);
