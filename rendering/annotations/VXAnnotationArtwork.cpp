/*
 * Draws four small named pictures as vector paths in a graphics context whose y axis points up.
 * The public function checks the name, sets the shared gray and opacity, and hands the rectangle
 * to one of three helpers, which set their own line widths and rely on the caller to save and
 * restore the graphics state.
 */
#include "rendering/annotations/VXAnnotationArtwork.h"

namespace {

constexpr double kArtworkGray = 0.2;

void strokeCross(pf::GraphicsContext* context, const pf::Rect& r)
{
    // The width sets the inset for both directions: a 9-point square gives 1.8, so the strokes run
    // between 1.8 and 7.2.
    const double inset = r.size.width * 0.2;
    context->setLineWidth(1.2);
    context->strokeLineSegment({r.origin.x + inset, r.origin.y + inset}, {pf::maxX(r) - inset, pf::maxY(r) - inset});
    context->strokeLineSegment({r.origin.x + inset, pf::maxY(r) - inset}, {pf::maxX(r) - inset, r.origin.y + inset});
}

void strokeTick(pf::GraphicsContext* context, const pf::Rect& r)
{
    const double w = r.size.width, h = r.size.height;
    context->setLineWidth(1.2);
    context->beginPath();
    // In a 9-point square the tick goes from (1.35, 4.5) down to (3.6, 1.8) and up to (7.65,
    // 7.65).
    context->moveTo({r.origin.x + 0.15 * w, r.origin.y + 0.5 * h});
    context->lineTo({r.origin.x + 0.4 * w, r.origin.y + 0.2 * h});
    context->lineTo({r.origin.x + 0.85 * w, r.origin.y + 0.85 * h});
    context->strokePath();
}

// A triangle pointing up or down, as wide as the rectangle's middle half.
void fillArrow(pf::GraphicsContext* context, const pf::Rect& r, bool up)
{
    const double midX = pf::midX(r), halfWidth = r.size.width * 0.25;
    const double low = r.origin.y + r.size.height * 0.2, high = pf::maxY(r) - r.size.height * 0.2;
    context->beginPath();
    context->moveTo({midX - halfWidth, up ? low : high});
    context->lineTo({midX + halfWidth, up ? low : high});
    context->lineTo({midX, up ? high : low});
    context->closePath();
    context->fillPath();
}

} // namespace

bool VXDrawAnnotationArtworkInRect(pf::GraphicsContext* context, const QString& name, const pf::Rect& rect,
                                   double alpha)
{
    if (!context)
        return false;
    const bool known = name == kAnnotationBubbleRejectImage || name == kAnnotationBubbleAcceptImage
                       || name == kAnnotationsPanePageUpImage || name == kAnnotationsPanePageDownImage;
    // Tested before the state is saved, and the last branch below depends on it: whatever is
    // neither cross nor tick is drawn as an arrow.
    if (!known)
        return false;
    context->saveGState();
    context->setAlpha(alpha);
    context->setFillColor(kArtworkGray, kArtworkGray, kArtworkGray, 1);
    context->setStrokeColor(kArtworkGray, kArtworkGray, kArtworkGray, 1);
    if (name == kAnnotationBubbleRejectImage)
        strokeCross(context, rect);
    else if (name == kAnnotationBubbleAcceptImage)
        strokeTick(context, rect);
    else
        fillArrow(context, rect, name == kAnnotationsPanePageUpImage);
    context->restoreGState();
    return true;
}
