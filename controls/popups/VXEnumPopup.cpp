/*
 * A pop-up that reads and sets its choice through the represented objects of its own items.
 * setupWithEnumClass comes first and leaves nothing selected, so enumValue gives null until an
 * item is chosen or setEnumValue is called.
 */
#include "controls/popups/VXEnumPopup.h"

#include "foundation/logging/VXLog.h"
#include "pf/String.h"

pf::Object* VXEnumPopup::editItemMarker()
{
    static pf::Ref<pf::String> marker = pf::String::make(QStringLiteral("VXEnumPopupEditItemTag"));
    return marker.get();
}

void VXEnumPopup::setupWithEnumClass(const VXEnumClass& enumClass, const QString& nilItem, bool separateNilItem,
                                     const QString& editItem)
{
    VXFillEnumMenu(menu(), enumClass, nilItem, separateNilItem, editItem, editItemMarker());
    selectItemAtIndex(NoSelection);
}

VXEnum* VXEnumPopup::enumValue() const
{
    const pf::ui::MenuItem* item = selectedItem();
    if (!item || item->representedObject.get() == editItemMarker())
        return nullptr;
    return dynamic_cast<VXEnum*>(item->representedObject.get());
}

void VXEnumPopup::setEnumValue(const VXEnum* value)
{
    if (value) {
        selectItemAtIndex(indexOfItemWithRepresentedObject(value));
        return;
    }
    // Item 0 is the nil item when the setup was given a title for one. Otherwise it stands for a
    // real value, which enumValue then returns although null was set; the log entry reports that
    // case.
    selectItemAtIndex(0);
    if (const pf::ui::MenuItem* first = itemAtIndex(0); first && first->representedObject)
        VXLog_imp(1, "VXEnumPopup: called with nil with no nil item enaled %@", first->representedObject.get());
}

bool VXEnumPopup::editItemSelected() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item && item->representedObject.get() == editItemMarker();
}
