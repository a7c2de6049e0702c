// vorn full screen and as a screensaver.
#include "vorn/screen_modes.h"

namespace vorn {

void ShowPictureOnly(TForm1& f, bool only) {
  for (form::Control* c :
       {static_cast<form::Control*>(&f.TopPanel), static_cast<form::Control*>(&f.TrackBar4),
        static_cast<form::Control*>(&f.StaticText4), static_cast<form::Control*>(&f.StaticText5)})
    c->SetVisible(!only);
  f.FormResize();
  // The band's area now belongs to the dots' black (or the band covers it again).
  form::Canvas& c = f.GetCanvas();
  c.SetBrushColor(form::clBlack);
  c.FillRect(0, 0, c.Width(), c.Height());
}

void SetUpWindowModes(TForm1& f) {
  f.SetSavePicture("vorn", DrawingArea(f));
  f.SetFullScreenKeys(true);
  f.OnFullScreen = [](form::Form& form, bool full) {
    ShowPictureOnly(static_cast<TForm1&>(form), full);
  };
}

form::SaverHooks StartSaver(TForm1& f) {
  ShowPictureOnly(f, true);
  if (!f.AutoMode) f.Button5Click();
  form::SaverHooks hooks;
  hooks.resize = [&f](int w, int h) { f.SimulateResize(w, h); };
  hooks.picture = [&f] { return form::PictureOf(f.GetCanvas()); };
  return hooks;
}

form::DrawingArea DrawingArea(TForm1& f) {
  // The dots' black area, under the band of controls while it shows.
  return [&f](std::vector<uint32_t>& pixels, int& w, int& h) {
    return form::CopyCanvas(f.GetCanvas(), f.TopPanel.Visible() ? f.TopPanel.Height() : 0, pixels,
                            w, h);
  };
}

}  // namespace vorn
