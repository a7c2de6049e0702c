// libFuzzer: yoyo's field texts. Every text reads as a finite float and a defined integer,
// from its first 99 characters only, and an integer the dialog writes back reads as itself.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/check.h"
#include "yoyo/fieldtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t n = FieldInt(text);
  const float x = FieldFloat(text);
  FUZZ_CHECK(std::isfinite(x));
  FUZZ_CHECK(FieldInt(FieldFormat("%d", n)) == n);
  FUZZ_CHECK(std::isfinite(FieldFloat(FieldFormat("%.3f", x))));
  if (text.size() > 99) {
    const std::string head = text.substr(0, 99);
    const float hx = FieldFloat(head);
    FUZZ_CHECK(FieldInt(head) == n);
    FUZZ_CHECK(std::memcmp(&hx, &x, sizeof x) == 0);
  }
  return 0;
}
