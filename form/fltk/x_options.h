// Internal to the FLTK backend: what the command line asks of the first form shown, the toolkit's
// X options and the start size (form/fltk/startup.cpp keeps them; form.cpp applies them).
#pragma once

#include <optional>
#include <string>

class Fl_Window;

namespace form {

// The size and place asked for on the command line. -geometry's size is the client area's;
// --size is the picture's, and wins over it.
struct StartPlacement {
  int width = 0;  // -geometry's client size; 0 when it gave none
  int height = 0;
  bool placed = false;  // -geometry gave a place; negative offsets count from the right
  bool from_right = false;
  bool from_bottom = false;
  int x = 0;
  int y = 0;
  int picture_width = 0;  // --size; 0 when not given
  int picture_height = 0;
  std::string program;  // who says so when --size is too small for the controls
};

// The placement for the first form shown, once; none when the command line asked for nothing.
std::optional<StartPlacement> TakeStartPlacement();

// Shows `w`; the first time with the other X options given on the command line (-display,
// -name, ...). -geometry is not among them: FLTK would stretch the controls to its size.
void ShowWithXOptions(Fl_Window* w);

}  // namespace form
