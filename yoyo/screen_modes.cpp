// yoyo full screen and as a screensaver.
#include "yoyo/screen_modes.h"

#include <algorithm>
#include <memory>

void ShowPictureOnly(CYoyoDlg& dlg, bool only) {
  // The flag is set before OnSize, which reads it to choose the drawing area's bounds and then
  // rebuilds the renderer.
  dlg.pictureOnly = only;
  for (form::Control* c : dlg.Children())
    if (c != &dlg.DrawArea) c->SetVisible(!only);
  dlg.OnSize(dlg.ClientWidth(), dlg.ClientHeight());
}

void SetUpWindowModes(CYoyoDlg& dlg) {
  dlg.SetSavePicture("yoyo", DrawingArea(dlg));
  dlg.SetFullScreenKeys(false);
  dlg.OnFullScreen = [](form::Form& form, bool full) {
    ShowPictureOnly(static_cast<CYoyoDlg&>(form), full);
  };
}

form::SaverHooks StartSaver(CYoyoApp& app, form::Application& framework) {
  if (app.dialog) ShowPictureOnly(*app.dialog, true);
  using Clock = std::chrono::steady_clock;
  // The handler shares ownership of this time, so it outlives StartSaver and stays common to all
  // copies of the handler. Starting at now puts the first change three minutes away.
  auto last = std::make_shared<Clock::time_point>(Clock::now());
  framework.SetOnIdle([&app, last](bool& done) {
    done = !app.OnIdle(0);
    // OnRegenerate cancels a generation that is under way, so a due change waits until the current
    // cloud is complete.
    if (app.dialog && !app.dialog->generating && Clock::now() - *last >= kNewCloudEvery) {
      *last = Clock::now();
      app.dialog->OnRegenerate();
    }
  });
  form::SaverHooks hooks;
  hooks.resize = [&app](int w, int h) {
    if (app.dialog) app.dialog->SimulateResize(w, h);
  };
  // Read straight into the window's image: no copy of the frame in between.
  hooks.fill = [&app](uint32_t* rows, size_t stride, int& w, int& h) {
    const gfx::Context* ctx = app.dialog ? app.dialog->renderer.GetContext() : nullptr;
    if (!ctx || !ctx->ReadRows(rows, stride, w, h)) return false;
    // The caller learns how much was filled: a window 800 wide over a context 640 wide gets w =
    // 640.
    w = std::min(w, ctx->Width());
    h = std::min(h, ctx->Height());
    return true;
  };
  return hooks;
}

form::DrawingArea DrawingArea(CYoyoDlg& dlg) {
  // The function keeps a reference to the dialog, which must outlive it.
  return [&dlg](std::vector<uint32_t>& pixels, int& w, int& h) {
    const gfx::Context* ctx = dlg.renderer.GetContext();
    // Not a back buffer cleared by a resize since its picture was shown.
    if (!ctx || !ctx->HoldsShownFrame() || !ctx->ReadPixels(pixels)) return false;
    w = ctx->Width();
    h = ctx->Height();
    return true;
  };
}
