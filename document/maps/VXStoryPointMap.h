#pragma once
// The story points one pass over the planned pages met, in document order (a
// story point in a note at its note's anchor), each with the marker it was
// met with. The document model tells its owner when a flow changed them.

#include "document/maps/VXPassLocationContext.h"

#include "pf/Object.h"

#include <vector>

class VXStoryPoint;

struct VXStoryPointMapRecord {
    pf::Ref<VXStoryPoint> storyPoint;
    int32_t marker = 0;
    VXPassRecordLocations locations;
};

class VXStoryPointMap : public pf::Object {
public:
    VXStoryPointMap();
    static pf::Ref<VXStoryPointMap> create() { return pf::make<VXStoryPointMap>(); }

    // ---- the pass ----
    void enterNoteAtTextLocation(VXTextLocation anchor) { context_.enterNoteAtTextLocation(anchor); }
    void exitNote() { context_.exitNote(); }
    void enterTableAtOffset(uint64_t offset) { context_.enterTableAtOffset(offset); }
    void enterCellAtIndex(uint64_t index) { context_.enterCellAtIndex(index); }
    void exitTable() { context_.exitTable(); }
    void addStoryPointMarkerAtOffset(VXStoryPoint* storyPoint, int32_t marker, uint64_t offset);
    void insertRecord(VXStoryPointMapRecord record);

    // ---- after the pass ----
    // The same story points (or equal ones) with the same markers in the
    // same order; where they stand does not count.
    bool hasSameStoryPointsAsMap(const VXStoryPointMap* other) const;
    const std::vector<VXStoryPointMapRecord>& records() const { return records_; }
    uint64_t recordCount() const { return records_.size(); }

    const char* className() const override { return "VXStoryPointMap"; }

private:
    VXPassLocationContext context_;
    std::vector<VXStoryPointMapRecord> records_;
};
