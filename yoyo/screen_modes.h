// yoyo's drawing area on its own: full screen (F11 only: Escape ends yoyo as always) and as a
// screensaver, where the camera orbits and a new cloud starts every few minutes. Pairs with
// yoyoapp.h and form/desktop/saver.h.
#pragma once

#include <chrono>

#include "form/application.h"
#include "form/desktop/saver.h"
#include "form/drawing_area.h"
#include "yoyo/yoyoapp.h"

// Every this long the screensaver samples a new cloud.
constexpr std::chrono::minutes kNewCloudEvery{3};

// Hides the strip of controls (the drawing area fills the client area) or shows it again.
void ShowPictureOnly(CYoyoDlg& dlg, bool only);
// The program's own window: F11 toggles full screen; the strip is hidden while full screen.
void SetUpWindowModes(CYoyoDlg& dlg);
// The drawing area alone with new clouds now and then; the hooks the screensaver loop calls.
form::SaverHooks StartSaver(CYoyoApp& app, form::Application& framework);
// The drawing area's picture, for --record and Ctrl+S.
form::DrawingArea DrawingArea(CYoyoDlg& dlg);
