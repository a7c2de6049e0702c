// The application object: start, idle frames and exit.
#include "fizz/scene_app.h"

bool CSceneApp::InitInstance() {
  if (!dialog) dialog = std::make_unique<CSceneDlg>();
  // A GL context needs the window on the screen, so it is shown before the scene is set up.
  dialog->Maximize();
  dialog->Show();
  dialog->OnInitDialog();
  framework_.SetOnIdle([this](bool& done) { done = !OnIdle(); });
  return true;
}

bool CSceneApp::OnIdle() {
  // After the quit request the window is on its way out: no frame draws into it any more.
  if (dialog && !dialog->QuitPosted()) dialog->Frame();
  return true;
}

int CSceneApp::ExitInstance() {
  framework_.ClearOnIdle();
  dialog.reset();
  return 0;
}
