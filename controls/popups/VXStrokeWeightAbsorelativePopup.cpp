/*
 * Builds stroke weight menus from one shared list of preset items, and lets the pop-up carry one
 * further weight, otherValue_, that is no preset. buildMenu makes the pop-up's items afresh from
 * the two allow flags and otherValue_, so these are set first and the menu is rebuilt after.
 * setStrokeWeight selects a weight and, if no item has it, makes it the further one.
 * getStrokeWeightWithCurrentValueFontSizeConversionFactor returns the chosen object, or for the
 * tag calls askOtherValue and shows the answer through setStrokeWeight. The submenu does not use
 * otherValue_; it adds items for the selected weights instead.
 */
#include "controls/popups/VXStrokeWeightAbsorelativePopup.h"

#include "controls/panels/VXAbsorelativeGetterPanel.h"
#include "controls/popups/VXFamilyPopup.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Null.h"
#include "pf/String.h"

#include <algorithm>

namespace {

pf::ui::MenuItem* addStrokeWeightItem(VXStrokeWeightAbsorelativePopup::Items& items, const QString& title,
                                      pf::Ref<pf::Object> weight, const VXStrokeWeightAbsorelativePopup::ItemAction& action)
{
    // The item is owned through its pointer, so it stays at the same address while the vector
    // grows and when it is later moved into a menu.
    auto item = std::make_unique<pf::ui::MenuItem>(title, action);
    item->representedObject = std::move(weight);
    items.push_back(std::move(item));
    return items.back().get();
}

void addStrokeWeightSeparator(VXStrokeWeightAbsorelativePopup::Items& items)
{
    items.push_back(pf::ui::MenuItem::separator());
}

} // namespace

VXStrokeWeightAbsorelativePopup::VXStrokeWeightAbsorelativePopup(const pf::Rect& frame)
    : PopUpButton(frame), otherValue_(VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(112))
{
    // Set as a member so that a caller can replace the panel with another way of asking; the
    // static method behind it needs no pop-up.
    askOtherValue = [](const VXAbsorelativeFloat* current, double fontSize, double conversionFactor) {
        return getOtherValueThroughPanelWithInitialValueReferenceFontSizeConvertionFactor(current, fontSize,
                                                                                         conversionFactor);
    };
    buildMenu();
}

pf::Object* VXStrokeWeightAbsorelativePopup::otherItemTag()
{
    // One string for the whole program, made on first use. The choice is recognised by this very
    // object and not by its text, so every item that asks for a value must hold this one.
    static const pf::Ref<pf::String> tag =
        pf::String::make(QStringLiteral("VXStrokeWeightAbsorelativePopup-other-item-tag"));
    return tag.get();
}

VXStrokeWeightAbsorelativePopup::Items VXStrokeWeightAbsorelativePopup::defaultItemsWithAllowAnyValueAllowNoneValueAction(
    bool allowAnyValue, bool allowNoneValue, const ItemAction& action)
{
    Items items;
    if (allowAnyValue) {
        // The any item stands for the null object and "None" for a weight of zero, so the two stay
        // distinct when the choice is read back.
        addStrokeWeightItem(items, VXLocalizedString("<any stroke weight>"), pf::Ref<pf::Object>(pf::Null::null()), action);
        addStrokeWeightSeparator(items);
    }
    if (allowNoneValue) {
        addStrokeWeightItem(items, VXLocalizedString("None"), pf::Ref<pf::Object>(VXAbsorelativeFloat::zero()), action);
        addStrokeWeightSeparator(items);
    }
    addStrokeWeightItem(items, VXLocalizedString("Hairline"), VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(0.05),
                        action);
    addStrokeWeightSeparator(items);
    // Title and value come from the same text, so the item for 0.3 reads "0.3" with no rounding of
    // a double to show.
    for (const char* tenth : {"0.1", "0.2", "0.3", "0.4", "0.5"})
        addStrokeWeightItem(items, VXLocalizedString("%@ pt").replace("%@", QLatin1String(tenth)),
                            VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(QString::fromLatin1(tenth).toDouble()),
                            action);
    addStrokeWeightSeparator(items);
    for (int points = 1; points <= 5; ++points)
        addStrokeWeightItem(items, VXLocalizedString("%@ pt").replace("%@", QString::number(points)),
                            VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(points), action);
    addStrokeWeightSeparator(items);
    // The list ends with the percentages and no separator; both callers add one before their own
    // items.
    for (int percent : {25, 50, 100, 125, 150, 200})
        addStrokeWeightItem(items, QString::number(percent) + "%",
                            VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(percent), action);
    return items;
}

std::unique_ptr<pf::ui::MenuItem> VXStrokeWeightAbsorelativePopup::menuItemForValueAction(const VXAbsorelativeFloat* weight,
                                                                                         const ItemAction& action)
{
    // The format is passed to asprintf with one number, so a translation must keep exactly one
    // such conversion, and "%%" for a percent sign. An absolute 0.75 gives "0.75 pt", a relative
    // 112 gives "112.0%".
    const QString format = weight->isAbsolute() ? VXLocalizedString("%.2f pt") : VXLocalizedString("%.1f%%");
    auto item = std::make_unique<pf::ui::MenuItem>(QString::asprintf(format.toUtf8().constData(), weight->value()), action);
    // The item refers to the given weight itself and not to a copy; the cast is there because the
    // reference type is not const. The weight must not be null, as it is read above.
    item->representedObject = pf::Ref<pf::Object>(const_cast<VXAbsorelativeFloat*>(weight));
    return item;
}

void VXStrokeWeightAbsorelativePopup::buildMenuInMenuAllowAnyValueAllowNoneValueOtherValueAction(
    pf::ui::Menu& menu, bool allowAnyValue, bool allowNoneValue, const VXAbsorelativeFloat* otherValue,
    const ItemAction& action)
{
    for (auto& item : defaultItemsWithAllowAnyValueAllowNoneValueAction(allowAnyValue, allowNoneValue, action))
        menu.addItem(std::move(item));
    menu.addSeparator();
    // The further weight goes between the last separator and "Other..."; with none, "Other..."
    // follows the separator directly.
    if (otherValue)
        menu.addItem(menuItemForValueAction(otherValue, action));
    menu.addItemWithTitle(VXLocalizedString("Other..."), action)->representedObject = otherItemTag();
}

std::unique_ptr<pf::ui::MenuItem>
VXStrokeWeightAbsorelativePopup::submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
    const std::vector<pf::Object*>& selected, bool allowAnyValue, bool allowNoneValue, const ItemAction& action)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Stroke Weight"));
    item->submenu = std::make_unique<pf::ui::Menu>();
    pf::ui::Menu& menu = *item->submenu;
    for (auto& entry : defaultItemsWithAllowAnyValueAllowNoneValueAction(allowAnyValue, allowNoneValue, action))
        menu.addItem(std::move(entry));
    menu.addSeparator();
    if (!selected.empty()) {
        const pf::ui::ItemState mark = selected.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On;
        // A working copy from which each matched weight is struck, so that what remains after the
        // loop are the weights without an item. For 1 pt and 0.75 pt the mark is mixed: the preset
        // for 1 pt takes it, and 0.75 pt is left over.
        std::vector<pf::Object*> unmatched = selected;
        for (const auto& entry : menu.items()) {
            if (unmatched.empty())
                break;
            // A separator stands for no weight and must not use up one of the selected values.
            if (entry->isSeparator)
                continue;
            const auto found = std::find_if(unmatched.begin(), unmatched.end(), [&](const pf::Object* weight) {
                return pf::isEqual(entry->representedObject.get(), weight);
            });
            if (found == unmatched.end())
                continue;
            entry->state = mark;
            unmatched.erase(found);
        }
        // Items are added only after the loop over the menu has ended, since adding inside it
        // would change the list being walked. Leftovers that are no weight, such as the null
        // object when no any item is offered, are passed over.
        for (pf::Object* weight : unmatched)
            if (const auto* value = dynamic_cast<const VXAbsorelativeFloat*>(weight))
                menu.addItem(menuItemForValueAction(value, action))->state = mark;
    }
    menu.addItemWithTitle(VXLocalizedString("Enter Value..."), action)->representedObject = otherItemTag();
    return item;
}

pf::Ref<VXAbsorelativeFloat>
VXStrokeWeightAbsorelativePopup::getOtherValueThroughPanelWithInitialValueReferenceFontSizeConvertionFactor(
    const VXAbsorelativeFloat* initial, double referenceFontSize, double convertionFactor)
{
    // The panel lasts for this one call, so nothing entered in it carries over to the next; the
    // initial value is all it starts from.
    VXAbsorelativeGetterPanel panel;
    return panel.getAbsorelativeFloatWithInitialValuePanelTitleCaptionAbsoluteRelativeReferenceFontSizeConvertionFactor(
        initial, VXLocalizedString("Other Stroke Weight"), VXLocalizedString("Stroke Weight"),
        VXLocalizedString("Points"), VXLocalizedString("Percent"), referenceFontSize, convertionFactor);
}

void VXStrokeWeightAbsorelativePopup::setAllowsAnyValue(bool allow)
{
    if (allow == allowsAnyValue_)
        return;
    // The flag must change before the rebuild, which reads it. The rebuild replaces every item, so
    // pointers to earlier items are not to be kept across this call.
    allowsAnyValue_ = allow;
    buildMenu();
}

void VXStrokeWeightAbsorelativePopup::setAllowsNoneValue(bool allow)
{
    if (allow == allowsNoneValue_)
        return;
    allowsNoneValue_ = allow;
    buildMenu();
}

void VXStrokeWeightAbsorelativePopup::buildMenu()
{
    removeAllItems();
    // The empty action leaves the items without a callback of their own; the pop-up's choice is
    // read from its selected item instead.
    buildMenuInMenuAllowAnyValueAllowNoneValueOtherValueAction(menu(), allowsAnyValue_, allowsNoneValue_,
                                                               otherValue_.get(), {});
}

void VXStrokeWeightAbsorelativePopup::setStrokeWeight(pf::Object* weight)
{
    const int index = VXIndexOfItemEqualTo(*this, weight);
    // A found item is simply selected. Something that is no weight, such as null or the null
    // object, cannot become the further weight, so without an item it clears the selection.
    if (index != NoSelection || !dynamic_cast<VXAbsorelativeFloat*>(weight)) {
        selectItemAtIndex(index);
        return;
    }
    // For 0.75 pt this replaces the starting 112%, and the rebuilt menu has an item "0.75 pt" in
    // its place. The old index is of no use after the rebuild, so the weight is looked up again.
    otherValue_ = pf::Ref<VXAbsorelativeFloat>(static_cast<VXAbsorelativeFloat*>(weight));
    buildMenu();
    selectItemAtIndex(VXIndexOfItemEqualTo(*this, weight));
}

pf::Ref<pf::Object> VXStrokeWeightAbsorelativePopup::getStrokeWeightWithCurrentValueFontSizeConversionFactor(
    pf::Object* current, double fontSize, double conversionFactor)
{
    const pf::ui::MenuItem* item = selectedItem();
    pf::Ref<pf::Object> chosen = item ? item->representedObject : nullptr;
    // Compared by address. A preset, the further weight, the null object or, with nothing
    // selected, null is returned as it is, without asking.
    if (chosen.get() != otherItemTag())
        return chosen;
    // A current value that is no weight, as for a mixed selection, reaches askOtherValue as null.
    // An empty askOtherValue counts as a cancel.
    pf::Ref<VXAbsorelativeFloat> answer =
        askOtherValue ? askOtherValue(dynamic_cast<VXAbsorelativeFloat*>(current), fontSize, conversionFactor) : nullptr;
    // Moves the selection off "Other..." in both cases: to the answer, which may become the
    // further weight, or back to the current value.
    setStrokeWeight(answer ? answer.get() : current);
    return pf::Ref<pf::Object>(answer.get());
}
