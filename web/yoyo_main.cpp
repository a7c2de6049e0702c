// yoyo in a web page: the same dialog as on the desktop, on the browser backend; its settings
// come from the page's address as they come from the command line.
#include "form/web/run_page.h"
#include "yoyo/icon.h"
#include "yoyo/screen_modes.h"
#include "yoyo/settings.h"
#include "yoyo/yoyoapp.h"

int main() {
  form::web::PageOptions options;
  form::Application& framework = form::web::StartPage("yoyo", YoyoIcon, options);
  auto* app = new CYoyoApp(framework);
  app->InitInstance();
  CYoyoDlg& dialog = *app->dialog;
  form::web::RunToyPage(framework, dialog, &dialog.DrawArea, options, SetUpWindowModes, Settings(),
                        ApplySettings, CurrentSettings);
  return 0;
}
