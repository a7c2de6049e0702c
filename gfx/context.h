// A drawing context on a View: a back buffer (colour and depth) that keeps its contents
// between frames unless cleared, presented by copying it to the view. Pairs with
// gfx/device.h (the states and drawing) and the views form/gl_view.h and gfx/headless.h.
// offers: clear colour, clear of colour and depth, resize, present, loss test, read back,
//         call counters; not offered: multisampling, stencil, several contexts per view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/device.h"
#include "gfx/result.h"

namespace gfx {

class Context;

// Where a context draws: a window's client area or a headless picture.
class View {
 public:
  virtual ~View() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Makes a context of the client size; kNoDevice when no GL context can be had.
  virtual Result CreateContext(std::unique_ptr<Context>& out) = 0;
};

constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearDepth = 2;

// How often the context was asked to do things; tests and benchmarks read them.
struct Stats {
  int clears = 0;
  uint32_t lastClearFlags = 0;
  int resizes = 0;
  int presents = 0;
  int cullChanges = 0;
  int draws = 0;
};

class Context {
 public:
  struct Impl;
  struct Platform;
  explicit Context(std::unique_ptr<Platform> platform);  // made by a View
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // kNoDevice when the back buffer could not be made; the context is then dead.
  Result Init(int width, int height);

  Device& GetDevice() { return device_; }
  Result SetClearColor(uint32_t argb);  // alpha ignored
  Result Clear(uint32_t flags);         // kClearTarget | kClearDepth; 0 clears nothing
  // New buffers of the given size (at least 1 x 1); their contents start cleared.
  Result Resize(int width, int height);
  // Copies the back buffer to the view. kContextLost when the GL context was rebuilt.
  Result UpdateFrame();
  // kOk while the GL context is the one this context was built on, else kContextLost.
  Result TestState() const;
  int Width() const;
  int Height() const;
  // Whether the back buffer holds the picture last shown: false before the first UpdateFrame
  // and after a Resize (whose buffers start cleared) until the next.
  bool HoldsShownFrame() const;
  // The back buffer as 0x00RRGGBB pixels, rows top to bottom.
  bool ReadPixels(std::vector<uint32_t>& out) const;
  // The top-left width x height pixels of the back buffer (at most its size), rows top to
  // bottom, `stride` pixels apart, straight into `rows`; the top byte of each is undefined.
  bool ReadRows(uint32_t* rows, size_t stride, int width, int height) const;
  const Stats& GetStats() const;

  // What the GL offered: depth 0..1 clipping natively (else a fix-up of the projection).
  bool HasClipControl() const;
  // Whether the GL draws with a software rasteriser (llvmpipe, softpipe, swrast).
  bool IsSoftware() const;

 private:
  friend class Device;
  friend class FrameFloor;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

  std::unique_ptr<Impl> impl_;
  Device device_;
};

}  // namespace gfx
