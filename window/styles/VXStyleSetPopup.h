#pragma once
// A pop-up of the store's global style sets that can be used, by name; it
// follows the store's list, keeping the chosen set chosen while it stays
// (the first item once it is gone).

#include "pf/NotificationCenter.h"
#include "pf/ui/PopUpButton.h"

class VXStyleSet;

class VXStyleSetPopup : public pf::ui::PopUpButton {
public:
    explicit VXStyleSetPopup(const pf::Rect& frame);
    ~VXStyleSetPopup() override;

    VXStyleSet* styleSet() const;
    void setStyleSet(VXStyleSet* styleSet);
    void buildMenu();
    void styleSetManagerListChanged();

private:
    pf::NotificationCenter::Token listObserver_{};
};
