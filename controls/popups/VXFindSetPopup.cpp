/*
 * Shows the catalogue's find sets as items carrying their identifiers, and converts between the
 * selected item and an optional identifier. The catalogue is read only in setupMenu, which the
 * constructor calls, so one set later shows up only after another setupMenu.
 */
#include "controls/popups/VXFindSetPopup.h"

#include "controls/popups/VXEnumMenu.h"

#include "foundation/services/VXProcessSlot.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/String.h"

namespace {

// constinit has the slot initialised before any dynamic initialisation, so start-up code may use
// it in any order.
constinit VXProcessSlot<VXFindSetCatalogue*> sharedFindSetCatalogue("VXFindSetCatalogue");

// Gives null for no item and for an item without a string, such as a separator, so callers need no
// test of their own.
const pf::String* identifierOf(const pf::ui::MenuItem* item)
{
    return item ? dynamic_cast<const pf::String*>(item->representedObject.get()) : nullptr;
}

} // namespace

VXFindSetCatalogue* VXFindSetCatalogue::sharedCatalogue() { return sharedFindSetCatalogue.load(); }

void VXFindSetCatalogue::setSharedCatalogue(VXFindSetCatalogue* manager) { sharedFindSetCatalogue.store(manager); }

VXFindSetPopup::VXFindSetPopup(const pf::Rect& frame) : PopUpButton(frame) { setupMenu(); }

void VXFindSetPopup::setupMenu()
{
    removeAllItems();
    // "None" carries an empty string and must stay at index 0, which setFindSetID selects
    // directly.
    VXAddValueItem(menu(), VXLocalizedString("None"), pf::String::make(QString()));
    menu().addSeparator();
    const VXFindSetCatalogue* manager = VXFindSetCatalogue::sharedCatalogue();
    if (!manager)
        return;
    // An identifier without a name still gets an item, with an empty title, so it can be selected.
    for (const QString& identifier : manager->allFindSets())
        VXAddValueItem(menu(), manager->findSetNameForIdentifier(identifier).value_or(QString()),
                       pf::String::make(identifier));
}

std::optional<QString> VXFindSetPopup::findSetID() const
{
    const pf::String* identifier = identifierOf(selectedItem());
    if (!identifier || identifier->value().isEmpty())
        return std::nullopt;
    return identifier->value();
}

void VXFindSetPopup::setFindSetID(const std::optional<QString>& identifier)
{
    if (!identifier || identifier->isEmpty()) {
        selectItemAtIndex(0);
        return;
    }
    for (int i = 0; i < numberOfItems(); ++i)
        if (const pf::String* candidate = identifierOf(itemAtIndex(i)); candidate && candidate->value() == *identifier) {
            selectItemAtIndex(i);
            return;
        }
    // After this, findSetID gives none, just as it does for "None".
    selectItemAtIndex(NoSelection);
}
