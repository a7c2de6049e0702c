// idler in a web page: the same window code as on the desktop, on the browser backend.
#include <optional>

#include "form/application.h"
#include "form/web/page.h"
#include "idler/tform1.h"

using idler::TForm1;

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  app->SetTitle("IDLER2");
  auto* main_form =
      new TForm1(*app, options.has_seed ? std::optional<uint32_t>(options.seed) : std::nullopt);
  form::web::RunPage(*app, *main_form, nullptr, options);
  return 0;
}
