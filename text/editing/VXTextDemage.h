#pragma once
// The damage log of one editable text part: each primitive edit of an
// outermost modification adds what it changed, in the coordinates of the
// text just before that edit; folding translates them all back to the text
// before the first edit and gives one record: from start, the text that
// ended at end is now delta units longer. A change of appearance alone stays
// separate (cosmetic) while nothing else happens, so clients can redraw
// without reflowing.

#include "foundation/records/VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXTextDemage : public pf::Object {
public:
    static pf::Ref<VXTextDemage> create() { return pf::make<VXTextDemage>(); }

    void clear();
    bool isClear() const { return elements_.empty() && !cosmeticDemageActive_; }
    // The range is the one before the edit (an insertion passes the range it
    // damages, often empty, and the inserted length as delta).
    void insertInRangeDelta(pf::Range range, int64_t delta);
    void removeInRangeDelta(pf::Range range, int64_t delta);
    void changeInRange(pf::Range range);
    void cosmeticChangeInRange(pf::Range range);
    void addDemage(VXTextModelDemage demage);
    // Maps two offsets back through the first `level` elements, latest first.
    void translateStartEndFromLevel(uint64_t* start, uint64_t* end, size_t level) const;
    // The folded range, with the total delta and whether it is only cosmetic.
    pf::Range getDemageRangeIsCosmeticDemage(int64_t* delta, bool* isCosmetic) const;
    VXTextModelDemage getDemage() const;

    size_t elementCount() const { return elements_.size(); }
    const char* className() const override { return "VXTextDemage"; }

private:
    void append(pf::Range range, int64_t delta);
    void settleCosmeticDemage();

    // The start, end and delta of each edit, kept as plain records: a log
    // gets one per primitive edit, so it stays small and allocation-free.
    std::vector<VXTextModelDemage> elements_;
    bool cosmeticDemageActive_ = false;
    pf::Range cosmeticDemageRange_;
};
