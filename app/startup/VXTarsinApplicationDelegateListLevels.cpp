// The Format menu's list items. The list item's level commands have no
// target: each carries the name of its command, which a window's copy of
// the menu sends to that window's current pane. The "Auto Indent" items
// act on the autotitle palette.

#include "app/startup/VXTarsinApplicationDelegate.h"

#include "app/documents/VXOpenedDocument.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocument.h"
#include "window/views/VXCommandTable.h"

#include "palettes/autotitles/VXAutotitlePalette.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/String.h"
#include "pf/ui/Application.h"

#include <algorithm>
#include <optional>

namespace {

// Their keys go to the "Auto Indent" items while those are in the menu.
constexpr VXCommand kListLevelCommands[] = {VXCommand::ListIncreaseLevel, VXCommand::ListDecreaseLevel,
                                            VXCommand::ListResetLevel};

QString titleOf(VXCommand command) { return VXLocalizedString(VXCommandRowOf(command).title); }

std::unique_ptr<pf::ui::Menu> autoindentMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>(titleOf(VXCommand::AutoIndent));
    const struct {
        VXCommand command;
        void (*action)();
    } items[] = {
        {VXCommand::AutoIndentIncreaseLevel, [] { VXAutotitlePalette::sharedPalette().increaseLevelAction(); }},
        {VXCommand::AutoIndentDecreaseLevel, [] { VXAutotitlePalette::sharedPalette().decreaseLevelAction(); }},
        {VXCommand::AutoIndentClearLevel, [] { VXAutotitlePalette::sharedPalette().autoIndentResetAction(); }},
        // May ask in a menu of its own: that one opens once this has closed.
        {VXCommand::AutoIndentToggleContinue, [] {
             pf::ui::Application::shared()->performLater(
                 [] { VXAutotitlePalette::sharedPalette().autoIndentKeepSameLevelAction(); });
         }},
    };
    for (const auto& entry : items) {
        const auto action = entry.action;
        menu->addItemWithTitle(titleOf(entry.command), [action](pf::ui::MenuItem&) { action(); })->keyEquivalent =
            VXCommandKeyEquivalent(entry.command);
    }
    return menu;
}

VXDocumentAspect* frontPane(VXOpenedDocument* front)
{
    return front && front->window() ? front->window()->currentAspect() : nullptr;
}

void copyLevelItems(const pf::ui::Menu& from, pf::ui::Menu& into, VXOpenedDocument* front)
{
    for (const auto& item : from.items()) {
        if (item->isSeparator) {
            into.addSeparator();
            continue;
        }
        auto copy = std::make_unique<pf::ui::MenuItem>(item->title, item->action);
        copy->keyEquivalent = item->keyEquivalent;
        copy->enabled = item->enabled;
        copy->representedObject = item->representedObject;
        if (item->submenu) {
            copy->submenu = std::make_unique<pf::ui::Menu>(item->submenu->title());
            copyLevelItems(*item->submenu, *copy->submenu, front);
        } else if (!item->action) {
            const std::optional<VXCommand> command = VXCommandNamed(pf::stringValue(item->representedObject.get()));
            VXDocumentAspect* aspect = frontPane(front);
            // A sheet over the window holds its commands until it ends.
            copy->enabled = command && aspect && !front->document()->sheetBlocking() && aspect->validateEditCommand(*command);
            if (command)
                copy->action = [front, command](pf::ui::MenuItem&) {
                    if (VXDocumentAspect* current = frontPane(front))
                        current->performEditCommand(*command);
                };
        }
        into.addItem(std::move(copy));
    }
}

} // namespace

void VXTarsinApplicationDelegate::configureMenuForAutoindentOn(bool on, bool force)
{
    if (!force && on == (autoindentMenuItem_ != nullptr))
        return;
    if (on && !autoindentMenuItem_) {
        auto item = std::make_unique<pf::ui::MenuItem>(titleOf(VXCommand::AutoIndent));
        item->submenu = autoindentMenu();
        const auto& items = formatMenu_.items();
        const size_t listIndex =
            size_t(std::find_if(items.begin(), items.end(), [this](const auto& entry) { return entry.get() == listMenuItem_; })
                   - items.begin());
        autoindentMenuItem_ = formatMenu_.insertItem(std::move(item), listIndex);
    } else if (!on && autoindentMenuItem_) {
        const auto& items = formatMenu_.items();
        for (size_t index = 0; index < items.size(); ++index)
            if (items[index].get() == autoindentMenuItem_) {
                formatMenu_.removeItemAtIndex(index);
                break;
            }
        autoindentMenuItem_ = nullptr;
    }
    // The keys belong to one set of level items at a time.
    listMenuItem_->submenu = std::make_unique<pf::ui::Menu>(listMenuItem_->title);
    for (const VXCommand command : kListLevelCommands) {
        pf::ui::MenuItem* item = listMenuItem_->submenu->addItemWithTitle(titleOf(command));
        item->representedObject = pf::str(VXCommandSelector(command));
        if (!on)
            item->keyEquivalent = VXCommandKeyEquivalent(command);
    }
}

void VXTarsinApplicationDelegate::copyFormatItemsInto(pf::ui::Menu& menu, VXOpenedDocument* front) const
{
    copyLevelItems(formatMenu_, menu, front);
}
