#pragma once
// Occupied horizontal intervals (the spans floating objects take out of a
// line), merged as they are added, and the free gaps between them.

#include "foundation/records/VXSmallRecords.h"

#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXFloatRangeArray : public pf::Object {
public:
    static pf::Ref<VXFloatRangeArray> create() { return pf::make<VXFloatRangeArray>(); }

    void clear() { ranges_.clear(); }
    // Merges the range into the set; touching ranges become one.
    void addRange(VXFloatRange range);
    // The gaps longer than the minimum between the ranges across [0, width);
    // the storage is the array's own and valid until the next call.
    const VXFloatRange* inverseRangesArrayMinimumGapWidth(uint64_t* count, double minimumGap, double width);
    void logRanges() const {}

    const std::vector<VXFloatRange>& ranges() const { return ranges_; }
    const char* className() const override { return "VXFloatRangeArray"; }

private:
    std::vector<VXFloatRange> ranges_;          // sorted, disjoint, not touching
    std::vector<VXFloatRange> inverseRanges_;
};
