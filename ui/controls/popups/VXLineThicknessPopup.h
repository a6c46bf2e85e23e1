#pragma once
// The line weight menus of the stroke pickers: "None", the preset weights
// and an entry that asks for another weight in a small panel.

#include "pf/Object.h"
#include "pf/ui/Menu.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXLineThicknessPopup {
public:
    // The marker the other-weight entry stands for (a shared string).
    static pf::Object* otherItemTag();
    // "Weight" with the menu: "None" (0) and a separator when asked, the
    // presets, a separator and "Other…"; the selected weights are on (mixed
    // when several).
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedLineWeightsAllowNoneValue(
        const std::vector<double>& selected, bool allowNoneValue, const std::function<void(pf::ui::MenuItem&)>& action);
    // Asks for a weight of 0 to 100 points; none when cancelled.
    static std::optional<double> promptLineWeightWithCurrentValue(double current);
};
