// fizz full screen and as a screensaver.
#include "fizz/screen_modes.h"

#include <algorithm>

void SetUpWindowModes(CSceneDlg& dlg) {
  dlg.SetSavePicture("fizz", DrawingArea(dlg));
  dlg.SetFullScreenKeys(true);  // the whole client area is the picture already
}

form::SaverHooks StartSaver(CSceneApp& app) {
  form::SaverHooks hooks;
  hooks.resize = [&app](int w, int h) {
    if (app.dialog) app.dialog->SimulateResize(w, h);
  };
  // Read straight into the window's image: no copy of the frame in between.
  hooks.fill = [&app](uint32_t* rows, size_t stride, int& w, int& h) {
    const gfx::Context* ctx =
        app.dialog && app.dialog->renderer ? app.dialog->renderer->context.get() : nullptr;
    if (!ctx || !ctx->ReadRows(rows, stride, w, h)) return false;
    w = std::min(w, ctx->Width());
    h = std::min(h, ctx->Height());
    return true;
  };
  return hooks;
}

form::DrawingArea DrawingArea(CSceneDlg& dlg) {
  return [&dlg](std::vector<uint32_t>& pixels, int& w, int& h) {
    const gfx::Context* ctx = dlg.renderer ? dlg.renderer->context.get() : nullptr;
    // Not a back buffer cleared by a resize since its picture was shown.
    if (!ctx || !ctx->HoldsShownFrame() || !ctx->ReadPixels(pixels)) return false;
    w = ctx->Width();
    h = ctx->Height();
    return true;
  };
}
