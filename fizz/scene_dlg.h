// The main window of fizz: the form "Fizzmoor" whose whole client area is one GL view showing
// the bubble ring (fizz/bubble.h) as points through the renderer (fizz/renderer.h). Owned and
// driven by the application object (fizz/scene_app.h).
#pragma once

#include <memory>

#include "fizz/bubble.h"
#include "fizz/mesh.h"
#include "fizz/renderer.h"
#include "form/form.h"
#include "form/gl_view.h"

class CSceneDlg : public form::Form {
 public:
  // Commands of the window's menu "The &Fix", which no window shows.
  static constexpr int kCmdExit = 32771;   // "E&xit"
  static constexpr int kCmdClose = 32772;  // "&Close"

  CSceneDlg();
  ~CSceneDlg() override;

  // Creates the renderer on the view and sets up the scene.
  bool OnInitDialog();
  void OnOK() {}      // Enter does nothing
  void OnCancel() {}  // Escape does nothing
  // Asks the event loop to end with status 0; the window stays until it has.
  void OnQuit();
  // Handles a menu command; false for commands this window does not know.
  bool OnCommand(int id);
  // Advances and draws one frame.
  void Frame();
  // True once OnQuit ran: the event loop ends before it asks for another frame.
  bool QuitPosted() const { return quitPosted_; }

  gfx::GlView view;  // the client area; declared first so that it outlives the renderer
  std::unique_ptr<Renderer> renderer;
  Mesh mesh;
  Bubble bubble;  // draws into `mesh`
  // Advanced by every frame, never reset.
  double sceneTime = 0.0;

 private:
  bool quitPosted_ = false;
};
