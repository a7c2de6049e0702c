// The idler full screen and as a screensaver.
#include "idler/screen_modes.h"

namespace idler {

void ShowPictureOnly(TForm1& f, bool only) {
  f.Trails.SetVisible(!only);
}

void SetUpWindowModes(TForm1& f) {
  f.SetSavePicture("idler", DrawingArea(f));
  f.SetFullScreenKeys(true);
  f.OnFullScreen = [](form::Form& form, bool full) {
    ShowPictureOnly(static_cast<TForm1&>(form), full);
  };
}

form::SaverHooks StartSaver(TForm1& f) {
  ShowPictureOnly(f, true);
  form::SaverHooks hooks;
  hooks.resize = [&f](int w, int h) { f.SimulateResize(w, h); };
  hooks.picture = [&f] { return form::PictureOf(f.GetCanvas()); };
  // The pointer is only looked at, never grabbed: the window is not ours.
  hooks.pointer = [&f](int x, int y) { f.FormMouseMove(x, y); };
  return hooks;
}

form::DrawingArea DrawingArea(TForm1& f) {
  return [&f](std::vector<uint32_t>& pixels, int& w, int& h) {
    return form::CopyCanvas(f.GetCanvas(), 0, pixels, w, h);
  };
}

}  // namespace idler
