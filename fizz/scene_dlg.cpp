// The main window: set-up of the renderer and the scene, the frame, and the ways to quit.
#include "fizz/scene_dlg.h"

#include <cmath>

#include "form/application.h"

namespace {

// The dialog's 186 x 95 dialog units in pixels of its 8-point font.
constexpr int kClientWidth = 279;
constexpr int kClientHeight = 154;

form::Color FormColor(const Color3d& c) {
  return form::Rgb(static_cast<int>(c.r * 255.0), static_cast<int>(c.g * 255.0),
                   static_cast<int>(c.b * 255.0));
}

}  // namespace

CSceneDlg::CSceneDlg()
    : Form(kClientWidth, kClientHeight, "Fizzmoor"),
      view(*this, 0, 0, kClientWidth, kClientHeight) {
  view.SetAlign(form::Align::Client);
  SetPictureArea(&view);
  SetResizable(true);
  // The window's own background, shown from its mapping until it is first drawn, is the one
  // the frames clear to: no grey flash over the whole screen while the 3-D layer starts.
  SetColor(FormColor(kNightBlue));

  OnKeyDown = [this](form::Form&, int key) {
    if (key == form::kReturn) {
      OnOK();
      return true;
    }
    if (key == form::kEscape) {
      OnCancel();
      return true;
    }
    return false;
  };
  // The close box, the system menu and Alt+F4 quit; the quit itself closes the window.
  OnCloseQuery = [this](form::Form&) {
    if (quitPosted_) return true;
    OnQuit();
    return false;
  };
}

CSceneDlg::~CSceneDlg() {
  // The renderer's context draws into the view: it goes first, then the bubble, then the mesh.
  renderer.reset();
}

bool CSceneDlg::OnInitDialog() {
  renderer = std::make_unique<Renderer>();
  renderer->messageBox = [](const std::string& caption, const std::string& text) {
    form::ShowMessage(caption, text, false);  // a box of its own, owned by no window
  };
  // Until the first frame the view shows the background the frames clear to.
  view.SetColor(FormColor(renderer->background));
  // A failure was shown by the renderer, which then stays not ready and draws nothing.
  renderer->Create(&view);

  renderer->clearTarget = true;
  renderer->clearDepth = false;
  renderer->depthTest = false;

  mesh.emissive = {1.0, 1.0, 1.0, 1.0};
  mesh.cullSel = 0;
  mesh.SetMode(3, 1);
  mesh.SetMode(1, 1);

  bubble.Build(8.0, 70.0);
  bubble.Attach(&mesh);
  bubble.SetStiffness(1.0);
  bubble.SetDamping(0.579f);
  bubble.SetVelocity(0.0, 0.0);
  return true;
}

void CSceneDlg::OnQuit() {
  quitPosted_ = true;
  if (form::Application* app = form::Application::Current()) app->Defer([this] { Close(); });
}

bool CSceneDlg::OnCommand(int id) {
  if (id != kCmdExit && id != kCmdClose) return false;
  OnQuit();
  return true;
}

void CSceneDlg::Frame() {
  sceneTime += 0.01f;  // the float 0.00999999977648258 on purpose: it picks the first trail frame

  Camera& camera = renderer->camera;
  camera.eye = {0.0, 0.0, -30.0};
  camera.at = {0.0, 0.0, 0.0};
  camera.up = {0.0, 1.0, 0.0};
  // Frames 1 to 100 clear the picture; from frame 101 on the points leave trails.
  if (sceneTime < 1.0)
    camera.InvalidateView();
  else
    renderer->clearTarget = false;

  // A slow drift through pale tints, each channel between 0.6 and 1.0.
  // Float literals in doubles on purpose (0.800000011920929, 0.200000002980232): the tint
  // follows them.
  const double base = 0.8f;
  const double swing = 0.2f;
  const double t = sceneTime;
  mesh.emissive = {base + swing * std::sin(0.69995f * t), base + swing * std::sin(0.74755f * t),
                   base + swing * std::sin(0.65575f * t), 0.0};

  bubble.Step();

  renderer->BeginFrame();
  renderer->Draw(&mesh);
  renderer->EndFrame();
}
