#pragma once
// A pop-up of the store's global style sets that can be used, by name; it
// follows the store's list, keeping the chosen set chosen while it stays
// (the first item once it is gone).
//
// One more set can be listed after the store's, as the Style Sets menu
// lists the front document's: a set the store does not hold stands there
// as "◆ name". Without a store given, the pop-up lists the shared store's
// sets once that store is made, or once it is pressed: a window's pop-up
// does not read the library just by being made.

#include "pf/NotificationCenter.h"
#include "pf/Object.h"
#include "pf/ui/PopUpButton.h"

class VXStyleSet;
class VXStyleSetManager;

class VXStyleSetPopup : public pf::ui::PopUpButton {
public:
    // The sets of the store (the shared one when none is given).
    explicit VXStyleSetPopup(const pf::Rect& frame, VXStyleSetManager* store = nullptr);
    ~VXStyleSetPopup() override;

    VXStyleSet* styleSet() const;
    void setStyleSet(VXStyleSet* styleSet);
    // The set listed after the store's when the store does not hold it
    // (none by default); the menu is built again.
    void setExtraStyleSet(VXStyleSet* styleSet);
    void buildMenu();
    void styleSetManagerListChanged();

    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    void useStore(VXStyleSetManager* store);

    VXStyleSetManager* store_ = nullptr;   // not owned; none until the shared store is used
    pf::Ref<VXStyleSet> extra_;
    pf::NotificationCenter::Token listObserver_{};
};
