// vorn: the attractor dots. Without arguments opens the window; --headless runs frames of the
// same window code without a display and writes the drawing area to a PNG; --root and
// --window-id draw the drawing area into another window, as a screensaver.
#include "form/desktop/run_program.h"
#include "vorn/icon.h"
#include "vorn/screen_modes.h"
#include "vorn/settings.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

namespace {

struct VornProgram {
  VornProgram(form::Application& app, const form::Options& opt) : Form1(app, OKBottomDlg) {
    ApplySettings(Form1, opt.settings);
  }
  vorn::TForm1& Main() { return Form1; }
  // The picture is the drawing area below the band: whole rows of the canvas.
  void HeadlessPicture(const form::Options&, std::vector<uint32_t>& pixels, int& w, int& h) {
    const form::Canvas& c = Form1.GetCanvas();
    const form::Bounds b = Form1.PictureBounds();
    const size_t first = static_cast<size_t>(b.top) * c.Width();
    const size_t count = static_cast<size_t>(b.width) * b.height;
    if (first + count > static_cast<size_t>(c.Width()) * c.Height()) return;
    pixels.assign(c.Native() + first, c.Native() + first + count);
    w = b.width;
    h = b.height;
  }

  TOKBottomDlg OKBottomDlg;
  vorn::TForm1 Form1;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunProgram<VornProgram>(argc, argv,
                                       {"vorn", false, Settings(), VornIcon, "", nullptr});
}
