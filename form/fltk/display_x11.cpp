// The X server going away under the program. Xlib ends the program once its I/O error handler
// returns, and no X call may be made from it: the application's last words (a clip finished)
// come first, then the program ends at once with their status, as on a stop signal.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "form/application.h"
#include "form/fltk/form_window.h"

namespace form {
namespace {

int DisplayLost(Display*) {
  std::fprintf(stderr, "%s: the display went away\n", program_invocation_short_name);
  int status = 0;  // as a hang-up ends it
  Application* app = Application::Current();
  if (app && app->OnDisplayLost()) status = app->OnDisplayLost()();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace

void CatchDisplayLoss() {
  XSetIOErrorHandler(DisplayLost);
}

}  // namespace form
