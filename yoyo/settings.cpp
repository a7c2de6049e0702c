// yoyo's settings: numbers go into their fields, the choices click their buttons.
#include "yoyo/settings.h"

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<form::Setting>& Settings() {
  using K = form::Setting::Kind;
  static const std::vector<form::Setting> settings = {
      {"vertices", K::kWhole, 0, CYoyoDlg::kMaxVerts, nullptr, "Num Verts: the cloud's points"},
      {"nodes", K::kWhole, 0, CYoyoDlg::kMaxNodes, nullptr, "Nodes: the nodes on the ring"},
      {"radius", K::kReal, 0, 100, nullptr, "Rad: the ring's radius"},
      {"mass", K::kReal, 0, 100, nullptr, "Mass: every node's mass"},
      {"power", K::kReal, 0, 10, nullptr, "Pow: every node's power"},
      {"level", K::kReal, 0, 100, nullptr, "Level: the field's value on the surface"},
      {"range", K::kReal, 0, 10, nullptr, "Rnge: the band around the level"},
      {"fill", K::kChoice, 0, 0, "tex wire point",
       "the tex, wire and point buttons: cubes drawn solid, as wire frames or as points"},
      {"pov", K::kSwitch, 0, 0, nullptr, "POV: the camera rides one yoyo"},
  };
  return settings;
}

void ApplySettings(CYoyoDlg& d, const std::vector<form::GivenSetting>& given) {
  bool typed = false;
  for (const form::GivenSetting& s : given) {
    // The names must match the table in Settings. One that belongs to no edit field gives null and
    // goes on to the button branches below.
    form::Edit* field = s.name == "vertices" ? &d.NumVerts
                        : s.name == "nodes"  ? &d.Nodes
                        : s.name == "radius" ? &d.Rad
                        : s.name == "mass"   ? &d.Mass
                        : s.name == "power"  ? &d.Pow
                        : s.name == "level"  ? &d.Level
                        : s.name == "range"  ? &d.Rnge
                                             : nullptr;
    if (field) {
      field->SetText(s.text);
      typed = true;
    } else if (s.name == "fill") {
      // A click presses the button down, then its handler runs.
      form::ToggleButton* buttons[] = {&d.Tex, &d.Wire, &d.Point};
      // The number is the position of the word in "tex wire point", so the buttons must stand in
      // that same order: wire is 1 and picks d.Wire.
      buttons[static_cast<int>(s.number)]->SetChecked(true);
      buttons[static_cast<int>(s.number)]->Click();
    } else if (s.name == "pov") {
      d.POV.SetChecked(s.number != 0.0);
      d.POV.Click();
    }
  }
  // Generation waits until all settings are in, so several fields cost one new cloud. Fields not
  // given keep the text the start-up generation put there: with just nodes given, the vertices
  // stay at 1600.
  if (!typed) return;
  // The button is a toggle: while a cloud is being generated, a click just stops it, and a second
  // one is needed to start from the fields. When nothing is running, this extra click would start
  // a cloud and the next would cancel it.
  if (d.generating) d.Regenerate.Click();  // cancels the start-up generation
  d.Regenerate.Click();
}

std::vector<form::GivenSetting> CurrentSettings(const CYoyoDlg& d) {
  // Fields as typed: ReadSetting tells a number from anything else.
  auto field = [](const char* name, const form::Edit& e) {
    // The number stays 0 because ApplySettings uses just the text of a field.
    return form::GivenSetting{name, 0.0, e.Text()};
  };
  // With neither wire nor point pressed the answer is tex, which matches the scene's initial solid
  // fill mode. The value indexes words below, so both follow the table's order.
  const int fill = d.Wire.Checked() ? 1 : d.Point.Checked() ? 2 : 0;
  const char* const words[] = {"tex", "wire", "point"};
  return {field("vertices", d.NumVerts),
          field("nodes", d.Nodes),
          field("radius", d.Rad),
          field("mass", d.Mass),
          field("power", d.Pow),
          field("level", d.Level),
          field("range", d.Rnge),
          {"fill", static_cast<double>(fill), words[fill]},
          {"pov", d.POV.Checked() ? 1.0 : 0.0, d.POV.Checked() ? "1" : "0"}};
}
