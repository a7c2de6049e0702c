// yoyo: the dialog on screen, or --headless frames of the same code written to a PNG file.
#include <cstdio>

#include "form/desktop/run_program.h"
#include "gfx/context.h"
#include "yoyo/icon.h"
#include "yoyo/screen_modes.h"
#include "yoyo/settings.h"
#include "yoyo/yoyoapp.h"

namespace {

struct YoyoProgram : form::AppProgram<CYoyoApp> {
  YoyoProgram(form::Application& framework, const form::Options& opt) : AppProgram(framework) {
    ApplySettings(Main(), opt.settings);
  }
  bool StartHeadless() {
    if (Main().renderer.GetContext()) return true;
    std::fprintf(stderr, "yoyo: no OpenGL context through EGL: nothing can be drawn\n");
    return false;
  }
  // The drawing area's picture; black should the context have gone on the way.
  void HeadlessPicture(const form::Options&, std::vector<uint32_t>& pixels, int& w, int& h) {
    w = Main().DrawArea.Width();
    h = Main().DrawArea.Height();
    gfx::Context* context = Main().renderer.GetContext();
    if (context && context->ReadPixels(pixels)) {
      w = context->Width();
      h = context->Height();
    } else {
      pixels.assign(static_cast<size_t>(w) * h, 0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunProgram<YoyoProgram>(argc, argv,
                                       {"yoyo", false, Settings(), YoyoIcon, "", nullptr});
}
