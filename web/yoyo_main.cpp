// yoyo in a web page: the same dialog as on the desktop, on the browser backend.
#include "form/application.h"
#include "form/web/page.h"
#include "yoyo/yoyoapp.h"

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* framework = new form::Application;
  auto* app = new CYoyoApp(*framework);
  app->InitInstance();
  form::web::RunPage(*framework, *app->dialog, &app->dialog->DrawArea, options);
  return 0;
}
