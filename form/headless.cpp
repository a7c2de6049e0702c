// Command-line parsing for the headless mode; strict: every value must be whole and in range.
#include "form/headless.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace form {
namespace {

// Sets `out` only when the whole string is a decimal number from lo to hi. strtoll alone would
// skip a leading space, tab or newline and accept '+', so these are refused first, as is an empty
// string, which it would read as 0.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  if (!s || !*s || std::strchr(" \t\n+", *s)) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  // errno catches a number too large for long long, and `end` one with a tail, such as "12x".
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits at the first 'x': "640x480" gives "640" and "480". A second 'x' stays in the right half
// and fails there. w and h are set only when both halves are good.
bool ParseSize(const char* s, int& w, int& h) {
  const char* x = s ? std::strchr(s, 'x') : nullptr;
  if (!x) return false;
  std::string left(s, x);
  long long lw = 0, lh = 0;
  if (!ParseInt(left.c_str(), 1, 16384, lw) || !ParseInt(x + 1, 1, 16384, lh)) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

// On failure `out` keeps the options read before the bad one; of a repeated option the last
// counts.
bool ParseHeadlessArgs(int argc, const char* const* argv, bool allow_seed, HeadlessOptions& out,
                       std::string& error) {
  out = HeadlessOptions{};
  if (argc <= 1) return true;
  if (std::strcmp(argv[1], "--headless") != 0) {
    error = std::string("unknown argument: ") + argv[1];
    return false;
  }
  out.headless = true;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Null when the option is the last argument; each branch below refuses that with its own
    // message.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    if (a == "--frames") {
      if (!ParseInt(v, 0, 100000000, n)) return error = "--frames takes a count", false;
      out.frames = static_cast<int>(n);
    } else if (a == "--size") {
      if (!ParseSize(v, out.width, out.height)) return error = "--size takes WxH", false;
    } else if (a == "--png") {
      if (!v || !*v) return error = "--png takes a file name", false;
      out.png = v;
    } else if (a == "--seed" && allow_seed) {
      if (!ParseInt(v, 0, 4294967295LL, n)) return error = "--seed takes 0..4294967295", false;
      out.seed = static_cast<uint32_t>(n);
      out.has_seed = true;
    } else {
      error = "unknown argument: " + a;
      return false;
    }
    // Steps over the value, since every option accepted here takes one.
    ++i;
  }
  return true;
}

std::string HeadlessUsage(const std::string& program, bool allow_seed) {
  return "usage: " + program + " [--headless [--frames N] [--size WxH] [--png FILE]" +
         (allow_seed ? " [--seed S]" : "") + "]\n";
}

}  // namespace form
