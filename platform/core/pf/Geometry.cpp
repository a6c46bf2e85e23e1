/*
 * Computes with rectangles whose width or height may be negative: edges are read through minX,
 * maxX and their siblings, so it does not matter which corner the origin is. The null rectangle,
 * marked by an infinite origin coordinate, stands for no area and is tested before arithmetic that
 * infinity would spoil. The string functions write braced text, a rectangle's being built from its
 * point's and its size's.
 */
#include "pf/Geometry.h"

#include <QString>

namespace pf {

QString stringFromRange(Range r)
{
    return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length);
}

Rect standardizeRect(const Rect& r)
{
    return makeRect(minX(r), minY(r), width(r), height(r));
}

Rect nullRect()
{
    const double inf = std::numeric_limits<double>::infinity();
    return makeRect(inf, inf, 0, 0);
}

bool rectIsNull(const Rect& r)
{
    return std::isinf(r.origin.x) || std::isinf(r.origin.y);
}

bool rectIsEmpty(const Rect& r)
{
    return rectIsNull(r) || r.size.width == 0 || r.size.height == 0;
}

bool rectContainsPoint(const Rect& r, Point p)
{
    return !rectIsNull(r) && p.x >= minX(r) && p.x < maxX(r) && p.y >= minY(r) && p.y < maxY(r);
}

bool rectContainsRect(const Rect& outer, const Rect& inner)
{
    if (rectIsNull(outer) || rectIsNull(inner))
        return false;
    return minX(inner) >= minX(outer) && minY(inner) >= minY(outer) && maxX(inner) <= maxX(outer)
        && maxY(inner) <= maxY(outer);
}

bool rectIntersectsRect(const Rect& a, const Rect& b)
{
    return !rectIsNull(rectIntersection(a, b));
}

Rect rectIntersection(const Rect& a, const Rect& b)
{
    if (rectIsNull(a) || rectIsNull(b))
        return nullRect();
    double x0 = std::max(minX(a), minX(b));
    double y0 = std::max(minY(a), minY(b));
    double x1 = std::min(maxX(a), maxX(b));
    double y1 = std::min(maxY(a), maxY(b));
    // Equal edges pass this test, so rectangles that merely touch do intersect: {0, 0, 10, 10} and
    // {10, 0, 5, 5} give x0 = x1 = 10, a result of width 0 that is not null.
    if (x1 < x0 || y1 < y0)
        return nullRect();
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

Rect rectUnion(const Rect& a, const Rect& b)
{
    // Without these two exits the infinite origin would make the far edges, and so the size,
    // infinite.
    if (rectIsNull(a))
        return standardizeRect(b);
    if (rectIsNull(b))
        return standardizeRect(a);
    double x0 = std::min(minX(a), minX(b));
    double y0 = std::min(minY(a), minY(b));
    double x1 = std::max(maxX(a), maxX(b));
    double y1 = std::max(maxY(a), maxY(b));
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

Rect insetRect(const Rect& r, double dx, double dy)
{
    Rect s = standardizeRect(r);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Zero is kept: a width of 10 inset by 5 leaves 0, while 6 leaves -2 and gives the null
    // rectangle.
    if (s.size.width < 0 || s.size.height < 0)
        return nullRect();
    return s;
}

Rect offsetRect(const Rect& r, double dx, double dy)
{
    Rect s = standardizeRect(r);
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

Rect integralRect(const Rect& r)
{
    // Infinity minus infinity would make the size below NaN.
    if (rectIsNull(r))
        return r;
    // Rounds outwards: x = 0.5 with width 1 spans 0.5 to 1.5 and becomes 0 to 2.
    double x0 = std::floor(minX(r)), y0 = std::floor(minY(r));
    double x1 = std::ceil(maxX(r)), y1 = std::ceil(maxY(r));
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

QString stringFromPoint(Point p)
{
    return QStringLiteral("{%1, %2}").arg(p.x).arg(p.y);
}

QString stringFromSize(Size s)
{
    return QStringLiteral("{%1, %2}").arg(s.width).arg(s.height);
}

QString stringFromRect(const Rect& r)
{
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(r.origin), stringFromSize(r.size));
}

} // namespace pf
