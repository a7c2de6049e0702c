// fizz: the bubble scene. No arguments for the window; --headless runs the same frames
// through an EGL context and can write the last picture to a PNG file.
#include <cstdio>

#include "fizz/icon.h"
#include "fizz/scene_app.h"
#include "fizz/screen_modes.h"
#include "form/desktop/run_program.h"

namespace {

struct FizzProgram : form::AppProgram<CSceneApp> {
  FizzProgram(form::Application& framework, const form::Options&) : AppProgram(framework) {}
  bool StartHeadless() {
    if (app.dialog->renderer && app.dialog->renderer->context) return true;
    std::fprintf(stderr, "fizz: no OpenGL context through EGL: nothing can be drawn\n");
    return false;
  }
  // The back buffer's picture, read only when one is to be written.
  void HeadlessPicture(const form::Options& opt, std::vector<uint32_t>& pixels, int& w, int& h) {
    const gfx::Context* ctx = app.dialog->renderer ? app.dialog->renderer->context.get() : nullptr;
    if (ctx && (opt.png.empty() || ctx->ReadPixels(pixels))) {
      w = ctx->Width();
      h = ctx->Height();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunProgram<FizzProgram>(argc, argv, {"fizz", false, {}, FizzIcon, "", nullptr});
}
