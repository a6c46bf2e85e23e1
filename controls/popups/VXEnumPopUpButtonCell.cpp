/*
 * Keeps one menu and an index into it, and turns that index into a value and back. For a row, the
 * owner sets the index or value, showInPopUp repeats the menu in a real pop-up, and takeChoiceOf
 * brings the chosen index back. A new setup leaves the index as it was, so it then counts into the
 * new items.
 */
#include "controls/popups/VXEnumPopUpButtonCell.h"

#include "pf/String.h"
#include "pf/ui/PopUpButton.h"

VXEnumPopUpButtonCell::VXEnumPopUpButtonCell() : menu_(std::make_unique<pf::ui::Menu>()) {}

pf::Object* VXEnumPopUpButtonCell::editItemMarker()
{
    // One static string lives on for every call, because the edit item is recognised by this
    // pointer and not by its text.
    static pf::Ref<pf::String> marker = pf::String::make(QStringLiteral("VXEnumPopUpButtonCellEditItemTag"));
    return marker.get();
}

void VXEnumPopUpButtonCell::setupWithEnumClass(const VXEnumClass& enumClass, const QString& nilItem,
                                               bool separateNilItem, const QString& editItem)
{
    VXFillEnumMenu(*menu_, enumClass, nilItem, separateNilItem, editItem, editItemMarker());
}

const pf::ui::MenuItem* VXEnumPopUpButtonCell::itemAtIndex() const
{
    // setIndex stores any number, so the range is tested here: -1 or an index past the end gives
    // null.
    const auto& items = menu_->items();
    return index_ >= 0 && index_ < int(items.size()) ? items[size_t(index_)].get() : nullptr;
}

pf::Object* VXEnumPopUpButtonCell::objectValue() const
{
    const pf::ui::MenuItem* item = itemAtIndex();
    if (!item || item->representedObject.get() == editItemMarker())
        return nullptr;
    return item->representedObject.get();
}

void VXEnumPopUpButtonCell::setObjectValue(const pf::Object* value)
{
    const auto& items = menu_->items();
    // Separators are skipped so that a null value can only match a nil item. With a nil item and
    // its separator, null gives index 0 and the first enumerated value gives index 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator && items[i]->representedObject.get() == value) {
            index_ = int(i);
            return;
        }
}

bool VXEnumPopUpButtonCell::editItemSelected() const
{
    const pf::ui::MenuItem* item = itemAtIndex();
    return item && item->representedObject.get() == editItemMarker();
}

void VXEnumPopUpButtonCell::showInPopUp(pf::ui::PopUpButton& popup) const { VXShowMenuInPopUp(*menu_, index_, popup); }

void VXEnumPopUpButtonCell::takeChoiceOf(const pf::ui::PopUpButton& popup)
{
    // Nothing chosen (the menu dismissed) keeps the old value.
    if (popup.indexOfSelectedItem() >= 0)
        index_ = popup.indexOfSelectedItem();
}
