// The end of every program's headless run: frames driven through the application, the
// picture written to the PNG file asked for, the frame rate printed on one line.
#pragma once

#include <cstdint>
#include <string>

#include "form/application.h"
#include "form/headless.h"

namespace form {

// Parses the command line; on a bad or unknown argument prints the error and the usage to
// stderr and returns false, and the program exits with status 2.
bool ReadCommandLine(int argc, const char* const* argv, const std::string& program, bool allow_seed,
                     HeadlessOptions& opt);

// Runs `frames` idle calls and returns the frames per second they ran at (0 for none).
double RunFrames(Application& app, int frames);

// Writes the picture (0x00RRGGBB rows) to opt.png when one was asked for, then prints the
// rate. Returns the exit status: 1 when the file could not be written, else 0.
int FinishHeadless(const std::string& program, const HeadlessOptions& opt, double fps, int width,
                   int height, const uint32_t* pixels);

}  // namespace form
