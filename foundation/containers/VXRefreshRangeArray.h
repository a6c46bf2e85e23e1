#pragma once
// Which character ranges of a text part must be redrawn after an edit. The
// set is kept as boundary points that cut [0, length) into ranges which
// alternate between refresh and keep; asking line after line, in increasing
// offsets, costs almost nothing.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXRefreshRangeArray : public pf::Object {
public:
    explicit VXRefreshRangeArray(uint64_t stringLength);
    static pf::Ref<VXRefreshRangeArray> initWithStringLength(uint64_t stringLength);

    // Adds the range to the set to refresh; an empty range changes nothing.
    void addRefreshRange(pf::Range range);
    // Whether the offset lies in a range to refresh. The offset must lie below
    // the string length (an internal-inconsistency exception otherwise).
    bool shouldRefreshLineAtOffset(uint64_t offset);
    void moveToRangeOfOffset(uint64_t offset);
    // The index of the last point ≤ the offset (the last index beyond the
    // end; all bits set when there are no points).
    uint64_t offsetToPointIndex(uint64_t offset) const;
    void insertPointAtIndex(uint64_t offset, uint64_t index);
    // Removes the points strictly between the two indexes.
    void removePointsBetweenAnd(uint64_t i, uint64_t j);
    // The number of ranges to refresh.
    uint64_t count() const;

    const std::vector<uint64_t>& points() const { return points_; }
    bool firstRangeReferesh() const { return firstRangeReferesh_; }
    QString description() const override;
    // One character per offset: "1" to refresh, "0" to keep.
    QString graphicDescription() const;
    const char* className() const override { return "VXRefreshRangeArray"; }

    // Checks addRefreshRange against plain set membership: for every range
    // [i, j) of a text of the given length, an array with the start ranges and
    // then [i, j) added must answer exactly the union at every offset.
    static bool testImplementationWithStartRangesCountStringLength(const pf::Range* ranges, uint64_t count,
                                                                   uint64_t stringLength);

private:
    bool refreshes(uint64_t rangeIndex) const { return firstRangeReferesh_ != (rangeIndex % 2 == 1); }

    bool firstRangeReferesh_ = false;
    std::vector<uint64_t> points_;
    uint64_t currentIndex_ = 0;
};
