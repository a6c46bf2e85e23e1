#pragma once
// The common chrome of self-drawn controls: button-like and recessed
// frames, and translucent drawing. Dark or light as the appearance is now.

#include "pf/GraphicsContext.h"

#include <QString>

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
    // The cogwheel and the pop-up arrow of a settings button, mirrored in a
    // right-to-left interface.
    static void drawCogwheelPopupButtonImageInRect(pf::GraphicsContext* context, const pf::Rect& rect);
    // A square image button: the image of the base name (with its direction
    // variant when asked, its dark variant in the dark appearance) in a
    // button-like frame of its size centred in the rectangle.
    static void drawSquareButtonInRect(pf::GraphicsContext* context, const pf::Rect& rect, const QString& imageBaseName,
                                       bool directionEnabled, bool isRTL, bool isToggle, bool toggleState,
                                       bool hilight);
};
