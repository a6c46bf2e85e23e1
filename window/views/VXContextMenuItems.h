#pragma once
// The context menus of the editing views are described by the editors as
// contextual action items; this turns them into the interface's menu items.

#include "pf/Array.h"

namespace pf::ui {
class Menu;
}

// One menu item per action item (a separator, a submenu of its subitems, or
// an item that performs the action on its target), each enabled as the
// item's target says.
void VXAddContextualActionItemsToMenu(pf::ui::Menu& menu, const pf::Array* items);
