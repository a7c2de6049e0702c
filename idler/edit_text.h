// Reading numbers typed into the idler's edit fields. The form writes `text` back into the
// edit when `repaired` is set; the repaired text always reads back unrepaired, so the change
// event that the write raises settles after one more reading.
#pragma once

#include <cstdint>
#include <string>

// Only the first kEditCopyLength characters of a text are checked and read; the rest is
// ignored.
constexpr size_t kEditCopyLength = 43;

struct IntReading {
  int32_t value = 0;
  bool repaired = false;
  std::string text;  // "%d" of the value, when repaired
};

struct FloatReading {
  float value = 0.0f;
  bool repaired = false;
  std::string text;  // "%f" of the value, when repaired
};

// Digits and '-' are allowed. A text with any other character loses its last character (the
// one just typed) and is rewritten as the integer it then reads as. Values beyond the 32-bit
// range saturate at its ends.
IntReading ReadIntText(const std::string& text);

// As ReadIntText, with '.' allowed too and a decimal number (with exponent) read. Values
// beyond the float range saturate at the largest finite float of that sign.
FloatReading ReadFloatText(const std::string& text);
