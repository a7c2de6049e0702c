// Small helpers the test files share: reading a file whole, and the pixel classes the window
// tests count.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace test_util {

// The whole file at `path`, byte for byte; empty when it cannot be read.
inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Pixels as 0xRRGGBB.
inline bool IsWhite(uint32_t p) {
  return p == 0xffffff;
}
inline bool IsBlack(uint32_t p) {
  return p == 0x000000;
}

}  // namespace test_util
