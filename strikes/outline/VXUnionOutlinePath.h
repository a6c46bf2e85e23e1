#pragma once
// One outline around a set of rectangles (the selection rectangles of a
// commented range, one or two per line): the outline of their union instead
// of a box per line. Rectangles that touch nothing stay separate boxes.
//
// The rectangles of a text range form a staircase, whose outline a sweep over
// the four sides gives directly: the outermost top edges from left to right,
// the right edges downwards, the bottom edges leftwards, the left edges
// upwards. Shapes the sweep does not trace exactly (a range that starts in
// the middle of a line, groups apart from each other, a hole) are traced
// cell by cell over the grid of their edges instead, so the outline always
// encloses exactly the union. Every outline runs clockwise (y up), holes the
// other way, so it fills with the non-zero rule.

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <vector>

struct VXOutlinePath {
    // Closed figures: each is a point list that the path closes.
    std::vector<std::vector<pf::Point>> figures;
    // Adds the figures to the context's current path.
    void addTo(pf::GraphicsContext* context) const;
};

VXOutlinePath CreateUnionPathFromRectArray(const std::vector<pf::Rect>& rects);
// The outline of rectangles that belong together, by the four-side sweep.
VXOutlinePath CreateUnionPathFromRects(const pf::Rect* rects, size_t count);
// Touching counts as overlapping.
bool RectsOverlap(const pf::Rect& a, const pf::Rect& b);
