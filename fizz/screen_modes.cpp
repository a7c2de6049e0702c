// fizz full screen and as a screensaver.
#include "fizz/screen_modes.h"

void AllowFullScreen(CSceneDlg& dlg) {
  dlg.SetFullScreenKeys(true);  // the whole client area is the picture already
}

form::SaverHooks StartSaver(CSceneApp& app) {
  auto pixels = std::make_shared<std::vector<uint32_t>>();
  form::SaverHooks hooks;
  hooks.resize = [&app](int w, int h) {
    if (app.dialog) app.dialog->SimulateResize(w, h);
  };
  hooks.picture = [&app, pixels] {
    const gfx::Context* ctx =
        app.dialog && app.dialog->renderer ? app.dialog->renderer->context.get() : nullptr;
    if (!ctx || !ctx->ReadPixels(*pixels)) return form::Picture{};
    return form::Picture{pixels->data(), ctx->Width(), ctx->Height(), ctx->Width()};
  };
  return hooks;
}
