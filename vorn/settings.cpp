// vorn's settings: a number becomes the nearest slider position, then the slider's own change
// handler runs; on/off settings click their button when it shows the other state.
#include "vorn/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using vorn::TForm1;

const std::vector<form::Setting>& Settings() {
  using K = form::Setting::Kind;
  static const std::vector<form::Setting> settings = {
      {"dots", K::kWhole, 1, 10000, nullptr, "Num slider: the number of dots, in its steps"},
      {"twist", K::kReal, 0, 6, nullptr, "Twist slider: the sideways turn"},
      {"gravity", K::kReal, 0, 4, nullptr, "Grav slider: the strength of the pull"},
      {"damp-a", K::kReal, 0, 1, nullptr,
       "Damp A slider: the first dot's damping, 0 none, 1 the dot stands still"},
      {"damp-b", K::kReal, 0, 1, nullptr, "Damp B slider: the last dot's damping, as Damp A"},
      {"linked", K::kSwitch, 0, 0, nullptr,
       "the } button: Damp A and Damp B move together (on at start)"},
      {"auto", K::kSwitch, 0, 0, nullptr,
       "the Mouse/Auto button: the attractor follows a path of its own"},
  };
  return settings;
}

void ApplySettings(TForm1& f, const std::vector<form::GivenSetting>& given) {
  // The slider position (0..1000) nearest to `value` on a scale of 0..`top`.
  auto position = [](double value, double top) {
    return static_cast<int>(std::lround(value / top * 1000.0));
  };
  for (const form::GivenSetting& s : given) {
    if (s.name == "dots")
      f.TrackBar5.UserMove(position(s.number - 1.0, f.World->capacity - 1.0));
    else if (s.name == "twist")
      f.TrackBar1.UserMove(position(s.number, 6.0));
    else if (s.name == "gravity")
      f.TrackBar2.UserMove(position(s.number, 4.0));
    else if (s.name == "damp-a")
      f.TrackBar3.UserMove(position(s.number, 1.0));
    else if (s.name == "damp-b")
      f.TrackBar4.UserMove(position(s.number, 1.0));
    else if (s.name == "linked" && f.Linked != (s.number != 0.0))
      f.Button4.Click();
    else if (s.name == "auto" && f.AutoMode != (s.number != 0.0))
      f.Button5.Click();
  }
}

namespace {

// The shortest text of a slider's value on a scale of 0..`top` that ApplySettings takes back
// to `position`.
std::string SliderText(int position, double top) {
  const double value = position * top / 1000.0;
  char text[32] = "";
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::lround(std::strtod(text, nullptr) / top * 1000.0) == position) break;
  }
  return text;
}

form::GivenSetting Slider(const char* name, const form::TrackBar& t, double top) {
  const std::string text = SliderText(t.Position(), top);
  return {name, std::strtod(text.c_str(), nullptr), text};
}

form::GivenSetting Switch(const char* name, bool on) {
  return {name, on ? 1.0 : 0.0, on ? "1" : "0"};
}

}  // namespace

std::vector<form::GivenSetting> CurrentSettings(const TForm1& f) {
  const int dots = f.World->count;
  // The link first: unlinking moves Damp B to Damp A, and a linked slider moves the other.
  return {{"dots", static_cast<double>(dots), std::to_string(dots)},
          Slider("twist", f.TrackBar1, 6.0),
          Slider("gravity", f.TrackBar2, 4.0),
          Switch("linked", f.Linked),
          Slider("damp-a", f.TrackBar3, 1.0),
          Slider("damp-b", f.TrackBar4, 1.0),
          Switch("auto", f.AutoMode)};
}
