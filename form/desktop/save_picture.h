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

// The n-th name for a picture taken at local time `when`:
// "<folder>/<program>-YYYY-MM-DD-HHMMSS.png" for n = 1, with "-2", "-3", ... before ".png" after
// it.
std::string PicturePath(const std::string& folder, const std::string& program, std::time_t when,
                        int n = 1);

// Takes the picture and writes it under the first of those names that is free as the file
// appears, so that two windows saving in the same second never replace each other's picture;
// says on stderr where it went, or why it could not. Returns the file's path, or "" on failure.
std::string SavePicture(const std::string& program, const DrawingArea& area);

}  // namespace form
