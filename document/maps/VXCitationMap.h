#pragma once
// The citations one pass over the planned pages met, in document order (a
// citation in a note at its note's anchor). The document model compares the
// map of each flow with the one before to learn whether the citations
// changed.

#include "document/maps/VXPassLocationContext.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <vector>

class VXExternalCitation;

struct VXCitationMapRecord {
    pf::Ref<VXExternalCitation> citation;
    VXPassRecordLocations locations;
};

class VXCitationMap : public pf::Object {
public:
    VXCitationMap();
    static pf::Ref<VXCitationMap> create() { return pf::make<VXCitationMap>(); }

    // ---- the pass ----
    void enterNoteAtTextLocation(VXTextLocation anchor) { context_.enterNoteAtTextLocation(anchor); }
    void exitNote() { context_.exitNote(); }
    void enterTableAtOffset(uint64_t offset) { context_.enterTableAtOffset(offset); }
    void enterCellAtIndex(uint64_t index) { context_.enterCellAtIndex(index); }
    void exitTable() { context_.exitTable(); }
    void addCitationAtOffset(VXExternalCitation* citation, uint64_t offset);
    void insertRecord(VXCitationMapRecord record);

    // ---- after the pass ----
    // The same citations in the same order, each the same object or one that
    // cites the same work; where they stand does not count.
    bool hasSameCitationsAsOtherMap(const VXCitationMap* other) const;
    // Made on first request; the map no longer changes by then.
    pf::Array* citations() const;
    bool hasUnverifiedCitations() const;
    // None (and a line in the log) at or past the count.
    VXExternalCitation* citationForRecordIndex(uint64_t index) const;
    const std::vector<VXCitationMapRecord>& records() const { return records_; }
    uint64_t recordCount() const { return records_.size(); }

    const char* className() const override { return "VXCitationMap"; }

private:
    VXPassLocationContext context_;
    std::vector<VXCitationMapRecord> records_;
    mutable pf::Ref<pf::MutableArray> cacheCitations_;
    mutable bool cacheHasUnverifiedCitationsValid_ = false;
    mutable bool cacheHasUnverifiedCitations_ = false;
};
