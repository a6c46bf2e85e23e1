/*
 * Turns two end points into a line equation with a span, then finds crossings by solving the
 * equations and checking the spans. Vertical segments have no slope, so they swap the roles of x
 * and y and are marked by a NaN slope.
 */
#include "foundation/records/VXPolygonLineSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// NaN compares unequal even to itself, so the mark has to be tested with isnan.
bool isVertical(const VXPolygonLineSegment& s) { return std::isnan(s.slope); }
bool strictlyInside(double v, const VXPolygonLineSegment& s) { return s.spanMin < v && v < s.spanMax; }

} // namespace

VXPolygonLineSegment VXPolygonLineSegmentMake(pf::Point p1, pf::Point p2)
{
    VXPolygonLineSegment s;
    if (p1.x != p2.x) {
        s.slope = (p2.y - p1.y) / (p2.x - p1.x);
        s.interceptOrX = p1.y - s.slope * p1.x;
        s.spanMin = std::min(p1.x, p2.x);
        s.spanMax = std::max(p1.x, p2.x);
        s.ascending = p1.x < p2.x;
    } else {
        // Two equal points also land here; their span is empty, so such a segment crosses nothing.
        s.slope = NaN;
        s.interceptOrX = p1.x;
        s.spanMin = std::min(p1.y, p2.y);
        s.spanMax = std::max(p1.y, p2.y);
        s.ascending = p1.y < p2.y;
    }
    return s;
}

pf::Point VXPolygonLineSegmentIntersectionPoint(VXPolygonLineSegment s1, VXPolygonLineSegment s2)
{
    const pf::Point none{NaN, NaN};
    if (isVertical(s1) && isVertical(s2))
        return none;
    if (isVertical(s1) || isVertical(s2)) {
        const VXPolygonLineSegment& vertical = isVertical(s1) ? s1 : s2;
        const VXPolygonLineSegment& other = isVertical(s1) ? s2 : s1;
        double x = vertical.interceptOrX;
        double y = other.slope * x + other.interceptOrX;
        if (strictlyInside(y, vertical) && strictlyInside(x, other))
            return {x, y};
        return none;
    }
    // Parallel segments stop here, overlapping ones included, which also keeps the divisor below
    // from being zero.
    if (s1.slope == s2.slope)
        return none;
    // For (0,0)-(4,4) and (0,4)-(4,0) this is (4 - 0) / (1 + 1) = 2, inside both spans.
    double x = (s2.interceptOrX - s1.interceptOrX) / (s1.slope - s2.slope);
    if (strictlyInside(x, s1) && strictlyInside(x, s2))
        return {x, s1.slope * x + s1.interceptOrX};
    return none;
}

bool VXPolygonLineSegmentIntersectsWithLineSegment(VXPolygonLineSegment s1, VXPolygonLineSegment s2)
{
    return !std::isnan(VXPolygonLineSegmentIntersectionPoint(s1, s2).x);
}
