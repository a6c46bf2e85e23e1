#pragma once
// The context menus of the editing views are described by the editors as
// contextual action items; this turns them into the interface's menu items.

#include "text/commands/VXCommand.h"

#include "pf/Array.h"

#include <QString>

#include <functional>
#include <optional>

namespace pf::ui {
class Menu;
}

class VXContextualActionItem;

// Where the items without a target send their commands (Copy): whether
// the command is taken now, and performing it.
struct VXChainedActions {
    std::function<bool(VXCommand command)> validate;
    std::function<bool(VXCommand command)> perform;
};

// One menu item per action item (a separator, a submenu of its subitems, or
// an item that performs the action on its target), each enabled as the
// item's target says at this moment; an item without a target as the chain
// says (disabled without one).
void VXAddContextualActionItemsToMenu(pf::ui::Menu& menu, const pf::Array* items,
                                      const VXChainedActions* chain = nullptr);

// The title an action item's menu item shows: its command's row's title
// (for a row that lists values, its submenu's), else the item's own.
QString VXContextMenuItemTitle(const VXContextualActionItem& item, std::optional<VXCommand> command);
