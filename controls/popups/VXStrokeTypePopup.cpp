/*
 * Builds menus of stroke types, for the pop-up itself or as a submenu for other menus, and reads
 * the choice back from the VXStrokeType an item stands for. The pop-up is either in the single
 * state, where the selected item is the value, or in the multiple state, where an extra disabled
 * item sits at index 0 and the types in use are marked mixed. multipleState_ must agree with the
 * presence of that item, since leaving the state removes whatever is at index 0.
 */
#include "controls/popups/VXStrokeTypePopup.h"

#include "controls/popups/VXEnumMenu.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/ui/Appearance.h"
#include "strikes/strokes/VXStrokeDashes.h"

#include <cmath>

namespace {

void setStates(pf::ui::Menu& menu, const std::set<int32_t>& types, pf::ui::ItemState on)
{
    // Goes over the whole menu and not just the given types, so marks from an earlier call are
    // cleared. Items that stand for no stroke type, such as separators, are set to off.
    for (const auto& item : menu.items()) {
        const auto* type = dynamic_cast<const VXStrokeType*>(item->representedObject.get());
        item->state = type && types.count(type->value()) ? on : pf::ui::ItemState::Off;
    }
}

} // namespace

VXStrokeTypePopup::VXStrokeTypePopup(const pf::Rect& frame) : PopUpButton(frame) { buildMenu(); }

pf::ui::MenuItem* VXStrokeTypePopup::addItemForStrokeTypeValue(int32_t value, pf::Size imageSize,
                                                               std::function<void(pf::ui::MenuItem&)> action,
                                                               pf::ui::Menu& menu)
{
    pf::ui::MenuItem* item = VXAddValueItem(menu, QString(), pf::Ref<pf::Object>(VXStrokeType::withValue(value)));
    item->action = std::move(action);
    // The appearance is read once, here, so the sample line is drawn for the light or dark look in
    // force when the menu is built.
    item->image = std::shared_ptr<pf::GraphicsContext>(VXMenuImageForStrokeType(
        value, int(imageSize.width), int(imageSize.height), pf::ui::Appearance::isDark()));
    return item;
}

void VXStrokeTypePopup::buildMenuInMenu(pf::ui::Menu& menu, bool allowAnyValue, bool allowNoneValue,
                                        bool noneIsDefault, pf::Size imageSize,
                                        const std::function<void(pf::ui::MenuItem&)>& action)
{
    if (allowAnyValue) {
        VXAddAnyValueItem(menu, VXLocalizedString("<any stroke type>"));
        // The any item is followed by one more entry, so it is second from the end: in a menu that
        // was empty, index 0 of 2.
        menu.items()[menu.items().size() - 2]->action = action;
    }
    if (allowNoneValue) {
        // noneIsDefault changes only the title; the item stands for type 0 either way. Without
        // allowNoneValue there is no "Default" item either.
        VXAddValueItem(menu, VXLocalizedString(noneIsDefault ? "Default" : "None"),
                       pf::Ref<pf::Object>(VXStrokeType::withValue(0)))
            ->action = action;
        menu.addSeparator();
    }
    for (int32_t value = 1; value <= 9; ++value)
        addItemForStrokeTypeValue(value, imageSize, action, menu);
}

std::unique_ptr<pf::ui::MenuItem> VXStrokeTypePopup::submenuItemForSelectedStrokeTypes(
    const std::set<int32_t>& selected, bool allowAnyValue, bool allowNoneValue, bool noneIsDefault, pf::Size imageSize,
    const std::function<void(pf::ui::MenuItem&)>& action)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Stroke Type"));
    item->submenu = std::make_unique<pf::ui::Menu>();
    buildMenuInMenu(*item->submenu, allowAnyValue, allowNoneValue, noneIsDefault, imageSize, action);
    // {2} turns the item of type 2 on, while {2, 5} marks both items mixed.
    if (!selected.empty())
        setStates(*item->submenu, selected, selected.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On);
    return item;
}

void VXStrokeTypePopup::buildMenu()
{
    removeAllItems();
    // Removing all items also drops "<multiple>". If the flag stayed set, the next
    // setMultipleState(false) would remove a real item in its place.
    multipleState_ = false;
    // The samples take about two thirds of the pop-up's width: a frame 100 wide gives images of 66
    // by 12. The width is read only here, at build time.
    const pf::Size imageSize{std::round(frame().size.width * 0.66), 12};
    buildMenuInMenu(menu(), allowNilValue_, showsNoneItem_, showsDefaultItem_, imageSize, {});
}

void VXStrokeTypePopup::setShowsNoneItem(bool shows)
{
    if (shows != showsNoneItem_) {
        showsNoneItem_ = shows;
        buildMenu();
    }
}

void VXStrokeTypePopup::setShowsDefaultItem(bool shows)
{
    if (shows != showsDefaultItem_) {
        showsDefaultItem_ = shows;
        buildMenu();
    }
}

void VXStrokeTypePopup::setAllowNilValue(bool allow)
{
    if (allow != allowNilValue_) {
        allowNilValue_ = allow;
        buildMenu();
    }
}

void VXStrokeTypePopup::setMultipleState(bool multiple)
{
    if (multiple == multipleState_)
        return;
    multipleState_ = multiple;
    if (multiple) {
        auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("<multiple>"));
        item->enabled = false;
        menu().insertItem(std::move(item), 0);
        selectItemAtIndex(0);
    } else {
        // Index 0 is still "<multiple>" here, because the items are only changed by a rebuild,
        // which resets the flag.
        menu().removeItemAtIndex(0);
        for (const auto& item : menu().items())
            item->state = pf::ui::ItemState::Off;
        selectItemAtIndex(NoSelection);
    }
}

VXStrokeType* VXStrokeTypePopup::strokeType() const
{
    // The multiple state lasts after another item is chosen, so the index is checked too: such a
    // choice is returned as a normal type.
    if (multipleState_ && indexOfSelectedItem() == 0)
        return nullptr;
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXStrokeType*>(item->representedObject.get()) : nullptr;
}

void VXStrokeTypePopup::setStrokeType(const VXStrokeType* type)
{
    // Must come before the lookup, since removing "<multiple>" moves every other item up by one
    // index.
    setMultipleState(false);
    selectItemAtIndex(indexOfItemWithRepresentedObject(type));
}

void VXStrokeTypePopup::setMultipleStrokeTypes(const std::set<int32_t>& types)
{
    setMultipleState(true);
    setStates(menu(), types, pf::ui::ItemState::Mixed);
    // Needed when the pop-up was already in the multiple state: setMultipleState then returns
    // early and would leave another chosen item selected.
    selectItemAtIndex(0);
}
