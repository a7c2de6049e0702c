// A program's own controls as settings given by name and value: the table each program keeps
// (vorn/settings.cpp, ...) and the reading of one value, shared by the desktop's command line
// (--twist 2) and the page's address (?twist=2), so that both take exactly the same values.
// offers: the table's row, a value read and checked against it, what a row takes in words,
//         the strict number readers both use; not offered: reading a command line or an
//         address (form/desktop/command_line.h, form/web/link_settings.h).
#pragma once

#include <string>
#include <vector>

namespace form {

// One of a program's own controls, set as if the user had set it at start: `NAME VALUE` for a
// number or a choice, `NAME` and `no-NAME` for an on/off one.
struct Setting {
  enum class Kind { kWhole, kReal, kSwitch, kChoice };
  const char* name;
  Kind kind;
  double lo, hi;        // kWhole and kReal: the control's range, both ends included
  const char* choices;  // kChoice: the words, separated by single spaces
  const char* help;     // one line for --help; the range is added to it
};

// A setting as given: its name, and its value as a number (kSwitch: 1 or 0; kChoice: the
// index of the word) and as typed (kWhole and kReal; kChoice: the word).
struct GivenSetting {
  std::string name;
  double number;
  std::string text;
};

// A whole decimal number within [lo, hi]: an optional minus and digits, nothing else.
bool ParseInt(const char* s, long long lo, long long hi, long long& out);
// A real number as C reads it, whatever the locale, within [lo, hi]: digits, one point, an
// exponent; no hex, inf or nan.
bool ParseReal(const char* s, double lo, double hi, double& out);

// Reads a value of `s` (not kSwitch, whose value is its name); false when it is not one the
// setting takes.
bool ReadSetting(const Setting& s, const std::string& text, GivenSetting& out);

// What a setting's value must be, in words: "a number from 0 to 6", "tex, wire or point".
std::string Needs(const Setting& s);

// The row named `name` in `table`, or null.
const Setting* FindSetting(const std::vector<Setting>& table, const std::string& name);

}  // namespace form
