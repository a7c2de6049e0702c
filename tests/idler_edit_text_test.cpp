// Reading the idler's edit fields: repair of typed text, saturation, over-long text, and
// that every repaired text reads back clean (so the change event it raises settles).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "idler/edit_text.h"

namespace {

// Runs tables of typed text through ReadIntText and ReadFloatText and checks the value read,
// whether the text was repaired, and the replacement text. A repaired row is then read a second
// time from its replacement, which must need no further repair. In rows without repair the
// expected replacement is left empty and not compared.
struct IntCase {
  std::string text;
  int32_t value;
  bool repaired;
  std::string written;
};

TEST(IdlerEditText, IntCases) {
  const std::string digits5000(5000, '7');
  // The last three rows pin the 43-character limit: after 42 zeros, "5x" puts the x in place 44,
  // where it goes unseen, while a lone "x" sits in place 43 and forces a repair. A later minus, as
  // in "12-3", ends the number without a repair.
  const IntCase cases[] = {
      {"0", 0, false, ""},
      {"-17", -17, false, ""},
      {"12a", 12, true, "12"},
      {"a12", 0, true, "0"},  // reads "a1"
      {"", 0, false, ""},
      {"-", 0, false, ""},
      {"12-3", 12, false, ""},
      {"3.1", 3, true, "3"},
      {" 7x", 7, true, "7"},
      {"2147483647", INT32_MAX, false, ""},
      {"2147483648", INT32_MAX, false, ""},
      {"-2147483649", INT32_MIN, false, ""},
      {"99999999999999999999999x", INT32_MAX, true, "2147483647"},
      {digits5000, INT32_MAX, false, ""},
      {std::string(43, '1') + "x", INT32_MAX, false, ""},  // beyond the 43rd: ignored
      {std::string(42, '0') + "5x", 5, false, ""},
      {std::string(42, '0') + "x", 0, true, "0"},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const IntReading r = ReadIntText(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.repaired, c.repaired);
    if (!c.repaired) continue;
    EXPECT_EQ(r.text, c.written);
    // "12a" is replaced by "12", which must read as 12 again with nothing left to repair.
    const IntReading again = ReadIntText(r.text);
    EXPECT_FALSE(again.repaired);
    EXPECT_EQ(again.value, r.value);
  }
}

struct FloatCase {
  std::string text;
  float value;
  bool repaired;
  std::string written;
};

TEST(IdlerEditText, FloatCases) {
  // FLT_MAX in full with six decimals, the exact text an overflowing repaired entry such as
  // "1e39x" must be given.
  const std::string max_text = "340282346638528859811704183484516925440.000000";
  const FloatCase cases[] = {
      {"3.1", 3.1f, false, ""},
      {"2", 2.0f, false, ""},
      {"2.5x", 2.5f, true, "2.500000"},
      {"3.1x", 3.1f, true, "3.100000"},
      {"", 0.0f, false, ""},
      {"-", 0.0f, false, ""},
      {".", 0.0f, false, ""},
      {"-.5", -0.5f, false, ""},
      {"1.2.3", 1.2f, false, ""},
      {"1e5", 1.0f, true, "1.000000"},  // reads "1e": no exponent digits
      {"1e39x", FLT_MAX, true, max_text},
      {"-1e39x", -FLT_MAX, true, "-" + max_text},
      {std::string(60, '9'), FLT_MAX, false, ""},
      {"0." + std::string(60, '0') + "1", 0.0f, false, ""},
      {"nanx", 0.0f, true, "0.000000"},
      {"infx", 0.0f, true, "0.000000"},
      {"0x1p3z", 0.0f, true, "0.000000"},
      {" 4.25 ", 4.25f, true, "4.250000"},
      {max_text, FLT_MAX, false, ""},  // 46 characters: the copy still reads the whole value
      {std::string(4000, '.'), 0.0f, false, ""},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const FloatReading r = ReadFloatText(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.repaired, c.repaired);
    if (!c.repaired) continue;
    EXPECT_EQ(r.text, c.written);
    // Only the flag is checked on this second read; six decimals cannot hold every float exactly.
    const FloatReading again = ReadFloatText(r.text);
    EXPECT_FALSE(again.repaired);
  }
}

}  // namespace
