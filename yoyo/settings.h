// yoyo's controls as the command line sets them (--vertices, --nodes, ..., --fill, --pov): as
// a user would at start, the fields typed and Regenerate pressed, the buttons clicked.
// Pairs with yoyodlg.h.
#pragma once

#include <vector>

#include "form/setting.h"
#include "yoyo/yoyodlg.h"

// The settings, with the ranges they take.
const std::vector<form::Setting>& Settings();
// Applies the settings in the order given; when a field was given, the start-up generation is
// cancelled and a new one started from the fields, as two clicks on Regenerate do.
void ApplySettings(CYoyoDlg& dialog, const std::vector<form::GivenSetting>& given);
// The settings that bring the controls at start to the state they show now, each in the
// table's name with the value as its control holds it, in an order that applies them so.
std::vector<form::GivenSetting> CurrentSettings(const CYoyoDlg& dialog);
