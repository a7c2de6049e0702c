// Headless runs: timing the frames and writing the picture.
#include "form/desktop/headless_run.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "form/desktop/png_file.h"
#include "form/desktop/signals.h"

namespace form {

double RunFrames(Application& app, int frames) {
  const auto start = std::chrono::steady_clock::now();
  CatchStopSignals();
  StopSignalsToLoop();  // a stop signal ends the frames early; the picture is still written
  int done = 0;
  for (; done < frames && !StopRequested(); ++done) app.RunIdle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds > 0.0 ? done / seconds : 0.0;
}

int FinishHeadless(const std::string& program, const Options& opt, double fps, int width,
                   int height, const uint32_t* pixels) {
  int status = 0;
  if (!opt.png.empty() && (width <= 0 || height <= 0)) {
    // A picture needs a pixel at least; say so rather than blame the file.
    std::string size;
    if (opt.width > 0)
      size = " at --size " + std::to_string(opt.width) + "x" + std::to_string(opt.height);
    std::fprintf(stderr, "%s: no drawing area (%dx%d pixels)%s; %s not written\n", program.c_str(),
                 width, height, size.c_str(), opt.png.c_str());
    status = 1;
  } else if (std::string reason;
             !opt.png.empty() && !WritePng(opt.png, width, height, pixels, &reason)) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program.c_str(), opt.png.c_str(),
                 reason.c_str());
    status = 1;
  }
  // With the picture or the clip on standard output, the rate goes where it cannot spoil it.
  std::fprintf(opt.png == "-" || opt.record == "-" ? stderr : stdout, "%.1f fps\n", fps);
  return status;
}

}  // namespace form
