// vorn in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include <emscripten/emscripten.h>

#include "form/application.h"
#include "form/web/link_page.h"
#include "form/web/page.h"
#include "vorn/icon.h"
#include "vorn/screen_modes.h"
#include "vorn/settings.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

using vorn::TForm1;

namespace {
TForm1* g_form = nullptr;
}

// For the page tests: where the attractor is, in the form's pixels (x, or y when `axis` is 1),
// and whether the left button holds it (axis 2).
extern "C" EMSCRIPTEN_KEEPALIVE double vorn_attractor(int axis) {
  if (!g_form) return 0.0;
  const v3 a = g_form->World->attractor;
  if (axis == 0) return a.x * g_form->Scale.x + g_form->Offset.x;
  if (axis == 1) return a.y * g_form->Scale.y + g_form->Offset.y;
  return g_form->Dragging ? 1.0 : 0.0;
}

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  app->SetIdentity("vorn", VornIcon);
  auto* help = new TOKBottomDlg;
  auto* main_form = new TForm1(*app, *help);
  form::web::UseLinkSettings(
      Settings(), [main_form](const auto& given) { ApplySettings(*main_form, given); },
      [main_form] { return CurrentSettings(*main_form); });
  SetUpWindowModes(*main_form);
  g_form = main_form;
  form::web::RunPage(*app, *main_form, nullptr, options);
  return 0;
}
