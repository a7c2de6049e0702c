// fizz: the bubble scene. No arguments for the window; --headless runs the same frames
// through an EGL context and can write the last picture to a PNG file.
#include <cstdio>
#include <memory>

#include "fizz/icon.h"
#include "fizz/scene_app.h"
#include "fizz/screen_modes.h"
#include "form/desktop/run_program.h"

namespace {

class FizzWindow : public form::ProgramWindow {
 public:
  FizzWindow(form::Application& framework, const form::Options&) : app(framework) {
    app.InitInstance();
  }
  ~FizzWindow() override { app.ExitInstance(); }
  form::Form& MainForm() override { return *app.dialog; }
  form::SaverHooks StartSaver() override { return ::StartSaver(app); }
  void SetUpWindowModes() override { ::SetUpWindowModes(*app.dialog); }
  form::DrawingArea Area() override { return DrawingArea(*app.dialog); }
  bool StartHeadless() override {
    if (app.dialog->renderer && app.dialog->renderer->context) return true;
    std::fprintf(stderr, "fizz: no OpenGL context through EGL: nothing can be drawn\n");
    return false;
  }
  // The back buffer's picture, read only when one is to be written.
  void HeadlessPicture(const form::Options& opt, std::vector<uint32_t>& pixels, int& w,
                       int& h) override {
    const CSceneDlg& dlg = *app.dialog;
    const gfx::Context* ctx = dlg.renderer ? dlg.renderer->context.get() : nullptr;
    if (ctx && (opt.png.empty() || ctx->ReadPixels(pixels))) {
      w = ctx->Width();
      h = ctx->Height();
    }
  }

 private:
  CSceneApp app;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunDesktopProgram<FizzWindow>(argc, argv,
                                             {"fizz", false, {}, FizzIcon, "", nullptr});
}
