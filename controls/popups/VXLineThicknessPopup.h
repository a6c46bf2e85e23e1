#pragma once
// The line weight pop-up, and its menu for the stroke pickers' menus:
// "<multiple>" for a selection of several weights, "None" (0), the preset
// weights, the selection's other weights, and "Enter Value..." that asks for
// a weight of 0 to 100 points in a small panel. Items stand for the weight
// in points (a number); the several-weights item for nothing.

#include "pf/Object.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXLineThicknessPopup : public pf::ui::PopUpButton {
public:
    using ItemAction = std::function<void(pf::ui::MenuItem&)>;

    // With "None" offered, as when loaded from an interface.
    explicit VXLineThicknessPopup(const pf::Rect& frame);

    // 0.05 (hairline) to 0.5, then 1 to 5 points.
    static const std::vector<double>& defaultValuesList();
    // The marker "Enter Value..." stands for (a shared string).
    static pf::Object* otherItemTag();
    // "Hairline", or the weight as "%.2g" in "%@ pt"; none for what is no number.
    static std::optional<QString> menuItemTitleWithValue(const pf::Object* value);
    static std::unique_ptr<pf::ui::MenuItem> menuItemForValueAction(double weight, const ItemAction& action);
    // Appends to the menu (which is not emptied); the given weights are on,
    // or mixed when there are several, and those no item stands for get an
    // item of their own before "Enter Value...".
    static void buildMenuInMenu(pf::ui::Menu& menu, bool allowMultipleItem, bool allowNoneValue,
                                const std::vector<double>& lineWeights, const ItemAction& action);
    // "Weight" with that menu, without the several-weights item.
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedLineWeightsAllowNoneValue(
        const std::vector<double>& selected, bool allowNoneValue, const ItemAction& action);
    // Asks for a weight of 0 to 100 points; none when cancelled.
    static std::optional<double> promptLineWeightWithCurrentValue(double current);

    bool allowNoneValue() const { return allowNoneValue_; }
    void setAllowNoneValue(bool allow);
    void buildMenu();
    // Selects the item of a single weight, else the first item.
    void selectLineWeights(const std::vector<double>& weights);
    const std::vector<double>& selectedLineWeights() const { return selectedLineWeights_; }
    // The selected item's weight, the other-item tag, or none.
    pf::Object* lineWeight() const;

private:
    std::vector<double> selectedLineWeights_;
    bool allowNoneValue_ = true;
};
