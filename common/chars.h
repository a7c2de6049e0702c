// Character classes of typed text in the C locale, whatever locale the program runs in.
#pragma once

namespace common {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Space, tab, newline, vertical tab, form feed, carriage return: what isspace accepts in "C".
inline bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace common
