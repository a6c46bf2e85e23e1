#pragma once
// Contextual menus everywhere are built from one description: the model's
// action items become menu items, their subitems submenus.

#include "structures/shared/VXContextualActionItem.h"
#include "pf/Array.h"
#include "pf/ui/Menu.h"

#include <memory>

// The modifier bits of an action item's key equivalent.
inline constexpr uint64_t VXKeyModifierShift = uint64_t(1) << 17;
inline constexpr uint64_t VXKeyModifierControl = uint64_t(1) << 18;
inline constexpr uint64_t VXKeyModifierOption = uint64_t(1) << 19;
inline constexpr uint64_t VXKeyModifierCommand = uint64_t(1) << 20;

// The key equivalent in the desktop's form ("Ctrl+Alt+N"): the command key
// is Control here, the option key Alt and the control key Meta; empty
// without a key.
QString VXDesktopKeyEquivalent(const QString& key, uint64_t modifierMask);

// Appends the action items of the array (other objects are skipped), each
// validated first; an item chosen runs its action.
void VXAddContextualActionItems(pf::ui::Menu& menu, const pf::Array* items);

// The other way round, for the palettes and managers whose menus are built
// as menu items: the submenu of the command that lists the menu's values
// (titled by that command's row), its subitems standing for the menu's
// items as they are now (titles, states, enabling, represented objects);
// choosing one runs that menu item's action. The item keeps the menu.
pf::Ref<VXContextualActionItem> VXContextualActionItemWithMenu(VXCommand command, std::unique_ptr<pf::ui::Menu> menu);
