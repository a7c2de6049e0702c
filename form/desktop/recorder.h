// --record: the frames a program shows, written to an animated WebP. Each frame is copied
// after it is shown and encoded on a thread of its own, so that a window keeps its pace; the
// file appears, complete, when the program ends, also when its display goes away.
// offers: the recorder installed on the application's frames, its start and end with their
//         messages and exit status; not offered: sound, more than one clip per run.
#pragma once

#include <memory>
#include <string>

#include "form/application.h"
#include "form/desktop/command_line.h"
#include "form/drawing_area.h"

namespace form {

class Recorder {
 public:
  // Frames per second of a window's clip when --record-fps does not say, and of a headless one.
  static constexpr int kMaxWindowFps = 50;
  static constexpr int kHeadlessFps = 30;

  // Records `area` when opt.record names a file ("-": standard output); does nothing
  // otherwise. Headless, every frame goes in, 1/fps apart; in a window, the frames that put a
  // picture on the screen, at the times they were shown, at most fps of them a second. They
  // wait for the encoder; only when it falls behind by more than a second or so are frames
  // left out, and Finish says how many.
  Recorder(const std::string& program, const Options& opt, DrawingArea area);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Checks the path (so that a bad one ends the program before anything runs), takes a frame
  // after each of `app`'s, and finishes the clip should the display go away. False after
  // saying why on stderr.
  bool Start(Application& app);
  // Called after each frame (Start installs it on the application).
  void Frame();
  // Ends the clip and puts the file in place (once; later calls return `status`). Returns
  // `status`, or 1 after saying on stderr why the clip could not be written.
  int Finish(int status);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace form
