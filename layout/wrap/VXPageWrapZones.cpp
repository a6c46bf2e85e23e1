/*
 * Keeps the usable wrap rectangles of a page's floating elements and cuts from them, column by
 * column, the set that text there must flow around. Construction takes the zones once; a column
 * request then tests each against the column, shifts those that reach it and collects them in a
 * scratch list that the next request clears. Because that list is shared, two requests on one
 * object must not overlap.
 */
#include "layout/wrap/VXPageWrapZones.h"

#include "foundation/logging/VXLog.h"

namespace {

constexpr size_t VXInitialColumnZoneRoom = 2;

// Touching edges count as meeting: text beside an object whose margin just
// reaches the column still keeps that margin.
bool reachesColumn(const pf::Rect& zone, const pf::Rect& column)
{
    return !(pf::minX(zone) > pf::maxX(column) || pf::minY(zone) > pf::maxY(column) || pf::maxX(zone) < pf::minX(column)
             || pf::maxY(zone) < pf::minY(column));
}

} // namespace

VXPageWrapZones::VXPageWrapZones(std::vector<VXWrapZone> zones) : zones_(std::move(zones))
{
    columnZones_.reserve(VXInitialColumnZoneRoom);
}

pf::Ref<VXPageWrapZones> VXPageWrapZones::initWithZonesZoneCount(const VXWrapZone* zones, uint64_t zoneCount)
{
    std::vector<VXWrapZone> usable;
    // A null array counts as empty, whatever the count says.
    for (uint64_t i = 0; zones && i < zoneCount; ++i) {
        if (VXWrapZoneIsUsable(zones[i]))
            usable.push_back(zones[i]);
        else
            VXLog_imp(1, "VXPageWrapZones: dropped the wrap zone of a floating element with non-finite numbers");
    }
    return pf::make<VXPageWrapZones>(std::move(usable));
}

void VXPageWrapZones::addColumnZone(const VXWrapZone& zone)
{
    if (columnZones_.size() == columnZones_.capacity())
        columnZones_.reserve(columnZones_.capacity() * 2);
    columnZones_.push_back(zone);
}

pf::Ref<VXColumnWrappingZones> VXPageWrapZones::columnWrapZoneForFlippedColumnRect(pf::Rect columnRect)
{
    const pf::Rect column = pf::standardizeRect(columnRect);
    columnZones_.clear();
    for (const VXWrapZone& zone : zones_) {
        if (zone.wrapType == VXWrapTypeNone || !reachesColumn(VXWrapZoneGrownRect(zone), column))
            continue;
        VXWrapZone moved = zone;
        // The extra space stays a separate field and is not added to the rectangle. With a column
        // at x 280, an object at x 300 lands at 20, and one at 250 lands at -30.
        moved.rect = pf::standardizeRect(zone.rect);
        moved.rect.origin.x -= column.origin.x;
        moved.rect.origin.y -= column.origin.y;
        addColumnZone(moved);
    }
    if (columnZones_.empty())
        return nullptr;
    return VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(columnZones_.data(), columnZones_.size(),
                                                                   column.size.width);
}
