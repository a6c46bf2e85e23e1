/*
 * Keeps a separator's height and rule, and strokes the rule as one horizontal line; the height
 * plays no part in drawing and is only handed out to callers.
 */
#include "strikes/lines/VXDivider.h"

#include "strikes/strokes/VXStrokeDashes.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

pf::Ref<VXDivider> VXDivider::initWithHeight(double height, bool drawesLine, double linePosition, int32_t strokeType,
                                             double strokeWidth, pf::Ref<VXColor> strokeColor, double strokeStart,
                                             double strokeEnd)
{
    auto divider = pf::make<VXDivider>();
    divider->height_ = height;
    divider->drawesLine_ = drawesLine;
    divider->linePosition_ = linePosition;
    divider->strokeType_ = strokeType;
    divider->strokeWidth_ = strokeWidth;
    divider->strokeColor_ = std::move(strokeColor);
    divider->strokeStart_ = strokeStart;
    divider->strokeEnd_ = strokeEnd;
    return divider;
}

void VXDivider::drawInContext(pf::GraphicsContext* context, pf::Point origin, uint32_t renderOptions,
                              uint32_t) const
{
    if (!drawesLine_ || !context)
        return;
    const bool dark = (renderOptions & VXRenderOptionDarkAppearance) != 0;
    // Without a colour of its own the rule is white in dark appearance and black otherwise.
    const VXFColor color = strokeColor_ ? strokeColor_->fColorForDarkModeForForeground(dark, true)
                                        : (dark ? VXFColorWhite() : VXFColorBlack());
    const double y = origin.y + linePosition_;
    context->saveGState();
    // Both ends are offsets from origin.x, so strokeEnd is not a length: with origin.x 72, start
    // 10 and end 154 the rule runs from 82 to 226.
    VXDrawStroke(context, strokeType_, color, strokeWidth_, origin.x + strokeStart_, y, origin.x + strokeEnd_, y);
    context->restoreGState();
}
