// The yoyo dialog: its template, the generation of a cloud over many frames, the edit fields
// read into a new model, and the about box.
#include "yoyo/yoyodlg.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "form/application.h"
#include "form/context_menu.h"
#include "yoyo/fieldtext.h"
#include "yoyo/icon.h"

namespace {

using form::ToggleButton;

// Rounded to the nearest pixel, halves away from zero, as dialog templates are mapped.
int MulDivRound(int units, int base, int div) {
  const int n = units * base;
  return n >= 0 ? (n + div / 2) / div : -((-n + div / 2) / div);
}

std::string Text(int32_t n) {
  return FieldFormat("%d", n);
}
std::string Text3(float x) {
  return FieldFormat("%.3f", static_cast<double>(x));
}

// A failure of our own that the user should know of: shown as the framework shows an
// exception (a message box, deferred out of the idle call; stderr headless), and the
// dialog goes on.
void Say(const std::string& text) {
  if (form::Application* app = form::Application::Current())
    app->ShowException(std::runtime_error(text));
  else
    std::fprintf(stderr, "yoyo: %s\n", text.c_str());
}

// Both draw buffers of the cloud, or a word that it cannot be drawn.
void AllocCloudBuffers(SceneObject& cloud) {
  if (cloud.AllocBuffers() != 0)
    Say("Not enough memory to draw " + Text(cloud.vertexCount) + " points");
}

}  // namespace

int DialogX(int units) {
  return MulDivRound(units, 6, 4);
}
int DialogY(int units) {
  return MulDivRound(units, 13, 8);
}

// ---- CAboutDlg ----

CAboutDlg::CAboutDlg()
    : form::Form(DialogX(217), DialogY(55), "About yoyo"),
      Text(*this, DialogX(40), DialogY(10), DialogX(119), DialogY(8), "yoyo Version 1.0"),
      OK(*this, DialogX(178), DialogY(7), DialogX(32), DialogY(14), "OK") {
  OK.SetDefault(true);
  OK.SetModalResult(form::mrOk);
  SetDialogFrame(true);
  OnKeyDown = [this](form::Form&, int key) {
    if (key != form::kEscape) return false;
    OnCancel();
    return true;
  };
  // The program icon beside the text, at the controls' scale.
  const int size = form::Scaled(32);
  const std::vector<form::Color> icon = YoyoIcon(size);
  form::Canvas& c = GetCanvas();
  const int left = form::Scaled(DialogX(11)), top = form::Scaled(DialogY(17)) - size / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) c.SetPixel(left + x, top + y, icon[y * size + x]);
}

void CAboutDlg::OnCancel() {
  SetModalResult(form::mrCancel);
}

// ---- CYoyoDlg ----

CYoyoDlg::CYoyoDlg()
    : form::Form(DialogX(262), DialogY(231), "yoyo"),
      POV(*this, DialogX(0), DialogY(0), DialogX(25), DialogY(14), "POV"),
      Field(*this, DialogX(26), DialogY(0), DialogX(25), DialogY(14), "Field"),
      Stuff(*this, DialogX(0), DialogY(15), DialogX(51), DialogY(15), "Stuff"),
      Tex(*this, DialogX(0), DialogY(30), DialogX(51), DialogY(15), "tex",
          ToggleButton::Kind::Radio),
      Wire(*this, DialogX(0), DialogY(45), DialogX(51), DialogY(15), "wire",
           ToggleButton::Kind::Radio),
      Point(*this, DialogX(0), DialogY(60), DialogX(51), DialogY(15), "point",
            ToggleButton::Kind::Radio),
      NumVerts(*this, DialogX(0), DialogY(82), DialogX(50), DialogY(12), ""),
      NumVertsLabel(*this, DialogX(0), DialogY(94), DialogX(50), DialogY(8), "Num Verts"),
      Nodes(*this, DialogX(0), DialogY(107), DialogX(25), DialogY(12), ""),
      NodesLabel(*this, DialogX(0), DialogY(121), DialogX(25), DialogY(8), "Nodes"),
      Rad(*this, DialogX(25), DialogY(107), DialogX(25), DialogY(12), ""),
      RadLabel(*this, DialogX(25), DialogY(121), DialogX(25), DialogY(8), "Rad"),
      Mass(*this, DialogX(0), DialogY(132), DialogX(25), DialogY(12), ""),
      MassLabel(*this, DialogX(0), DialogY(147), DialogX(25), DialogY(8), "Mass"),
      Pow(*this, DialogX(25), DialogY(132), DialogX(25), DialogY(12), ""),
      PowLabel(*this, DialogX(25), DialogY(147), DialogX(25), DialogY(8), "Pow"),
      Level(*this, DialogX(0), DialogY(161), DialogX(25), DialogY(12), ""),
      LevelLabel(*this, DialogX(0), DialogY(176), DialogX(25), DialogY(8), "Level"),
      Rnge(*this, DialogX(25), DialogY(161), DialogX(25), DialogY(12), ""),
      RngeLabel(*this, DialogX(26), DialogY(176), DialogX(25), DialogY(8), "Rnge"),
      Regenerate(*this, DialogX(0), DialogY(188), DialogX(50), DialogY(12), "Regenerate"),
      NPC(*this, DialogX(0), DialogY(205), DialogX(25), DialogY(12), ""),
      NPCLabel(*this, DialogX(0), DialogY(218), DialogX(25), DialogY(8), "NPC"),
      New(*this, DialogX(25), DialogY(205), DialogX(24), DialogY(12), "New"),
      DrawArea(*this, DialogX(51), DialogY(0), DialogX(210), DialogY(231)) {
  SetResizable(true);
  SetPictureArea(&DrawArea);
  for (form::Edit* e : {&NumVerts, &Nodes, &Rad, &Mass, &Pow, &Level, &Rnge, &NPC})
    e->SetDigitsOnly(true);
  for (form::Button* b :
       {static_cast<form::Button*>(&POV), static_cast<form::Button*>(&Field),
        static_cast<form::Button*>(&Stuff), static_cast<form::Button*>(&Tex),
        static_cast<form::Button*>(&Wire), static_cast<form::Button*>(&Point), &Regenerate, &New})
    b->SetFlat(true);

  Tex.OnClick = [this](form::Button&) { scene.fillMode = 3; };
  Wire.OnClick = [this](form::Button&) { scene.fillMode = 1; };
  Point.OnClick = [this](form::Button&) { scene.fillMode = 2; };
  Regenerate.OnClick = [this](form::Button&) { OnRegenerate(); };
  New.OnClick = [this](form::Button&) { OnNew(); };
  OnResize = [this](form::Form&) { OnSize(ClientWidth(), ClientHeight()); };
  OnKeyDown = [this](form::Form&, int key) {
    switch (key) {
      case form::kReturn:
        OnOK();
        return true;
      case form::kEscape:
        OnCancel();
        return true;
      case form::kF1:
        OnSysCommand(kIdmAboutBox);
        return true;
    }
    return false;
  };
  // This platform has no system menu: its command sits in a context menu instead, on the
  // strip and on the drawing area alike.
  OnMouseDown = [this](form::Form&, form::MouseButton b, form::ShiftState, int, int) {
    if (b == form::MouseButton::Right && form::PopupMenu({"&About yoyo..."}) == 0)
      OnSysCommand(kIdmAboutBox);
  };
  OnCloseQuery = [this](form::Form&) {
    if (!closing_) OnCancel();
    return true;
  };
  OnInitDialog();
}

CYoyoDlg::~CYoyoDlg() {
  renderer.Destroy();  // its context draws into DrawArea, which goes first
}

void CYoyoDlg::OnInitDialog() {
  // The template's dialog is visible from its creation; the 3-D context needs it shown.
  Show();
  time = 0.0f;
  model.reset();
  cloud.reset();
  generating = false;
  if (scene.Attach(&renderer, &DrawArea) != 0) Say("No drawing area for the scene");
  Generate(6, 10.0f, 3.0f, 2.0f, 0.25f, 0.01f, 1600);
}

void CYoyoDlg::Frame() {
  GenerationStep();
  if (renderer.ready) DrawFrame();
}

void CYoyoDlg::DrawFrame() {
  if (!model || !cloud) return;
  frame_.DrawFrame(scene, *model, *cloud, time,
                   FrameSwitches{POV.Checked(), Stuff.Checked(), Field.Checked()});
}

void CYoyoDlg::Generate(int32_t nodes, float radius, float mass, float pow, float level_,
                        float range_, int32_t n) {
  model.reset();
  cloud.reset();
  model = std::make_unique<FieldModel>();
  // With many nodes a frame's work may take seconds: it gives way to the user ending the
  // program.
  model->giveWay = [] {
    form::Application* app = form::Application::Current();
    return app && app->EndRequested();
  };
  cloud = std::make_unique<SceneObject>();
  model->level = level_;
  model->range = range_;
  model->PlaceNodes(nodes, radius, mass, pow);
  if (cloud->AllocVertices(n) != 0) Say("Not enough memory for " + Text(n) + " points");
  generated = model->Sample(*cloud, level_, range_, 0, 10, generator);
  level = level_;
  range = range_;
  generating = true;
  cloud->mode = 2;
  cloud->color = {1.0f, 1.0f, 1.0f};
  cloud->specular = {0.0f, 0.0f, 0.0f};
  AllocCloudBuffers(*cloud);
  cloud->FillBuffers();
  HideUnsampled();
  UpdateFields();
}

void CYoyoDlg::GenerationStep() {
  if (!generating || !model || !cloud) return;
  generated = model->Sample(*cloud, level, range, generated, 10, generator);
  const int32_t n = cloud->vertexCount;
  Regenerate.SetCaption(FieldFormat("cancel %d", n - generated - 1));
  if (generated >= n - 1) {
    generating = false;
    AllocCloudBuffers(*cloud);
    Regenerate.SetCaption("Regenerate");
  }
  // The cloud fills in on screen as its points are found.
  cloud->FillBuffers();
  HideUnsampled();
}

void CYoyoDlg::HideUnsampled() {
  if (!cloud || !cloud->buffersReady || generated <= 0) return;
  DrawVertex* v = cloud->vertexBuffer.get();
  for (int32_t i = generated; i < cloud->vertexCount; ++i) v[i] = v[generated - 1];
}

void CYoyoDlg::OnRegenerate() {
  if (generating) {
    generating = false;
    Regenerate.SetCaption("Regenerate");
    return;
  }
  const int32_t n = FieldInt(NumVerts.Text());
  const int32_t nodes = FieldInt(Nodes.Text());
  const float radius = FieldFloat(Rad.Text());
  const float mass = FieldFloat(Mass.Text());
  const float pow = FieldFloat(Pow.Text());
  const float level_ = FieldFloat(Level.Text());
  const float range_ = FieldFloat(Rnge.Text());
  if (n < 0 || nodes < 0) {
    UpdateFields();
    return;
  }
  Generate(std::min(nodes, kMaxNodes), radius, mass, pow, level_, range_, std::min(n, kMaxVerts));
}

void CYoyoDlg::UpdateFields() {
  if (!model || !cloud) return;
  NumVerts.SetText(Text(cloud->vertexCount));
  Nodes.SetText(Text(model->nodeCount));
  Rad.SetText(Text3(model->radius));
  const bool any = model->nodeCount > 0;
  Mass.SetText(any ? Text3(model->nodes[0].mass) : "");
  Pow.SetText(any ? Text3(model->nodes[0].pow) : "");
  Level.SetText(Text3(model->level));
  Rnge.SetText(Text3(model->range));
  NPC.SetText(Text(model->yoyoCount));
}

void CYoyoDlg::OnNew() {
  if (!model) return;
  model->CreateYoyos(std::min(FieldInt(NPC.Text()), kMaxYoyos));
  NPC.SetText(Text(model->yoyoCount));  // the count actually made
}

void CYoyoDlg::OnSize(int cx, int cy) {
  // The strip's 75 pixels are design pixels, scaled as the strip is.
  if (pictureOnly)
    DrawArea.SetBounds(0, 0, std::max(cx, 1), std::max(cy, 1));
  else
    DrawArea.SetBounds(form::Scaled(DialogX(51)), form::Scaled(DialogY(0)),
                       std::max(cx - form::Scaled(75), 1), std::max(cy, 1));
  // Unchecked by design: a renderer that cannot rebuild stays not ready and draws nothing.
  renderer.Rebuild();
}

void CYoyoDlg::OnSysCommand(unsigned id) {
  if ((id & 0xFFF0u) != kIdmAboutBox) return;
  // Opened from the event loop, not from inside the event that asked for it.
  auto show = [] {
    CAboutDlg about;
    about.ShowModal();
  };
  if (form::Application* app = form::Application::Current())
    app->Defer(show);
  else
    show();
}

void CYoyoDlg::OnCancel() {
  closing_ = true;
  model.reset();
  cloud.reset();
  renderer.Destroy();
  Close();
}
