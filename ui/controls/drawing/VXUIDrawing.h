#pragma once
// The common chrome of self-drawn controls: button-like and recessed
// frames, and translucent drawing. Dark or light as the appearance is now.

#include "pf/GraphicsContext.h"

#include <functional>

class VXUIDrawing {
public:
    // Draws what the block draws at half opacity as one picture when alpha
    // is below 1; as it is otherwise.
    static void drawTransparentWithAlphaDrawBlock(pf::GraphicsContext* context, double alpha,
                                                  const std::function<void()>& drawBlock);
    static void drawButtonLikeFrameInRectCornerRadiusHilightToggleState(pf::GraphicsContext* context,
                                                                        const pf::Rect& rect, double radius,
                                                                        bool highlight, bool toggleState);
    static void drawButtonLikeFrameInRectCornerRadiusHilight(pf::GraphicsContext* context, const pf::Rect& rect,
                                                             double radius, bool highlight)
    {
        drawButtonLikeFrameInRectCornerRadiusHilightToggleState(context, rect, radius, highlight, false);
    }
    static void drawRecessedFrameInRectCornerRadius(pf::GraphicsContext* context, const pf::Rect& rect,
                                                    double radius);
};
