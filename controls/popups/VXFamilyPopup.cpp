/*
 * Lists the font families, recent ones first, and rebuilds when the font manager announces a
 * substituted family. setSelectedFamily depends on that notice to get an item for a family the
 * menu lacks. A choice made with the mouse runs from mouseDown to sendAction, then to the action
 * and last to addRecentFamily, which rebuilds again. Indexes shift as the recent list grows, so
 * rebuilds find the old selection by value.
 */
#include "controls/popups/VXFamilyPopup.h"

#include "typesetting/fonts/VXFontManager.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"
#include "pf/String.h"

int VXIndexOfItemEqualTo(const pf::ui::PopUpButton& popup, const pf::Object* object)
{
    if (!object)
        return pf::ui::PopUpButton::NoSelection;
    // The first match wins, so a family listed both as recent and in the full list resolves to its
    // recent item.
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        if (!item->isSeparator && pf::isEqual(item->representedObject.get(), object))
            return i;
    }
    return pf::ui::PopUpButton::NoSelection;
}

VXFamilyPopup::VXFamilyPopup(const pf::Rect& frame) : PopUpButton(frame)
{
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXFontManagerAddedSubstitutedFontFamily, nullptr, [this](const pf::Notification& n) { systemFontListChanged(n); });
    configureMenu();
}

// The observer's lambda holds this popup's pointer, so it must be removed before the popup is
// gone.
VXFamilyPopup::~VXFamilyPopup() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

void VXFamilyPopup::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    configureMenu();
}

std::unique_ptr<pf::ui::MenuItem> VXFamilyPopup::menuItemWithFamilyIsSubstituted(const pf::Ref<pf::Object>& family,
                                                                                 bool substituted) const
{
    QString title;
    if (pf::isNull(family.get()))
        title = VXLocalizedString("<any family>");
    else if (const QString* name = family ? family->textIfString() : nullptr)
        title = substituted ? VXLocalizedString("(%@)").replace(QStringLiteral("%@"), *name) : *name;
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->representedObject = family;
    return item;
}

void VXFamilyPopup::configureMenu()
{
    // The reference is taken before the items are removed, and keeps the object alive for the
    // lookup at the end.
    const pf::Ref<pf::Object> remembered = selectedItem() ? selectedItem()->representedObject : nullptr;
    removeAllItems();
    VXFontManager* registry = VXFontManager::fontManager();
    if (allowNilValue_) {
        menu().addItem(menuItemWithFamilyIsSubstituted(pf::Ref<pf::Object>(pf::Null::null()), false));
        menu().addSeparator();
    }
    const auto addFamily = [&](const QString& family) {
        menu().addItem(menuItemWithFamilyIsSubstituted(pf::String::make(family), registry->isSubstitutedFamily(family)));
    };
    // Recent names are listed without checking that the registry still has them. With the any item
    // allowed and two recent families, the indexes are 0 for any, 1 for a separator, 2 and 3 for
    // the recent ones, 4 for a separator and 5 for the registry's first family.
    for (const QString& family : recentFamilies_)
        addFamily(family);
    if (!recentFamilies_.isEmpty())
        menu().addSeparator();
    for (const QString& family : registry->allFamilies())
        addFamily(family);
    const int index = VXIndexOfItemEqualTo(*this, remembered.get());
    selectItemAtIndex(index == NoSelection ? 0 : index);
}

void VXFamilyPopup::setSelectedFamily(const pf::Object* family)
{
    int index = VXIndexOfItemEqualTo(*this, family);
    if (index == NoSelection && family && family->textIfString() && !family->textIfString()->isEmpty()) {
        // A document's font this machine lacks: the registry takes a stand-in,
        // its notice rebuilds the menu with the name in parentheses.
        VXFontManager::fontManager()->makeSubstituteForFamilyFace(*family->textIfString(), VXGenericFaceRegularName);
        // This works only if the notice has rebuilt the menu before the call above returns;
        // otherwise the index stays NoSelection and nothing is selected.
        index = VXIndexOfItemEqualTo(*this, family);
    }
    selectItemAtIndex(index);
}

pf::Object* VXFamilyPopup::selectedFamily() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? item->representedObject.get() : nullptr;
}

void VXFamilyPopup::addRecentFamily(const QString& family)
{
    // A family already listed keeps its place, and no rebuild follows. A new one goes to the
    // front: with A B C D E in the list, F gives F A B C D.
    if (recentFamilies_.contains(family))
        return;
    recentFamilies_.prepend(family);
    while (recentFamilies_.size() > MaximumRecentFamilies)
        recentFamilies_.removeLast();
    configureMenu();
}

bool VXFamilyPopup::sendAction()
{
    // Held before the action runs, because the action may change the selection or rebuild the
    // menu. The reference also keeps the family's text alive while addRecentFamily rebuilds.
    const pf::Ref<pf::Object> chosen = selectedItem() ? selectedItem()->representedObject : nullptr;
    // Without an action nothing is sent, and the family does not become recent.
    if (!action)
        return false;
    action(*this);
    if (const QString* family = chosen ? chosen->textIfString() : nullptr)
        addRecentFamily(*family);
    return true;
}

void VXFamilyPopup::mouseDown(const pf::ui::MouseEvent& event)
{
    // The base sends after a choice; this popup sends itself, to keep the
    // recent list.
    auto ownAction = std::move(action);
    bool chosen = false;
    // This temporary action only notes that the base class sent something. It refers to a local
    // variable, so it must be replaced before the method returns.
    action = [&chosen](pf::ui::PopUpButton&) { chosen = true; };
    PopUpButton::mouseDown(event);
    // The real action has to be back before sendAction, which calls it.
    action = std::move(ownAction);
    if (chosen)
        sendAction();
}
