// A program's settings in its page's address (form/link_settings.h), applied at start and
// kept up to date as the user changes the controls, so that the address shares the toy as it
// is. offers: one call for a program's main, the hook the page's events call.
#pragma once

#include <functional>
#include <vector>

#include "form/setting.h"

namespace form::web {

using ApplySettingsFn = std::function<void(const std::vector<GivenSetting>&)>;
using CurrentSettingsFn = std::function<std::vector<GivenSetting>()>;

// Reads the settings of `table` from the address and applies them in the order given; what is
// refused is said on the page. From then on the address follows the controls: `current`
// gives their state as settings, and those that differ from the state before any setting go
// into the address after the page's own options.
void UseLinkSettings(const std::vector<Setting>& table, const ApplySettingsFn& apply,
                     CurrentSettingsFn current);

// A user's event was handled: the address follows the controls.
void AfterUserEvent();

}  // namespace form::web
