#pragma once
// A text range with the side of its location that a caret stands on: what
// editors refresh, scroll to and measure.

#include "pf/Geometry.h"

#include <cstdint>

struct VXEdgedRange {
    uint64_t location = 0;
    uint64_t length = 0;
    uint8_t leadingEdge = 1;
};

inline VXEdgedRange VXEdgedRangeMake(uint64_t location, uint64_t length, bool leadingEdge)
{
    return VXEdgedRange{location, length, uint8_t(leadingEdge ? 1 : 0)};
}
inline pf::Range VXEdgedRangeGetRange(VXEdgedRange r) { return pf::makeRange(r.location, r.length); }
