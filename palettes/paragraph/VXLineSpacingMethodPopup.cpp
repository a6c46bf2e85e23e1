/*
 * Offers two counting methods and identifies them by item tag, not by position or translated
 * title, so reordering the items leaves the method numbers intact.
 */
#include "palettes/paragraph/VXLineSpacingMethodPopup.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Menu.h"

VXLineSpacingMethodPopup::VXLineSpacingMethodPopup(const pf::Rect& frame) : pf::ui::PopUpButton(frame)
{
    removeAllItems();
    menu().addItemWithTitle(VXLocalizedString("Lines"))->tag = 0;
    menu().addItemWithTitle(VXLocalizedString("Points"))->tag = 1;
    selectItemAtIndex(0);
}

int32_t VXLineSpacingMethodPopup::lineSpacingMethod() const
{
    const pf::ui::MenuItem* item = selectedItem();
    // No selection reads as 0, the same as "Lines".
    return item ? item->tag : 0;
}

void VXLineSpacingMethodPopup::setLineSpacingMethod(int32_t method)
{
    for (int i = 0; i < numberOfItems(); ++i)
        if (itemAtIndex(i)->tag == method) {
            selectItemAtIndex(i);
            return;
        }
}
