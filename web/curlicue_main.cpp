// curlicue in a web page: the same window code as on the desktop, on the browser backend.
#include "curlicue/tform1.h"
#include "form/application.h"
#include "form/web/page.h"

using curlicue::TForm1;

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  auto* main_form = new TForm1(*app);
  form::web::RunPage(*app, *main_form, &main_form->PaintBox1, options);
  return 0;
}
