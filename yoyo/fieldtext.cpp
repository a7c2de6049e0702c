// Locale-free, saturating readers for the edit fields, and the formatter that writes them.
#include "yoyo/fieldtext.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "common/chars.h"
#include "common/read_decimal.h"

namespace {

// Skips blanks and reads a sign; returns the position after them.
size_t SkipSign(const std::string& s, size_t i, bool& negative) {
  while (i < s.size() && common::IsSpace(s[i])) ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  return i;
}

}  // namespace

// Any text without a leading number gives 0, since the digit loop then never runs.
int32_t FieldInt(const std::string& text) {
  const std::string s = text.substr(0, common::kDecimalChars);
  bool negative = false;
  size_t i = SkipSign(s, 0, negative);
  int64_t value = 0;
  for (; i < s.size() && common::IsDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    // The limit is one above INT32_MAX so that "-2147483648" keeps its full magnitude. Cutting
    // back after each digit also keeps the next value * 10 far inside 64 bits, however many digits
    // follow.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;  // saturated
  }
  if (negative) return static_cast<int32_t>(-value);
  // A positive 2147483648 comes down to 2147483647 here; the negative case above needs no such
  // cut.
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

float FieldFloat(const std::string& text) {
  return common::ReadDecimal(text);
}

std::string FieldFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    // One extra char for the terminating zero that vsnprintf writes; it is left out of the string.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}
