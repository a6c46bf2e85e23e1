#include "window/views/VXContextMenuItems.h"

#include "window/views/VXCommandTable.h"
#include "structures/shared/VXContextualActionItem.h"

#include "pf/ui/Menu.h"

#include <algorithm>
#include <optional>

QString VXContextMenuItemTitle(const VXContextualActionItem& item, std::optional<VXCommand> command)
{
    // A command's row titles its item, and the submenu of a row that lists
    // values; each entry of such a submenu is titled by its value.
    if (command && VXCommandRowOf(*command).title && (!VXCommandRowOf(*command).list || item.subitems()))
        return VXCommandTitle(*command);
    return item.title();
}

void VXAddContextualActionItemsToMenu(pf::ui::Menu& menu, const pf::Array* items, const VXChainedActions* chain)
{
    for (uint64_t i = 0; items && i < items->count(); ++i) {
        auto* item = dynamic_cast<VXContextualActionItem*>(items->objectAtIndex(i));
        if (!item)
            continue;
        if (item->isSeparatorItem()) {
            menu.addSeparator();
            continue;
        }
        item->validate();
        pf::Ref<VXContextualActionItem> held(item);
        // An item named by its action alone goes up as the command of that
        // name; one the table does not know is never taken.
        const std::optional<VXCommand> command = item->command() ? item->command() : VXCommandNamed(item->action());
        auto entry = std::make_unique<pf::ui::MenuItem>(VXContextMenuItemTitle(*item, command));
        if (command && !VXCommandRowOf(*command).list)
            entry->keyEquivalent = VXCommandKeyEquivalent(*command);
        entry->enabled = item->isEnabled();
        const bool chained = !item->target() && (item->command() || !item->action().isEmpty()) && !item->subitems();
        entry->state = item->state() == 1 ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        entry->tag = static_cast<int>(item->tag());
        entry->representedObject = pf::Ref<pf::Object>(item->representedObject());
        if (item->subitems()) {
            entry->submenu = std::make_unique<pf::ui::Menu>(item->title());
            VXAddContextualActionItemsToMenu(*entry->submenu, item->subitems(), chain);
            // A submenu has no action of its own: it opens while one of its
            // items can be chosen, unless it was switched off.
            const auto& inside = entry->submenu->items();
            entry->enabled = (!item->enabledSetExplicitly() || item->isEnabled())
                             && std::any_of(inside.begin(), inside.end(),
                                            [](const auto& sub) { return !sub->isSeparator && sub->enabled; });
        } else if (chained) {
            entry->enabled =
                chain && (item->enabledSetExplicitly() ? item->isEnabled() : command && chain->validate(*command));
            if (chain && command)
                entry->action = [perform = chain->perform, command = *command](pf::ui::MenuItem&) { perform(command); };
        } else {
            entry->action = [held](pf::ui::MenuItem&) { held->performAction(); };
        }
        menu.addItem(std::move(entry));
    }
}
