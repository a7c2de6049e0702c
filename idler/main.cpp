// The idler program: its window, or with --headless a run of frames written to a PNG file.
#include <optional>

#include "form/desktop/run_program.h"
#include "idler/icon.h"
#include "idler/screen_modes.h"
#include "idler/settings.h"
#include "idler/tform1.h"

namespace {

struct IdlerProgram {
  IdlerProgram(form::Application& app, const form::Options& opt)
      : f(app, opt.has_seed ? std::optional<uint32_t>(opt.seed) : std::nullopt) {
    ApplySettings(f, opt.settings);
  }
  idler::TForm1& Main() { return f; }
  idler::TForm1 f;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunProgram<IdlerProgram>(argc, argv,
                                        {"idler", true, Settings(), IdlerIcon, "IDLER2", nullptr});
}
