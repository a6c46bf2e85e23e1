/*
 * Does arithmetic on points, sizes, rects and character ranges, taking the geometry by value and
 * returning new values. No state is kept between calls, so the functions can be called in any
 * order; the side effects are the beep of the two limit functions, the log line in
 * CGDeltaPointToRect and the exchange in SwapFloats. The longest path is CGDeltaPointToRect, which
 * tries the four edges as line segments and then falls back on entryFraction. The local rect
 * helpers add the size to the origin as it stands, so a negative size is not normalised.
 */
#include "foundation/records/VXGeometryFunctions.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXPolygonLineSegment.h"

#include "pf/Object.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Halves go away from zero: 2.5 becomes 3.
double nearest(double v) { return std::round(v); }

double rectMinX(pf::Rect r) { return r.origin.x; }
double rectMinY(pf::Rect r) { return r.origin.y; }
double rectMaxX(pf::Rect r) { return r.origin.x + r.size.width; }
double rectMaxY(pf::Rect r) { return r.origin.y + r.size.height; }

// Where the segment from p to q first meets the closed rect, as a fraction
// of the way from p; NaN when it does not meet it.
double entryFraction(pf::Point p, pf::Point q, pf::Rect r)
{
    // The span from enter to leave starts as the whole segment, and each axis cuts it down to the
    // part between its two edges. From (0, 5) to (10, 5) against x 4 to 8 and y 0 to 10, x leaves
    // 0.4 to 0.8 and y changes nothing, so the result is 0.4.
    double enter = 0, leave = 1;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double from[2] = {p.x, p.y};
    const double lo[2] = {rectMinX(r), rectMinY(r)};
    const double hi[2] = {rectMaxX(r), rectMaxY(r)};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to this axis's edges has no crossing to divide for: it lies between
        // them for its whole length or misses the rect.
        if (d[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        double t1 = (lo[axis] - from[axis]) / d[axis];
        double t2 = (hi[axis] - from[axis]) / d[axis];
        // A segment running towards smaller coordinates meets the hi edge first, so the smaller of
        // the two fractions is the entry.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    return enter <= leave ? enter : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

bool VXObjectsOrNilsEqual(const pf::Object* a, const pf::Object* b)
{
    // Settles two nulls as equal; after the next test both pointers can be dereferenced.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->isEqual(b);
}

pf::Range NSMakeRangeWithOffsets(uint64_t a, uint64_t b)
{
    // Offsets 7 and 3 give location 3, length 4. Ordering them first keeps the unsigned
    // subtraction from wrapping.
    return a < b ? pf::makeRange(a, b - a) : pf::makeRange(b, a - b);
}

int64_t VXLimitInteger(int64_t value, int64_t min, int64_t max, bool beep)
{
    if (value >= min && value <= max)
        return value;
    if (beep)
        VXInterfaceServices::shared().beep();
    return value < min ? min : max;
}

double VXLimitFloat(double value, double min, double max, bool beep)
{
    // Written with negations so that NaN, which fails both comparisons, comes back unchanged and
    // without a beep.
    if (!(value < min) && !(value > max))
        return value;
    if (beep)
        VXInterfaceServices::shared().beep();
    return value < min ? min : max;
}

pf::Range NSRangeAdjustForChangeInRange(pf::Range range, int64_t delta, pf::Range change)
{
    const uint64_t loc = range.location, len = range.length;
    const uint64_t cloc = change.location, clen = change.length;
    // An insertion exactly at the range's start counts as lying before it and moves it. A negative
    // delta works through unsigned wraparound: location 10 with delta -3 gives 7.
    if (cloc + clen <= loc)
        return pf::makeRange(loc + static_cast<uint64_t>(delta), len);
    if (loc + len <= cloc)
        return range;

    // These are the shares of the changed text lying ahead of the range and behind it. For range
    // {10, 10} and change {5, 20} both are 0.25. An insertion strictly inside the range leaves
    // both at 0, so the range takes all of the growth.
    double before = 0, after = 0;
    if (clen > 0) {
        if (loc > cloc)
            before = double(loc - cloc) / double(clen);
        if (cloc + clen > loc + len)
            after = double((cloc + clen) - (loc + len)) / double(clen);
    }
    // Negating after the cast to unsigned also handles the smallest int64_t, whose negation does
    // not fit the signed type.
    const double magnitude = double(delta < 0 ? -static_cast<uint64_t>(delta) : static_cast<uint64_t>(delta));
    const double afterPart = nearest(after * magnitude);
    const double rest = magnitude - afterPart;
    // Splits what is left after the trailing part between moving and resizing. With shares of 0.25
    // and delta 8, the trailing part is 2, shift is 2 and grow is 4, so {10, 10} becomes {12, 14}.
    // The early returns guarantee an overlap, which keeps after below 1 and the divisor above 0.
    const double shift = nearest(rest * before / (1 - after));
    const double grow = std::max(0.0, rest - shift);
    const auto shiftUnits = static_cast<uint64_t>(shift);
    const auto growUnits = static_cast<uint64_t>(grow);
    if (delta >= 0)
        return pf::makeRange(loc + shiftUnits, len + growUnits);
    // Rounding must never take the range below the start of the text or
    // give it a negative length.
    return pf::makeRange(loc - std::min(loc, shiftUnits), len - std::min(len, growUnits));
}

double CGAffineTransformExtractScaling(const VXAffineTransform& t)
{
    // For a rotation combined with a uniform scale of 2 this gives 2 whatever the angle. b and d
    // are not read, so scaling x by 2 and y by 3 also gives 2.
    return std::sqrt(t.a * t.a + t.c * t.c);
}

pf::Rect VXUnionRect(pf::Rect a, pf::Rect b)
{
    // When neither rect has area, b is returned as it is, position included.
    if (a.size.width <= 0 || a.size.height <= 0)
        return b;
    if (b.size.width <= 0 || b.size.height <= 0)
        return a;
    double x = std::min(rectMinX(a), rectMinX(b));
    double y = std::min(rectMinY(a), rectMinY(b));
    double maxX = std::max(rectMaxX(a), rectMaxX(b));
    double maxY = std::max(rectMaxY(a), rectMaxY(b));
    return pf::makeRect(x, y, maxX - x, maxY - y);
}

pf::Point CGAddPoints(pf::Point p, pf::Point q) { return {p.x + q.x, p.y + q.y}; }
pf::Point CGSubPoints(pf::Point p, pf::Point q) { return {p.x - q.x, p.y - q.y}; }
double CGDeltaPoints(pf::Point p, pf::Point q) { return std::hypot(p.x - q.x, p.y - q.y); }
double CGRectArea(pf::Rect r) { return r.size.width * r.size.height; }

pf::Rect CGRectScale(pf::Rect r, double factor)
{
    // The origin is scaled too, so the rect moves relative to (0, 0) instead of growing in place:
    // {10, 10, 20, 20} by 2 gives {20, 20, 40, 40}.
    return pf::makeRect(r.origin.x * factor, r.origin.y * factor, r.size.width * factor, r.size.height * factor);
}

pf::Size CGSizeScale(pf::Size s, double factor) { return {s.width * factor, s.height * factor}; }
pf::Point CGPointScale(pf::Point p, double factor) { return {p.x * factor, p.y * factor}; }

pf::Point CGRectRatioOfPoint(pf::Point p, pf::Rect r)
{
    // Needs a non-zero width and height. Points outside the rect give ratios below 0 or above 1.
    return {(p.x - r.origin.x) / r.size.width, (p.y - r.origin.y) / r.size.height};
}

pf::Point CGRectPointORatio(pf::Point ratio, pf::Rect r)
{
    return {ratio.x * r.size.width + r.origin.x, ratio.y * r.size.height + r.origin.y};
}

pf::Point CGRectGetMaxPoint(pf::Rect r) { return {pf::maxX(r), pf::maxY(r)}; }
pf::Point CGRectGetMidPoint(pf::Rect r) { return {pf::midX(r), pf::midY(r)}; }

double CGDeltaPointToRect(pf::Point p, pf::Rect r)
{
    if (pf::rectContainsPoint(r, p))
        return 0;
    const pf::Point mid = CGRectGetMidPoint(r);
    const VXPolygonLineSegment toMiddle = VXPolygonLineSegmentMake(p, mid);
    const double x0 = rectMinX(r), x1 = rectMaxX(r), y0 = rectMinY(r), y1 = rectMaxY(r);
    const VXPolygonLineSegment edges[] = {
        VXPolygonLineSegmentMake({x0, y1}, {x1, y1}),
        VXPolygonLineSegmentMake({x0, y0}, {x1, y0}),
        VXPolygonLineSegmentMake({x0, y0}, {x0, y1}),
        VXPolygonLineSegmentMake({x1, y0}, {x1, y1}),
    };
    // A segment from outside to the middle crosses the outline once, so the first edge hit
    // decides. A NaN x marks an edge that was not crossed.
    for (const VXPolygonLineSegment& edge : edges) {
        pf::Point crossing = VXPolygonLineSegmentIntersectionPoint(toMiddle, edge);
        if (!std::isnan(crossing.x))
            return CGDeltaPoints(p, crossing);
    }
    // No edge is crossed strictly inside its span when the line passes
    // through a corner or the point lies on the outline (the max edges are
    // outside the contains test); the outline is met at the entry point.
    double t = entryFraction(p, mid, r);
    // The fraction times the full length is the distance; a point on a max edge enters at 0 and so
    // gets 0.
    if (!std::isnan(t))
        return t * CGDeltaPoints(p, mid);
    VXLog_imp(1, "%s no intersection found", "vxfloat_t CGDeltaPointToRect(CGPoint, CGRect)");
    return CGDeltaPoints(p, mid);
}

double VXClosestEdgeDelta(pf::Point p, pf::Rect r)
{
    // Level with the rect in x, only the y distance counts. Points inside also end here, measured
    // from the max y edge: y 8 in a rect from 0 to 10 gives -2.
    if (r.origin.x <= p.x && p.x < rectMaxX(r))
        return p.y < r.origin.y ? r.origin.y - p.y : p.y - rectMaxY(r);
    if (r.origin.y <= p.y && p.y < rectMaxY(r))
        return p.x < r.origin.x ? r.origin.x - p.x : p.x - rectMaxX(r);
    // Only points diagonally off the rect or on its far corner remain, and for them the nearest
    // outline point is a corner.
    double best = std::numeric_limits<double>::max();
    const pf::Point corners[] = {{rectMinX(r), rectMinY(r)}, {rectMinX(r), rectMaxY(r)},
                                 {rectMaxX(r), rectMaxY(r)}, {rectMaxX(r), rectMinY(r)}};
    for (pf::Point corner : corners)
        best = std::min(best, CGDeltaPoints(p, corner));
    return best;
}

pf::Rect VXFlipRectRelativeToSize(pf::Rect r, pf::Size size)
{
    // The gap above the rect becomes its new y: y 10 and height 20 in a height of 100 give 70.
    // Flipping twice restores the rect.
    return pf::makeRect(r.origin.x, size.height - (r.origin.y + r.size.height), r.size.width, r.size.height);
}

pf::Rect VXFlipRectHorizontallyInBounds(pf::Rect r, pf::Rect bounds)
{
    // Swaps the left and right gaps: in bounds from 100 to 300, a rect at 120 of width 30 moves to
    // 250, keeping a gap of 20.
    double x = bounds.origin.x + bounds.size.width - (r.origin.x - bounds.origin.x) - r.size.width;
    return pf::makeRect(x, r.origin.y, r.size.width, r.size.height);
}

pf::Size VXLimitSize(pf::Size size, pf::Size maximum)
{
    double fx = maximum.width < size.width ? maximum.width / size.width : 1;
    double fy = maximum.height < size.height ? maximum.height / size.height : 1;
    if (fx == 1 && fy == 1)
        return size;
    // The tighter side decides for both: 400 by 100 within 200 by 80 has factors 0.5 and 0.8 and
    // becomes 200 by 50.
    double f = std::min(fx, fy);
    return {size.width * f, size.height * f};
}

pf::Size VXScaleSizeToFit(pf::Size size, pf::Size target)
{
    // Not capped at 1, so 100 by 50 grows to 300 by 150 in a 300 by 300 target.
    double f = std::min(target.width / size.width, target.height / size.height);
    return {size.width * f, size.height * f};
}

pf::Rect VXRectConstrainedToTouchRect(pf::Rect r, pf::Rect bounds, double margin)
{
    const pf::Rect b = pf::makeRect(bounds.origin.x + margin, bounds.origin.y + margin,
                                    bounds.size.width - 2 * margin, bounds.size.height - 2 * margin);
    // Each test fires only when the rect is wholly past an edge, and brings it back just until the
    // edges touch. With bounds 0 to 100 and margin 10, x 95 becomes 90.
    if (r.origin.x > rectMaxX(b))
        r.origin.x = rectMaxX(b);
    if (rectMinX(b) > r.origin.x + r.size.width)
        r.origin.x = rectMinX(b) - r.size.width;
    if (r.origin.y > rectMaxY(b))
        r.origin.y = rectMaxY(b);
    if (rectMinY(b) > r.origin.y + r.size.height)
        r.origin.y = rectMinY(b) - r.size.height;
    return r;
}

pf::Range FitCharacterRange(pf::Range range, pf::Range limit)
{
    const uint64_t lo = limit.location, hi = pf::maxRange(limit);
    // Clamping both ends makes a range outside the limit empty instead of negative. {5, 10} in
    // limit {8, 20} runs from 8 to 15 and gives {0, 7}.
    uint64_t start = std::clamp(range.location, lo, hi);
    uint64_t end = std::clamp(pf::maxRange(range), lo, hi);
    return pf::makeRange(start - lo, end - start);
}

uint64_t LimitCharacterOffset(uint64_t offset, uint64_t lower, uint64_t upper)
{
    if (offset < lower)
        offset = lower;
    // Tested last, so upper wins if the bounds are given crossed.
    if (offset > upper)
        offset = upper;
    return offset;
}

void SwapFloats(double* a, double* b) { std::swap(*a, *b); }

QString NSStringFromCGRect(pf::Rect r) { return pf::stringFromRect(r); }
