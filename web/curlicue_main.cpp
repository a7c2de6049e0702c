// curlicue in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include "curlicue/icon.h"
#include "curlicue/screen_modes.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "form/application.h"
#include "form/web/link_page.h"
#include "form/web/page.h"

using curlicue::TForm1;

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  app->SetIdentity("curlicue", CurlicueIcon);
  auto* main_form = new TForm1(*app);
  form::web::UseLinkSettings(
      Settings(), [main_form](const auto& given) { ApplySettings(*main_form, given); },
      [main_form] { return CurrentSettings(*main_form); });
  SetUpWindowModes(*main_form);
  form::web::RunPage(*app, *main_form, &main_form->PaintBox1, options);
  return 0;
}
