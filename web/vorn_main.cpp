// vorn in a web page: the same window code as on the desktop, on the browser backend.
#include "form/application.h"
#include "form/web/page.h"
#include "vorn/tform1.h"
#include "vorn/tokbottomdlg.h"

using vorn::TForm1;

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: the program's objects live as long.
  auto* app = new form::Application;
  auto* help = new TOKBottomDlg;
  auto* main_form = new TForm1(*app, *help);
  form::web::RunPage(*app, *main_form, nullptr, options);
  return 0;
}
