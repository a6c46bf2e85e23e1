/*
 * Holds the outcome of a wrap query for one line: free segments in column order, or a height to
 * skip. The constructor fixes both, and the const readers turn column positions into the line's
 * own direction on request, so one object serves both left-to-right and right-to-left lines.
 */
#include "layout/wrap/VXLineWrappingZones.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

#include <functional>

namespace {

constexpr double VXSmallestSkipHeight = 0.1;

// Zero passes through unchanged because it marks a result that is no skip zone; 0.04 becomes 0.1,
// and so does a negative height.
double usableSkipHeight(double height)
{
    return (height != 0 && height < VXSmallestSkipHeight) ? VXSmallestSkipHeight : height;
}

} // namespace

VXLineWrappingZones::VXLineWrappingZones(std::vector<VXFloatRange> segments, double skipZoneHeight,
                                         bool blockWouldHaveBeenTable)
    : segments_(std::move(segments)), skipZoneHeight_(usableSkipHeight(skipZoneHeight)),
      blockWouldHaveBeenTable_(blockWouldHaveBeenTable)
{
}

pf::Ref<VXLineWrappingZones> VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(
    const VXFloatRange* segments, uint64_t segmentCount, double skipZoneHeight, bool blockWouldHaveBeenTable)
{
    std::vector<VXFloatRange> copied;
    // A null pointer gives no segments, whatever the count says.
    if (segments)
        copied.assign(segments, segments + segmentCount);
    return pf::make<VXLineWrappingZones>(std::move(copied), skipZoneHeight, blockWouldHaveBeenTable);
}

VXFloatRange VXLineWrappingZones::segmentAtIndexRtlFrameWidth(uint64_t index, bool rtl, double frameWidth) const
{
    const uint64_t count = segments_.size();
    if (index >= count)
        throw pf::Exception(QString::fromUtf8(VXLineWrappingZonesErrorName),
                            pf::stringWithFormat("segmentAtIndex: index (%lu) out of bounds (%lu)",
                                                 static_cast<unsigned long>(index), static_cast<unsigned long>(count)));
    if (!rtl)
        return segments_[index];
    // With width 100 and segments {0, 30} and {60, 40}, right-to-left index 0 picks {60, 40} and
    // returns {0, 40}.
    const VXFloatRange s = segments_[count - 1 - index];
    return {frameWidth - VXFloatRangeMax(s), s.length};
}

VXFloatRange VXLineWrappingZones::terminatingZoneWithFrameWidthRtl(double frameWidth, bool rtl) const
{
    if (segments_.empty())
        return {0, 0};
    // The line's end is the column's left edge when right-to-left, so a first segment starting at
    // 20 in width 100 gives {80, 20}, already mirrored.
    const double blocked = rtl ? segments_.front().location : frameWidth - VXFloatRangeMax(segments_.back());
    return blocked > 0 ? VXFloatRange{frameWidth - blocked, blocked} : VXFloatRange{0, 0};
}

bool VXLineWrappingZones::isEqualToWrappingZones(const VXLineWrappingZones* other) const
{
    // The table flag takes no part in equality.
    if (!other || other->skipZoneHeight_ != skipZoneHeight_ || other->segments_.size() != segments_.size())
        return false;
    for (size_t i = 0; i < segments_.size(); ++i)
        if (!VXFloatRangesEqual(segments_[i], other->segments_[i]))
            return false;
    return true;
}

bool VXLineWrappingZones::isEqual(const pf::Object* other) const
{
    // An object of another type casts to null, which compares unequal.
    return isEqualToWrappingZones(dynamic_cast<const VXLineWrappingZones*>(other));
}

size_t VXLineWrappingZones::hash() const
{
    // Built only from values that equality also compares, so equal zones hash alike; zones
    // differing just in segment positions collide.
    return std::hash<double>()(skipZoneHeight_) ^ (segments_.size() * 31);
}
