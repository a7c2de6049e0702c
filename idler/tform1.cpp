// The idler's frame loop and handlers. A frame steps the swirl, erases, steps again and
// draws; the application presents the canvas after each idle call.
#include "idler/tform1.h"

#include <cmath>
#include <ctime>

#include "idler/edit_text.h"

using idler::TForm1;

namespace {

// Input and drawing meet in the swirl: change handlers set its frequencies, mouse moves place
// attractor 0, clicks change its strength, and AppIdle picks all of it up at its next call. With
// trails, earlier specks exist only as pixels on the canvas.
constexpr form::Color kPaletteRelative = 0x02000000;  // drawn as the plain RGB it carries
constexpr float kFlip = -0.2f;                        // a click's factor on a pull

// The frame counter and the erase delta are free-running: differences wrap around.
int32_t WrapSub(int32_t a, int32_t b) {
  // Signed overflow is undefined, so the difference is taken modulo 2^32: WrapSub(INT32_MAX, -1)
  // gives INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

form::Font WhiteText() {
  form::Font f;
  f.name = "MS Sans Serif";
  f.height = 11;
  f.color = form::clWhite;
  return f;
}

void HiddenEdit(form::Edit& e, const char* hint) {
  e.SetHint(hint);
  e.SetBorder(false);
  e.SetColor(form::clBlack);
  e.SetFont(WhiteText());
  e.SetVisible(false);
}

}  // namespace

TForm1::TForm1(form::Application& app, std::optional<uint32_t> seed)
    : form::Form(kClientWidth, kClientHeight,
                 "VornDots Win32 by Toys 19981021 see the Toys README"),
      Trails(*this, 8, 8, 17, 17),
      Clear(*this, 8, 32, 97, 21, "0"),
      XFreq(*this, 8, 56, 97, 21, "2"),
      YFreq(*this, 8, 80, 97, 21, "3.1") {
  SetPosition(395, 257);
  SetResizable(true);
  SetColor(form::clBlack);
  SetFont(WhiteText());
  Trails.SetColor(form::clBlack);
  Trails.SetFont(WhiteText());
  HiddenEdit(Clear, "Erase Delta");
  HiddenEdit(XFreq, "X Frequency");
  HiddenEdit(YFreq, "Y Frequency");
  SetTabOrder({&Trails, &Clear, &XFreq, &YFreq});
  // The form's colour is the erase colour: start from a black picture.
  GetCanvas().SetBrushColor(form::clBlack);
  // With trails on and a delta of 0 no frame wipes anything, so whatever the canvas held here
  // would stay.
  GetCanvas().FillRect(0, 0, GetCanvas().Width(), GetCanvas().Height());

  OnClick = [this](form::Form&) { FormClick(); };
  OnMouseMove = [this](form::Form&, form::ShiftState, int x, int y) { FormMouseMove(x, y); };
  Clear.OnChange = [this](form::Edit& e) { ClearChange(e); };
  XFreq.OnChange = [this](form::Edit& e) { XFChange(e); };
  YFreq.OnChange = [this](form::Edit& e) { YFChange(e); };

  app.SetOnIdle([this](bool& done) { AppIdle(done); });
  // Must come before the swirl is made, since its constructor draws the start positions from rng.
  rng.Seed(seed ? *seed : static_cast<uint32_t>(std::time(nullptr)));
  swirl = std::make_unique<Swirl>(955, rng);
  // Run by hand to carry over the opening texts: xfreq becomes 2 and yfreq 3.1 in place of the
  // swirl's own 1 and 2. The last two write through swirl, so it must exist by now.
  ClearChange(Clear);
  XFChange(XFreq);
  YFChange(YFreq);
}

void TForm1::AppIdle(bool& done) {
  form::Canvas& canvas = GetCanvas();
  const int w = ClientWidth();
  const int h = ClientHeight();
  const float hx = static_cast<float>(w) * 0.5f;
  const float hy = static_cast<float>(h) * 0.5f;
  const int32_t n = swirl->count;
  const form::Color background = GetColor();
  const bool trails = Trails.Checked();
  auto pixel = [&](const Speck& s, form::Color c) {
    const float px = hx * s.pos.x + hx;
    const float py = hy * s.pos.y + hy;
    canvas.SetPixel(static_cast<int>(px), static_cast<int>(py), c);
  };

  frame = WrapSub(frame, -1);
  // The specks move on twice per frame and are never taken back; the time argument reaches only
  // the phase and attractors 1 and up.
  swirl->Step(WrapSub(frame, eraseDelta));

  if (trails && eraseDelta != 0) {
    for (int32_t i = 0; i < n; ++i) pixel(swirl->specks[i], background);
  } else if (!trails) {
    canvas.SetBrushColor(background);
    canvas.FillRect(0, 0, w, h);
  }

  // Sets the phase to this frame's before the colours below are worked out from it.
  swirl->Step(frame);

  if (trails) {
    for (int32_t i = 0; i < n; ++i) {
      const float c = swirl->phase * (static_cast<float>(i) / static_cast<float>(n)) * 4.0f;
      // The result spans 126 to 255, so each channel fits a byte. Speck 0 has c = 0 and is always
      // white; the differing factors let the channels drift apart as c grows.
      const int r = static_cast<int>(std::cos(0.71f * c) * 64.5f + 127.5f + 63.0f);
      const int g = static_cast<int>(std::cos(1.11f * c) * 64.5f + 127.5f + 63.0f);
      const int b = static_cast<int>(std::cos(c) * 64.5f + 127.5f + 63.0f);
      pixel(swirl->specks[i], kPaletteRelative | form::Rgb(r, g, b));
    }
  } else {
    for (int32_t i = 0; i < n; ++i) {
      pixel(swirl->specks[i], kPaletteRelative | form::clWhite);
    }
  }

  done = false;
}

void TForm1::FormClick() {
  // A pull of 4.1e-6 becomes a push of 8.2e-7, and the next click multiplies by -5 to restore it.
  if (swirl->strength > 0.0f)
    swirl->strength *= kFlip;
  else
    swirl->strength *= 1.0f / kFlip;
}

void TForm1::FormMouseMove(int x, int y) {
  // An empty client area has no square to map onto: the attractor stays where it is.
  const int w = ClientWidth();
  const int h = ClientHeight();
  Speck& a = swirl->attractors[0];
  if (w > 0) a.pos.x = static_cast<float>(x) / static_cast<float>(w) * 2.0f - 1.0f;
  if (h > 0) a.pos.y = static_cast<float>(y) / static_cast<float>(h) * 2.0f - 1.0f;
}

void TForm1::ClearChange(form::Edit& sender) {
  eraseDelta = ReadIntEdit(sender);
}

void TForm1::XFChange(form::Edit& sender) {
  swirl->xfreq = ReadFloatEdit(sender);
}

void TForm1::YFChange(form::Edit& sender) {
  swirl->yfreq = ReadFloatEdit(sender);
}

int32_t TForm1::ReadIntEdit(form::Edit& sender) {
  const IntReading r = ReadIntText(sender.Text());
  // Written only when repaired: SetText raises the change event, whose handler calls this again,
  // so an unconditional write would never settle.
  if (r.repaired) sender.SetText(r.text);
  return r.value;
}

float TForm1::ReadFloatEdit(form::Edit& sender) {
  const FloatReading r = ReadFloatText(sender.Text());
  if (r.repaired) sender.SetText(r.text);
  return r.value;
}
