// curlicue: two trees of branching spirals. No arguments: the window; --headless: N frames of
// the same form without a display, the paint box written as a PNG.
#include <memory>

#include "curlicue/icon.h"
#include "curlicue/screen_modes.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "form/desktop/run_program.h"

namespace {

class CurlicueWindow : public form::ProgramWindow {
 public:
  CurlicueWindow(form::Application& app, const form::Options& opt) : app_(app), f(app) {
    ApplySettings(f, opt.settings);
  }
  form::Form& MainForm() override { return f; }
  form::SaverHooks StartSaver() override { return ::StartSaver(f, app_); }
  void SetUpWindowModes() override { ::SetUpWindowModes(f); }
  form::DrawingArea Area() override { return DrawingArea(f); }
  void HeadlessPicture(const form::Options&, std::vector<uint32_t>& pixels, int& w,
                       int& h) override {
    form::CopyCanvas(f.PaintBox1.GetCanvas(), 0, pixels, w, h);
  }

 private:
  form::Application& app_;
  curlicue::TForm1 f;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunDesktopProgram<CurlicueWindow>(
      argc, argv, {"curlicue", false, Settings(), CurlicueIcon, "", nullptr});
}
