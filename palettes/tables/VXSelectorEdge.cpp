/*
 * Holds one straight line of a selector, with its visible and selected state, and draws it with a
 * small filled square centred on each end. Clicks are tested against the same two end points, and
 * only while the line is visible.
 */
#include "palettes/tables/VXSelectorEdge.h"

#include "controls/colors/VXInterfaceColors.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"

#include <cmath>

namespace {
// Interface colour roles of a chosen line and of every other.
constexpr int32_t kSelectedRole = 18;
constexpr int32_t kUnselectedRole = 19;
constexpr double kLineWidth = 2;
constexpr double kEndSquare = 4;
// How far past its ends a line still takes a click, as a share of its length.
constexpr double kEndSlack = 0.05;
} // namespace

void VXSelectorEdge::setStartEnd(pf::Point start, pf::Point end)
{
    start_ = start;
    end_ = end;
}

void VXSelectorEdge::setVisibleAutoselect(bool visible, bool autoselect)
{
    // Setting the same visibility again leaves the selection alone, whatever autoselect says. Only
    // a real change sets it, and hiding always clears it.
    if (visible == visible_)
        return;
    visible_ = visible;
    selected_ = autoselect && visible;
}

bool VXSelectorEdge::hitTest(pf::Point point) const
{
    return visible_ && pointIsNearLineFromPointToPoint(point, start_, end_);
}

bool VXSelectorEdge::pointIsNearLineFromPointToPoint(pf::Point point, pf::Point from, pf::Point to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double lengthSquared = dx * dx + dy * dy;
    // A line of no length is treated as a point; going on would divide by zero.
    if (lengthSquared == 0)
        return std::hypot(point.x - from.x, point.y - from.y) <= kHitDistance;
    // How far along the line the point falls, 0 at the start and 1 at the end. On a line from
    // (0,0) to (100,0), the point (104,1) gives 1.04, within the slack, and lies 1 away; (106,1)
    // is refused.
    const double t = ((point.x - from.x) * dx + (point.y - from.y) * dy) / lengthSquared;
    if (t < -kEndSlack || t > 1 + kEndSlack)
        return false;
    return std::hypot(point.x - (from.x + t * dx), point.y - (from.y + t * dy)) <= kHitDistance;
}

void VXSelectorEdge::drawInContextDarkModeMustDrawDisabled(pf::GraphicsContext& context, bool darkMode,
                                                           bool mustDrawDisabled) const
{
    if (!visible_ && !mustDrawDisabled)
        return;
    // The disabled look shows hidden lines too, and none of them as selected.
    const int32_t role = selected_ && !mustDrawDisabled ? kSelectedRole : kUnselectedRole;
    const VXFColor color = VXFColor_InterfaceColor(role, darkMode ? VXInterfaceColorDark : 0);
    context.setLineWidth(kLineWidth);
    VXFColorSetFillIn(&context, color);
    VXFColorSetStrokeIn(&context, color);
    context.strokeLineSegment(start_, end_);
    drawEdgeEndContext(start_, context);
    drawEdgeEndContext(end_, context);
}

void VXSelectorEdge::drawEdgeEndContext(pf::Point end, pf::GraphicsContext& context)
{
    context.fillRect(pf::makeRect(end.x - kEndSquare / 2, end.y - kEndSquare / 2, kEndSquare, kEndSquare));
}
