// fizz in a web page: the same window code as on the desktop, on the browser backend. The
// window shows maximised, which in a page is the page's size (or ?size).
#include "fizz/icon.h"
#include "fizz/scene_app.h"
#include "fizz/screen_modes.h"
#include "form/application.h"
#include "form/web/page.h"

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* framework = new form::Application;
  framework->SetIdentity("fizz", FizzIcon);
  auto* app = new CSceneApp(*framework);
  app->InitInstance();
  SetUpWindowModes(*app->dialog);
  form::web::RunPage(*framework, *app->dialog, &app->dialog->view, options);
  return 0;
}
