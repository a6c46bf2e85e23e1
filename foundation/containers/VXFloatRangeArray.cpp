/*
 * Merges each new range into a sorted list, then finds the free gaps in one pass from left to
 * right that relies on that order.
 */
#include "foundation/containers/VXFloatRangeArray.h"

#include <algorithm>

void VXFloatRangeArray::addRange(VXFloatRange range)
{
    const double x = range.location, end = VXFloatRangeMax(range);
    // The first range ending at or after the new start; with >=, one that just touches it is
    // merged too.
    auto it = std::find_if(ranges_.begin(), ranges_.end(), [&](const VXFloatRange& r) { return VXFloatRangeMax(r) >= x; });
    if (it == ranges_.end()) {
        ranges_.push_back(range);
        return;
    }
    if (it->location > end) {
        ranges_.insert(it, range);
        return;
    }
    if (it->location > x) {
        it->length += it->location - x;
        it->location = x;
    }
    if (VXFloatRangeMax(*it) >= end)
        return;
    it->length = end - it->location;
    // Absorb the ranges the grown one now reaches.
    auto next = it + 1;
    // With 0..10 and 20..30 held, adding 5..25 first grows the former to 0..25, then takes in the
    // latter for 0..30.
    while (next != ranges_.end() && next->location <= VXFloatRangeMax(*it)) {
        it->length = std::max(VXFloatRangeMax(*it), VXFloatRangeMax(*next)) - it->location;
        ++next;
    }
    ranges_.erase(it + 1, next);
}

const VXFloatRange* VXFloatRangeArray::inverseRangesArrayMinimumGapWidth(uint64_t* count, double minimumGap, double width)
{
    inverseRanges_.clear();
    double cursor = 0;
    for (const VXFloatRange& r : ranges_) {
        // With 10..30 occupied, a width of 100 and a minimum of 15, the gap 0..10 is dropped and
        // 30..100 kept.
        if (r.location - cursor > minimumGap)
            inverseRanges_.push_back({cursor, r.location - cursor});
        cursor = VXFloatRangeMax(r);
    }
    if (width - cursor > minimumGap)
        inverseRanges_.push_back({cursor, width - cursor});
    if (count)
        *count = inverseRanges_.size();
    return inverseRanges_.data();
}
