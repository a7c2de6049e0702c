// Reading and writing the numbers of yoyo's edit fields. Reading takes at most the first 99
// characters of a text and converts it as atoi and atof would (leading blanks, a sign, the
// longest number that follows; anything else counts as 0), with a defined result for every
// text: integers beyond the 32-bit range saturate, reals beyond the float range become the
// largest float of their sign, and "inf" or "nan" count as 0.
#pragma once

#include <cstdint>
#include <string>

int32_t FieldInt(const std::string& text);
float FieldFloat(const std::string& text);

// printf-style formatting into a string, as the fields show their values ("%d", "%.3f").
std::string FieldFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
