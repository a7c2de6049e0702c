// The yoyo application: makes the dialog its main window and draws a frame whenever the event
// queue is empty.
#pragma once

#include <memory>

#include "form/application.h"
#include "yoyo/yoyodlg.h"

class CYoyoApp {
 public:
  explicit CYoyoApp(form::Application& app) : app_(app) {}

  // Creates and shows the dialog and installs the idle handler.
  bool InitInstance();
  // One frame; always asks to be called again.
  bool OnIdle(int count);
  int ExitInstance();

  std::unique_ptr<CYoyoDlg> dialog;  // the main window

 private:
  form::Application& app_;
};
