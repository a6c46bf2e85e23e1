#include "window/styles/VXStyleSetPopup.h"

#include "libraries/stylesets/VXStyleSetManager.h"
#include "model/attributes/styles/set/VXStyleSet.h"

VXStyleSetPopup::VXStyleSetPopup(const pf::Rect& frame, VXStyleSetManager* store)
    : PopUpButton(frame), store_(store ? store : VXStyleSetManager::sharedManager())
{
    listObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerStyleSetListChanged, store_, [this](const pf::Notification&) { styleSetManagerListChanged(); });
    buildMenu();
}

VXStyleSetPopup::~VXStyleSetPopup() { pf::NotificationCenter::defaultCenter().removeObserver(listObserver_); }

void VXStyleSetPopup::buildMenu()
{
    removeAllItems();
    for (const pf::Ref<VXStyleSet>& set : store_->styleSets())
        if (set && set->isValidStyleSet())
            menu().addItemWithTitle(set->name())->representedObject = pf::Ref<pf::Object>(set.get());
}

VXStyleSet* VXStyleSetPopup::styleSet() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXStyleSet*>(item->representedObject.get()) : nullptr;
}

void VXStyleSetPopup::setStyleSet(VXStyleSet* styleSet) { selectItemAtIndex(indexOfItemWithRepresentedObject(styleSet)); }

void VXStyleSetPopup::styleSetManagerListChanged()
{
    // Held across the rebuild, which lets go of the items' sets.
    const pf::Ref<VXStyleSet> selected(styleSet());
    buildMenu();
    const int index = selected ? indexOfItemWithRepresentedObject(selected.get()) : NoSelection;
    selectItemAtIndex(index == NoSelection ? 0 : index);
}
