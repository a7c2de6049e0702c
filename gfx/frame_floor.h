// What a frame of 3-D drawing cannot cost less than, for benchmarks: the draws of one frame are
// captured as clip-space vertices, then drawn again by a minimal shader in one draw per kind of
// primitive, with no state changes, from a buffer filled once.
// offers: capture of a context's draws (wire and point fill as the lines and points drawn),
// their replay; not offered: lighting, fog.
#pragma once

#include <memory>

#include "gfx/context.h"

namespace gfx {

class FrameFloor {
 public:
  explicit FrameFloor(Context& context);
  ~FrameFloor();
  FrameFloor(const FrameFloor&) = delete;
  FrameFloor& operator=(const FrameFloor&) = delete;

  // While capturing, every draw of the context also records its vertices, culled as the draw
  // culls them. Stop makes the replay's buffer; the count of captured vertices comes back.
  void Start();
  int Stop();
  // Draws the captured vertices into the back buffer, depth tested when any captured draw was.
  void Draw();

  struct Capture;

 private:
  Context& context_;
  std::unique_ptr<Capture> capture_;
};

}  // namespace gfx
