// yoyo in a web page: the same dialog as on the desktop, on the browser backend; its settings
// come from the page's address as they come from the command line.
#include "form/application.h"
#include "form/web/link_page.h"
#include "form/web/page.h"
#include "yoyo/icon.h"
#include "yoyo/screen_modes.h"
#include "yoyo/settings.h"
#include "yoyo/yoyoapp.h"

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* framework = new form::Application;
  framework->SetIdentity("yoyo", YoyoIcon);
  auto* app = new CYoyoApp(*framework);
  app->InitInstance();
  CYoyoDlg* dialog = app->dialog.get();
  form::web::UseLinkSettings(
      Settings(), [dialog](const auto& given) { ApplySettings(*dialog, given); },
      [dialog] { return CurrentSettings(*dialog); });
  SetUpWindowModes(*dialog);
  form::web::RunPage(*framework, *dialog, &dialog->DrawArea, options);
  return 0;
}
