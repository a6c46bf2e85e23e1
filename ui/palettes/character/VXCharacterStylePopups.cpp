/*
 * Two pop-ups whose items carry the model objects they stand for, so reading a selection means
 * reading the item's object. The style pop-up rebuilds its whole menu for each style it is given,
 * because titles and a possible extra entry depend on it. The variation pop-up has eight fixed
 * values and only renames its items when a name changes. Each listens to a notification until its
 * destructor removes the observer.
 */
#include "ui/palettes/character/VXCharacterStylePopups.h"

#include "ui/controls/popups/VXEnumMenu.h"
#include "ui/controls/popups/VXFamilyPopup.h"

#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/styles/markers/VXMarkerNames.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/styles/set/VXStyleSetStyleArray.h"
#include "pf/ui/Menu.h"

namespace {

QString characterStyleItemTitle(const VXCharacterStyle* style, const VXStyleSet* styleSet, bool marked)
{
    const QString title = style->uiName(styleSet);
    return marked ? title + QStringLiteral("+") : title;
}

} // namespace

VXCharacterStylePopup::VXCharacterStylePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    // The current style is read before the menu is rebuilt around it, since the rebuild removes
    // the items that carry it. The callback holds a bare this, so the observer must not outlive
    // the pop-up.
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerChangedCharacterStyleContainmentNotification, nullptr,
        [this](const pf::Notification&) { setCharacterStyle(characterStyle()); });
}

VXCharacterStylePopup::~VXCharacterStylePopup() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

void VXCharacterStylePopup::buildCharacterStyleMenuInMenu(pf::ui::Menu& menu, bool showNoneItem,
                                                          const QString& noneItemString, const VXStyleSet* styleSet,
                                                          const VXCharacterStyle* selectedStyle, bool hasOverrides)
{
    menu.removeAllItems();
    if (showNoneItem) {
        menu.addItemWithTitle(noneItemString.isEmpty() ? VXLocalizedString("None") : noneItemString);
        menu.addSeparator();
    }
    // Without a style set the array is null and the loop does not run, which leaves the none item
    // and the selected style, if there are any.
    const VXStyleSetStyleArray* styles = styleSet ? styleSet->characterStylesArray() : nullptr;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = dynamic_cast<VXCharacterStyle*>(styles->styleAtIndex(i));
        if (!style)
            continue;
        // A style named "-" is a divider in the set's own order and cannot be chosen.
        if (style->styleName() == QStringLiteral("-")) {
            menu.addSeparator();
            continue;
        }
        VXAddValueItem(menu, characterStyleItemTitle(style, styleSet, hasOverrides && style == selectedStyle),
                       pf::Ref<pf::Object>(style));
    }
    // A selected style that the set does not contain gets an entry of its own at the end, or the
    // pop-up would have no item to show for it.
    if (selectedStyle && !(styles && styles->containsStyle(selectedStyle))) {
        menu.addSeparator();
        VXAddValueItem(menu, characterStyleItemTitle(selectedStyle, styleSet, hasOverrides),
                       pf::Ref<pf::Object>(const_cast<VXCharacterStyle*>(selectedStyle)));
    }
}

void VXCharacterStylePopup::setStyleSet(VXStyleSet* styleSet)
{
    // Setting the same set again keeps the menu and its selection; another set rebuilds the menu
    // with no style selected.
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

void VXCharacterStylePopup::setCharacterStyleHasOverrides(const pf::Object* object, bool hasOverrides)
{
    // Null is accepted and means no style, while an object of another class is ignored and leaves
    // the menu as it was.
    const auto* style = dynamic_cast<const VXCharacterStyle*>(object);
    if (object && !style)
        return;
    buildMenu(style, hasOverrides);
    // Selecting has to follow the rebuild, because a style from outside the set has an item only
    // then. Null selects index 0, which is the none item when that is shown.
    selectItemAtIndex(style ? indexOfItemWithRepresentedObject(style) : 0);
}

VXCharacterStyle* VXCharacterStylePopup::characterStyle() const
{
    // The none item carries no object, so it reads as null, just like no selection.
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXCharacterStyle*>(item->representedObject.get()) : nullptr;
}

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

void VXCharacterStyleVariationPopup::buildCharacterStyleVariationMenuInMenu(pf::ui::Menu& menu, bool allowNilValue)
{
    menu.removeAllItems();
    if (allowNilValue)
        VXAddAnyValueItem(menu, VXLocalizedString("<any variation>"));
    // The values 0 to 7 get the keys F1 to F8, so value 2 shows F3.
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

pf::Object* VXCharacterStyleVariationPopup::characterStyleVariation() const
{
    const pf::ui::MenuItem* item = selectedItem();
    // Returned without a cast, so whatever the item for any variation carries comes through too.
    return item ? item->representedObject.get() : nullptr;
}

void VXCharacterStyleVariationPopup::setCharacterStyleVariation(const pf::Object* variation)
{
    selectItemAtIndex(VXIndexOfItemEqualTo(*this, variation));
}

void VXCharacterStyleVariationPopup::characterStyleVariationNameChanged()
{
    // Titles are changed in place, which keeps the selection and the keys. An item that carries no
    // variation fails the cast and keeps its title.
    for (const auto& item : menu().items())
        if (auto* variation = dynamic_cast<VXCharacterStyleVariation*>(item->representedObject.get()))
            item->title = variation->variationName();
    // The button itself may be showing a title that has just changed.
    setNeedsDisplay();
}
