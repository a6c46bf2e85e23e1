/*
 * Builds a menu of line weights, marks the selected ones and ends it with an entry for another
 * value. buildMenuInMenu serves both the pop-up, which passes its stored weights and no action,
 * and the "Weight" submenu, which passes its caller's. The selection decides which items exist as
 * well as their marks, so selectLineWeights stores it and rebuilds before it chooses an item. An
 * item's represented object tells a weight, a number, from the entry for another value, the tag.
 */
#include "controls/popups/VXLineThicknessPopup.h"

#include "controls/formatters/VXLineWeightFormatter.h"
#include "controls/panels/VXModalGetterPanels.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// Separators, "<multiple>" and "Enter Value..." carry no number and give null, so the loops that
// mark and select pass over them.
const pf::Number* lineWeightOf(const pf::ui::MenuItem& item)
{
    return dynamic_cast<const pf::Number*>(item.representedObject.get());
}

} // namespace

VXLineThicknessPopup::VXLineThicknessPopup(const pf::Rect& frame) : PopUpButton(frame) { buildMenu(); }

const std::vector<double>& VXLineThicknessPopup::defaultValuesList() { return VXLineThicknessComboWeights(); }

pf::Object* VXLineThicknessPopup::otherItemTag()
{
    // One shared object, so the entry for another value can be recognised by identity.
    static const pf::Ref<pf::String> tag = pf::String::make(QStringLiteral("VXLineThicknessPopup_other_item_tag"));
    return tag.get();
}

std::optional<QString> VXLineThicknessPopup::menuItemTitleWithValue(const pf::Object* value)
{
    const auto* number = dynamic_cast<const pf::Number*>(value);
    if (!number)
        return std::nullopt;
    return VXLineWeightFormatter().stringForObjectValue(number);
}

std::unique_ptr<pf::ui::MenuItem> VXLineThicknessPopup::menuItemForValueAction(double weight, const ItemAction& action)
{
    const pf::Ref<pf::Number> number = pf::Number::withDouble(weight);
    auto item = std::make_unique<pf::ui::MenuItem>(menuItemTitleWithValue(number.get()).value_or(QString()), action);
    item->representedObject = number;
    return item;
}

void VXLineThicknessPopup::buildMenuInMenu(pf::ui::Menu& menu, bool allowMultipleItem, bool allowNoneValue,
                                           const std::vector<double>& lineWeights, const ItemAction& action)
{
    // This item has no represented object, so lineWeight gives null while it is shown. It must
    // come first, because selectLineWeights falls back to index 0 for several weights.
    if (allowMultipleItem)
        menu.addItemWithTitle(VXLocalizedString("<multiple>"))->enabled = false;
    if (allowNoneValue) {
        // "None" is the number 0, so a selected weight of 0 is matched and marked like any other.
        menu.addItemWithTitle(VXLocalizedString("None"), action)->representedObject = pf::Number::withDouble(0);
        menu.addSeparator();
    }
    for (double weight : defaultValuesList())
        menu.addItem(menuItemForValueAction(weight, action));
    menu.addSeparator();
    if (!lineWeights.empty()) {
        const pf::ui::ItemState mark = lineWeights.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On;
        // This copy shrinks as items match, and what remains gets items of its own. If the default
        // list holds 1 but not 1.3, the weights 1 and 1.3 mark the item for 1 as mixed and add a
        // mixed item for 1.3 above "Enter Value...".
        std::vector<double> unmatched = lineWeights;
        for (const auto& item : menu.items()) {
            if (unmatched.empty())
                break;
            const pf::Number* number = lineWeightOf(*item);
            if (!number)
                continue;
            // The comparison is exact, so a weight computed as 0.1 + 0.2 does not match an item
            // for 0.3 and is added separately.
            const auto found = std::find(unmatched.begin(), unmatched.end(), number->doubleValue());
            if (found == unmatched.end())
                continue;
            item->state = mark;
            unmatched.erase(found);
        }
        for (double weight : unmatched)
            menu.addItem(menuItemForValueAction(weight, action))->state = mark;
    } else if (allowNoneValue && !menu.items().empty()) {
        // No weights count as "None". Neither caller here asks for "<multiple>" together with an
        // empty list, so the front item is "None".
        menu.items().front()->state = pf::ui::ItemState::On;
    }
    menu.addItemWithTitle(VXLocalizedString("Enter Value..."), action)->representedObject = otherItemTag();
}

std::unique_ptr<pf::ui::MenuItem> VXLineThicknessPopup::submenuItemForSelectedLineWeightsAllowNoneValue(
    const std::vector<double>& selected, bool allowNoneValue, const ItemAction& action)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Weight"));
    item->submenu = std::make_unique<pf::ui::Menu>();
    // A submenu shows several weights through mixed marks alone, so it needs no "<multiple>" item.
    buildMenuInMenu(*item->submenu, false, allowNoneValue, selected, action);
    return item;
}

std::optional<double> VXLineThicknessPopup::promptLineWeightWithCurrentValue(double current)
{
    VXModalNumberGetterPanel panel;
    return panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        current, VXLocalizedString("Enter Line Weight"), VXLocalizedString("Line Weight:"), 0, 100);
}

void VXLineThicknessPopup::setAllowNoneValue(bool allow)
{
    if (allow == allowNoneValue_)
        return;
    allowNoneValue_ = allow;
    buildMenu();
}

void VXLineThicknessPopup::buildMenu()
{
    removeAllItems();
    buildMenuInMenu(menu(), selectedLineWeights_.size() > 1, allowNoneValue_, selectedLineWeights_, {});
}

void VXLineThicknessPopup::selectLineWeights(const std::vector<double>& weights)
{
    // buildMenu reads this member, so it has to be stored first.
    selectedLineWeights_ = weights;
    buildMenu();
    // The rebuild has added an item for a single weight that is not in the default list, so the
    // search can find it too.
    if (weights.size() == 1)
        for (int i = 0; i < numberOfItems(); ++i)
            if (const pf::Number* number = lineWeightOf(*itemAtIndex(i)); number && number->doubleValue() == weights[0]) {
                selectItemAtIndex(i);
                return;
            }
    // Reached for several weights, where item 0 is "<multiple>", and for none, where it is "None"
    // if allowed and otherwise the first default weight.
    selectItemAtIndex(0);
}

pf::Object* VXLineThicknessPopup::lineWeight() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? item->representedObject.get() : nullptr;
}
