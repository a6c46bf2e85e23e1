/*
 * Applies affine transforms with x' = a * x + c * y + tx and y' = b * x + d * y + ty, and inverts
 * them in the same layout, so a point taken through an invertible transform and its inverse comes
 * back.
 */
#include "text-editing/accessors/VXTransformFunctions.h"

#include <algorithm>
#include <cmath>

pf::Point VXAffineTransformApplyToPoint(const VXAffineTransform& t, pf::Point p)
{
    return pf::Point{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

pf::Rect VXAffineTransformApplyToRect(const VXAffineTransform& t, pf::Rect r)
{
    const pf::Rect s = pf::standardizeRect(r);
    const pf::Point corners[] = {
        VXAffineTransformApplyToPoint(t, s.origin),
        VXAffineTransformApplyToPoint(t, pf::Point{s.origin.x + s.size.width, s.origin.y}),
        VXAffineTransformApplyToPoint(t, pf::Point{s.origin.x, s.origin.y + s.size.height}),
        VXAffineTransformApplyToPoint(t, pf::Point{s.origin.x + s.size.width, s.origin.y + s.size.height}),
    };
    // A turn can make any corner the outermost: taking (x, y) to (-y, x) maps 10 by 4 at zero to x
    // -4 to 0, y 0 to 10.
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const pf::Point& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return pf::makeRect(x0, y0, x1 - x0, y1 - y0);
}

VXAffineTransform VXAffineTransformInvert(const VXAffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (std::fabs(det) < 1e-12)
        return VXAffineTransform{};
    VXAffineTransform inverse;
    inverse.a = t.d / det;
    inverse.b = -t.b / det;
    inverse.c = -t.c / det;
    inverse.d = t.a / det;
    // Doubling with a shift of 10 inverts to 0.5 and -20 / 4 = -5, so 30 goes back to 10.
    inverse.tx = (t.c * t.ty - t.d * t.tx) / det;
    inverse.ty = (t.b * t.tx - t.a * t.ty) / det;
    return inverse;
}
