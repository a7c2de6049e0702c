// Decimal reading of typed text, independent of the C locale; see read_decimal.h.
#include "common/read_decimal.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "common/chars.h"

namespace common {

float ReadDecimal(const std::string& full) {
  const std::string text = full.substr(0, kDecimalChars);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const size_t start = i;
  bool seen_nonzero = false;
  int digits = 0;
  long int_digits = 0;
  while (i < n && IsDigit(text[i])) {
    if (text[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++int_digits;
    ++i;
    ++digits;
  }
  long frac_zeros = 0;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      if (!seen_nonzero) {
        if (text[i] == '0')
          ++frac_zeros;
        else
          seen_nonzero = true;
      }
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0.0f;
  // Decimal exponent of the first non-zero digit, to tell overflow from underflow.
  const long lead = int_digits > 0 ? int_digits - 1 : -(frac_zeros + 1);

  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exp_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) exp_negative = text[j++] == '-';
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) {
        if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (exp_negative) exponent = -exponent;
      i = j;
    }
  }

  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + i;
#if defined(__cpp_lib_to_chars)
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    value = lead + exponent > 0 ? DBL_MAX : 0.0;
  else if (result.ec != std::errc() || result.ptr != last)
    value = 0.0;  // cannot happen for the text scanned above; stay defined regardless
#else
  // A standard library without decimal reading of floating point (the web build's): strtod,
  // whose C locale nothing there changes, on the same scanned text.
  const std::string scanned(first, last);
  errno = 0;
  value = std::strtod(scanned.c_str(), nullptr);
  if (errno == ERANGE) value = lead + exponent > 0 ? DBL_MAX : 0.0;
#endif

  const float f = value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
  return negative ? -f : f;
}

}  // namespace common
