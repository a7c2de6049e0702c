// vorn's main window: a band of sliders and buttons over a black drawing area where the
// dot world is stepped and drawn every idle moment.
#pragma once

#include <memory>

#include "common/v3.h"
#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "vorn/tokbottomdlg.h"
#include "vorn/vornworld.h"

namespace vorn {

class TForm1 : public form::Form {
 public:
  TForm1(form::Application& app, TOKBottomDlg& help);

  // Controls, parents first, each with what it does.
  form::Panel TopPanel;          // the band of controls over the drawing area
  form::Label LabelFPS;          // frames drawn in the last second ("NNHz")
  form::Label LabelNum;          // the number of live dots
  form::Button Button1;          // "Back": reverses every velocity
  form::Button Button2;          // "L": turns every velocity a quarter turn left
  form::Button Button3;          // "R": ... and right
  form::TrackBar TrackBar1;      // Twist: the sideways turn, 0 to 6
  form::StaticText StaticText1;  // "Twist"
  form::StaticText StaticText2;  // "Grav"
  form::TrackBar TrackBar2;      // Grav: the pull towards the attractor, 0 to 4
  form::TrackBar TrackBar3;      // Damp A: damping of the first dot, 1 - position^4
  form::StaticText StaticText3;  // "Damp A"
  form::Button Button4;          // "}" links Damp A and Damp B, "-" lets them apart
  form::TrackBar TrackBar5;      // Num: the number of dots, 1 to capacity
  form::Button Button5;          // "Mouse" / "Auto": who moves the attractor
  form::Button Button6;          // "Huh ?": the help box
  form::TrackBar TrackBar4;      // Damp B: damping of the last dot, as Damp A
  form::StaticText StaticText4;  // "Damp B"
  form::StaticText StaticText5;  // "Num"
  form::Timer Timer1;            // once a second: the frame rate and dot count labels

  // Fields.
  std::unique_ptr<vornworld> World;
  v3 Scale;   // screen pixels per world unit; z is 1
  v3 Offset;  // screen position of the world origin
  bool Linked;
  bool Dragging;
  bool AutoMode;
  float AutoTime;
  int Frames;

  // Handlers.
  void AppIdle(bool& done);
  void FormResize();
  void FormMouseDown(form::MouseButton button, form::ShiftState shift, int x, int y);
  void FormMouseMove(form::ShiftState shift, int x, int y);
  void FormMouseUp(form::MouseButton button, form::ShiftState shift, int x, int y);
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void TrackBar1Change();
  void TrackBar2Change();
  void TrackBar3Change();
  void TrackBar4Change();
  void TrackBar5Change();
  void Timer1Timer();

  void DrawFrame();
  void AutoStep();
  void SyncSliders();
  void SetSlider(form::TrackBar& slider, float value);
  float SliderValue(const form::TrackBar& slider) const;
  void Project(const v3& p, int& x, int& y) const;

 private:
  form::Application& app_;
  TOKBottomDlg& help_;
};

}  // namespace vorn
