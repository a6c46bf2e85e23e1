/*
 * Fills the popup from the cross-reference map and reads the choice back from the object an item
 * carries. The constructor only names the control; setupWithXRefMap adds the items and can be
 * called again to replace them.
 */
#include "controls/popups/VXAssignVirtualTargetPopup.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/String.h"

VXAssignVirtualTargetPopup::VXAssignVirtualTargetPopup(const pf::Rect& frame) : PopUpButton(frame)
{
    setAccessibleName(VXLocalizedString("Assign Virtual Target"));
}

void VXAssignVirtualTargetPopup::setupWithXRefMap(const VXXRefMap* map)
{
    removeAllItems();
    menu().addItemWithTitle(VXLocalizedString("Assign Virtual Target"));
    const std::vector<QString> keys = map ? map->allVirtualTargetKeys() : std::vector<QString>();
    for (const QString& key : keys) {
        pf::ui::MenuItem* item = menu().addItemWithTitle(key);
        // The title item gets no such object, which is how targetID tells it from an ID and
        // returns a null string.
        item->representedObject = pf::String::make(key);
    }
    setEnabled(!keys.empty());
    selectItemAtIndex(0);
}

QString VXAssignVirtualTargetPopup::targetID() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item && item->representedObject ? pf::stringValue(item->representedObject.get()) : QString();
}
