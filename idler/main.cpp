// The idler program: its window, or with --headless a run of frames written to a PNG file.
#include <memory>
#include <optional>

#include "form/desktop/run_program.h"
#include "idler/icon.h"
#include "idler/screen_modes.h"
#include "idler/settings.h"
#include "idler/tform1.h"

namespace {

class IdlerWindow : public form::ProgramWindow {
 public:
  IdlerWindow(form::Application& app, const form::Options& opt)
      : f(app, opt.has_seed ? std::optional<uint32_t>(opt.seed) : std::nullopt) {
    ApplySettings(f, opt.settings);
  }
  form::Form& MainForm() override { return f; }
  form::SaverHooks StartSaver() override { return ::StartSaver(f); }
  void SetUpWindowModes() override { ::SetUpWindowModes(f); }
  form::DrawingArea Area() override { return DrawingArea(f); }
  void HeadlessPicture(const form::Options&, std::vector<uint32_t>& pixels, int& w,
                       int& h) override {
    form::CopyCanvas(f.GetCanvas(), 0, pixels, w, h);
  }

 private:
  idler::TForm1 f;
};

}  // namespace

int main(int argc, char** argv) {
  return form::RunDesktopProgram<IdlerWindow>(
      argc, argv, {"idler", true, Settings(), IdlerIcon, "IDLER2", nullptr});
}
