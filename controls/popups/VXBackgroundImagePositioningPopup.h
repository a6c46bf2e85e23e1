#pragma once
// The pop-up of where a background image stands on the page: one item per
// position in value order, each with its picture.

#include "attributes/enums/VXSectionEnums.h"

#include "pf/ui/PopUpButton.h"

class VXBackgroundImagePositioningPopup : public pf::ui::PopUpButton {
public:
    explicit VXBackgroundImagePositioningPopup(const pf::Rect& frame);

    // The selected item's value; none without a selection.
    VXBackgroundImagePositioning* backgroundImagePositioning() const;
    // Selects the item of that value; none selects nothing.
    void setBackgroundImagePositioning(const VXBackgroundImagePositioning* positioning);
};
