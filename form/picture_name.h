// The name a saved picture takes, on the desktop (Ctrl+S into the pictures folder) and in a
// page (Ctrl+S as a download): the program and the local time.
#pragma once

#include <ctime>
#include <string>

namespace form {

// "<program>-YYYY-MM-DD-HHMMSS" at local time `when`, without the ".png".
std::string PictureName(const std::string& program, std::time_t when);

}  // namespace form
