#pragma once
// The small well at the inner bottom corner of the page picture that shows
// the page's background colour and, when clicked, opens the "Page
// Background" fill popover (no fill or a colour; the desktop's colour panel
// is a click further). A colour chosen goes to the picture's owner through
// the button's action; white and no fill are one choice, the paper's own.

#include "controls/buttons/VXFillAttributesPickerButton.h"

#include "attributes/colors/VXColor.h"

class VXPageWidgetColorWell final : public VXFillAttributesPickerButton {
public:
    static constexpr double Size = 24;

    explicit VXPageWidgetColorWell(const pf::Rect& frame);

    // Shows the colour (none or white: no fill); does not send the action.
    void setColor(VXColor* color);
    // The colour chosen: white for no fill.
    pf::Ref<VXColor> color() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
};
