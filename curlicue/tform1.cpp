// The curlicue form: controls laid out top to bottom as the window shows them, the handlers,
// and the frame (step both trees, draw their newest segments).
#include "curlicue/tform1.h"

#include <cfloat>
#include <cmath>

#include "curlicue/read_number.h"
#include "curlicue/world_to_pixel.h"

using curlicue::TForm1;

namespace {

// Rebuild also clears the canvas with this colour, so it is the background the white lines are
// drawn on.
constexpr form::Color kFormColor = form::Rgb(128, 0, 64);
constexpr form::Color kFuchsia = form::Rgb(255, 0, 255);
constexpr int kCapacity = 200;
constexpr float kDt = 0.41f;
constexpr double kPi = 3.14159265359;

const form::Font kLabelFont{"MS Sans Serif", 11, false, false, form::clWhite};

// Moves a new root back along its heading by half of 0.48 of its speed.
void MoveBack(zk_spiral& r) {
  // For a root at speed 1 the shift is 0.24: heading (0, 1, 0) puts it at y = -0.24. The heading
  // must be final before this runs. prev is left alone, since step() sets it before anything is
  // drawn.
  r.pos.x -= r.dir.x * r.speed * 0.5f * 0.48f;
  r.pos.y -= r.dir.y * r.speed * 0.5f * 0.48f;
  r.pos.z -= r.dir.z * r.speed * 0.5f * 0.48f;
}

struct Settings {
  float out_size, in_size, spawn_delay, parent_decay;
  int mode, start_dir;
};

// Only the roots are given settings here; each child copies them from its parent in inherit(), so
// a change needs new trees to take effect.
void Apply(const Settings& s, zk_spiral& r) {
  r.out_size = s.out_size;
  r.in_size = s.in_size;
  r.mode = s.mode;
  r.spawn_delay = s.spawn_delay;
  r.start_dir = s.start_dir;
  r.parent_decay = s.parent_decay;
}

// The period in double, held inside the float range (a frequency near 0 would overflow it).
float SpawnPeriod(float frequency, bool mult) {
  // A frequency of 0, which is also what a field without a number reads as, counts as 1 and gives
  // a period of pi. The starting 5.974 gives about 0.526 radians when dividing and 18.77 when
  // multiplying. A negative frequency gives a negative period; next_spawn is then below 0, spawn()
  // refuses it and the roots grow without children.
  const double f = frequency == 0.0f ? 1.0 : frequency;
  const double p = mult ? kPi * f : kPi / f;
  if (p > FLT_MAX) return FLT_MAX;
  if (p < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(p);
}

}  // namespace

TForm1::TForm1(form::Application& app)
    : form::Form(597, 583, "Spirals - curlicue, one of the toys"),
      PaintBox1(*this, 0, 0, 500, 583),
      Panel1(*this, 500, 0, 97, 583),
      Panel2(Panel1, 1, 1, 95, 256),
      RichEdit2(Panel1, 1, 257, 95, 24, "spirals"),
      RichEdit1(Panel1, 1, 281, 95, 301,
                "curlicue\n\nTwo trees of spirals that wind inwards and branch out and in, "
                "three generations deep.\n\nPart of the toys collection."),
      Button1(Panel2, 8, 8, 81, 33, "START"),
      Button4(Panel2, 8, 40, 81, 25, "Pause"),
      Button2(Panel2, 3, 79, 26, 20, "PI"),
      MultButton(Panel2, 30, 79, 15, 20, "/"),
      Edit1(Panel2, 46, 78, 48, 21, "5.974"),
      Label1(Panel2, 12, 119, 20, 13, "Out"),
      CheckBox1(Panel2, 32, 119, 17, 13, ""),
      Edit2(Panel2, 47, 112, 48, 21, "0.31"),
      Label2(Panel2, 20, 144, 12, 13, "In"),
      CheckBox2(Panel2, 32, 144, 17, 13, ""),
      Edit3(Panel2, 47, 137, 48, 21, "0.14"),
      Label3(Panel2, 2, 173, 46, 13, "Spn Dly"),
      Edit4(Panel2, 48, 166, 47, 21, "3.7"),
      Label4(Panel2, 8, 199, 40, 13, "Parent"),
      Edit5(Panel2, 48, 192, 47, 21, "-.02"),
      Button3(Panel2, 46, 223, 49, 25, "Start Out"),
      app_(app) {
  SetColor(kFormColor);
  SetFont(form::Font{"MS Sans Serif", 11});
  SetResizable(true);

  PaintBox1.SetColor(form::Rgb(34, 51, 68));
  PaintBox1.SetAlign(form::Align::Client);
  SetPictureArea(&PaintBox1);

  Panel1.SetColor(form::Rgb(102, 0, 85));
  Panel1.SetBevel(form::Bevel::Raised);
  Panel1.SetAlign(form::Align::Right);
  Panel2.SetBevel(form::Bevel::None);
  Panel2.SetAlign(form::Align::Top);

  // The text boxes keep the white of a text field; only their text is fuchsia.
  RichEdit2.SetColor(form::clWhite);
  RichEdit2.SetFont(form::Font{"Courier New", 21, false, false, kFuchsia});
  RichEdit2.SetAlign(form::Align::Top);
  RichEdit1.SetColor(form::clWhite);
  RichEdit1.SetFont(form::Font{"Small Fonts", 9, false, false, kFuchsia});
  RichEdit1.SetAlign(form::Align::Client);

  Button1.SetFont(form::Font{"Verdana", 19, true, true});
  Button1.SetHint("Go");
  Button1.OnClick = [this](form::Button&) { Button1Click(); };
  Button4.SetFont(form::Font{"Times New Roman", 15, true, true});
  Button4.SetHint("Don't Go");
  Button4.OnClick = [this](form::Button&) { Button4Click(); };
  Button2.SetHint("~ 3.14159265359");
  MultButton.OnClick = [this](form::Button&) { MultButtonClick(); };
  Edit1.SetHint("Spawn Frequency");

  Label1.SetFont(kLabelFont);
  CheckBox1.SetChecked(true);
  CheckBox1.SetHint("Draw Out-Branching Spirals");
  CheckBox1.OnClick = [this](form::CheckBox&) { CheckBox1Click(); };
  Edit2.SetHint("Size of Out-Branching Spirals");
  Label2.SetFont(kLabelFont);
  CheckBox2.SetChecked(true);
  CheckBox2.SetHint("Draw In-Branching Spirals");
  CheckBox2.OnClick = [this](form::CheckBox&) { CheckBox2Click(); };
  Edit3.SetHint("Size of In-Branching Spirals");
  Label3.SetFont(kLabelFont);
  Edit4.SetHint("Delay before spawning in New Spirals");
  Label4.SetFont(kLabelFont);
  Edit5.SetHint("Parent Influence Decay");
  Button3.SetHint("Initial Child Out or In");
  Button3.OnClick = [this](form::Button&) { Button3Click(); };
  // The five fields share one handler, so Enter in any of them applies the text of all of them.
  for (form::Edit* e : {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5})
    e->OnKeyPress = [this](form::Edit&, char& key) { Edit1KeyPress(key); };

  Panel2.SetTabOrder({&Edit4, &Edit5, &Button3, &CheckBox2, &Edit3, &Edit2, &CheckBox1, &Button2,
                      &MultButton, &Edit1, &Button4, &Button1});
  Panel1.SetTabOrder({&RichEdit1, &Panel2, &RichEdit2});
  OnResize = [this](form::Form&) { FormResize(); };

  // Rebuild reads MultMode and StartDir, so they are set before the call.
  MultMode = false;
  StartDir = 1;
  Paused = false;
  Rebuild();
  ViewLeft = -23.0f;
  ViewTop = 18.0f;
  ViewRight = 23.0f;
  ViewBottom = -18.0f;
  // AppIdle dereferences both roots without a check, so it is installed only after Rebuild has
  // made them.
  app_.SetOnIdle([this](bool& done) { AppIdle(done); });
}

TForm1::~TForm1() {
  // The idle handler goes first: a call to AppIdle after FormDestroy would step roots that are
  // null.
  app_.ClearOnIdle();
  FormDestroy();
}

// Starts both trees over from the controls as they stand, which is how every setting takes effect.
// The two roots get the same settings and opposite headings, so they grow as mirror images through
// the centre. It also ends a pause, so any control that rebuilds sets the drawing going again.
void TForm1::Rebuild() {
  RootA.reset();
  Paused = false;
  pause_timer_.SetEnabled(false);

  Settings s;
  // Text without a number reads as 0. A size of 0 gives children with no speed, which stop at
  // their first step.
  s.out_size = ReadNumber(Edit2.Text());
  s.in_size = ReadNumber(Edit3.Text());
  s.spawn_delay = ReadNumber(Edit4.Text());
  s.parent_decay = ReadNumber(Edit5.Text());
  // Bit 0 comes from the Out box and bit 1 from the In box: both checked give 3. With neither
  // checked, children are still made but start inactive.
  s.mode = (CheckBox1.Checked() ? 1 : 0) + (CheckBox2.Checked() ? 2 : 0);
  s.start_dir = StartDir;

  RootA = std::make_unique<zk_spiral>(kCapacity);
  MoveBack(*RootA);
  Apply(s, *RootA);

  RootB.reset();
  RootB = std::make_unique<zk_spiral>(kCapacity);
  // The heading is reversed before MoveBack, so the second root backs off the other way, to y =
  // +0.24.
  RootB->dir.x *= -1.0f;
  RootB->dir.y *= -1.0f;
  RootB->dir.z *= -1.0f;
  MoveBack(*RootB);
  Apply(s, *RootB);

  const float period = SpawnPeriod(ReadNumber(Edit1.Text()), MultMode);
  for (zk_spiral* r : {RootA.get(), RootB.get()}) {
    r->spawn_period = period;
    // This replaces the value the constructor worked out from its default period. The first child
    // is due after a tenth of a period: with 0.526 that is 0.053 radians, and at about 0.041
    // radians a step it is born in the second step.
    r->next_spawn = period * 0.1f + r->arc;
  }

  // Frames only add segments and erase nothing, so old trees would stay visible under the new ones
  // without this fill.
  form::Canvas& c = PaintBox1.GetCanvas();
  c.SetBrushColor(kFormColor);
  c.FillRect(0, 0, c.Width(), c.Height());
}

void TForm1::AppIdle(bool& done) {
  if (Paused) {
    // Nothing changes while paused: sleep until an event or the timer's next tick.
    pause_timer_.SetEnabled(true);
    done = true;
    return;
  }
  RootA->step(kDt);
  RootB->step(kDt);
  DrawTrees();
  done = false;
}

void TForm1::DrawTrees() {
  form::Canvas& c = PaintBox1.GetCanvas();
  c.SetPenColor(form::clWhite);
  const float w = static_cast<float>(c.Width());
  const float h = static_cast<float>(c.Height());
  // Worked out every frame, so a change of box size needs no other update. ScaleY is negative
  // because ViewBottom is below ViewTop, which turns world y up into pixel y down. For a box of
  // 500 by 583, ScaleX is 10.87 and OffsetX 250, ScaleY is -16.19 and OffsetY 291.5, so the world
  // origin lands at pixel (250, 291).
  ScaleX = w / (ViewRight - ViewLeft);
  ScaleY = h / (ViewBottom - ViewTop);
  OffsetX = -ViewLeft * ScaleX;
  OffsetY = -ViewTop * ScaleY;
  DrawTree(*RootA);
  DrawTree(*RootB);
}

void TForm1::DrawTree(const zk_spiral& s) {
  int x0, y0, x1, y1;
  // A coordinate that is not a number skips this segment only; the children below are still
  // visited.
  if (WorldToPixel(s.prev.x, ScaleX, OffsetX, x0) && WorldToPixel(s.prev.y, ScaleY, OffsetY, y0) &&
      WorldToPixel(s.pos.x, ScaleX, OffsetX, x1) && WorldToPixel(s.pos.y, ScaleY, OffsetY, y1)) {
    form::Canvas& c = PaintBox1.GetCanvas();
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
  }
  for (int i = 0; i < s.nkids; ++i) {
    const zk_spiral& kid = *s.kids[static_cast<size_t>(i)];
    // A stopped spiral no longer steps its children, so nothing under it has a new segment and the
    // whole branch can be skipped. Roots are drawn without this test; a stopped one repeats its
    // last segment in place.
    if (kid.active) DrawTree(kid);
  }
}

void TForm1::Button1Click() {
  Rebuild();
}

void TForm1::Button4Click() {
  Paused = !Paused;
}

void TForm1::MultButtonClick() {
  MultMode = !MultMode;
  MultButton.SetCaption(MultMode ? "X" : "/");
  Rebuild();
}

void TForm1::Button3Click() {
  // Flips between 1 and 0, the two values that inherit() compares with a child's index parity.
  StartDir = 1 - StartDir;
  Button3.SetCaption(StartDir == 1 ? "Start Out" : "Start In");
  Rebuild();
}

void TForm1::CheckBox1Click() {
  Rebuild();
}

void TForm1::CheckBox2Click() {
  Rebuild();
}

void TForm1::Edit1KeyPress(char& key) {
  // Other keys pass through unchanged, so typing alone does not restart the trees.
  if (key != 13) return;
  key = 0;  // Enter edits nothing
  Rebuild();
}

void TForm1::FormResize() {
  Rebuild();
}

void TForm1::FormDestroy() {
  RootA.reset();
  RootB.reset();
}
