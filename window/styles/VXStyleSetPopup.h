#pragma once
// A pop-up of the store's global style sets that can be used, by name; it
// follows the store's list, keeping the chosen set chosen while it stays
// (the first item once it is gone).

#include "pf/NotificationCenter.h"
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
    void buildMenu();
    void styleSetManagerListChanged();

private:
    VXStyleSetManager* store_;   // not owned
    pf::NotificationCenter::Token listObserver_{};
};
