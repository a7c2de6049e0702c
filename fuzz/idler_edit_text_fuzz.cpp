// libFuzzer: idler's edit texts. Whatever is typed, the float read is finite, and a repaired
// text reads back without a further repair (to the same value, for the integer), so the
// change event that writing it raises settles.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "idler/edit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const IntReading i = ReadIntText(text);
  if (i.repaired) {
    const IntReading again = ReadIntText(i.text);
    FUZZ_CHECK(!again.repaired);
    FUZZ_CHECK(again.value == i.value);
  }

  const FloatReading f = ReadFloatText(text);
  FUZZ_CHECK(std::isfinite(f.value));
  if (f.repaired) {
    const FloatReading again = ReadFloatText(f.text);
    FUZZ_CHECK(!again.repaired);
    FUZZ_CHECK(std::isfinite(again.value));
  }
  return 0;
}
