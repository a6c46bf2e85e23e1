#pragma once
// The fill type pop-up ("None", "Solid"), and the same items for other
// menus. Items stand for the shared fill type instances; the null object
// for a selection of several types, while the any item is allowed.

#include "controls/popups/VXAttributePopups.h"

#include "attributes/enums/VXCharacterEnums.h"

#include <functional>
#include <memory>
#include <vector>

class VXFillTypePopup : public VXMixablePopup<pf::Object> {
public:
    using ItemAction = std::function<void(pf::ui::MenuItem&)>;

    explicit VXFillTypePopup(const pf::Rect& frame);

    // Appends "<any fill type>" and a separator when allowed, then "None" and
    // "Solid", each with the action.
    static void buildMenuInMenuAllowAnyValueAction(pf::ui::Menu& menu, bool allowAnyValue, const ItemAction& action);
    // "Fill Type" with those items; the selected types are on, or mixed when
    // there are several.
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedFillTypesAllowAnyValueAction(
        const std::vector<pf::Object*>& selected, bool allowAnyValue, const ItemAction& action);

    // The items have no action of their own: the popup's applies.
    void configureMenu() override;
    // A fill type or the null object; none when nothing is selected.
    pf::Object* fillType() const { return value(); }
    void setFillType(const pf::Object* type) { setValue(type); }
};
