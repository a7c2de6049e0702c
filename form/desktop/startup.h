// The start of every program: its command line read, --help and --version answered, and for
// the window the display opened, with one clear line when there is none.
// offers: ReadCommandLine, NoDisplayText, EndWithException; not offered: the headless run itself
// (form/desktop/headless_run.h).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "form/desktop/command_line.h"

namespace form {

// The reason no display could be opened, in one line without the program's name: the display
// `name` tried ($DISPLAY when empty), or that DISPLAY is not set.
std::string NoDisplayText(const std::string& name);

// An exception that ends the program: "program: text" on stderr, and the message box too when
// the program had its windows on the display that ReadCommandLine opened. Returns the exit
// status, 1.
int EndWithException(const std::string& program, const std::exception& e);

// Reads the command line, the toolkit's X options (-display, -geometry, ...) included; they
// apply to the first form shown. Returns the exit status when the program should end now:
// 0 after --help or --version (printed on stdout), 2 after a bad argument (the error and the
// usage on stderr), 1 when the window was asked for and no display could be opened, or when
// XSCREENSAVER_WINDOW is set but is not a window id. That variable, when set, names the window
// to draw into (unless --window-id does, or --fullscreen or --record is asked for), --root
// included.
// `settings` are the program's own controls that the command line may set.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, const std::string& program,
                                   bool allow_seed, Options& opt,
                                   const std::vector<Setting>& settings = {});

}  // namespace form
