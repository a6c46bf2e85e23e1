#pragma once
// Float ranges, page margins and the level/index pair of older autotitle
// streams.

#include <cstdint>

namespace pf { class Number; }

// The half-open interval [location, location + length).
struct VXFloatRange {
    double location = 0;
    double length = 0;
};

inline VXFloatRange VXFloatRangeMake(double location, double length) { return {location, length}; }
inline double VXFloatRangeMax(VXFloatRange r) { return r.location + r.length; }
inline bool VXFloatRangeContainsLocation(VXFloatRange r, double x) { return r.location <= x && x < r.location + r.length; }
inline bool VXFloatRangesEqual(VXFloatRange a, VXFloatRange b) { return a.location == b.location && a.length == b.length; }

// Inner and outer apply to facing pages, left and right otherwise.
struct VXPageMargins {
    bool facingPages = false;
    double top = 0;
    double innerOrLeft = 0;
    double bottom = 0;
    double outerOrRight = 0;
};

inline VXPageMargins VXPageMarginsMake(bool facingPages, double top, double innerOrLeft, double bottom, double outerOrRight)
{
    return {facingPages, top, innerOrLeft, bottom, outerOrRight};
}
inline bool VXPageMarginsEqual(VXPageMargins a, VXPageMargins b)
{
    return a.facingPages == b.facingPages && a.top == b.top && a.innerOrLeft == b.innerOrLeft && a.bottom == b.bottom
           && a.outerOrRight == b.outerOrRight;
}

struct VXAutotitleFlowSpecs {
    int64_t level = 0;
    int64_t index = 0;
};

inline VXAutotitleFlowSpecs VXAutotitleFlowSpecsMake(int64_t level, int64_t index) { return {level, index}; }
inline bool VXAutotitleFlowSpecsEqual(VXAutotitleFlowSpecs a, VXAutotitleFlowSpecs b)
{
    return a.level == b.level && a.index == b.index;
}
// Older documents packed the pair into one number: level × 2³² + index.
VXAutotitleFlowSpecs autotitleFlowSpecValue(const pf::Number* n);
