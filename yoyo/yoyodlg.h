// yoyo's main window, a resizable dialog: the controls in a strip on the left, the drawing
// area on the right; regenerates the field from the edit fields, samples its surface ten
// points per frame and draws the scene. Pairs with yoyoapp.h (the idle loop) and main.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "form/controls.h"
#include "form/form.h"
#include "form/gl_view.h"
#include "yoyo/devicerenderer.h"
#include "yoyo/fieldmodel.h"
#include "yoyo/frame.h"
#include "yoyo/scene.h"
#include "yoyo/sceneobject.h"

// The template is laid out in dialog units of the 8-point sans font: a unit is a quarter of
// its average character width (6 pixels) across and an eighth of its height (13) down.
int DialogX(int units);
int DialogY(int units);

class CAboutDlg : public form::Form {
 public:
  CAboutDlg();
  // Escape or the close box: the box closes as with OK.
  void OnCancel();

  form::Label Text;
  form::Button OK;
};

class CYoyoDlg : public form::Form {
 public:
  // Guards against counts that would stall the program or take the machine's memory, sized
  // from frames measured on a busy two-core machine: a cloud point costs about 3 us of a
  // frame and 260-420 bytes, a node about 0.3 ms (each frame tries up to 10000 points
  // against every node), a yoyo about 50 us. At these bounds a frame takes some seconds at
  // worst, and the program still answers between frames; the fields show the bound.
  static constexpr int32_t kMaxVerts = 2000000;
  static constexpr int32_t kMaxNodes = 30000;
  static constexpr int32_t kMaxYoyos = 200000;
  // The system command that opens the about box.
  static constexpr unsigned kIdmAboutBox = 16;

  CYoyoDlg();
  ~CYoyoDlg() override;

  // One idle pass: ten more cloud points while generating, then a picture.
  void Frame();
  void Generate(int32_t nodes, float radius, float mass, float pow, float level, float range,
                int32_t n);
  void GenerationStep();
  void OnRegenerate();
  void OnNew();
  void UpdateFields();
  void DrawFrame();
  void OnSize(int cx, int cy);
  void OnSysCommand(unsigned id);
  void OnOK() {}
  void OnCancel();

  float time = 0.0f;
  // The program's one random sequence: every model it makes samples from it, so a new
  // generation goes on where the last one stopped.
  CRand generator;
  std::unique_ptr<FieldModel> model;
  std::unique_ptr<SceneObject> cloud;
  DeviceRenderer renderer;
  Scene scene;
  float level = 0.0f;
  float range = 0.0f;
  int32_t generated = 0;
  bool generating = false;
  bool pictureOnly = false;  // the drawing area fills the client area, the strip is hidden

  form::ToggleButton POV;
  form::ToggleButton Field;
  form::ToggleButton Stuff;
  form::ToggleButton Tex;
  form::ToggleButton Wire;
  form::ToggleButton Point;
  form::Edit NumVerts;
  form::Label NumVertsLabel;
  form::Edit Nodes;
  form::Label NodesLabel;
  form::Edit Rad;
  form::Label RadLabel;
  form::Edit Mass;
  form::Label MassLabel;
  form::Edit Pow;
  form::Label PowLabel;
  form::Edit Level;
  form::Label LevelLabel;
  form::Edit Rnge;
  form::Label RngeLabel;
  form::Button Regenerate;
  form::Edit NPC;
  form::Label NPCLabel;
  form::Button New;
  gfx::GlView DrawArea;

 private:
  void OnInitDialog();
  // Slots not sampled yet show as copies of the last sampled point, not as a dot at the origin.
  void HideUnsampled();
  FrameDrawer frame_;
  bool closing_ = false;
};
