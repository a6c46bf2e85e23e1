/*
 * Paints a dot as a polygon that approximates the ellipse of its frame, filled first and, when
 * highlighted, outlined on top. Both passes trace the same frame through one helper, so the
 * outline follows the edge of the fill. Colours are looked up from the render options at each
 * drawing, and nothing is cached between calls.
 */
#include "strikes/features/VXGhostInlineIndicator.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "pf/Format.h"

#include <cmath>
#include <numbers>

namespace {

// The ellipse inscribed in the rectangle, traced finely enough that no
// corner shows at the sizes of a line's marks.
void addEllipseInRect(pf::GraphicsContext* context, const pf::Rect& rect)
{
    // Seventy-two steps put a corner every 5 degrees. For a 6 by 6 frame at (10, 20) the centre is
    // (13, 23) and the first point (16, 23).
    constexpr int kSteps = 72;
    const double cx = rect.origin.x + rect.size.width / 2, cy = rect.origin.y + rect.size.height / 2;
    context->beginPath();
    for (int i = 0; i < kSteps; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSteps;
        const pf::Point p{cx + rect.size.width / 2 * std::cos(angle), cy + rect.size.height / 2 * std::sin(angle)};
        if (i == 0)
            context->moveTo(p);
        else
            context->lineTo(p);
    }
    context->closePath();
}

} // namespace

pf::Ref<VXGhostInlineIndicator> VXGhostInlineIndicator::initWithFrameDocumentTextRange(pf::Rect frame,
                                                                                      pf::Ref<VXDocumentTextRange> range)
{
    return pf::make<VXGhostInlineIndicator>(frame, std::move(range));
}

VXGhostInlineIndicator::VXGhostInlineIndicator(pf::Rect frame, pf::Ref<VXDocumentTextRange> range)
    : frame_(frame), range_(std::move(range))
{
}

void VXGhostInlineIndicator::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect&,
                                                                               pf::GraphicsContext* context,
                                                                               uint32_t renderOptions,
                                                                               VXRenderingDelegate*)
{
    // A frame without area has no ellipse to fill.
    if (!context || !(frame_.size.width > 0) || !(frame_.size.height > 0))
        return;
    // Each pass saves and restores the state, so its colour and line width don't leak into what is
    // drawn next.
    context->saveGState();
    VXFColorSetFillIn(context, VXFColor_GhostIndicator(renderOptions));
    addEllipseInRect(context, frame_);
    context->fillPath();
    context->restoreGState();
    if (!hilight_)
        return;
    context->saveGState();
    VXFColorSetStrokeIn(context, VXFColor_GhostIndicatorHilight(renderOptions));
    context->setLineWidth(1);
    // The path is traced again for the outline, so this pass does not depend on what the fill left
    // behind.
    addEllipseInRect(context, frame_);
    context->strokePath();
    context->restoreGState();
}

QString VXGhostInlineIndicator::description() const
{
    // The range may be null, and the text then says so instead of calling into it.
    return pf::stringWithFormat("frame: %@, location: %@", pf::stringFromRect(frame_),
                                range_ ? range_->description() : QStringLiteral("(null)"));
}
