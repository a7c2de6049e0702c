// vorn's main window: layout, slider mapping, buttons, mouse, timer and the frame.
#include "vorn/tform1.h"

#include <cmath>
#include <cstdio>
#include <string>

using vorn::TForm1;

namespace {

const form::Font kFont{"MS Sans Serif", 11};

// Truncates toward zero like a plain conversion, but keeps values far outside the screen
// (and NaN) off it instead of leaving the conversion undefined.
int ToPixel(float v) {
  // Written as a negated comparison because NaN fails every comparison: `v <= -1e9f` would let NaN
  // through to the cast. Both limits fit in an int, so the cast below sees only values it can
  // represent.
  if (!(v > -1e9f)) return -1000000000;
  if (!(v < 1e9f)) return 1000000000;
  return static_cast<int>(v);
}

std::string Format(const char* fmt, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

}  // namespace

// TrackBar4, StaticText4 and StaticText5 are children of the form, not of TopPanel. Hiding the
// panel therefore leaves them showing, and code that hides the band has to hide these three as
// well.
TForm1::TForm1(form::Application& app, TOKBottomDlg& help)
    : form::Form(490, 602, "VornDots 19981107 - Toys"),
      TopPanel(*this, 0, 0, 490, 113),
      LabelFPS(TopPanel, 3, 1, 60, 13, "Hz"),
      LabelNum(TopPanel, 3, 17, 60, 13, "100"),
      Button1(TopPanel, 2, 32, 41, 17, "Back"),
      Button2(TopPanel, 2, 48, 23, 17, "L"),
      Button3(TopPanel, 24, 48, 19, 17, "R"),
      TrackBar1(TopPanel, 96, 2, 385, 19),
      StaticText1(TopPanel, 66, 2, 29, 17, "Twist"),
      StaticText2(TopPanel, 66, 22, 27, 17, "Grav"),
      TrackBar2(TopPanel, 96, 22, 385, 19),
      TrackBar3(TopPanel, 96, 42, 369, 19),
      StaticText3(TopPanel, 52, 42, 42, 17, "Damp A"),
      Button4(TopPanel, 464, 45, 17, 28, "}"),
      TrackBar5(TopPanel, 96, 83, 385, 19),
      Button5(TopPanel, 2, 64, 41, 17, "Mouse"),
      Button6(TopPanel, 2, 80, 41, 17, "Huh ?"),
      TrackBar4(*this, 96, 62, 368, 19),
      StaticText4(*this, 52, 62, 42, 17, "Damp B"),
      StaticText5(*this, 66, 82, 26, 17, "Num"),
      Timer1(1000),
      app_(app),
      help_(help) {
  SetPosition(365, 197);
  SetFont(kFont);
  SetResizable(true);
  TopPanel.SetAlign(form::Align::Top);
  TrackBar3.SetLineSize(0);

  OnMouseDown = [this](form::Form&, form::MouseButton b, form::ShiftState s, int x, int y) {
    FormMouseDown(b, s, x, y);
  };
  OnMouseMove = [this](form::Form&, form::ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
  OnMouseUp = [this](form::Form&, form::MouseButton b, form::ShiftState s, int x, int y) {
    FormMouseUp(b, s, x, y);
  };
  OnResize = [this](form::Form&) { FormResize(); };
  Button1.OnClick = [this](form::Button&) { Button1Click(); };
  Button2.OnClick = [this](form::Button&) { Button2Click(); };
  Button3.OnClick = [this](form::Button&) { Button3Click(); };
  Button4.OnClick = [this](form::Button&) { Button4Click(); };
  Button5.OnClick = [this](form::Button&) { Button5Click(); };
  Button6.OnClick = [this](form::Button&) { Button6Click(); };
  TrackBar1.OnChange = [this](form::TrackBar&) { TrackBar1Change(); };
  TrackBar2.OnChange = [this](form::TrackBar&) { TrackBar2Change(); };
  TrackBar3.OnChange = [this](form::TrackBar&) { TrackBar3Change(); };
  TrackBar4.OnChange = [this](form::TrackBar&) { TrackBar4Change(); };
  TrackBar5.OnChange = [this](form::TrackBar&) { TrackBar5Change(); };
  Timer1.OnTimer = [this](form::Timer&) { Timer1Timer(); };

  app_.SetOnIdle([this](bool& done) { AppIdle(done); });
  // World has to exist before SyncSliders and FormResize, which both read it. Its capacity of
  // 10000 is also the top of the Num slider's range.
  World = std::make_unique<vornworld>(10000);
  Frames = 0;
  Linked = true;
  Dragging = false;
  AutoMode = false;
  AutoTime = 0.0f;
  SyncSliders();
  FormResize();  // the window's first size, before any frame
  Timer1.SetEnabled(true);
}

void TForm1::AppIdle(bool& done) {
  DrawFrame();
  done = false;
}

// One frame: the automatic path moves the attractor first, so Step already works with its new
// place. Then the box from World->min to World->max is blacked out and the dots are plotted over
// it. The simulation advances only here, so its speed follows the frame rate.
void TForm1::DrawFrame() {
  Frames = Frames + 1;
  if (AutoMode) AutoStep();
  World->Step();

  form::Canvas& canvas = GetCanvas();
  int left, top, right, bottom;
  Project(World->min, left, top);
  Project(World->max, right, bottom);
  canvas.SetBrushColor(form::clBlack);
  canvas.FillRect(left, top, right, bottom);

  const int n = World->count;
  for (int i = 0; i < n; ++i) {
    int x, y;
    Project(World->pos[i], x, y);
    const DotColor c = World->color[i];
    canvas.SetPixel(x, y, form::Rgb(c.r, c.g, c.b));
  }
}

// Works out the mapping Project uses: Scale is pixels per world unit, Offset the pixel where the
// world's origin lands, the middle of the area below the band. A client area of 490 by 602 with a
// 113-pixel band gives h = 489 and Offset (245, 357), as 489 / 2 truncates to 244. It must run
// again whenever the size or the band's visibility changes.
void TForm1::FormResize() {
  const v3 size = World->size;
  // Full screen and as a screensaver the band is hidden and the dots take the whole window.
  const int band = TopPanel.Visible() ? TopPanel.Height() : 0;
  const int w = ClientWidth(), h = ClientHeight() - band;
  Scale = v3(static_cast<float>(w) / size.x, static_cast<float>(h) / size.y, 1.0f);
  Offset = v3(static_cast<float>(w / 2), static_cast<float>(h / 2 + band), 0.0f);
}

// A flat projection: z is ignored, so depth never shifts a dot on screen. FormMouseMove holds the
// inverse, and the two must change together.
void TForm1::Project(const v3& p, int& x, int& y) const {
  const float px = p.x * Scale.x, py = p.y * Scale.y;
  x = ToPixel(px + Offset.x);
  y = ToPixel(py + Offset.y);
}

// Each of fx, fy and fz stays within 0..1, since a sine halved and raised by 0.5 cannot leave it.
// The target thus lies between min and min plus 0.8 of the size on each axis.
void TForm1::AutoStep() {
  AutoTime = AutoTime + 0.01f;
  const double t = AutoTime;
  const float w = static_cast<float>(t + 0.5 * std::sin(std::cos(std::cos(std::sin(t)))));
  const float fx = static_cast<float>(0.5 * std::sin(std::cos(static_cast<double>(w))) + 0.5);
  const float fy = static_cast<float>(0.5 * std::sin(std::sin(1.3 * w)) + 0.5);
  const float fz = static_cast<float>(0.5 * std::sin(1.7 * w) + 0.5);
  const v3& size = World->size;
  const v3& min = World->min;
  v3 target(fx * size.x, fy * size.y, fz * size.z);
  target = v3(target.x * 0.8f, target.y * 0.8f, target.z * 0.8f);
  target = v3(target.x + min.x, target.y + min.y, target.z + min.z);
  World->MoveAttractor(target);
}

// Slider positions are thousandths, so 0.25 becomes 250. A NaN or infinite value becomes 0, and
// the clamp keeps the conversion to int defined.
void TForm1::SetSlider(form::TrackBar& slider, float value) {
  const double p = static_cast<double>(value) * 1000.0;
  slider.SetPosition(std::isfinite(p) ? static_cast<int>(std::fmax(-1e9, std::fmin(p, 1e9))) : 0);
}

float TForm1::SliderValue(const form::TrackBar& slider) const {
  // 0.001 is a double: only the product is rounded to float (396 gives 0.396f, not 0.396000019f).
  return static_cast<float>(slider.Position() * 0.001);
}

void TForm1::SyncSliders() {
  const vornworld& w = *World;
  SetSlider(TrackBar1, static_cast<float>(w.twist * (1.0 / 6.0)));
  SetSlider(TrackBar2, w.grav * 0.25f);
  SetSlider(TrackBar3, static_cast<float>(std::sqrt(std::sqrt(1.0 - w.dampa))));
  SetSlider(TrackBar4, static_cast<float>(std::sqrt(std::sqrt(1.0 - w.dampb))));
  SetSlider(TrackBar5, static_cast<float>(w.count - 1) / static_cast<float>(w.capacity - 1));
}

void TForm1::TrackBar1Change() {
  World->twist = SliderValue(TrackBar1) * 6.0f;
}

void TForm1::TrackBar2Change() {
  World->grav = SliderValue(TrackBar2) * 4.0f;
}

namespace {
// The fourth power makes damping fall slowly at the slider's low end and steeply at its high end:
// 0 gives 1, 0.5 gives 0.9375 and 1 gives 0.
float DampingOf(float v) {
  const double v2 = static_cast<double>(v) * v;
  return static_cast<float>(1.0 - v2 * v2);
}
}  // namespace

void TForm1::TrackBar3Change() {
  const float a = DampingOf(SliderValue(TrackBar3));
  // While linked, the other slider is moved along and both ends get the same damping; otherwise
  // the other end's present value is passed back unchanged.
  if (Linked) {
    TrackBar4.SetPosition(TrackBar3.Position());
    World->SetDamping(a, a);
  } else {
    World->SetDamping(a, World->dampb);
  }
}

void TForm1::TrackBar4Change() {
  const float b = DampingOf(SliderValue(TrackBar4));
  if (Linked) {
    TrackBar3.SetPosition(TrackBar4.Position());
    World->SetDamping(b, b);
  } else {
    World->SetDamping(World->dampa, b);
  }
}

void TForm1::TrackBar5Change() {
  const float v = SliderValue(TrackBar5);
  // Adding 1 keeps at least one dot: with a capacity of 10000, position 0 gives 1, 500 gives 5000
  // (5000.5 truncated) and 1000 gives 10000.
  const int n = static_cast<int>(static_cast<float>(World->capacity - 1) * v + 1.0f);
  World->SetCount(n);
  LabelNum.SetCaption(Format("%d", World->count));
}

void TForm1::Button1Click() {
  for (int i = 0; i < World->count; ++i) {
    v3& v = World->vel[i];
    v = v3(-v.x, -v.y, -v.z);
  }
}

// A quarter turn in the screen plane that also drops the z speed: (3, 1, 2) becomes (1, -3, 0).
// Button3Click turns it back to (3, 1, 0), so z is not restored.
void TForm1::Button2Click() {
  for (int i = 0; i < World->count; ++i) {
    v3& v = World->vel[i];
    v = v3(v.y, -v.x, 0.0f);  // v x (0, 0, 1)
  }
}

void TForm1::Button3Click() {
  for (int i = 0; i < World->count; ++i) {
    v3& v = World->vel[i];
    v = v3(-v.y, v.x, 0.0f);  // v x (0, 0, -1)
  }
}

// Damp B takes Damp A's position whether the link is being made or broken. Linked is flipped first
// because TrackBar4Change reads it to decide whether to set both ends or only B.
void TForm1::Button4Click() {
  Linked = !Linked;
  Button4.SetCaption(Linked ? "}" : "-");
  TrackBar4.SetPosition(TrackBar3.Position());
  TrackBar4Change();
}

// AutoTime is kept, so the path resumes where it left off.
void TForm1::Button5Click() {
  AutoMode = !AutoMode;
  Button5.SetCaption(AutoMode ? "Auto" : "Mouse");
}

void TForm1::Button6Click() {
  help_.ShowModal();
}

// The right button pauses or resumes by removing or restoring the idle handler that draws frames.
// The timer keeps running, so the rate falls to 0Hz during a pause. A left press only starts a
// drag; the attractor moves with the next mouse move.
void TForm1::FormMouseDown(form::MouseButton button, form::ShiftState, int, int) {
  if (button == form::MouseButton::Right) {
    if (app_.HasOnIdle())
      app_.ClearOnIdle();
    else
      app_.SetOnIdle([this](bool& done) { AppIdle(done); });
  } else if (button == form::MouseButton::Left) {
    Dragging = true;
  }
}

void TForm1::FormMouseMove(form::ShiftState, int x, int y) {
  if (!Dragging) return;
  // With no drawing area there is no point under the pointer: the attractor stays.
  if (Scale.x == 0.0f || Scale.y == 0.0f) return;
  const float dx = static_cast<float>(x) - Offset.x, dy = static_cast<float>(y) - Offset.y;
  // Offset.z is 0 and Scale.z is 1, so dragging puts the attractor in the plane z = 0.
  const float dz = 0.0f - Offset.z;
  World->MoveAttractor(v3(dx / Scale.x, dy / Scale.y, dz / Scale.z));
}

void TForm1::FormMouseUp(form::MouseButton button, form::ShiftState, int, int) {
  if (button == form::MouseButton::Left) Dragging = false;
}

// The timer's interval is 1000 ms, so the frames counted since the last tick are the rate in Hz;
// the count is shown before it is reset.
void TForm1::Timer1Timer() {
  LabelFPS.SetCaption(Format("%dHz", Frames));
  LabelNum.SetCaption(Format("%d", World->count));
  Frames = 0;
}
