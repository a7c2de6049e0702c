// Number reading in the manner of the C library's atoi and atof, but with defined results for
// any text: no hexadecimal, infinity or NaN spellings, and saturation instead of overflow.
#include "idler/edit_text.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/chars.h"

namespace {

using common::IsDigit;
using common::IsSpace;

bool AllAllowed(const std::string& s, const char* extra) {
  for (char c : s)
    if (!IsDigit(c) && !std::strchr(extra, c)) return false;
  return true;
}

// Leading white space, an optional sign, digits up to the first other character; 0 if none.
int32_t ParseInt(const std::string& s) {
  const long long v = std::strtoll(s.c_str(), nullptr, 10);  // saturates at its own range
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The longest prefix of the form [space][sign]digits[.digits][(e|E)[sign]digits], read
// through strtof; 0 when it holds no digit.
float ParseFloat(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && IsSpace(s[i])) ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0f;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  const std::string number = s.substr(0, i);
  const float v = std::strtof(number.c_str(), nullptr);
  if (std::isinf(v)) return v > 0 ? FLT_MAX : -FLT_MAX;
  return v;
}

}  // namespace

IntReading ReadIntText(const std::string& text) {
  std::string copy = text.substr(0, kEditCopyLength);
  IntReading r;
  if (!AllAllowed(copy, "-")) {
    copy.pop_back();  // typing adds at the end: drop the character just typed
    r.repaired = true;
    r.text = std::to_string(ParseInt(copy));
  }
  r.value = ParseInt(copy);
  return r;
}

FloatReading ReadFloatText(const std::string& text) {
  std::string copy = text.substr(0, kEditCopyLength);
  FloatReading r;
  if (!AllAllowed(copy, "-.")) {
    copy.pop_back();
    r.repaired = true;
    char buf[64];  // the largest float prints as 47 characters
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(ParseFloat(copy)));
    r.text = buf;
  }
  r.value = ParseFloat(copy);
  return r;
}
