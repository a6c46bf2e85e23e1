/*
 * Fills a pop-up from one table of titles and values, filtered by whether the object is floating.
 * Each item carries the value object itself, so reading the selection is a cast and setting it is
 * a search by number. A change of kind rebuilds the items and drops the selection, so the kind has
 * to be set before the type.
 */
#include "ui/controls/popups/VXWrapAroundTypePopup.h"

#include "foundation/logging/VXLog.h"
#include "model/attributes/interface/VXLocalization.h"

namespace {

struct WrapItem {
    const char* title;
    int32_t value;
    bool inlineObjects;
    bool floatingObjects;
};

// Both kinds share value 5: a floating object keeps the band free, an object
// in its line sits centred in it.
constexpr WrapItem kWrapItems[] = {
    {"Don't wrap text around", 0, true, true},
    {"Wrap around left side", 1, true, true},
    {"Wrap around right side", 2, true, true},
    {"Wrap on both sides", 3, true, true},
    {"Wrap on bigger side", 4, false, true},
    {"Wrap above and below", 5, false, true},
    {"Wrap above and below and center", 5, true, false},
    {"Wrap above and below and align left", 6, true, false},
    {"Wrap above and below and align right", 7, true, false},
};

} // namespace

VXWrapAroundTypePopup::VXWrapAroundTypePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    rebuildMenu();
}

void VXWrapAroundTypePopup::setIsFloating(bool floating)
{
    // Returning here keeps the selection, which a rebuild would clear.
    if (floating == isFloating_)
        return;
    isFloating_ = floating;
    rebuildMenu();
}

void VXWrapAroundTypePopup::rebuildMenu()
{
    removeAllItems();
    for (const WrapItem& item : kWrapItems) {
        // An object in its line gets the values 0, 1, 2, 3, 5, 6 and 7, a floating one 0 to 5. No
        // value occurs twice in one menu, which the search by value relies on.
        if (!(isFloating_ ? item.floatingObjects : item.inlineObjects))
            continue;
        pf::ui::MenuItem* made = menu().addItemWithTitle(VXLocalizedString(item.title));
        made->representedObject = pf::Ref<pf::Object>(VXWrapAroundType::withValue(item.value));
    }
    selectItemAtIndex(NoSelection);
}

VXWrapAroundType* VXWrapAroundTypePopup::wrapAroundType() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXWrapAroundType*>(item->representedObject.get()) : nullptr;
}

void VXWrapAroundTypePopup::setWrapAroundType(const VXWrapAroundType* type)
{
    // A null type skips the loop and ends at the log line as well.
    for (int i = 0; type && i < numberOfItems(); ++i) {
        const auto* carried = dynamic_cast<const VXWrapAroundType*>(itemAtIndex(i)->representedObject.get());
        if (carried && carried->value() == type->value()) {
            selectItemAtIndex(i);
            return;
        }
    }
    VXLog_imp(1, "VXWrapAroundTypePopup: setWrapAroundType: unsuitable wrap around type");
}
