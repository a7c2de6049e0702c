// The application object: dialog creation, the idle frame and the end of the program.
#include "yoyo/yoyoapp.h"

bool CYoyoApp::InitInstance() {
  app_.SetTitle("yoyo");
  dialog = std::make_unique<CYoyoDlg>();
  dialog->Show();
  int count = 0;
  app_.SetOnIdle([this, count](bool& done) mutable { done = !OnIdle(count++); });
  return true;
}

bool CYoyoApp::OnIdle(int) {
  if (dialog) dialog->Frame();
  return true;
}

int CYoyoApp::ExitInstance() {
  app_.ClearOnIdle();
  dialog.reset();
  return 0;
}
