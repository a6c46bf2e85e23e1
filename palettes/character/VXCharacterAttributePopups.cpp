/*
 * Fills two pop-up menus whose items carry value objects, and reads or sets the choice through
 * those objects rather than through the titles. The constructors fill the menus at once;
 * configureMenu empties the menu first, so it can run again without doubling the items.
 */
#include "palettes/character/VXCharacterAttributePopups.h"

#include "controls/popups/VXEnumMenu.h"
#include "controls/popups/VXFamilyPopup.h"

#include "attributes/interface/VXLocalization.h"

namespace {

pf::Object* inspectorPopupSelectedObject(const pf::ui::PopUpButton& popup)
{
    const pf::ui::MenuItem* item = popup.selectedItem();
    // No selection gives a null pointer, which is not the same as the null object carried by the
    // item for any value.
    return item ? item->representedObject.get() : nullptr;
}

} // namespace

VXCharacterDirectionPopup::VXCharacterDirectionPopup(const pf::Rect& frame) : VXMixablePopup(frame)
{
    // The base constructor cannot reach this override, so the menu has to be filled from here.
    configureMenu();
}

void VXCharacterDirectionPopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue())
        VXAddAnyValueItem(menu(), VXLocalizedString("<any direction>"));
    VXAddValueItem(menu(), VXLocalizedString("Default"),
                   pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(0)));
    VXAddValueItem(menu(), VXLocalizedString("Left to Right"),
                   pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(1)));
    VXAddValueItem(menu(), VXLocalizedString("Right to Left"),
                   pf::Ref<pf::Object>(VXCharacterDirection::characterDirectionWithValue(2)));
}

pf::Object* VXCharacterDirectionPopup::characterDirection() const { return inspectorPopupSelectedObject(*this); }

void VXCharacterDirectionPopup::setCharacterDirection(const pf::Object* direction)
{
    selectItemAtIndex(VXIndexOfItemEqualTo(*this, direction));
}

VXLineTypePopup::VXLineTypePopup(const pf::Rect& frame) : VXMixablePopup(frame) { configureMenu(); }

void VXLineTypePopup::configureMenu()
{
    removeAllItems();
    if (allowNilValue())
        VXAddAnyValueItem(menu(), VXLocalizedString("<any line>"));
    const auto add = [this](const char* title, int32_t value) {
        VXAddValueItem(menu(), VXLocalizedString(title), pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(value)));
    };
    add("None", 0);
    menu().addSeparator();
    add("Underline", 1);
    add("Overline", 4);
    add("Strikethrough", 2);
    menu().addSeparator();
    add("Double Underline", 17);
    add("Double Strikethrough", 18);
    add("Underline and Overline", 5);
}

pf::Object* VXLineTypePopup::lineType() const { return inspectorPopupSelectedObject(*this); }

void VXLineTypePopup::setLineType(const pf::Object* type) { selectItemAtIndex(VXIndexOfItemEqualTo(*this, type)); }
