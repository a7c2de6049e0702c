// The end of every program's headless run: frames driven through the application, the
// picture written to the PNG file asked for, the frame rate printed on one line.
#pragma once

#include <cstdint>
#include <string>

#include "form/application.h"
#include "form/desktop/command_line.h"

namespace form {

// Runs `frames` idle calls (fewer when a stop signal comes) and returns the frames per second
// they ran at (0 for none).
double RunFrames(Application& app, int frames);

// Writes the picture (0x00RRGGBB rows) to opt.png when one was asked for ("-": standard
// output), then prints the rate (on stderr when the picture or the clip goes to stdout). Returns
// the exit status: 1, with the system's reason on stderr, when the file could not be written or the
// picture has no pixel (a size that leaves no drawing area), else 0.
int FinishHeadless(const std::string& program, const Options& opt, double fps, int width,
                   int height, const uint32_t* pixels);

}  // namespace form
