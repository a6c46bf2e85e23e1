#pragma once
// What a line may use of its column's width beside wrapped objects: either
// the free segments across the line, left to right in the column, or a
// height to skip down because no text may stand at this height at all.

#include "foundation/records/VXSmallRecords.h"

#include "pf/Object.h"

#include <cstdint>
#include <vector>

// The name of the exception raised for a segment index past the count.
inline constexpr const char* VXLineWrappingZonesErrorName = "VXLineWrappingZonesError";

class VXLineWrappingZones : public pf::Object {
public:
    // The segments are copied. A skip height that is not 0 but below 0.1 is
    // stored as 0.1, so that a line moved down by it always moves.
    static pf::Ref<VXLineWrappingZones> initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(
        const VXFloatRange* segments, uint64_t segmentCount, double skipZoneHeight, bool blockWouldHaveBeenTable);

    bool isSkipZone() const { return skipZoneHeight_ > 0; }
    double skipZoneHeight() const { return skipZoneHeight_; }
    bool blockWouldHaveBeenTable() const { return blockWouldHaveBeenTable_; }
    uint64_t segmentCount() const { return segments_.size(); }

    // The segment the line fills as its i-th: a right-to-left line starts at
    // the right edge, so it gets the segments from the right, mirrored into
    // its own coordinates. Raises VXLineWrappingZonesError past the count.
    VXFloatRange segmentAtIndexRtlFrameWidth(uint64_t index, bool rtl, double frameWidth) const;
    // The blocked space at the end of the line, {W − it, it}, or {0, 0}.
    VXFloatRange terminatingZoneWithFrameWidthRtl(double frameWidth, bool rtl) const;

    bool isEqualToWrappingZones(const VXLineWrappingZones* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXLineWrappingZones"; }

    VXLineWrappingZones(std::vector<VXFloatRange> segments, double skipZoneHeight, bool blockWouldHaveBeenTable);

private:
    std::vector<VXFloatRange> segments_;
    double skipZoneHeight_;
    bool blockWouldHaveBeenTable_;
};
