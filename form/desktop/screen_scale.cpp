// The scale chosen for a screen: the desktop's Xft.dpi setting first, as the toolkits of a
// desktop read it, else the DPI the X screen reports.
#include "form/desktop/screen_scale.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace form {
namespace {

// The value of the resource line "Xft.dpi:" in the resource manager's text, or 0.
double XftDpi(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 7, "Xft.dpi") != 0) continue;
    size_t at = line.find_first_not_of(" \t", start + 7);
    if (at == std::string::npos || line[at] != ':') continue;
    std::istringstream value(line.substr(at + 1));
    value.imbue(std::locale::classic());
    double dpi = 0.0;
    if (value >> dpi && std::isfinite(dpi) && dpi > 0.0) return dpi;
  }
  return 0.0;
}

}  // namespace

double ChooseScale(double asked, const std::string& resources, int width_px, int width_mm) {
  if (asked > 0.0) return asked;
  double dpi = XftDpi(resources);
  if (dpi <= 0.0 && width_px > 0 && width_mm > 0) dpi = width_px * 25.4 / width_mm;
  if (!(dpi > 0.0)) return 1.0;
  return std::clamp(std::round(dpi / 96.0 * 4.0) / 4.0, 1.0, 4.0);
}

}  // namespace form
