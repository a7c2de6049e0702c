// The message box: a caption, a text and one OK button, in a dialog's frame.
#include <algorithm>
#include <cstdio>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/fonts.h"
#include "form/form.h"

namespace form {

void ShowMessage(const std::string& caption, const std::string& text, bool owned) {
  Application* app = Application::Current();
  if (!app || app->Headless()) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  // Laid out as the system's boxes are: the text in a margin, wrapped at a readable width,
  // the button centred under it.
  constexpr int kMargin = 12, kMaxTextWidth = 420, kButtonW = 75, kButtonH = 23, kGap = 16;
  int tw = kMaxTextWidth, th = 0;
  MeasureText(Font{}, text, tw, th);
  tw = std::min(tw, kMaxTextWidth);
  const int width = std::max(tw, kButtonW + 2 * kMargin) + 2 * kMargin;
  const int height = kMargin + th + kGap + kButtonH + kMargin;

  Form box(width, height, caption);
  Label message(box, kMargin, kMargin, width - 2 * kMargin, th, text);
  message.SetWordWrap(true);
  Button ok(box, (width - kButtonW) / 2, height - kMargin - kButtonH, kButtonW, kButtonH, "OK");
  ok.SetDefault(true);
  ok.SetModalResult(mrOk);
  box.OnKeyDown = [](Form& f, int key) {
    if (key != kEscape) return false;
    f.SetModalResult(mrCancel);
    return true;
  };
  box.SetDialogFrame(true, owned);
  box.SetScreenCenter(true);
  box.ShowModal();
}

}  // namespace form
