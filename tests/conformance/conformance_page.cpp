// The conformance form in a web page, for the browser's half of the list of user actions
// (tests/web/conformance.test.js): the test reads the form's state and its controls' places
// through the functions below.
#include <emscripten/emscripten.h>

#include <string>

#include "form/application.h"
#include "form/web/page.h"
#include "tests/conformance/conformance_form.h"

namespace {
conformance::ConformanceForm* g_form = nullptr;
std::string g_state;
// The names the test gives controls by, in the order of conformance_where's `which`.
const char* const kNames[] = {"edit", "digits", "button", "check", "box", "ok"};
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* conformance_state() {
  g_state = g_form ? g_form->State() : "";
  return g_state.c_str();
}

// The left, top, width or height (`axis` 0 to 3) of a control in its form's client area;
// -1 for one unknown.
EMSCRIPTEN_KEEPALIVE int conformance_where(int which, int axis) {
  form::Bounds b;
  if (!g_form || which < 0 || which >= 6 || !g_form->Where(kNames[which], b)) return -1;
  const int v[] = {b.left, b.top, b.width, b.height};
  return axis >= 0 && axis < 4 ? v[axis] : -1;
}

EMSCRIPTEN_KEEPALIVE void conformance_paint() {
  if (g_form) g_form->Paint();
}

EMSCRIPTEN_KEEPALIVE int conformance_box_open() {
  return g_form && g_form->Box() && g_form->Box()->Shown();
}
}

int main() {
  const form::web::PageOptions options = form::web::ReadPageOptions();
  // The page lives on after main returns: so do its objects.
  auto* app = new form::Application;
  g_form = new conformance::ConformanceForm;
  form::web::RunPage(*app, *g_form, nullptr, options);
  return 0;
}
