/*
 * Paints one of two drop markers, picked by relativePosition_: the value 2 gives a rounded box,
 * anything else, 0 included, a circle with a line running to the right edge. Both are placed from
 * indent_.
 */
#include "controls/tables/VXNewTableViewDragIndicatorView.h"

#include "controls/drawing/VXControlDrawing.h"

#include <numbers>

namespace {

constexpr double IndicatorLineWidth = 2;
constexpr double IndicatorCircleDiameter = 8;
constexpr double IndicatorBoxRadius = 4;

} // namespace

void VXNewTableViewDragIndicatorView::setHilight(bool hilight)
{
    if (hilight_ == hilight)
        return;
    hilight_ = hilight;
    setNeedsDisplay();
}

void VXNewTableViewDragIndicatorView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    context.setStrokeColor(68 / 255.0, 103 / 255.0, 209 / 255.0, 1);
    context.setLineWidth(IndicatorLineWidth);
    const pf::Rect b = bounds();
    if (relativePosition_ == 2) {
        // The 2-point stroke is centred on its path, so the inset of 1 keeps its outer half inside
        // the bounds.
        const pf::Rect box = pf::insetRect(
            pf::makeRect(b.origin.x + indent_, b.origin.y, b.size.width - indent_, b.size.height), 1, 1);
        if (hilight_) {
            context.setFillColor(0, 0, 0, 0.1);
            VXFillRoundedRect(&context, IndicatorBoxRadius, box);
        }
        VXStrokeRoundedRect(&context, IndicatorBoxRadius, box);
        return;
    }
    const double radius = IndicatorCircleDiameter / 2;
    const pf::Point center{indent_, pf::midY(b)};
    context.beginPath();
    context.moveTo({center.x + radius, center.y});
    context.addArc(center, radius, 0, 2 * std::numbers::pi, false);
    context.closePath();
    context.strokePath();
    // The stroked ring covers 3 to 5 points from the centre, so a line starting at 3 joins it
    // without a gap.
    context.strokeLineSegment({center.x + radius - 1, center.y}, {pf::maxX(b), center.y});
}
