/*
 * Offers the search locations as a popup and translates between the selected item and its location
 * value. Each item carries its value as a number, so setting and reading go by that number and not
 * by title or position. The items are made once, in the constructor.
 */
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "find/matching/VXMatchOptions.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"

namespace {

struct LocationEntry {
    const char* title;   // none for the separator
    VXMatchLocation location;
};

// In menu order.
constexpr LocationEntry kLocations[] = {
    {"Everywhere", VXMatchLocationAll},
    {nullptr, 0},
    {"Selection", VXMatchLocationSelection},
    {"Main Text", VXMatchLocationMainText},
    {"Footnotes", VXMatchLocationNotes},
    {"Auto-titles", VXMatchLocationAutotitles},
    {"Headers & Footers", VXMatchLocationHeadersAndFooters},
    {"Comments", VXMatchLocationComments},
    {"Citations", VXMatchLocationCitations},
    {"Hyperlinks", VXMatchLocationHyperlinks},
    {"Text Boxes", VXMatchLocationTextBoxes},
};

// Null for no item, for a separator and for an item without a number.
const pf::Number* locationOf(const pf::ui::MenuItem* item)
{
    return item && !item->isSeparator ? dynamic_cast<const pf::Number*>(item->representedObject.get()) : nullptr;
}

} // namespace

VXMatchLocationPopup::VXMatchLocationPopup(const pf::Rect& frame) : PopUpButton(frame) { setupMenu(); }

void VXMatchLocationPopup::setupMenu()
{
    removeAllItems();
    for (const LocationEntry& entry : kLocations) {
        if (!entry.title) {
            menu().addSeparator();
            continue;
        }
        // No action of its own: the button's action reports the choice.
        pf::ui::MenuItem* item = menu().addItemWithTitle(VXLocalizedString(entry.title));
        item->representedObject = pf::Number::withUnsignedInteger(entry.location);
    }
}

void VXMatchLocationPopup::setMatchLocationOption(unsigned location)
{
    // Looks for an item with exactly this value. A combination of locations that no item stands
    // for clears the selection, and matchLocationOption then answers 0.
    for (int i = 0; i < numberOfItems(); ++i)
        if (const pf::Number* value = locationOf(itemAtIndex(i)); value && value->longLongValue() == int64_t(location)) {
            selectItemAtIndex(i);
            return;
        }
    selectItemAtIndex(NoSelection);
}

int VXMatchLocationPopup::matchLocationOption() const
{
    const pf::Number* value = locationOf(selectedItem());
    return value ? value->intValue() : 0;
}
