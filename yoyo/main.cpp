// yoyo: the dialog on screen, or --headless frames of the same code written to a PNG file.
#include <cstdio>
#include <memory>

#include "form/desktop/run_program.h"
#include "gfx/context.h"
#include "yoyo/icon.h"
#include "yoyo/screen_modes.h"
#include "yoyo/settings.h"
#include "yoyo/yoyoapp.h"

namespace {

class YoyoWindow : public form::ProgramWindow {
 public:
  YoyoWindow(form::Application& app, const form::Options& opt) : app_(app), theApp(app) {
    theApp.InitInstance();
    ApplySettings(*theApp.dialog, opt.settings);
  }
  ~YoyoWindow() override { theApp.ExitInstance(); }
  form::Form& MainForm() override { return *theApp.dialog; }
  form::SaverHooks StartSaver() override { return ::StartSaver(theApp, app_); }
  void SetUpWindowModes() override { ::SetUpWindowModes(*theApp.dialog); }
  form::DrawingArea Area() override { return DrawingArea(*theApp.dialog); }
  bool StartHeadless() override {
    if (theApp.dialog->renderer.GetContext()) return true;
    std::fprintf(stderr, "yoyo: no OpenGL context through EGL: nothing can be drawn\n");
    return false;
  }
  // The drawing area's picture; black should the context have gone on the way.
  void HeadlessPicture(const form::Options&, std::vector<uint32_t>& pixels, int& w,
                       int& h) override {
    CYoyoDlg& dlg = *theApp.dialog;
    w = dlg.DrawArea.Width();
    h = dlg.DrawArea.Height();
    gfx::Context* context = dlg.renderer.GetContext();
    if (context && context->ReadPixels(pixels)) {
      w = context->Width();
      h = context->Height();
    } else {
      pixels.assign(static_cast<size_t>(w) * h, 0);
    }
  }

 private:
  form::Application& app_;
  CYoyoApp theApp;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunDesktopProgram<YoyoWindow>(argc, argv,
                                             {"yoyo", false, Settings(), YoyoIcon, "", nullptr});
}
