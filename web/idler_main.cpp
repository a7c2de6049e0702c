// idler in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include <optional>

#include "form/application.h"
#include "form/web/link_page.h"
#include "form/web/page.h"
#include "idler/icon.h"
#include "idler/screen_modes.h"
#include "idler/settings.h"
#include "idler/tform1.h"

using idler::TForm1;

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  app->SetIdentity("idler", IdlerIcon);
  app->SetTitle("IDLER2");
  auto* main_form =
      new TForm1(*app, options.has_seed ? std::optional<uint32_t>(options.seed) : std::nullopt);
  form::web::UseLinkSettings(
      Settings(), [main_form](const auto& given) { ApplySettings(*main_form, given); },
      [main_form] { return CurrentSettings(*main_form); });
  SetUpWindowModes(*main_form);
  form::web::RunPage(*app, *main_form, nullptr, options);
  return 0;
}
