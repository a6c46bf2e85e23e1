#pragma once
// The popup of the colours a change author's changes can be marked in, each
// item with a swatch of its colour; each item stands for its colour.

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/colors/VXFColor.h"

#include "pf/ui/PopUpButton.h"

#include <memory>

class VXAuthorColorPopup : public pf::ui::PopUpButton {
public:
    explicit VXAuthorColorPopup(const pf::Rect& frame);
    // A 25 × 13 swatch of the colour framed in dark grey.
    static std::shared_ptr<pf::GraphicsContext> imageForColor(VXFColor color);
    // What the rendering marks an author of that colour value with.
    static VXFColor colorOfAuthorColor(const VXAuthorColor* color);

    VXAuthorColor* authorColor() const;
    // A colour without an item leaves the selection as it is.
    void setAuthorColor(const VXAuthorColor* color);
};
