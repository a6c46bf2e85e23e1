#pragma once
// The stroke type pop-up: sample lines for the types 1 to 9, optional items
// for any type, none (or the default) and a mixed selection.

#include "attributes/enums/VXCharacterEnums.h"
#include "pf/ui/PopUpButton.h"

#include <memory>
#include <set>

class VXStrokeTypePopup : public pf::ui::PopUpButton {
public:
    explicit VXStrokeTypePopup(const pf::Rect& frame);

    // An item with no title and the type's sample line of the size as image.
    static pf::ui::MenuItem* addItemForStrokeTypeValue(int32_t value, pf::Size imageSize,
                                                       std::function<void(pf::ui::MenuItem&)> action,
                                                       pf::ui::Menu& menu);
    static void buildMenuInMenu(pf::ui::Menu& menu, bool allowAnyValue, bool allowNoneValue, bool noneIsDefault,
                                pf::Size imageSize, const std::function<void(pf::ui::MenuItem&)>& action);
    // "Stroke Type" with such a menu whose items of the selected types are on
    // (mixed when several are selected).
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedStrokeTypes(
        const std::set<int32_t>& selected, bool allowAnyValue, bool allowNoneValue, bool noneIsDefault,
        pf::Size imageSize, const std::function<void(pf::ui::MenuItem&)>& action);

    void buildMenu();
    void setShowsNoneItem(bool shows);
    void setShowsDefaultItem(bool shows);
    void setAllowNilValue(bool allow);
    bool multipleState() const { return multipleState_; }
    void setMultipleState(bool multiple);

    // None while "<multiple>" is selected.
    VXStrokeType* strokeType() const;
    void setStrokeType(const VXStrokeType* type);
    void setMultipleStrokeTypes(const std::set<int32_t>& types);

private:
    bool showsNoneItem_ = true;
    bool allowNilValue_ = false;
    bool showsDefaultItem_ = false;
    bool multipleState_ = false;
};
