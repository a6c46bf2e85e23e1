#pragma once
// The pop-up that chooses where a search looks: everywhere, the selection or
// one kind of text. Each item stands for its match location as a number;
// the button's own action tells the owner of a choice.

#include "pf/ui/PopUpButton.h"

class VXMatchLocationPopup : public pf::ui::PopUpButton {
public:
    explicit VXMatchLocationPopup(const pf::Rect& frame);

    // Removes every item and lists the locations again.
    void setupMenu();
    // Selects the item of the location; a value without an item selects none.
    void setMatchLocationOption(unsigned location);
    // The selected item's location; 0 when nothing is selected.
    int matchLocationOption() const;
};
