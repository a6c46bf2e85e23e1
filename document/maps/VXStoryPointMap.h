#pragma once
// The story points one pass over the planned pages met, in document order (a
// story point in a note at its note's anchor), each with the marker it was
// met with. The document model tells its owner when a flow changed them.

#include "document/maps/VXPassLocationContext.h"

#include "pf/Dictionary.h"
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

    // Which list of a story point an element (a soup key) is looked for in.
    enum StoryPointElementType : int32_t { kStoryPointCharacter = 0, kStoryPointLocation = 1 };
    // The first record whose story point names the element, or the
    // not-found value; answers are kept, as the map no longer changes.
    uint64_t firstStoryPointIndexForStoryPointWithElementType(const pf::Object* element, int32_t type) const;
    // Among the records naming the element, the one whose story point has
    // the smallest time (the first of equal times), or the not-found value.
    uint64_t earliestStoryPointIndexForStoryPointWithElementType(const pf::Object* element, int32_t type) const;

    const char* className() const override { return "VXStoryPointMap"; }

private:
    bool recordNamesElement(const VXStoryPointMapRecord& record, const pf::Object* element, int32_t type) const;
    pf::MutableDictionary* cacheFor(bool earliest, int32_t type) const;
    template <class Search>
    uint64_t cachedIndex(const pf::Object* element, int32_t type, bool earliest, Search search) const;

    VXPassLocationContext context_;
    std::vector<VXStoryPointMapRecord> records_;
    pf::Ref<pf::MutableDictionary> cache_firstStoryPointIndexForStoryPointWithElement_character_;
    pf::Ref<pf::MutableDictionary> cache_firstStoryPointIndexForStoryPointWithElement_location_;
    pf::Ref<pf::MutableDictionary> cache_earliestStoryPointIndexForStoryPointWithElement_character_;
    pf::Ref<pf::MutableDictionary> cache_earliestStoryPointIndexForStoryPointWithElement_location_;
};
