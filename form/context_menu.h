// A context menu: a list of commands popped up at the mouse pointer.
// offers: one level of items, "&" marking the underlined key; not offered: submenus, checks.
#pragma once

#include <string>
#include <vector>

namespace form {

// Shows `items` at the pointer and waits for a choice; returns its index, or -1 when the
// menu is dismissed (always -1 in a headless application).
int PopupMenu(const std::vector<std::string>& items);

}  // namespace form
