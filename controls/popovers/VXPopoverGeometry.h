#pragma once
// Where a popover goes beside its anchor, where its arrow points, and the
// outline of its rounded frame with the arrow. Screen coordinates: origin at
// the bottom left, y growing upwards.

#include "pf/BezierPath.h"
#include "pf/Geometry.h"

// A side of a rectangle: of the anchor, where the popover is placed, or of
// the popover's frame, which carries the arrow.
enum VXPopoverPosition : int {
    VXPopoverPositionNone = 0,
    VXPopoverPositionMaxY = 1,   // top
    VXPopoverPositionMinY = 2,   // bottom
    VXPopoverPositionMinX = 3,   // left
    VXPopoverPositionMaxX = 4,   // right
};

// The popover's fixed measures, in points.
inline constexpr double VXPopoverFrameMargin = 10;
inline constexpr double VXPopoverCornerRadius = 10;
inline constexpr double VXPopoverArrowSize = 10;
inline constexpr double VXPopoverAnchorGap = 10;
inline constexpr double VXPopoverArrowMargin = 10;

bool VXPopoverPositionIsHorizontal(int position);

// The content rectangle of the size on the preferred side of the anchor, or
// on the roomiest side when the preferred one lacks room, pushed into the
// bounds.
pf::Rect VXBestPopoverRectForContentSize(int preferredSide, double width, double height, double gap,
                                         const pf::Rect& bounds, const pf::Rect& anchor);
// The same for a popover whose size is given as it stands on the preferred
// side and turns (width and height exchanged) on a side of the other kind.
pf::Rect VXBestPopoverRect(int preferredSide, double width, double height, double gap, const pf::Rect& bounds,
                           const pf::Rect& anchor);

struct VXPopoverArrow {
    int edge = VXPopoverPositionMaxY;
    double position = -1;   // along the edge from its start; -1: no arrow
};
// The edge of the popover that faces the anchor and where along it the
// arrow points. Positions run along the frame's counter-clockwise outline:
// the bottom edge from its left end, the right edge from its bottom, the top
// edge from its right end, the left edge from its top.
VXPopoverArrow VXPopoverArrowPlacement(double margin, const pf::Rect& popover, const pf::Rect& anchor);

// The rounded outline of the rectangle, counter-clockwise from the bottom
// left corner's end, with the arrow on its edge when the position leaves
// room for it beside the corners. Left open at its start point.
pf::BezierPath VXPopoverFramePath(int arrowEdge, double arrowPosition, double cornerRadius, double arrowSize,
                                  const pf::Rect& rect);
// Appends the arrow, a smooth bump outwards, at the path's current point on
// the edge that starts at the coordinate. The bump spans three arrow
// heights; the base width is what callers pass beside it and is not read.
void VXAppendPopoverArrow(pf::BezierPath& path, int edge, double edgeStart, double arrowPosition, double arrowHeight,
                          double arrowBaseWidth);
