/*
 * Draws a two-state control for text direction and swaps the state on a click. The constructor
 * hands the base class a draw block that forwards to drawState, where an appearance number picks
 * the look. A click stores the opposite direction before the base class handles it, so code run
 * from there reads the new value.
 */
#include "controls/buttons/VXDirectionButton.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "pf/ui/Appearance.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"

// For a 13 by 12 rectangle at the origin, left to right, back is 0.5, centre 6.5 and tip 12.5. The
// outline runs from (0.5, 12) over (6.5, 12) to the tip (12.5, 6), then mirrors below and returns
// through the notch at (6.5, 6).
void VXDrawDirectionArrow(pf::GraphicsContext* context, const pf::Rect& rect, bool rtl)
{
    // The back edge 0.5 inside one side, the tip 0.5 inside the other.
    const double back = rtl ? pf::maxX(rect) - 0.5 : pf::minX(rect) + 0.5;
    const double tip = rtl ? pf::minX(rect) + 0.5 : pf::maxX(rect) - 0.5;
    const double centre = pf::midX(rect);
    const double top = pf::maxY(rect), bottom = pf::minY(rect), middle = pf::midY(rect);
    auto addPath = [&] {
        context->beginPath();
        context->moveTo({back, top});
        context->lineTo({centre, top});
        context->lineTo({tip, middle});
        context->lineTo({centre, bottom});
        context->lineTo({back, bottom});
        context->lineTo({centre, middle});
        context->closePath();
    };
    context->saveGState();
    addPath();
    context->clipToPath();
    addPath();
    context->setLineWidth(2);
    context->strokePath();
    context->restoreGState();
}

VXDirectionButton::VXDirectionButton(const pf::Rect& frame)
    : VXBlockBasedButton(frame), direction_(VXParagraphDirection::leftToRight())
{
    setDrawDisabledOnBackgroundWindow(true);
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawState(state, rect, context);
    });
}

void VXDirectionButton::setDirection(VXParagraphDirection* direction)
{
    // Pointers are compared, not values. The direction is held without ownership, so it must
    // outlive its use here.
    if (direction == direction_)
        return;
    direction_ = direction;
    setNeedsDisplay();
}

void VXDirectionButton::handleClick()
{
    // A null direction counts as left to right, so the first click on it gives right to left.
    const bool rtl = direction_ && direction_->isRTL();
    setDirection(VXParagraphDirection::paragraphDirectionWithIsRTL(!rtl));
    VXBlockBasedButton::handleClick();
}

bool VXDirectionButton::drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const
{
    // A disabled button answers false with nothing drawn; an appearance other than 0 or 1 also
    // draws nothing but answers true.
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    const bool dark = pf::ui::Appearance::isDark();
    const bool pressed = state == VXBlockButtonDrawStatePressed;
    const bool rtl = direction_ && direction_->isRTL();
    if (buttonAppearance_ == 1) {
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, bounds(), 4, pressed);
        VXDrawButtonImageNamed(&context, rtl ? "table_direction_rtl" : "table_direction_ltr",
                               {pf::midX(bounds()), pf::midY(bounds())}, pressed ? 2 : 1, dark);
    } else if (buttonAppearance_ == 0) {
        VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, pressed, false));
        VXFColorSetStrokeIn(&context, VXFColor_ControlBorder(dark, false));
        context.setLineWidth(1);
        // The half unit inset keeps the 1 wide border inside: a rect from 0 to 20 is stroked along
        // 0.5 and 19.5, covering 0 to 1 and 19 to 20.
        VXFillAndStrokeRoundedRect(&context, 4,
                                   pf::makeRect(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1,
                                                rect.size.height - 1));
        VXFColorSetStrokeIn(&context, VXFColor_ControlSymbol(false, pressed, dark, false));
        VXDrawDirectionArrow(&context, pf::makeRect(pf::midX(rect) - 6.5, pf::midY(rect) - 6, 13, 12), rtl);
    }
    return true;
}
