// curlicue: two trees of branching spirals. No arguments: the window; --headless: N frames of
// the same form without a display, the paint box written as a PNG.
#include "curlicue/icon.h"
#include "curlicue/screen_modes.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "form/desktop/run_program.h"

namespace {

struct CurlicueProgram {
  CurlicueProgram(form::Application& app, const form::Options& opt) : f(app) {
    ApplySettings(f, opt.settings);
  }
  curlicue::TForm1& Main() { return f; }
  curlicue::TForm1 f;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunProgram<CurlicueProgram>(
      argc, argv, {"curlicue", false, Settings(), CurlicueIcon, "", nullptr});
}
