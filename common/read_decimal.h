// The decimal reader behind the programs' number fields; pairs with common/chars.h.
// offers: one locale-free, saturating reading of a typed text as a float; not offered: integers,
// hexadecimal, "inf" or "nan" spellings, any text beyond the first kDecimalChars characters.
#pragma once

#include <cstddef>
#include <string>

namespace common {

// What a 100-byte text buffer holds: the first 99 characters of a text are read.
constexpr size_t kDecimalChars = 99;

// Leading white space, a sign, digits, a point, digits, an exponent; reading stops at the first
// character that does not fit and text without a digit gives 0. The number is read exactly into
// a double, then rounded to float; values beyond the float range saturate at the largest finite
// float of their sign, tiny ones become 0.
float ReadDecimal(const std::string& text);

}  // namespace common
