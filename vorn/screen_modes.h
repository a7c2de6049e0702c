// vorn's drawing area on its own: full screen (F11, Escape) and as a screensaver, where the
// attractor follows its automatic path. Pairs with tform1.h and form/desktop/saver.h.
#pragma once

#include "form/desktop/saver.h"
#include "form/drawing_area.h"
#include "vorn/tform1.h"

namespace vorn {

// Hides the band of controls (the dots fill the client area) or shows it again.
void ShowPictureOnly(TForm1& form, bool only);
// The program's own window: F11 toggles full screen, Escape leaves it; the band is hidden
// while full screen.
void SetUpWindowModes(TForm1& form);
// The drawing area alone on the automatic path; the hooks the screensaver loop calls.
form::SaverHooks StartSaver(TForm1& form);
// The drawing area's picture, for --record and Ctrl+S.
form::DrawingArea DrawingArea(TForm1& form);

}  // namespace vorn
