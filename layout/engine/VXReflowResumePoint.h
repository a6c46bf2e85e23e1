#pragma once
// Where a flow after an edit takes the text up again. The pages of the
// previous flow that stand wholly before the damage, and that nothing after
// them changed once they were filled, come out of a flow from the start
// exactly as they are: they are kept (the same objects), and the engine
// goes on from the state it had when the last of them was filled. That
// state is the snapshot the next page's first flachta was begun with,
// before its page was crossed, with the last line of the kept pages.
//
// Only plain page ends are taken up: no section or page-style break and no
// table goes on across the join, no notes wait for the next page, no wrap
// zones stand near the join, and every kept page holds the map's model for
// its index (a later page range the kept pages reach begins again where it
// did). The end notes waiting at the join are the snapshot's. Anything else
// flows from the start.

#include "layout/engine/VXEngineStateSnapshotImp.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/pages/VXKeptPageStretch.h"
#include "layout/pages/VXPageProvider.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "strikes/lines/VXLineStrike.h"

#include <cstdint>
#include <vector>

struct VXReflowResumePoint {
    // How the last kept page ended: its last column overflowed, or its last
    // line ended with a page or column break.
    enum class Kind { none, overflow, pageBreak, columnBreak };

    Kind kind = Kind::none;
    VXKeptPageStretch kept;                     // the cache's first pages
    std::vector<uint64_t> keptRangeStarts;      // the kept pages after the first that begin a page range
    uint64_t offset = 0;                        // where the text goes on
    VXLineStrike* lastLine = nullptr;           // the kept pages' last line
    VXEngineStateSnapshotImp* snapshot = nullptr;
    uint64_t keptLineCount = 0;
    bool keptPagesHaveNotes = false;
    // The last band of the kept pages that begins a section; none when
    // none does.
    const VXPlannedFlachta* keptLastSectionStart = nullptr;

    // The latest point before the damage of the cache's pages, or a point of
    // kind none.
    static VXReflowResumePoint find(const VXLineCacheImp& cache, const VXPageProvider& pageProvider);
    // After a flow from the start that reached the text's end: leaves on
    // the map what the next edit's check would read of these pages, so
    // that check takes them as read rather than walking the whole book.
    // The pages are this flow's own objects, so none can stand at a freed
    // page's address.
    static void keepPagesOfFreshFlow(const pf::Array* pages, const VXPageProvider& pageProvider);
};

class VXPlannedColumn;

// What the flows after an edit ask of the last flow's pages.
namespace reflowpages {
std::vector<VXPlannedColumn*> columnsOfPage(const VXPlannedPageImp* page);
bool hasWrapZones(const VXPlannedPageImp* page);
// Notes still waiting when the page began are pushed into it first: a note
// frame of a note whose reference stands on no line of the page before the
// frame's column, or in it.
bool beganWithWaitingNotes(const VXPlannedPageImp* page);
// How a page whose last line has the flags ends; none after a table line
// or a section or page-style break.
VXReflowResumePoint::Kind kindOfPageEnd(uint32_t lastLineFlags);
} // namespace reflowpages
