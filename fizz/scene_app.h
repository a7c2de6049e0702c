// The application object of fizz: creates the main window (fizz/scene_dlg.h), runs one frame
// whenever the event queue is empty, and destroys the window when the loop ends.
#pragma once

#include <memory>

#include "fizz/scene_dlg.h"
#include "form/application.h"

class CSceneApp {
 public:
  explicit CSceneApp(form::Application& framework) : framework_(framework) {}

  // Creates the main window, shows it maximised, sets up its scene and starts the idle frames.
  bool InitInstance();
  // One frame if the window exists; always asks to be called again.
  bool OnIdle();
  // Destroys the window; the exit status, 0.
  int ExitInstance();

  std::unique_ptr<CSceneDlg> dialog;

 private:
  form::Application& framework_;
};
