/*
 * Fills a pop-up with the page number types in menu order and converts between the selected item
 * and the type it carries.
 */
#include "palettes/page/VXPageNumberTypePopup.h"

#include "attributes/numbering/VXNumberSystems.h"
#include "controls/popups/VXAttributePopups.h"

VXPageNumberTypePopup::VXPageNumberTypePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    VXFillMenuWithValues(menu(), *VXPageNumberType::allInstancesInMenuOrder());
    selectItemAtIndex(0);
}

VXPageNumberType* VXPageNumberTypePopup::pageNumberType() const
{
    const pf::ui::MenuItem* item = selectedItem();
    // Null when nothing is selected or the item carries no number type.
    return item ? pf::as<VXPageNumberType>(item->representedObject.get()) : nullptr;
}

void VXPageNumberTypePopup::setPageNumberType(const VXPageNumberType* type)
{
    selectItemAtIndex(indexOfItemWithRepresentedObject(type));
}
