// fizz in a web page: the same window code as on the desktop, on the browser backend. The
// window shows maximised, which in a page is the page's size (or ?size).
#include "fizz/icon.h"
#include "fizz/scene_app.h"
#include "fizz/screen_modes.h"
#include "form/web/run_page.h"

int main() {
  form::web::PageOptions options;
  form::Application& framework = form::web::StartPage("fizz", FizzIcon, options);
  auto* app = new CSceneApp(framework);
  app->InitInstance();
  form::web::RunToyPage(framework, *app->dialog, &app->dialog->view, options, SetUpWindowModes);
  return 0;
}
