// Context menus on FLTK's pop-up menus, placed at the last event's pointer position.
#include "form/context_menu.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

#include "form/application.h"
#include "form/scale.h"

namespace form {

int PopupMenu(const std::vector<std::string>& items) {
  Application* app = Application::Current();
  if (items.empty() || (app && app->Headless())) return -1;
  std::vector<Fl_Menu_Item> menu(items.size() + 1);
  for (size_t i = 0; i < items.size(); ++i) {
    menu[i] = Fl_Menu_Item{};
    menu[i].text = items[i].c_str();
    menu[i].labelsize(Scaled(FL_NORMAL_SIZE));
  }
  menu.back() = Fl_Menu_Item{};
  const Fl_Menu_Item* chosen = menu[0].popup(Fl::event_x(), Fl::event_y());
  return chosen ? static_cast<int>(chosen - menu.data()) : -1;
}

}  // namespace form
