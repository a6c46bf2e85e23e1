/*
 * Fills pop-up menus with the character styles of a style set or with the eight style variations,
 * both for popup buttons and for cells that keep a menu and a selected index of their own. The
 * static builders of the two popup classes serve the cells as well. Menu items carry their style
 * or variation as represented object, and the current value is read back from the selected item.
 * Setting a style rebuilds its menu, since the plus mark and a possible extra item depend on the
 * selection, while a changed variation name only retitles items. Observers capture this, so the
 * destructors remove them.
 */
#include "palettes/character/VXCharacterStylePopups.h"

#include "controls/popups/VXEnumMenu.h"
#include "controls/popups/VXFamilyPopup.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/markers/VXMarkerNames.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "pf/ui/Menu.h"

namespace {

// The plus sign marks overrides: a style shown as Body becomes Body+ when marked is true.
QString characterStyleItemTitle(const VXCharacterStyle* style, const VXStyleSet* styleSet, bool marked)
{
    const QString title = style->uiName(styleSet);
    return marked ? title + QStringLiteral("+") : title;
}

// A variation item takes the variation's name as it is now.
void retitleVariationItems(pf::ui::Menu& menu)
{
    // Items whose object is not a variation keep their title.
    for (const auto& item : menu.items())
        if (auto* variation = dynamic_cast<VXCharacterStyleVariation*>(item->representedObject.get()))
            item->title = variation->variationName();
}

// Gives null for an index outside the menu, so an empty menu or an index left from a longer one
// reads as no selection.
const pf::ui::MenuItem* cellItemAt(const pf::ui::Menu& menu, int index)
{
    const auto& items = menu.items();
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
}

} // namespace

VXCharacterStylePopup::VXCharacterStylePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr,
        [this](const pf::Notification&) { characterStyleManagerStyleChangedMisc(); });
}

// Without the removal, a later notification would call into a destroyed popup.
VXCharacterStylePopup::~VXCharacterStylePopup() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

// Rebuilds the menu from nothing: the optional none item, the set's styles in order, then the
// selected style if the set lacks it. For a set of A, - and B with a selected outside style C that
// has overrides, the result is None, separator, A, separator, B, separator, C+. Removing the old
// items may release the selected style, so the caller has to hold a reference to it.
void VXCharacterStylePopup::buildCharacterStyleMenuInMenu(pf::ui::Menu& menu, bool showNoneItem,
                                                          const QString& noneItemString, const VXStyleSet* styleSet,
                                                          const VXCharacterStyle* selectedStyle, bool hasOverrides)
{
    menu.removeAllItems();
    if (showNoneItem) {
        menu.addItemWithTitle(noneItemString.isEmpty() ? VXLocalizedString("None") : noneItemString);
        menu.addSeparator();
    }
    // Without a style set the list is empty, but a selected style still gets its item below.
    const VXStyleSetStyleArray* styles = styleSet ? styleSet->characterStylesArray() : nullptr;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = dynamic_cast<VXCharacterStyle*>(styles->styleAtIndex(i));
        if (!style)
            continue;
        // A style named with a single hyphen acts as a divider and can't be chosen.
        if (style->styleName() == QStringLiteral("-")) {
            menu.addSeparator();
            continue;
        }
        VXAddValueItem(menu, characterStyleItemTitle(style, styleSet, hasOverrides && style == selectedStyle),
                       pf::Ref<pf::Object>(style));
    }
    // A selected style outside the set gets an item of its own; otherwise the popup would have
    // nothing to select for it.
    if (selectedStyle && !(styles && styles->containsStyle(selectedStyle))) {
        menu.addSeparator();
        VXAddValueItem(menu, characterStyleItemTitle(selectedStyle, styleSet, hasOverrides),
                       pf::Ref<pf::Object>(const_cast<VXCharacterStyle*>(selectedStyle)));
    }
}

void VXCharacterStylePopup::setStyleSet(VXStyleSet* styleSet)
{
    // Returning early for the same set keeps the selected style. A new set rebuilds the menu with
    // no selected style, so the style has to be set again afterwards.
    if (styleSet == styleSet_.get())
        return;
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu(nullptr, false);
}

void VXCharacterStylePopup::setShowsNoneItemItemString(bool show, const QString& title)
{
    showNoneItem_ = show;
    noneItemString_ = title;
    buildMenu(nullptr, false);
}

void VXCharacterStylePopup::buildMenu(const VXCharacterStyle* selectedStyle, bool hasOverrides)
{
    buildCharacterStyleMenuInMenu(menu(), showNoneItem_, noneItemString_, styleSet_.get(), selectedStyle,
                                  hasOverrides);
}

// A null object selects index 0, which is the none item when that is shown. An object that is not
// a character style changes nothing.
void VXCharacterStylePopup::setCharacterStyleHasOverrides(const pf::Object* object, bool hasOverrides)
{
    const auto* style = dynamic_cast<const VXCharacterStyle*>(object);
    if (object && !style)
        return;
    // Held across the rebuild: the menu's items may be all that kept it (a
    // style just taken out of the set).
    const pf::Ref<VXCharacterStyle> keep(const_cast<VXCharacterStyle*>(style));
    buildMenu(style, hasOverrides);
    // The index is looked up only after the rebuild, because earlier positions no longer hold.
    selectItemAtIndex(style ? indexOfItemWithRepresentedObject(style) : 0);
}

// Null when nothing is selected or the selected item carries no style.
VXCharacterStyle* VXCharacterStylePopup::characterStyle() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXCharacterStyle*>(item->representedObject.get()) : nullptr;
}

void VXCharacterStylePopup::characterStyleManagerStyleChangedMisc() { setCharacterStyle(characterStyle()); }

VXCharacterStyleVariationPopup::VXCharacterStyleVariationPopup(const pf::Rect& frame) : PopUpButton(frame)
{
    buildMenu();
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXCharacterStyleVariationNameChangedNotification, nullptr,
        [this](const pf::Notification&) { characterStyleVariationNameChanged(); });
}

VXCharacterStyleVariationPopup::~VXCharacterStyleVariationPopup()
{
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

// Values 0 to 7 get the keys F1 to F8, one higher than the value. The any item comes first when
// allowed, so an item's index can't be taken for its variation's value.
void VXCharacterStyleVariationPopup::buildCharacterStyleVariationMenuInMenu(pf::ui::Menu& menu, bool allowNilValue)
{
    menu.removeAllItems();
    if (allowNilValue)
        VXAddAnyValueItem(menu, VXLocalizedString("<any variation>"));
    for (int32_t value = 0; value < 8; ++value) {
        VXCharacterStyleVariation* variation = VXCharacterStyleVariation::characterStyleVariationWithValue(value);
        pf::ui::MenuItem* item = VXAddValueItem(menu, variation->variationName(), pf::Ref<pf::Object>(variation));
        item->keyEquivalent = QStringLiteral("F%1").arg(value + 1);
    }
}

void VXCharacterStyleVariationPopup::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    buildMenu();
}

// Returns the item's object without casting it to a variation, so whatever the any item carries
// comes back as it is.
pf::Object* VXCharacterStyleVariationPopup::characterStyleVariation() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? item->representedObject.get() : nullptr;
}

void VXCharacterStyleVariationPopup::setCharacterStyleVariation(const pf::Object* variation)
{
    selectItemAtIndex(VXIndexOfItemEqualTo(*this, variation));
}

// Retitling in place leaves the items and their order alone; the redraw brings a new title of the
// selected item to the screen.
void VXCharacterStyleVariationPopup::characterStyleVariationNameChanged()
{
    retitleVariationItems(menu());
    setNeedsDisplay();
}

// ---- the cells ----

VXCharacterStylePopupCell::VXCharacterStylePopupCell() : menu_(std::make_unique<pf::ui::Menu>()) { observe(); }

VXCharacterStylePopupCell::VXCharacterStylePopupCell(const VXCharacterStylePopupCell& other)
    : menu_(std::make_unique<pf::ui::Menu>()), styleSet_(other.styleSet_), showNoneItem_(other.showNoneItem_),
      noneItemString_(other.noneItemString_)
{
    // The copy's menu is its own: built afresh around the same selection.
    setCharacterStyle(other.objectValue());
    // The copy registers for itself. Sharing the other cell's observer would let whichever cell is
    // destroyed first end the notifications of both.
    observe();
}

VXCharacterStylePopupCell::~VXCharacterStylePopupCell()
{
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

void VXCharacterStylePopupCell::observe()
{
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr,
        [this](const pf::Notification&) { characterStyleManagerStyleChangedMisc(); });
}

void VXCharacterStylePopupCell::setStyleSet(VXStyleSet* styleSet)
{
    if (styleSet == styleSet_.get())
        return;
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu(nullptr, false);
}

void VXCharacterStylePopupCell::setShowsNoneItemItemString(bool show, const QString& title)
{
    showNoneItem_ = show;
    noneItemString_ = title;
    buildMenu(nullptr, false);
}

void VXCharacterStylePopupCell::buildMenu(const VXCharacterStyle* selectedStyle, bool hasOverrides)
{
    VXCharacterStylePopup::buildCharacterStyleMenuInMenu(*menu_, showNoneItem_, noneItemString_, styleSet_.get(),
                                                         selectedStyle, hasOverrides);
}

// Works like the popup's method of the same name, with index_ in place of the button's selection.
void VXCharacterStylePopupCell::setCharacterStyleHasOverrides(const pf::Object* object, bool hasOverrides)
{
    const auto* style = dynamic_cast<const VXCharacterStyle*>(object);
    if (object && !style)
        return;
    // The rebuild drops the old items, which may hold the last reference to the style, and the
    // search below still compares against its pointer.
    const pf::Ref<VXCharacterStyle> keep(const_cast<VXCharacterStyle*>(style));
    buildMenu(style, hasOverrides);
    // Index 0 stands for a null style and for a style that has no item of its own.
    index_ = 0;
    const auto& items = menu_->items();
    for (size_t i = 0; style && i < items.size(); ++i)
        if (!items[i]->isSeparator && items[i]->representedObject.get() == style) {
            index_ = int(i);
            break;
        }
}

VXCharacterStyle* VXCharacterStylePopupCell::objectValue() const
{
    const pf::ui::MenuItem* item = cellItemAt(*menu_, index_);
    return item ? dynamic_cast<VXCharacterStyle*>(item->representedObject.get()) : nullptr;
}

void VXCharacterStylePopupCell::characterStyleManagerStyleChangedMisc() { setCharacterStyle(objectValue()); }

VXCharacterStyleVariationPopupCell::VXCharacterStyleVariationPopupCell() : menu_(std::make_unique<pf::ui::Menu>())
{
    configureMenu();
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXCharacterStyleVariationNameChangedNotification, nullptr,
        [this](const pf::Notification&) { characterStyleVariationNameChanged(); });
}

VXCharacterStyleVariationPopupCell::~VXCharacterStyleVariationPopupCell()
{
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

void VXCharacterStyleVariationPopupCell::configureMenu()
{
    VXCharacterStyleVariationPopup::buildCharacterStyleVariationMenuInMenu(*menu_, allowNilValue_);
}

// Adding or removing the any item shifts the variations, so the old index can't be reused and the
// value is searched for again.
void VXCharacterStyleVariationPopupCell::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    // The selected value stays selected in the new menu.
    const pf::Ref<pf::Object> selected(objectValue());
    allowNilValue_ = allow;
    configureMenu();
    // Stays in force when the old value has no item in the new menu: disallowing the any value
    // while it is selected leaves the first variation, F1, selected.
    index_ = 0;
    setObjectValue(selected.get());
}

pf::Object* VXCharacterStyleVariationPopupCell::objectValue() const
{
    const pf::ui::MenuItem* item = cellItemAt(*menu_, index_);
    return item ? item->representedObject.get() : nullptr;
}

// A null or unmatched value leaves index_ as it was, unlike the style cell, which falls back to 0.
// A caller that wants a fallback sets index_ first, as setAllowNilValue does.
void VXCharacterStyleVariationPopupCell::setObjectValue(const pf::Object* variation)
{
    const auto& items = menu_->items();
    // Compares by equality and not by pointer, so an equal but separate object finds its item too.
    for (size_t i = 0; variation && i < items.size(); ++i)
        if (!items[i]->isSeparator && pf::isEqual(items[i]->representedObject.get(), variation)) {
            index_ = int(i);
            return;
        }
}

// No item is added or removed, so index_ still points at the same variation.
void VXCharacterStyleVariationPopupCell::characterStyleVariationNameChanged() { retitleVariationItems(*menu_); }
