// curlicue's settings: a number is typed into its field, a box is toggled and a button is
// clicked when it shows the other state; each of these restarts the trees, as by hand.
#include "curlicue/settings.h"

using curlicue::TForm1;

const std::vector<form::Setting>& Settings() {
  using K = form::Setting::Kind;
  // The fields take any number; these ranges keep to trees that grow and stop in seconds.
  static const std::vector<form::Setting> settings = {
      {"frequency", K::kReal, 0.1, 100, nullptr, "the spawn frequency (the field beside PI and /)"},
      {"multiply", K::kSwitch, 0, 0, nullptr,
       "the / button at X: the spawn period is pi times the frequency, not divided by it"},
      {"out", K::kSwitch, 0, 0, nullptr, "the Out box: out-branching children grow (on)"},
      {"out-size", K::kReal, 0, 2, nullptr, "the size of out-branching children"},
      {"in", K::kSwitch, 0, 0, nullptr, "the In box: in-branching children grow (on)"},
      {"in-size", K::kReal, 0, 2, nullptr, "the size of in-branching children"},
      {"spawn-delay", K::kReal, 0, 20, nullptr, "Spn Dly: the delay before a spiral spawns"},
      {"parent-decay", K::kReal, -1, 1, nullptr,
       "Parent: how fast a parent's influence on its children decays"},
      {"start", K::kChoice, 0, 0, "out in", "Start Out / Start In: the first child's branching"},
  };
  return settings;
}

void ApplySettings(TForm1& f, const std::vector<form::GivenSetting>& given) {
  bool typed = false;
  for (const form::GivenSetting& s : given) {
    const bool on = s.number != 0.0;
    form::Edit* field = s.name == "frequency"      ? &f.Edit1
                        : s.name == "out-size"     ? &f.Edit2
                        : s.name == "in-size"      ? &f.Edit3
                        : s.name == "spawn-delay"  ? &f.Edit4
                        : s.name == "parent-decay" ? &f.Edit5
                                                   : nullptr;
    if (field) {
      field->SetText(s.text);
      typed = true;
    } else if (s.name == "multiply" && f.MultMode != on) {
      f.MultButton.Click();
    } else if (s.name == "out" && f.CheckBox1.Checked() != on) {
      f.CheckBox1.UserToggle();
    } else if (s.name == "in" && f.CheckBox2.Checked() != on) {
      f.CheckBox2.UserToggle();
    } else if (s.name == "start" && f.StartDir != (s.number == 0.0 ? 1 : 0)) {
      f.Button3.Click();
    }
  }
  if (typed) f.Rebuild();
}

std::vector<form::GivenSetting> CurrentSettings(const TForm1& f) {
  // Fields as typed: ReadSetting tells a number from anything else.
  auto field = [](const char* name, const form::Edit& e) {
    return form::GivenSetting{name, 0.0, e.Text()};
  };
  auto on = [](const char* name, bool v) {
    return form::GivenSetting{name, v ? 1.0 : 0.0, v ? "1" : "0"};
  };
  return {field("frequency", f.Edit1),
          on("multiply", f.MultMode),
          on("out", f.CheckBox1.Checked()),
          field("out-size", f.Edit2),
          on("in", f.CheckBox2.Checked()),
          field("in-size", f.Edit3),
          field("spawn-delay", f.Edit4),
          field("parent-decay", f.Edit5),
          {"start", f.StartDir == 1 ? 0.0 : 1.0, f.StartDir == 1 ? "out" : "in"}};
}
