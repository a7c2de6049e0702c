// Locale-free, saturating readers for the edit fields, and the formatter that writes them.
#include "yoyo/fieldtext.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a 100-byte text buffer holds: the first 99 characters.
constexpr size_t kFieldChars = 99;

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips blanks and reads a sign; returns the position after them.
size_t SkipSign(const std::string& s, size_t i, bool& negative) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  return i;
}

}  // namespace

int32_t FieldInt(const std::string& text) {
  const std::string s = text.substr(0, kFieldChars);
  bool negative = false;
  size_t i = SkipSign(s, 0, negative);
  int64_t value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;  // saturated
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

float FieldFloat(const std::string& text) {
  const std::string s = text.substr(0, kFieldChars);
  bool negative = false;
  size_t i = SkipSign(s, 0, negative);
  // The longest prefix of the form digits [. digits] [e [sign] digits].
  const size_t start = i;
  size_t mantissaDigits = 0;
  int leadPower = 0;  // decimal position of the first significant digit, for range checks
  bool seenSignificant = false, afterPoint = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      ++mantissaDigits;
      if (c != '0' && !seenSignificant) seenSignificant = true;
      if (!afterPoint && seenSignificant) ++leadPower;
      if (afterPoint && !seenSignificant) --leadPower;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return 0.0f;
  size_t end = i;
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      for (; j < s.size() && IsDigit(s[j]); ++j)
        exponent = std::min<int64_t>(exponent * 10 + (s[j] - '0'), 1000000);
      if (expNegative) exponent = -exponent;
      end = j;
    }
  }
  double value = 0.0;
#if defined(__cpp_lib_to_chars)
  const auto r = std::from_chars(s.data() + start, s.data() + end, value);
  if (r.ec == std::errc::result_out_of_range)
    value = leadPower + exponent > 0 ? DBL_MAX : 0.0;  // too large, or too small to show
  else if (r.ec != std::errc())
    value = 0.0;
#else
  // A standard library without decimal reading of floating point (the web build's): strtod,
  // whose C locale nothing there changes, on the same scanned text.
  const std::string scanned(s.data() + start, s.data() + end);
  errno = 0;
  value = std::strtod(scanned.c_str(), nullptr);
  if (errno == ERANGE) value = leadPower + exponent > 0 ? DBL_MAX : 0.0;
#endif
  if (value > FLT_MAX) value = FLT_MAX;
  float f = static_cast<float>(value);
  return negative ? -f : f;
}

std::string FieldFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}
