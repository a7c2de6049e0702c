// The curlicue window: a paint box where two spiral trees (zk_spiral.h) grow as white lines,
// and a side panel with the growth settings. One frame per idle call: step, then draw.
#pragma once

#include <memory>

#include "curlicue/zk_spiral.h"
#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"

namespace curlicue {

class TForm1 : public form::Form {
 public:
  explicit TForm1(form::Application& app);
  ~TForm1() override;

  form::PaintBox PaintBox1;
  form::Panel Panel1;
  form::Panel Panel2;
  form::RichText RichEdit2;
  form::RichText RichEdit1;
  form::Button Button1;
  form::Button Button4;
  form::Button Button2;
  form::Button MultButton;
  form::Edit Edit1;
  form::Label Label1;
  form::CheckBox CheckBox1;
  form::Edit Edit2;
  form::Label Label2;
  form::CheckBox CheckBox2;
  form::Edit Edit3;
  form::Label Label3;
  form::Edit Edit4;
  form::Label Label4;
  form::Edit Edit5;
  form::Button Button3;

  std::unique_ptr<zk_spiral> RootA;  // starts below the centre, heading up
  std::unique_ptr<zk_spiral> RootB;  // starts above the centre, heading down
  // The world window shown in the paint box, y up; stretched to the box every frame.
  float ViewLeft = -23.0f;
  float ViewTop = 18.0f;
  float ViewRight = 23.0f;
  float ViewBottom = -18.0f;
  float ScaleX = 0.0f;
  float ScaleY = 0.0f;
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  bool MultMode = false;  // spawn period: pi times (true) or pi divided by the frequency
  int StartDir = 1;       // start_dir of both roots: 1 "Start Out", 0 "Start In"
  bool Paused = false;

  // New trees from the edit fields and switches; clears the paint box.
  void Rebuild();
  // One frame: step both trees and draw their newest segments (nothing while paused).
  void AppIdle(bool& done);
  void DrawTrees();
  void DrawTree(const zk_spiral& s);

  void Button1Click();
  void Button4Click();
  void MultButtonClick();
  void Button3Click();
  void CheckBox1Click();
  void CheckBox2Click();
  void Edit1KeyPress(char& key);
  void FormResize();
  void FormDestroy();

 private:
  form::Application& app_;
  // Wakes the loop five times a second while paused, in place of a blocking nap.
  form::Timer pause_timer_{200};
};

}  // namespace curlicue
