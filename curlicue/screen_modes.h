// curlicue's paint box on its own: full screen (F11, Escape) and as a screensaver, where new
// trees with varied settings follow a few seconds after the last ones stop growing.
// Pairs with tform1.h, regrowth.h and form/desktop/saver.h.
#pragma once

#include "curlicue/tform1.h"
#include "form/application.h"
#include "form/desktop/saver.h"
#include "form/drawing_area.h"

namespace curlicue {

// Hides the side panel (the paint box fills the client area) or shows it again; either way
// the drawing starts afresh at the new size.
void ShowPictureOnly(TForm1& form, bool only);
// The program's own window: F11 toggles full screen, Escape leaves it; the panel is hidden
// while full screen.
void SetUpWindowModes(TForm1& form);
// The paint box alone, regrowing; the hooks the screensaver loop calls.
form::SaverHooks StartSaver(TForm1& form, form::Application& app);
// The drawing area's picture, for --record and Ctrl+S.
form::DrawingArea DrawingArea(TForm1& form);

}  // namespace curlicue
