// Running a form program in a web page: the options of the page's address and the loop of
// animation frames. The browser backend's counterpart of the command line and the headless
// run. offers: ?size=WxH, ?seed=S, ?fps, ?frames=N; the drawing canvas found as "drawing",
// marked data-stopped once ?frames=N frames ran (with data-frame-ms, the mean cost of a
// frame) and data-last-frame-ms, and carrying data-first-frame-ms (when the first and the last
// frame were done, from the start of the page's loading); not offered: the desktop's other options.
#pragma once

#include <cstdint>

#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"

namespace form::web {

struct PageOptions {
  int width = 0;  // 0: the form follows the browser window (a fixed form keeps its size)
  int height = 0;
  int frames = 0;  // stop after this many frames; 0: run on
  bool has_seed = false;
  uint32_t seed = 0;
  bool show_fps = false;
};

// Reads the page's address. Values out of range or not numbers are left at their defaults,
// with a warning on the console.
PageOptions ReadPageOptions();

// Sizes `main` from the options (or the browser window), names the element of `picture` (or
// the form's own canvas when null) "drawing", shows the form and runs frames, one per
// animation frame of the browser. Returns at once: the page runs on after main returns.
void RunPage(Application& app, Form& main, Control* picture, const PageOptions& options);

}  // namespace form::web
