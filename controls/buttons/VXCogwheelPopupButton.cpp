/*
 * Draws frame and cogwheel within one alpha block, at 0.5 when disabled, so that both fade alike,
 * and covers the full bounds whatever the dirty rectangle.
 */
#include "controls/buttons/VXCogwheelPopupButton.h"

#include "controls/drawing/VXUIDrawing.h"

void VXCogwheelPopupButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    VXUIDrawing::drawTransparentWithAlphaDrawBlock(&context, isEnabled() ? 1 : 0.5, [&] {
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, bounds(), 4, clickHilight());
        VXUIDrawing::drawCogwheelPopupButtonImageInRect(&context, bounds());
    });
}
