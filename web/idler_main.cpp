// idler in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include <optional>

#include "form/web/run_page.h"
#include "idler/icon.h"
#include "idler/screen_modes.h"
#include "idler/settings.h"
#include "idler/tform1.h"

int main() {
  form::web::PageOptions options;
  form::Application& app = form::web::StartPage("idler", IdlerIcon, options);
  app.SetTitle("IDLER2");
  auto* f = new idler::TForm1(
      app, options.has_seed ? std::optional<uint32_t>(options.seed) : std::nullopt);
  form::web::RunToyPage(app, *f, nullptr, options, idler::SetUpWindowModes, Settings(),
                        ApplySettings, CurrentSettings);
  return 0;
}
