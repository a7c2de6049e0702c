// Window options: frame cap, frame-rate overlay, full screen at start.
#include "form/desktop/window_options.h"

namespace form {

void ApplyWindowOptions(Application& app, Form& main, const Options& opt) {
  app.SetMaxFrameRate(opt.MaxFps());
  app.SetShowFrameRate(opt.show_fps);
  if (opt.fullscreen) main.SetFullScreen(true);
}

}  // namespace form
