// curlicue's controls as the command line sets them (--frequency, --out-size, ...): the
// panel's fields, boxes and buttons set as a user would at start. Pairs with tform1.h.
#pragma once

#include <vector>

#include "curlicue/tform1.h"
#include "form/setting.h"

// The settings, with the ranges they take.
const std::vector<form::Setting>& Settings();
// Applies the settings in the order given; the new values of fields take effect together at
// the end, as Enter in a field makes them.
void ApplySettings(curlicue::TForm1& form, const std::vector<form::GivenSetting>& given);
// The settings that bring the controls at start to the state they show now, each in the
// table's name with the value as its control holds it, in an order that applies them so.
std::vector<form::GivenSetting> CurrentSettings(const curlicue::TForm1& form);
