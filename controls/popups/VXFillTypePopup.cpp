/*
 * Builds the fill type items in one static function, used both for the pop-up's own menu and for a
 * separate submenu with check marks. The pop-up gives its items an empty action, while the submenu
 * passes on its caller's.
 */
#include "controls/popups/VXFillTypePopup.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"

#include <algorithm>

// The menu is built here because a base class constructor cannot reach this class's override of
// configureMenu.
VXFillTypePopup::VXFillTypePopup(const pf::Rect& frame) : VXMixablePopup(frame) { configureMenu(); }

void VXFillTypePopup::buildMenuInMenuAllowAnyValueAction(pf::ui::Menu& menu, bool allowAnyValue,
                                                         const ItemAction& action)
{
    const auto add = [&](const char* title, pf::Object* value) {
        menu.addItemWithTitle(VXLocalizedString(title), action)->representedObject = pf::Ref<pf::Object>(value);
    };
    if (allowAnyValue) {
        add("<any fill type>", pf::Null::null());
        menu.addSeparator();
    }
    add("None", VXFillType::fillTypeWithValue(0));
    add("Solid", VXFillType::fillTypeWithValue(1));
}

std::unique_ptr<pf::ui::MenuItem> VXFillTypePopup::submenuItemForSelectedFillTypesAllowAnyValueAction(
    const std::vector<pf::Object*>& selected, bool allowAnyValue, const ItemAction& action)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Fill Type"));
    item->submenu = std::make_unique<pf::ui::Menu>();
    buildMenuInMenuAllowAnyValueAction(*item->submenu, allowAnyValue, action);
    // One selected type is shown as on; with both "None" and "Solid" selected, both are mixed.
    // Matching is by pointer, so the list must hold the shared instances. An empty list marks
    // nothing.
    const pf::ui::ItemState mark = selected.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On;
    for (const auto& entry : item->submenu->items())
        if (!entry->isSeparator
            && std::find(selected.begin(), selected.end(), entry->representedObject.get()) != selected.end())
            entry->state = mark;
    return item;
}

void VXFillTypePopup::configureMenu()
{
    // The builder only appends, so without this a rebuild would double the items.
    removeAllItems();
    buildMenuInMenuAllowAnyValueAction(menu(), allowNilValue(), {});
}
