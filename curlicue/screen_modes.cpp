// curlicue full screen and as a screensaver.
#include "curlicue/screen_modes.h"

#include <ctime>
#include <memory>

#include "curlicue/regrowth.h"

namespace curlicue {

void ShowPictureOnly(TForm1& f, bool only) {
  f.Panel1.SetVisible(!only);
  // Rebuild takes its settings from the edit fields and switches whether or not the panel is
  // shown, so hiding it keeps them.
  f.Rebuild();
}

void SetUpWindowModes(TForm1& f) {
  f.SetSavePicture("curlicue", DrawingArea(f));
  f.SetFullScreenKeys(true);
  f.OnFullScreen = [](form::Form& form, bool full) {
    ShowPictureOnly(static_cast<TForm1&>(form), full);
  };
}

form::SaverHooks StartSaver(TForm1& f, form::Application& app) {
  ShowPictureOnly(f, true);
  auto regrowth = std::make_shared<Regrowth>(f, static_cast<uint32_t>(std::time(nullptr)));
  regrowth->NewTrees();
  // The handler's copy of the shared pointer keeps the Regrowth alive after this function returns.
  // AppIdle steps the trees first, so AfterFrame judges stillness by the frame just made. The form
  // is held by reference and must outlive the handler.
  app.SetOnIdle([&f, regrowth](bool& done) {
    f.AppIdle(done);
    regrowth->AfterFrame();
  });
  form::SaverHooks hooks;
  hooks.resize = [&f](int w, int h) { f.SimulateResize(w, h); };
  hooks.picture = [&f] { return form::PictureOf(f.PaintBox1.GetCanvas()); };
  return hooks;
}

form::DrawingArea DrawingArea(TForm1& f) {
  return [&f](std::vector<uint32_t>& pixels, int& w, int& h) {
    return form::CopyCanvas(f.PaintBox1.GetCanvas(), 0, pixels, w, h);
  };
}

}  // namespace curlicue
