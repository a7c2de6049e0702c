// libFuzzer: curlicue's number reader. Every text reads as a finite float, and only its
// first 99 characters count.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "curlicue/read_number.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const float v = ReadNumber(text);
  FUZZ_CHECK(std::isfinite(v));
  if (text.size() > 99) {
    const float head = ReadNumber(text.substr(0, 99));
    FUZZ_CHECK(std::memcmp(&v, &head, sizeof v) == 0);
  }
  return 0;
}
