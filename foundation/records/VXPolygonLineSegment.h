#pragma once
// Line segments of wrap polygons, prepared for fast crossing tests.

#include "pf/Geometry.h"

struct VXPolygonLineSegment {
    double slope = 0;         // NaN for a vertical segment
    double interceptOrX = 0;  // the y-intercept, or the x of a vertical segment
    double spanMin = 0;       // the x span, or the y span of a vertical segment
    double spanMax = 0;
    bool ascending = false;   // the first end point is the lower end of the span
};

VXPolygonLineSegment VXPolygonLineSegmentMake(pf::Point p1, pf::Point p2);
// Where the two segments cross, strictly inside both spans; (NaN, NaN) when
// they do not (touching at an end point is no crossing).
pf::Point VXPolygonLineSegmentIntersectionPoint(VXPolygonLineSegment s1, VXPolygonLineSegment s2);
bool VXPolygonLineSegmentIntersectsWithLineSegment(VXPolygonLineSegment s1, VXPolygonLineSegment s2);
