// Inside the window layer: the toolkit's X options from the command line, applied when the
// first form is shown (form/startup.cpp keeps them).
#pragma once

class Fl_Window;

namespace form {

// Shows `w`; the first time with the X options given on the command line (-geometry, ...).
void ShowWithXOptions(Fl_Window* w);

}  // namespace form
