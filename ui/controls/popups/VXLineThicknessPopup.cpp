/*
 * Builds a submenu of line weights in which each entry carries its weight as a number object,
 * except the last, which carries a shared marker string. One action serves all entries, so a
 * handler tells them apart by the represented object and can answer the marker with the modal
 * prompt.
 */
#include "ui/controls/popups/VXLineThicknessPopup.h"

#include "ui/controls/formatters/VXLineWeightFormatter.h"
#include "ui/controls/panels/VXModalGetterPanels.h"

#include "model/attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

pf::Object* VXLineThicknessPopup::otherItemTag()
{
    // Made once and kept, so the entry can be recognised by comparing pointers.
    static const pf::Ref<pf::String> tag = pf::String::make(QStringLiteral("VXLineThicknessPopup-other-item-tag"));
    return tag.get();
}

std::unique_ptr<pf::ui::MenuItem> VXLineThicknessPopup::submenuItemForSelectedLineWeightsAllowNoneValue(
    const std::vector<double>& selected, bool allowNoneValue, const std::function<void(pf::ui::MenuItem&)>& action)
{
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Weight"));
    item->submenu = std::make_unique<pf::ui::Menu>();
    pf::ui::Menu& menu = *item->submenu;
    // With 1 and 2 selected, the entries of both weights become Mixed; with 1 alone, its entry
    // becomes On.
    const pf::ui::ItemState marked = selected.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On;
    const auto add = [&](const QString& title, double weight) {
        pf::ui::MenuItem* added = menu.addItemWithTitle(title, action);
        added->representedObject = pf::Number::withDouble(weight);
        // The comparison is exact, so a selected weight that is not among the entries leaves the
        // menu without a mark.
        if (std::find(selected.begin(), selected.end(), weight) != selected.end())
            added->state = marked;
    };
    if (allowNoneValue) {
        add(VXLocalizedString("None"), 0);
        menu.addSeparator();
    }
    const VXLineWeightFormatter formatter;
    for (double weight : VXLineThicknessComboWeights())
        add(formatter.stringForObjectValue(pf::Number::withDouble(weight).get()), weight);
    menu.addSeparator();
    menu.addItemWithTitle(VXLocalizedString("Other…"), action)->representedObject = otherItemTag();
    return item;
}

std::optional<double> VXLineThicknessPopup::promptLineWeightWithCurrentValue(double current)
{
    VXModalNumberGetterPanel panel;
    return panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        current, VXLocalizedString("Enter Line Weight"), VXLocalizedString("Line Weight"), 0, 100);
}
