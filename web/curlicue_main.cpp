// curlicue in a web page: the same window code as on the desktop, on the browser backend; its
// settings come from the page's address as they come from the command line.
#include "curlicue/icon.h"
#include "curlicue/screen_modes.h"
#include "curlicue/settings.h"
#include "curlicue/tform1.h"
#include "form/web/run_page.h"

int main() {
  form::web::PageOptions options;
  form::Application& app = form::web::StartPage("curlicue", CurlicueIcon, options);
  auto* f = new curlicue::TForm1(app);
  form::web::RunToyPage(app, *f, &f->PaintBox1, options, curlicue::SetUpWindowModes, Settings(),
                        ApplySettings, CurrentSettings);
  return 0;
}
