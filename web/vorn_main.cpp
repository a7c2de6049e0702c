// vorn in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include <emscripten/emscripten.h>

#include "form/web/run_page.h"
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
  form::web::PageOptions options;
  form::Application& app = form::web::StartPage("vorn", VornIcon, options);
  auto* help = new TOKBottomDlg;
  g_form = new TForm1(app, *help);
  form::web::RunToyPage(app, *g_form, nullptr, options, vorn::SetUpWindowModes, Settings(),
                        ApplySettings, CurrentSettings);
  return 0;
}
