// The command line's --fullscreen, --fps and --max-fps applied to the program's own window.
#pragma once

#include "form/application.h"
#include "form/desktop/command_line.h"
#include "form/form.h"

namespace form {

// Call after the program's SetUpWindowModes, which gives the form its full-screen keys, its
// OnFullScreen and its picture area.
void ApplyWindowOptions(Application& app, Form& main, const Options& opt);

}  // namespace form
