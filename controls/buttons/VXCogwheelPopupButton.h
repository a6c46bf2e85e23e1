#pragma once
// The flat popup button drawn as a framed cogwheel with its arrow: the
// settings button of lists and tables.

#include "controls/buttons/VXFlatPopupButton.h"

class VXCogwheelPopupButton : public VXFlatPopupButton {
public:
    using VXFlatPopupButton::VXFlatPopupButton;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
};
