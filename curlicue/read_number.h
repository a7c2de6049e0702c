// Reads a setting typed into one of curlicue's edit fields; pairs with TForm1::Rebuild.
#pragma once

#include <string>

#include "common/read_decimal.h"

// The first 99 characters are read as a decimal number: leading white space, sign, digits,
// point, digits, exponent; reading stops at the first character that does not fit. Text
// without a number gives 0. Only decimal notation counts ("nan", "inf", "0x1p3" read as 0);
// values beyond the float range saturate at the largest finite float, tiny ones become 0.
inline float ReadNumber(const std::string& text) {
  return common::ReadDecimal(text);
}
