#include "layout/wrap/VXColumnWrappingZones.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/containers/VXFloatRangeArray.h"
#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <cmath>

namespace {

// Free gaps narrower than this hold no text.
constexpr double VXMinimumSegmentGap = 1.0;

// The blocked ranges of a line are gathered here on every call; layout runs
// on one thread at a time, so one list serves every zone set of a thread.
VXFloatRangeArray& scratchBlockedRanges()
{
    thread_local pf::Ref<VXFloatRangeArray> ranges = VXFloatRangeArray::create();
    return *ranges;
}

// The part of the line an object of a side-wrapping type takes (before it
// is cut to the column).
VXFloatRange blockedRangeOfZone(const pf::Rect& r, int32_t type, double width)
{
    switch (type) {
    case VXWrapTypeLeft:
        return {r.origin.x, width - r.origin.x};
    case VXWrapTypeRight:
        return {0, pf::maxX(r)};
    case VXWrapTypeLeftAndRight:
        return {r.origin.x, r.size.width};
    default: {   // the bigger side; a tie puts the text on the right
        const double spaceLeft = r.origin.x, spaceRight = width - pf::maxX(r);
        return spaceLeft > spaceRight ? VXFloatRange{r.origin.x, width - r.origin.x} : VXFloatRange{0, pf::maxX(r)};
    }
    }
}

// An object partly or wholly beside the column blocks only what lies in it.
VXFloatRange clippedToColumn(VXFloatRange range, double width)
{
    const double start = std::max(0.0, range.location), end = std::min(width, VXFloatRangeMax(range));
    return {start, end - start};
}

bool isSideWrapType(int32_t type) { return type >= VXWrapTypeLeft && type <= VXWrapTypeBiggerSide; }

std::vector<VXWrapZone> usableZones(const VXWrapZone* zones, uint64_t count)
{
    std::vector<VXWrapZone> usable;
    if (!zones)
        return usable;
    usable.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        if (VXWrapZoneIsUsable(zones[i]))
            usable.push_back(zones[i]);
        else
            VXLog_imp(1, "VXColumnWrappingZones: dropped a wrap zone with a non-finite rectangle or extra space");
    }
    return usable;
}

double usableFrameWidth(double width)
{
    if (std::isfinite(width) && width >= 0)
        return width;
    VXLog_imp(1, "VXColumnWrappingZones: frame width %f taken as 0", width);
    return 0;
}

uint64_t roundedUpToFour(uint64_t n) { return (n + 3) / 4 * 4; }

} // namespace

VXColumnWrappingZones::VXColumnWrappingZones(std::vector<VXWrapZone> zones, double frameWidth)
    : frameWidth_(usableFrameWidth(frameWidth)), zones_(std::move(zones))
{
}

pf::Ref<VXColumnWrappingZones> VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(const VXWrapZone* zones,
                                                                                    uint64_t zoneCount, double frameWidth)
{
    return pf::make<VXColumnWrappingZones>(usableZones(zones, zoneCount), frameWidth);
}

template <class Visit> void VXColumnWrappingZones::forEachZone(Visit visit) const
{
    for (const VXWrapZone& zone : zones_)
        visit(zone);
    for (const VXWrapZone& zone : auxZones_)
        visit(zone);
}

pf::Ref<VXLineWrappingZones> VXColumnWrappingZones::lineWrappingZonesAtLocationHeight(double y, double height) const
{
    if (isEmpty())
        return nullptr;
    VXFloatRangeArray& blocked = scratchBlockedRanges();
    blocked.clear();
    double bottom = y + height, skip = 0, nearest = 0;
    bool anyRange = false;
    forEachZone([&](const VXWrapZone& zone) {
        const pf::Rect r = VXWrapZoneGrownRect(zone);
        if (!(pf::minY(r) < bottom && pf::maxY(r) > y))
            return;
        const double depth = pf::maxY(r) - y;
        if (VXWrapTypeSkipsLine(zone.wrapType)) {
            // Later objects are tested against the deeper band.
            if (depth > skip) {
                skip = depth;
                bottom = pf::maxY(r);
            }
            return;
        }
        if (!isSideWrapType(zone.wrapType))
            return;
        const VXFloatRange range = clippedToColumn(blockedRangeOfZone(r, zone.wrapType, frameWidth_), frameWidth_);
        if (range.length > 0 && skip == 0) {
            blocked.addRange(range);
            anyRange = true;
        }
        nearest = nearest == 0 ? depth : std::min(nearest, depth);
    });
    if (skip > 0)
        return VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, skip, false);
    if (!anyRange)
        return nullptr;
    uint64_t count = 0;
    const VXFloatRange* free = blocked.inverseRangesArrayMinimumGapWidth(&count, VXMinimumSegmentGap, frameWidth_);
    if (count > 0)
        return VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(free, count, 0, false);
    // No room anywhere: the line goes below the nearest object in its way.
    return VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, nearest, false);
}

pf::Ref<VXLineWrappingZones> VXColumnWrappingZones::skipZoneAtLocationStartingHeightBlockWouldHaveBeenTable(
    double y, double height, bool blockWouldHaveBeenTable) const
{
    // Moving the block below one object can bring it onto the next: grow the
    // band until no object reaches past its bottom. Each pass lowers the
    // bottom onto some object's bottom, so the loop ends.
    double bottom = y + height, lowest = y;
    for (;;) {
        lowest = y;
        forEachZone([&](const VXWrapZone& zone) {
            if (zone.wrapType == VXWrapTypeNone)
                return;
            const pf::Rect r = VXWrapZoneGrownRect(zone);
            if (pf::minY(r) < bottom && pf::maxY(r) > y)
                lowest = std::max(lowest, pf::maxY(r));
        });
        if (lowest <= bottom)
            break;
        bottom = lowest;
    }
    return VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, lowest - y,
                                                                                                 blockWouldHaveBeenTable);
}

void VXColumnWrappingZones::replaceAuxWrappingZonesInRangeWithZonesCount(pf::Range range, const VXWrapZone* zones,
                                                                       uint64_t count)
{
    if (range.location > auxZones_.size() || range.length > auxZones_.size() - range.location)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("VXColumnWrappingZones range out of bounds"));
    const uint64_t newCount = auxZones_.size() + count - range.length;
    if (newCount > auxZones_.capacity())
        auxZones_.reserve(roundedUpToFour(newCount));
    const auto first = auxZones_.begin() + static_cast<ptrdiff_t>(range.location);
    const auto at = auxZones_.erase(first, first + static_cast<ptrdiff_t>(range.length));
    if (zones && count > 0)
        auxZones_.insert(at, zones, zones + count);
}
