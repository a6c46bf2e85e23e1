/*
 * Draws a straight line with a grip in its middle and gives the grip's frame for hit tests. The
 * setters only store state and request no redraw. handleFrame is derived from start and length,
 * and the drawing, the hit test and the reference point all build on it, so they stay in step.
 */
#include "window/fields/VXPageWidgetBorder.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "strikes/strokes/VXStrokeDashes.h"
#include "controls/colors/VXInterfaceColors.h"

namespace {

constexpr int64_t kSolidStroke = 1;
constexpr int64_t kDashedStroke = 4;
// The selection's colour and the grip's.
constexpr int32_t kSelectionColorRole = 6;
constexpr int32_t kGripColorRole = 49;

} // namespace

void VXPageWidgetBorder::setStartLengthPrefixLengthSuffixLength(pf::Point start, double length, double prefixLength,
                                                              double suffixLength)
{
    start_ = start;
    length_ = length;
    prefixLength_ = prefixLength;
    suffixLength_ = suffixLength;
}

pf::Point VXPageWidgetBorder::alongBy(pf::Point from, double distance) const
{
    // A negative distance goes back towards the side before the start, which is how the prefix is
    // drawn.
    return horizontal_ ? pf::Point{from.x + distance, from.y} : pf::Point{from.x, from.y + distance};
}

pf::Rect VXPageWidgetBorder::handleFrame() const
{
    // A horizontal line from (0, 100) with length 200 has its grip from x 94.5 to 105.5 and y 97.5
    // to 102.5.
    if (horizontal_)
        return pf::makeRect(start_.x + length_ / 2 - 5.5, start_.y - 2.5, 11, 5);
    return pf::makeRect(start_.x - 2.5, start_.y + length_ / 2 - 5.5, 5, 11);
}

pf::Point VXPageWidgetBorder::referencePoint() const
{
    const pf::Rect handle = handleFrame();
    return {pf::midX(handle), pf::midY(handle)};
}

void VXPageWidgetBorder::drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const
{
    const uint32_t flags = (dark ? VXInterfaceColorDark : 0) | (enabled_ ? 0 : VXInterfaceColorDimmed);
    const VXFColor color = VXFColor_InterfaceColor(colorType_, flags);
    const pf::Point end = alongBy(start_, length_);
    auto stroke = [&](int64_t type, pf::Point from, pf::Point to) {
        VXDrawStroke(context, type, color, 1, from.x, from.y, to.x, to.y);
    };
    // A disabled border is one dashed line in the dimmed colour. Leaving here also omits the
    // prefix, the suffix, the selection and the grip, whatever else is set.
    if (!enabled_) {
        stroke(kDashedStroke, start_, end);
        return;
    }
    // Prefix and suffix lie outside the line's own length, one before the start and one after the
    // end, and are dashed even when the line is solid.
    if (prefixLength_ > 0)
        stroke(kDashedStroke, alongBy(start_, -prefixLength_), start_);
    if (suffixLength_ > 0)
        stroke(kDashedStroke, end, alongBy(end, suffixLength_));
    // The wide selection band goes down first, so the line stroked afterwards lies on top of it.
    // Square caps carry the band 1.5 past both ends.
    if (selected_) {
        context->saveGState();
        VXFColorSetStrokeIn(context, VXFColor_InterfaceColor(kSelectionColorRole, dark ? VXInterfaceColorDark : 0));
        context->setLineCapSquare();
        context->setLineWidth(3);
        context->beginPath();
        context->moveTo(start_);
        context->lineTo(end);
        context->strokePath();
        context->restoreGState();
    }
    // The line leaves a gap over the grip.
    const pf::Rect handle = handleFrame();
    const int64_t type = dashed_ ? kDashedStroke : kSolidStroke;
    if (horizontal_) {
        stroke(type, start_, {pf::minX(handle), start_.y});
        stroke(type, {pf::maxX(handle), start_.y}, end);
    } else {
        stroke(type, start_, {start_.x, pf::minY(handle)});
        stroke(type, {start_.x, pf::maxY(handle)}, end);
    }
    if (selected_) {
        // A full circle of radius 6.5 backs the grip and reaches past the handle's half length of
        // 5.5. It is filled after the line and before the grip marks, which would otherwise be
        // hidden.
        VXFColorSetFillIn(context, VXFColor_InterfaceColor(kSelectionColorRole, dark ? VXInterfaceColorDark : 0));
        context->beginPath();
        context->addArc(referencePoint(), 6.5, 0, 6.283185307179586, false);
        context->fillPath();
    }
    VXFColorSetFillIn(context, VXFColor_InterfaceColor(kGripColorRole, (dark ? VXInterfaceColorDark : 0)
                                                                           | (selected_ ? VXInterfaceColorSelected : 0)));
    if (horizontal_) {
        // Two marks lie in the second and fourth rows of the 5-high handle, inset by 2 at each
        // end: 2 + 7 + 2 = 11.
        context->fillRect(pf::makeRect(handle.origin.x + 2, handle.origin.y + 1, 7, 1));
        context->fillRect(pf::makeRect(handle.origin.x + 2, handle.origin.y + 3, 7, 1));
    } else {
        context->fillRect(pf::makeRect(handle.origin.x + 1, handle.origin.y + 2, 1, 7));
        context->fillRect(pf::makeRect(handle.origin.x + 3, handle.origin.y + 2, 1, 7));
    }
}
