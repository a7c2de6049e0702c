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

class TForm1 : public form::Form {
 public:
  TForm1(form::Application& app, TOKBottomDlg& help);

  // Controls, parents first.
  form::Panel TopPanel;
  form::Label LabelFPS;
  form::Label LabelNum;
  form::Button Button1;
  form::Button Button2;
  form::Button Button3;
  form::TrackBar TrackBar1;
  form::StaticText StaticText1;
  form::StaticText StaticText2;
  form::TrackBar TrackBar2;
  form::TrackBar TrackBar3;
  form::StaticText StaticText3;
  form::Button Button4;
  form::TrackBar TrackBar5;
  form::Button Button5;
  form::Button Button6;
  form::TrackBar TrackBar4;
  form::StaticText StaticText4;
  form::StaticText StaticText5;
  form::Timer Timer1;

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
