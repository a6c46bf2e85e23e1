/*
 * Lists a store's valid style sets, and possibly one extra set, as items that represent the sets
 * themselves. A rebuild drops the items, so the methods that cause one hold the chosen set first
 * and then find its item again by the represented object. Without a store the pop-up holds at most
 * the extra set until a press binds it to the shared one.
 */
#include "window/styles/VXStyleSetPopup.h"

#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Format.h"

VXStyleSetPopup::VXStyleSetPopup(const pf::Rect& frame, VXStyleSetManager* store) : PopUpButton(frame)
{
    if (VXStyleSetManager* known = store ? store : VXStyleSetManager::existingManager())
        useStore(known);
    else
        buildMenu();
}

VXStyleSetPopup::~VXStyleSetPopup()
{
    // The token means something only once a store was bound.
    if (store_)
        pf::NotificationCenter::defaultCenter().removeObserver(listObserver_);
}

void VXStyleSetPopup::useStore(VXStyleSetManager* store)
{
    // Runs at most once, from the constructor or from the first press without a store, so a single
    // token is enough.
    store_ = store;
    listObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerStyleSetListChanged, store_, [this](const pf::Notification&) { styleSetManagerListChanged(); });
    buildMenu();
}

void VXStyleSetPopup::buildMenu()
{
    removeAllItems();
    if (store_)
        for (const pf::Ref<VXStyleSet>& set : store_->styleSets())
            if (set && set->isValidStyleSet())
                menu().addItemWithTitle(set->name())->representedObject = pf::Ref<pf::Object>(set.get());
    if (!extra_ || indexOfItemWithRepresentedObject(extra_.get()) != NoSelection)
        return;
    if (numberOfItems() > 0)
        menu().addSeparator();
    // A set the store holds can be missing above because it is not valid; it is then listed by its
    // plain name, without the mark.
    const QString title = store_ && store_->containsStyleSet(extra_.get())
                              ? extra_->name()
                              : pf::stringWithFormat(VXLocalizedString("%@ %@"), QStringLiteral("\u25C6"), extra_->name());
    menu().addItemWithTitle(title)->representedObject = pf::Ref<pf::Object>(extra_.get());
}

VXStyleSet* VXStyleSetPopup::styleSet() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXStyleSet*>(item->representedObject.get()) : nullptr;
}

void VXStyleSetPopup::setStyleSet(VXStyleSet* styleSet) { selectItemAtIndex(indexOfItemWithRepresentedObject(styleSet)); }

void VXStyleSetPopup::setExtraStyleSet(VXStyleSet* styleSet)
{
    if (extra_.get() == styleSet)
        return;
    const pf::Ref<VXStyleSet> selected(this->styleSet());
    extra_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu();
    // Unlike a change of the store's list, this does not fall back to the first item.
    setStyleSet(selected.get());
}

void VXStyleSetPopup::styleSetManagerListChanged()
{
    // Held across the rebuild, which lets go of the items' sets.
    const pf::Ref<VXStyleSet> selected(styleSet());
    buildMenu();
    const int index = selected ? indexOfItemWithRepresentedObject(selected.get()) : NoSelection;
    selectItemAtIndex(index == NoSelection ? 0 : index);
}

void VXStyleSetPopup::mouseDown(const pf::ui::MouseEvent& event)
{
    // The items have to be there before the base class handles the press. A disabled pop-up does
    // not bring the store into use.
    if (!store_ && isEnabled()) {
        const pf::Ref<VXStyleSet> selected(styleSet());
        useStore(VXStyleSetManager::sharedManager());
        setStyleSet(selected.get());
    }
    PopUpButton::mouseDown(event);
}
