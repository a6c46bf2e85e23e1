#pragma once
// The objects one column's text flows around: the zones its page's floating
// elements cut into the column (fixed when the column is made) and the zones
// of the wrappable inline objects placed in the column so far (kept in the
// order of the column's inlines container). Coordinates are top-down within
// the column. For a band of height h at y it answers what a line may use.

#include "layout/wrap/VXLineWrappingZones.h"
#include "layout/wrap/VXWrapZone.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXColumnWrappingZones : public pf::Object {
public:
    // The zones are copied; there may be none.
    static pf::Ref<VXColumnWrappingZones> initWithZonesZoneCountFrameWidth(const VXWrapZone* zones, uint64_t zoneCount,
                                                                          double frameWidth);

    double frameWidth() const { return frameWidth_; }
    // The free segments of the line band [y, y + h), a skip zone when no
    // text may stand there, or none when nothing is in the way.
    pf::Ref<VXLineWrappingZones> lineWrappingZonesAtLocationHeight(double y, double height) const;
    // How far a block that must not stand beside objects (a table row
    // group) has to move down from y to clear every object it would meet;
    // a skip zone of height 0 when nothing is in the way.
    pf::Ref<VXLineWrappingZones> skipZoneAtLocationStartingHeightBlockWouldHaveBeenTable(double y, double height,
                                                                                        bool blockWouldHaveBeenTable) const;

    bool isNotEmpty() const { return !zones_.empty() || !auxZones_.empty(); }
    bool isEmpty() const { return !isNotEmpty(); }

    // Puts `count` new zones in place of the aux zones of the range; raises an
    // internal-inconsistency exception when the range reaches past them.
    void replaceAuxWrappingZonesInRangeWithZonesCount(pf::Range range, const VXWrapZone* zones, uint64_t count);

    uint64_t zoneCount() const { return zones_.size(); }
    const VXWrapZone* zones() const { return zones_.data(); }
    uint64_t auxZoneCountLogical() const { return auxZones_.size(); }
    const VXWrapZone* auxZones() const { return auxZones_.data(); }

    const char* className() const override { return "VXColumnWrappingZones"; }

    VXColumnWrappingZones(std::vector<VXWrapZone> zones, double frameWidth);

private:
    // Main zones first, then aux zones, the usable ones only.
    template <class Visit> void forEachZone(Visit visit) const;

    double frameWidth_;
    std::vector<VXWrapZone> zones_;
    std::vector<VXWrapZone> auxZones_;   // capacity kept at a multiple of 4
};
