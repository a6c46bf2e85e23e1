/*
 * Fills a pull-down menu from the table command order and stores each command's number in its
 * item, so that choosing and validating both read it back from there. A press clears the
 * remembered command first, and the chosen item's handler then sets it. Whoever receives the
 * button's action reads the result.
 */
#include "palettes/tables/VXTableCommandPopupButton.h"

#include "table-editing/editor/VXTableCommandItems.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Number.h"
#include "pf/ui/Menu.h"

VXTableCommandPopupButton::VXTableCommandPopupButton(const pf::Rect& frame) : VXCogwheelPopupButton(frame)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // The pull-down's title item.
    menu->addItemWithTitle(QString());
    for (int32_t command : VXTableCommandMenuOrder()) {
        if (command == 0) {
            menu->addSeparator();
            continue;
        }
        pf::ui::MenuItem* item = menu->addItemWithTitle(VXLocalizedString(VXTableCommandTitleKey(command)),
                                                        [this](pf::ui::MenuItem& chosen) { performTableCommand(chosen); });
        item->representedObject = pf::numUnsigned(uint64_t(command));
    }
    setPopupMenu(std::move(menu));
}

void VXTableCommandPopupButton::performTableCommand(const pf::ui::MenuItem& item)
{
    lastTableCommand_ = int32_t(pf::integerValue(item.representedObject.get(), 0));
}

void VXTableCommandPopupButton::adjustWithValidationBlock(const std::function<bool(int32_t)>& validation)
{
    if (!popupMenu())
        return;
    for (const auto& item : popupMenu()->items()) {
        // The title item carries no number, so the cast fails and it stays off. An empty
        // validation function turns every command off too.
        const bool command = !item->isSeparator && pf::as<pf::Number>(item->representedObject.get());
        item->enabled = command && validation && validation(int32_t(pf::integerValue(item->representedObject.get(), 0)));
    }
}

void VXTableCommandPopupButton::mouseDown(const pf::ui::MouseEvent& event)
{
    // A menu closed without a choice sends command 0.
    lastTableCommand_ = 0;
    // The reset has to come before this call, since afterwards it could wipe out a command chosen
    // during it.
    VXCogwheelPopupButton::mouseDown(event);
}
