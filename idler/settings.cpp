// idler's settings: the Trails box toggles when it shows the other state; the erase delta
// goes through its field, whose own change handler reads it.
#include "idler/settings.h"

using idler::TForm1;

const std::vector<form::Setting>& Settings() {
  using K = form::Setting::Kind;
  static const std::vector<form::Setting> settings = {
      {"trails", K::kSwitch, 0, 0, nullptr,
       "the box at the top left: nothing is wiped, the specks leave coloured trails"},
      {"erase", K::kWhole, -2147483648.0, 2147483647.0, nullptr,
       "the erase delta: with trails, each frame first blacks out the specks of a step taken "
       "N frames back; 0 blacks out nothing"},
  };
  return settings;
}

void ApplySettings(TForm1& f, const std::vector<form::GivenSetting>& given) {
  for (const form::GivenSetting& s : given) {
    if (s.name == "trails" && f.Trails.Checked() != (s.number != 0.0))
      f.Trails.UserToggle();
    else if (s.name == "erase")
      f.Clear.SetText(s.text);
  }
}

std::vector<form::GivenSetting> CurrentSettings(const TForm1& f) {
  const bool trails = f.Trails.Checked();
  return {{"trails", trails ? 1.0 : 0.0, trails ? "1" : "0"},
          {"erase", static_cast<double>(f.eraseDelta), std::to_string(f.eraseDelta)}};
}
