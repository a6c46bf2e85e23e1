/*
 * Keeps stretches sorted, apart and never empty, which lets countFrom find its answer by one
 * binary search.
 */
#include "document/flow/VXPageStretches.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

void VXPageStretches::add(uint64_t start, uint64_t count)
{
    if (count == 0)
        return;
    const uint64_t end = stretches_.empty() ? 0 : stretches_.back().start + stretches_.back().count;
    if (start < end || start + count > pageCount_) {
        VXLog_imp(1, "VXPageStretches: pages %lu to %lu are before the last ones or past the array; left out",
                  uint64_t(start), uint64_t(start + count));
        return;
    }
    // Touching stretches must be joined, since countFrom looks at a single one.
    if (!stretches_.empty() && start == end)
        stretches_.back().count += count;
    else
        stretches_.push_back({start, count});
}

uint64_t VXPageStretches::countFrom(uint64_t index, uint64_t most) const
{
    // The last stretch starting at or before index.
    auto after = std::upper_bound(stretches_.begin(), stretches_.end(), index,
                                  [](uint64_t at, const Stretch& stretch) { return at < stretch.start; });
    if (after == stretches_.begin())
        return 0;
    const Stretch& stretch = *(after - 1);
    const uint64_t end = stretch.start + stretch.count;
    // With pages 2 to 4 stored, index 3 gives 2 (or less if most is smaller), while index 6 finds
    // the same stretch but lies past its end.
    return index < end ? std::min(end - index, most) : 0;
}
