#pragma once
// The wrap rectangles of one page's floating elements, in top-down page
// coordinates. Each column of the page gets the zones that reach into it,
// moved into the column's own coordinates.

#include "layout/wrap/VXColumnWrappingZones.h"
#include "layout/wrap/VXWrapZone.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXPageWrapZones : public pf::Object {
public:
    // The zones are copied.
    static pf::Ref<VXPageWrapZones> initWithZonesZoneCount(const VXWrapZone* zones, uint64_t zoneCount);

    uint64_t zoneCount() const { return zones_.size(); }
    const VXWrapZone* zones() const { return zones_.data(); }

    // Appends a zone to the scratch list of the column being cut.
    void addColumnZone(const VXWrapZone& zone);
    // The zones of the page that reach the column (touching counts), in the
    // column's coordinates; none when no object of the page wraps text there.
    pf::Ref<VXColumnWrappingZones> columnWrapZoneForFlippedColumnRect(pf::Rect columnRect);

    const char* className() const override { return "VXPageWrapZones"; }

    explicit VXPageWrapZones(std::vector<VXWrapZone> zones);

private:
    std::vector<VXWrapZone> zones_;
    std::vector<VXWrapZone> columnZones_;   // reused for every column
};
