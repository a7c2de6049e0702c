// Ctrl+S in a window: the drawing area saved as a PNG in the user's pictures folder, named
// after the program and the time, and where it went said on standard error.
#pragma once

#include <ctime>
#include <string>

#include "form/drawing_area.h"

namespace form {

// XDG_PICTURES_DIR from the environment, else from the user's user-dirs.dirs (in
// XDG_CONFIG_HOME, else ~/.config), when it names a folder that exists; else the home folder.
std::string PicturesFolder();

// "<folder>/<program>-YYYY-MM-DD-HHMMSS.png" at local time `when`, with "-2", "-3", ... before
// ".png" when a file of that name exists already.
std::string PicturePath(const std::string& folder, const std::string& program, std::time_t when);

// Takes the picture and writes it; says on stderr where it went, or why it could not. Returns
// the file's path, or "" on failure.
std::string SavePicture(const std::string& program, const DrawingArea& area);

}  // namespace form
