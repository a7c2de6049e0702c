// Reading the numbers typed into curlicue's edit fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "curlicue/read_number.h"

namespace {

// Both tests compare with EXPECT_EQ, so the reader must return the very float the literal gives,
// not one close to it. Zero is the exception: -0.0f equals 0.0f, so the sign of a vanished
// "-1e-999" is not checked.
struct Case {
  std::string text;
  float expected;
};

TEST(ReadNumber, ReadsTheLeadingDecimalNumber) {
  const Case cases[] = {
      {"5.974", 5.974f},  {"-.02", -0.02f},    {"  \t+3.7", 3.7f},
      {"0.31xyz", 0.31f}, {"1.5e-3", 0.0015f}, {"2E2", 200.0f},
      {"5e3.2", 5000.0f}, {"7e", 7.0f},  // an exponent needs digits
      {"7e+", 7.0f},      {"4.", 4.0f},        {"-0", 0.0f},
      {"", 0.0f},         {"abc", 0.0f},       {".", 0.0f},
      {"-", 0.0f},        {"+.e5", 0.0f},      {"nan", 0.0f},  // only decimal notation counts
      {"inf", 0.0f},      {"-infinity", 0.0f}, {"0x10", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(ReadNumber(c.text), c.expected);
  }
}

TEST(ReadNumber, OutOfRangeSaturatesOrVanishes) {
  const Case cases[] = {
      {"1e999", FLT_MAX},
      {"-1e999", -FLT_MAX},
      {"3.5e38", FLT_MAX},  // beyond float, within double
      {"0.0001e99999999999999999999", FLT_MAX},
      {"1e-999", 0.0f},
      {"-1e-999", 0.0f},
      {"1e-50", 0.0f},
      {"1000e-1002", 0.0f},
      {"0.00000000000000000001e-400", 0.0f},
      {std::string(100000, '9'), FLT_MAX},
  };
  for (const Case& c : cases) {
    // Only the first 40 characters are traced, since one case is 100000 digits long.
    SCOPED_TRACE("text \"" + c.text.substr(0, 40) + "\"");
    EXPECT_EQ(ReadNumber(c.text), c.expected);
  }
}

TEST(ReadNumber, ReadsOnlyTheFirst99Characters) {
  // 97 spaces and both digits make 99 characters. One space more leaves only the "1" in reach, and
  // 99 spaces leave no digit at all, which reads as 0 like an empty text.
  EXPECT_EQ(ReadNumber(std::string(97, ' ') + "12"), 12.0f);
  EXPECT_EQ(ReadNumber(std::string(98, ' ') + "12"), 1.0f);
  EXPECT_EQ(ReadNumber(std::string(99, ' ') + "12"), 0.0f);
}

}  // namespace
