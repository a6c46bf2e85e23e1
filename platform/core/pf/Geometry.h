#pragma once
// Ranges of text offsets and the plane's points, sizes and rectangles.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

class QString;

namespace pf {

// "Not found": the largest signed 64-bit value, held as an unsigned offset.
inline constexpr uint64_t NotFound = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

struct Range {
    uint64_t location = 0;
    uint64_t length = 0;
    constexpr bool operator==(const Range&) const = default;
};

constexpr Range makeRange(uint64_t location, uint64_t length) { return Range{location, length}; }
constexpr uint64_t maxRange(Range r) { return r.location + r.length; }
constexpr bool locationInRange(uint64_t loc, Range r) { return loc >= r.location && loc - r.location < r.length; }
constexpr bool equalRanges(Range a, Range b) { return a == b; }
// The common part of two ranges; an empty range at 0 when they do not meet.
constexpr Range intersectionRange(Range a, Range b)
{
    uint64_t lo = std::max(a.location, b.location);
    uint64_t hi = std::min(maxRange(a), maxRange(b));
    return hi > lo ? Range{lo, hi - lo} : Range{0, 0};
}
// The smallest range that holds both.
constexpr Range unionRange(Range a, Range b)
{
    uint64_t lo = std::min(a.location, b.location);
    uint64_t hi = std::max(maxRange(a), maxRange(b));
    return Range{lo, hi - lo};
}
QString stringFromRange(Range r);

struct Point {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const Point&) const = default;
};
struct Size {
    double width = 0;
    double height = 0;
    constexpr bool operator==(const Size&) const = default;
};
struct Rect {
    Point origin;
    Size size;
    constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Point ZeroPoint{};
inline constexpr Size ZeroSize{};
inline constexpr Rect ZeroRect{};

constexpr Point makePoint(double x, double y) { return Point{x, y}; }
constexpr Size makeSize(double w, double h) { return Size{w, h}; }
constexpr Rect makeRect(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }

// Edges of a rectangle, taken from its standardised form (non-negative size).
inline double minX(const Rect& r) { return r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x; }
inline double minY(const Rect& r) { return r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y; }
inline double width(const Rect& r) { return std::fabs(r.size.width); }
inline double height(const Rect& r) { return std::fabs(r.size.height); }
inline double maxX(const Rect& r) { return minX(r) + width(r); }
inline double maxY(const Rect& r) { return minY(r) + height(r); }
inline double midX(const Rect& r) { return minX(r) + width(r) / 2; }
inline double midY(const Rect& r) { return minY(r) + height(r) / 2; }

Rect standardizeRect(const Rect& r);
bool rectIsEmpty(const Rect& r);      // zero width or height
bool rectIsNull(const Rect& r);       // the null rectangle (infinite origin)
Rect nullRect();
bool rectContainsPoint(const Rect& r, Point p);   // min edges inside, max edges outside
bool rectContainsRect(const Rect& outer, const Rect& inner);
bool rectIntersectsRect(const Rect& a, const Rect& b);
Rect rectIntersection(const Rect& a, const Rect& b); // the null rectangle when they do not meet
Rect rectUnion(const Rect& a, const Rect& b);         // a null rectangle is ignored
Rect insetRect(const Rect& r, double dx, double dy);
Rect offsetRect(const Rect& r, double dx, double dy);
Rect integralRect(const Rect& r);
QString stringFromPoint(Point p);
QString stringFromSize(Size s);
QString stringFromRect(const Rect& r);

} // namespace pf
