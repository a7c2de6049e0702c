// The reading of one setting's value, the same for the command line and the page's address;
// strict: every value must be whole and in range, and a value of any length or content is
// refused cleanly rather than cut or wrapped.
#include "form/setting.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace form {
namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  if (!s || !*s || std::strchr(" \t\n\v\f\r+", *s)) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseReal(const char* s, double lo, double hi, double& out) {
  const std::string text = s ? s : "";
  if (text.empty() || text.size() > 64 ||
      text.find_first_not_of("0123456789+-.eE") != std::string::npos)
    return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0.0;
  if (!(in >> v) || in.peek() != std::char_traits<char>::eof() || !(v >= lo && v <= hi))
    return false;
  out = v;
  return true;
}

// Numbers are read as C reads them, whatever the locale: digits, one point, an exponent, no
// hex, no inf or nan.
bool ReadSetting(const Setting& s, const std::string& text, GivenSetting& out) {
  out = {s.name, 0.0, text};
  if (s.kind == Setting::Kind::kChoice) {
    const std::string words = std::string(" ") + s.choices + " ";
    const size_t at = text.empty() ? std::string::npos : words.find(" " + text + " ");
    if (at == std::string::npos || text.find(' ') != std::string::npos) return false;
    out.number = static_cast<double>(std::count(words.begin(), words.begin() + at, ' '));
    return true;
  }
  if (text.empty() || text.size() > 64 ||
      text.find_first_not_of("0123456789+-.eE") != std::string::npos)
    return false;
  if (s.kind == Setting::Kind::kWhole) {
    long long n = 0;
    if (!ParseInt(text.c_str(), static_cast<long long>(s.lo), static_cast<long long>(s.hi), n))
      return false;
    out.number = static_cast<double>(n);
    return true;
  }
  return ParseReal(text.c_str(), s.lo, s.hi, out.number);
}

std::string Needs(const Setting& s) {
  switch (s.kind) {
    case Setting::Kind::kWhole:
      return "a whole number from " + Number(s.lo) + " to " + Number(s.hi);
    case Setting::Kind::kReal:
      return "a number from " + Number(s.lo) + " to " + Number(s.hi);
    case Setting::Kind::kChoice: {
      std::string words = s.choices;
      const size_t last = words.rfind(' ');
      for (size_t i = 0; (i = words.find(' ', i)) != std::string::npos && i < last; i += 2)
        words.replace(i, 1, ", ");
      if (last != std::string::npos) words.replace(words.rfind(' '), 1, " or ");
      return words;
    }
    case Setting::Kind::kSwitch:
      break;
  }
  return "no value";
}

const Setting* FindSetting(const std::vector<Setting>& table, const std::string& name) {
  for (const Setting& s : table)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace form
