// fizz's picture on its own: full screen (F11, Escape) and as a screensaver, where the bubble
// runs as it always does. Pairs with scene_app.h and form/desktop/saver.h.
#pragma once

#include "fizz/scene_app.h"
#include "form/desktop/saver.h"
#include "form/drawing_area.h"

// The program's own window: F11 toggles full screen, Escape leaves it.
void SetUpWindowModes(CSceneDlg& dlg);
// The hooks the screensaver loop calls; the picture is read back from the 3-D context straight
// into the window's image.
form::SaverHooks StartSaver(CSceneApp& app);
// The drawing area's picture, for --record and Ctrl+S.
form::DrawingArea DrawingArea(CSceneDlg& dlg);
