// Headless runs: timing the frames and writing the picture.
#include "form/headless_run.h"

#include <chrono>
#include <cstdio>

#include "form/png_file.h"

namespace form {

// The usage text brings its own line end, so the format adds none after it.
bool ReadCommandLine(int argc, const char* const* argv, const std::string& program, bool allow_seed,
                     HeadlessOptions& opt) {
  std::string error;
  if (ParseHeadlessArgs(argc, argv, allow_seed, opt, error)) return true;
  std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(),
               HeadlessUsage(program, allow_seed).c_str());
  return false;
}

// 120 frames in 2 seconds give 60. With no frames the quotient is 0, and a clock that has not
// moved also gives 0 instead of a division by zero.
double RunFrames(Application& app, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) app.RunIdle();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds > 0.0 ? frames / seconds : 0.0;
}

// A picture that could not be written changes the exit status only: the rate is still printed. The
// error goes to stderr, apart from the rate on stdout.
int FinishHeadless(const std::string& program, const HeadlessOptions& opt, double fps, int width,
                   int height, const uint32_t* pixels) {
  int status = 0;
  if (!opt.png.empty() && !WritePng(opt.png, width, height, pixels)) {
    std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), opt.png.c_str());
    status = 1;
  }
  std::printf("%.1f fps\n", fps);
  return status;
}

}  // namespace form
