/*
 * Chooses where a popover stands around its anchor, where its arrow goes, and builds the outline
 * with that arrow. Sides are scored by room against need, the rectangle is placed on the chosen
 * side and pushed into the bounds, and the arrow is then derived from the result. Arrow positions
 * are measured along the direction in which the outline is traced, bottom edge rightwards, right
 * edge up, top edge leftwards, left edge down, so placement and path building must keep to the
 * same convention.
 */
#include "controls/popovers/VXPopoverGeometry.h"

#include <algorithm>

using pf::Point;
using pf::Rect;

namespace {

struct Room {
    double available;
    double needed;
};

// Room between the anchor and the bounds on one side, with the extent the popover needs there. The
// room is negative when the anchor sticks out past that edge.
Room roomOnSide(int side, double width, double height, double gap, const Rect& bounds, const Rect& anchor)
{
    switch (side) {
    case VXPopoverPositionMaxY: return {pf::maxY(bounds) - pf::maxY(anchor), height + gap};
    case VXPopoverPositionMinY: return {pf::minY(anchor) - pf::minY(bounds), height + gap};
    case VXPopoverPositionMinX: return {pf::minX(anchor) - pf::minX(bounds), width + gap};
    default: return {pf::maxX(bounds) - pf::maxX(anchor), width + gap};
    }
}

// The preferred side when it has room; else the side of the largest ratio of
// room to need (the preferred side wins a tie, then the lower number).
int chooseSide(int preferred, const double ratios[5])
{
    if (preferred >= 1 && preferred <= 4 && ratios[preferred] >= 1)
        return preferred;
    // A preferred side outside 1 to 4 has no ratio, so the very low start lets a real side replace
    // it. The strict comparison below is what keeps ties with the earlier choice.
    int chosen = preferred;
    double best = (preferred >= 1 && preferred <= 4) ? ratios[preferred] : -1e300;
    for (int side = 1; side <= 4; ++side) {
        if (ratios[side] > best) {
            best = ratios[side];
            chosen = side;
        }
    }
    return chosen;
}

// Centred on the anchor along the shared edge and a gap away from it; the result may still leave
// the bounds.
Rect placeOnSide(int side, double width, double height, double gap, const Rect& anchor)
{
    switch (side) {
    case VXPopoverPositionMaxY:
        return pf::makeRect(pf::midX(anchor) - width / 2, pf::maxY(anchor) + gap, width, height);
    case VXPopoverPositionMinY:
        return pf::makeRect(pf::midX(anchor) - width / 2, pf::minY(anchor) - gap - height, width, height);
    case VXPopoverPositionMinX:
        return pf::makeRect(pf::minX(anchor) - gap - width, pf::midY(anchor) - height / 2, width, height);
    default: return pf::makeRect(pf::maxX(anchor) + gap, pf::midY(anchor) - height / 2, width, height);
    }
}

// Left and bottom edges first, so a rectangle larger than the bounds ends
// flush with their right and top edges.
Rect pushInto(Rect rect, const Rect& bounds)
{
    if (rect.origin.x < pf::minX(bounds))
        rect.origin.x = pf::minX(bounds);
    if (rect.origin.x + rect.size.width > pf::maxX(bounds))
        rect.origin.x = pf::maxX(bounds) - rect.size.width;
    if (rect.origin.y < pf::minY(bounds))
        rect.origin.y = pf::minY(bounds);
    if (rect.origin.y + rect.size.height > pf::maxY(bounds))
        rect.origin.y = pf::maxY(bounds) - rect.size.height;
    return rect;
}

// The upper limit is applied last and wins when the edge is shorter than two margins: length 30
// with margin 20 gives 10. std::clamp would be undefined there.
double clampToEdge(double d, double margin, double length) { return std::min(std::max(d, margin), length - margin); }

bool within(double value, double low, double high) { return value >= low && value <= high; }

} // namespace

bool VXPopoverPositionIsHorizontal(int position)
{
    return position == VXPopoverPositionMinX || position == VXPopoverPositionMaxX;
}

// Width and height stay as given on whichever side is chosen. Take content 300 by 200, gap 5,
// bounds 1000 by 800 from the origin and an anchor 50 by 20 at (100, 100), preferring MinY. That
// side has 100 of the 205 needed, so it fails; MaxY scores 680 / 205, about 3.3, and beats MaxX at
// 850 / 305, about 2.8. The rectangle lands at (-25, 125) and is pushed to (0, 125).
Rect VXBestPopoverRectForContentSize(int preferredSide, double width, double height, double gap, const Rect& bounds,
                                     const Rect& anchor)
{
    // Indexed by side number, 1 to 4; slot 0 is unused.
    double ratios[5] = {0, 0, 0, 0, 0};
    for (int side = 1; side <= 4; ++side) {
        Room room = roomOnSide(side, width, height, gap, bounds, anchor);
        ratios[side] = room.available / room.needed;
    }
    int side = chooseSide(preferredSide, ratios);
    return pushInto(placeOnSide(side, width, height, gap, anchor), bounds);
}

Rect VXBestPopoverRect(int preferredSide, double width, double height, double gap, const Rect& bounds,
                       const Rect& anchor)
{
    // Whatever the side, the popover needs its extent across the preferred
    // side's edge.
    const bool preferredHorizontal = VXPopoverPositionIsHorizontal(preferredSide);
    const double across = (preferredHorizontal ? width : height) + gap;
    double ratios[5] = {0, 0, 0, 0, 0};
    for (int side = 1; side <= 4; ++side)
        ratios[side] = roomOnSide(side, width, height, gap, bounds, anchor).available / across;
    int side = chooseSide(preferredSide, ratios);
    // Turning to the other axis turns the popover too: 300 by 40 meant for MinY becomes 40 by 300
    // on MinX, so the 40 used in the ratios is still its extent away from the anchor.
    if (VXPopoverPositionIsHorizontal(side) != preferredHorizontal)
        std::swap(width, height);
    return pushInto(placeOnSide(side, width, height, gap, anchor), bounds);
}

// The edge is the one facing the anchor, so a popover above its anchor gets MinY. Horizontal
// separation is tested first and decides for an anchor lying diagonally. A popover at (0, 125),
// 300 wide, over an anchor spanning x 100 to 150 gets position 125. When the two overlap, no
// branch applies and the default arrow is returned.
VXPopoverArrow VXPopoverArrowPlacement(double margin, const Rect& popover, const Rect& anchor)
{
    const Rect& P = popover;
    const Rect& F = anchor;
    VXPopoverArrow arrow;
    if (pf::minX(F) >= pf::maxX(P)) {
        double d = clampToEdge(pf::midY(F) - pf::minY(P), margin, pf::height(P));
        // Clamping can carry the arrow off the anchor, and then -1 asks for none. On a 300 wide
        // edge with margin 20, an anchor spanning 0 to 10 clamps to 20, which is outside it.
        arrow = {VXPopoverPositionMaxX, within(pf::minY(P) + d, pf::minY(F), pf::maxY(F)) ? d : -1};
    } else if (pf::minX(P) >= pf::maxX(F)) {
        double d = clampToEdge(pf::maxY(P) - pf::midY(F), margin, pf::height(P));
        arrow = {VXPopoverPositionMinX, within(pf::maxY(P) - d, pf::minY(F), pf::maxY(F)) ? d : -1};
    } else if (pf::minY(F) >= pf::maxY(P)) {
        double d = clampToEdge(pf::maxX(P) - pf::midX(F), margin, pf::width(P));
        arrow = {VXPopoverPositionMaxY, within(pf::maxX(P) - d, pf::minX(F), pf::maxX(F)) ? d : -1};
    } else if (pf::minY(P) >= pf::maxY(F)) {
        double d = clampToEdge(pf::midX(F) - pf::minX(P), margin, pf::width(P));
        arrow = {VXPopoverPositionMinY, within(pf::minX(P) + d, pf::minX(F), pf::maxX(F)) ? d : -1};
    }
    return arrow;
}

void VXAppendPopoverArrow(pf::BezierPath& path, int edge, double edgeStart, double arrowPosition, double arrowHeight,
                          double)
{
    // The path must already stand on the edge being drawn, because the edge's fixed coordinate is
    // read from its last point.
    const Point here = path.elements().empty() ? Point{} : path.elements().back().point;
    const double s = arrowHeight;
    // The shape is written once in these axes and turned to fit each edge. MaxY and MinX are
    // traced towards lower coordinates, so the position is subtracted from their start.
    Point t, u, n;   // the tip's base point, the direction of travel, the outward normal
    switch (edge) {
    case VXPopoverPositionMinY: t = {edgeStart + arrowPosition, here.y}; u = {1, 0}; n = {0, -1}; break;
    case VXPopoverPositionMaxX: t = {here.x, edgeStart + arrowPosition}; u = {0, 1}; n = {1, 0}; break;
    case VXPopoverPositionMaxY: t = {edgeStart - arrowPosition, here.y}; u = {-1, 0}; n = {0, 1}; break;
    case VXPopoverPositionMinX: t = {here.x, edgeStart - arrowPosition}; u = {0, -1}; n = {-1, 0}; break;
    default: return;
    }
    auto at = [&](double along, double out) { return Point{t.x + along * u.x + out * n.x, t.y + along * u.y + out * n.y}; };
    // The arrow takes 3 * s of the edge. With s 10 and its centre at 125 on MinY, it leaves the
    // edge at 110 and returns at 140. The middle curve only nears its control point, so the tip
    // reaches 8.75 out, not 10.
    path.lineTo(at(-1.5 * s, 0));
    path.curveTo(at(-s, 0), at(-s, 0), at(-0.5 * s, 0.5 * s));
    path.curveTo(at(0, s), at(0, s), at(0.5 * s, 0.5 * s));
    path.curveTo(at(s, 0), at(s, 0), at(1.5 * s, 0));
}

pf::BezierPath VXPopoverFramePath(int arrowEdge, double arrowPosition, double cornerRadius, double arrowSize,
                                  const Rect& rect)
{
    const double r = cornerRadius;
    const double x0 = pf::minX(rect), x1 = pf::maxX(rect), y0 = pf::minY(rect), y1 = pf::maxY(rect);
    const double length = VXPopoverPositionIsHorizontal(arrowEdge) ? pf::height(rect) : pf::width(rect);
    const double room = r + arrowSize / 2;
    // This test also turns the -1 of a missing arrow into a plain edge.
    const bool drawsArrow = arrowPosition >= room && arrowPosition <= length - room;
    auto arrowOn = [&](pf::BezierPath& path, int edge, double edgeStart) {
        if (drawsArrow && arrowEdge == edge)
            VXAppendPopoverArrow(path, edge, edgeStart, arrowPosition, arrowSize, 2 * arrowSize);
    };

    pf::BezierPath path;
    // Starts past the first corner, and the last curve ends on this same point, which closes the
    // outline. Each arrow is added before the line that finishes its edge, so that line continues
    // from the arrow's far foot.
    path.moveTo({x0 + r, y0});
    arrowOn(path, VXPopoverPositionMinY, x0);
    path.lineTo({x1 - r, y0});
    // Both control points sit on the corner, which gives a squarer bend than a circular arc: with
    // radius 8 the middle of the curve is 1 point in from each side.
    path.curveTo({x1, y0}, {x1, y0}, {x1, y0 + r});
    arrowOn(path, VXPopoverPositionMaxX, y0);
    path.lineTo({x1, y1 - r});
    path.curveTo({x1, y1}, {x1, y1}, {x1 - r, y1});
    arrowOn(path, VXPopoverPositionMaxY, x1);
    path.lineTo({x0 + r, y1});
    path.curveTo({x0, y1}, {x0, y1}, {x0, y1 - r});
    arrowOn(path, VXPopoverPositionMinX, y1);
    path.lineTo({x0, y0 + r});
    path.curveTo({x0, y0}, {x0, y0}, {x0 + r, y0});
    return path;
}
