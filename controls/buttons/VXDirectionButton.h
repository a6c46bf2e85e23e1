#pragma once
// A button that shows a text direction and flips it when clicked.

#include "controls/buttons/VXBlockBasedButton.h"

class VXParagraphDirection;

// A chevron pointing right (left to right) or left, stroked inside its
// shape in the current stroke colour.
void VXDrawDirectionArrow(pf::GraphicsContext* context, const pf::Rect& rect, bool rtl);

class VXDirectionButton : public VXBlockBasedButton {
public:
    explicit VXDirectionButton(const pf::Rect& frame);

    VXParagraphDirection* direction() const { return direction_; }
    void setDirection(VXParagraphDirection* direction);
    // 0 a plain arrow, 1 a button-like frame with an image; others draw nothing.
    int buttonAppearance() const { return buttonAppearance_; }
    void setButtonAppearance(int appearance) { buttonAppearance_ = appearance; }

    void handleClick() override;

private:
    bool drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const;

    VXParagraphDirection* direction_;
    int buttonAppearance_ = 0;
};
