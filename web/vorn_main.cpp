// vorn in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include "form/application.h"
#include "form/web/link_page.h"
#include "form/web/page.h"
#include "vorn/icon.h"
#include "vorn/screen_modes.h"
#include "vorn/settings.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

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
  form::web::RunPage(*app, *main_form, nullptr, options);
  return 0;
}
