// Frames of a form program in its real window: either the full idle frame with its present,
// or only the present of an unchanged canvas. Needs DISPLAY (an Xvfb will do).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "form/application.h"
#include "form/form.h"

// False, with the benchmark marked skipped, when there is no display to show a window on.
inline bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY");
  return false;
}

// Shows `main` and times frames: full idle frames, or presents of the unchanged canvas.
inline void WindowFrames(benchmark::State& state, bool full, form::Application& app,
                         form::Form& main) {
  main.Show();
  for (int i = 0; i < 50; ++i) app.PumpEvents();
  app.RunIdle();
  for (auto _ : state) {
    if (full) {
      app.RunIdle();
    } else {
      main.GetCanvas().MarkDirty();
      main.Present();
    }
  }
  state.SetItemsProcessed(state.iterations());
  main.Close();
  app.PumpEvents();
}
