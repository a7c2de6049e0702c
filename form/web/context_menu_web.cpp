// The context menu in a page, which cannot wait for a choice: the menu opens at the pointer
// and this call returns -1; a choice replays the mouse press that opened it, and that time
// the call returns the choice at once.
#include <emscripten/emscripten.h>

#include <string>

#include "form/context_menu.h"
#include "form/web/dom.h"

namespace form {
namespace {
int g_answer = -1;  // the choice the replayed press brings, -1: none
}  // namespace

int PopupMenu(const std::vector<std::string>& items) {
  if (g_answer >= 0) {
    const int choice = g_answer;
    g_answer = -1;
    return choice < static_cast<int>(items.size()) ? choice : -1;
  }
  std::string list;
  for (const std::string& item : items) {
    for (char c : item)
      if (c != '&') list += c;
    list += '\n';
  }
  web_popup_menu(list.c_str());
  return -1;
}

}  // namespace form

extern "C" EMSCRIPTEN_KEEPALIVE void form_web_menu_choice(int index) {
  form::g_answer = index;
}
