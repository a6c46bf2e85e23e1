#pragma once
// Where a flow after an edit stops. Once the pages the edit changed are
// laid out, a page of the new flow that begins where a page of the last
// flow began (the same text, moved by the edit's change of length) with
// the same state carried into it (note counters, keep counts, no list
// running, the same last line before it, no notes waiting, no end notes
// held) comes out exactly as that page did, and so does every page after
// it: those pages are kept (the same objects, their offsets moved), and
// the flow ends.
//
// The old page may stand at another index when the edit added or took out
// pages before it: the kept pages then take the models of their new
// indices, which must lay out as their old ones did (see
// shiftedPagesMayBeKept), and none of them may show a page number. Pages
// whose number moves by an odd count turn to the other side: kept only
// where their models lay out alike on either side and no blank page that
// a range or section asks for would come or go.
//
// Only where nothing else could make a later page differ: no table across
// the join (a section or page range may begin there on a page of its own),
// the last page before it not shortened by keep rules after the page
// began, the objects its first line wraps text around on the page, the
// page map's models for their indices (and so their floating elements;
// moved pages must have none at either index), no notes that wait for the
// end of a section, range or document, no refresh ranges, and no heading
// after the join whose number changes.

#include "layout/engine/VXEngineStateSnapshotImp.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/pages/VXKeptPageStretch.h"
#include "layout/pages/VXPageProvider.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/pages/VXSettledPagesRead.h"
#include "document/flow/VXKeptPageRun.h"

#include <cstdint>
#include <vector>

class VXAutotitleMap;
class VXPageMapImp;

struct VXReflowSettlePoint {
    // The kept pages: the last flow's from the first kept one on, as the
    // line cache holds them; empty: flow on.
    VXKeptPageStretch kept;
    uint64_t keptLineCount = 0;
    bool keptPagesHaveNotes = false;
    // For each later page range that begins on a kept page (after the
    // first), in order: its pages' new numbers less their old ones.
    std::vector<int64_t> rangeNumberShifts;
    // What the check read of the kept pages, by their indices in the last
    // flow (a kept page of another type is not among them): for the next
    // flow's check (see VXSettledPagesRead).
    std::vector<VXSettledPagesRead::Stretch> read;
    // The page map's count of model changes when the check compared the
    // kept pages' models with the map's.
    uint64_t modelsGeneration = 0;

    // The old pages from the new page on, when the new page (just begun at
    // the offset, its first flachta's snapshot made) begins as the old
    // page of its index did (the end notes waiting at both included, none
    // of them edited since). waitingNoteChunks: the engine holds note
    // chunks waiting for room. wrappedObjectsPlacedUpTo: the offset after the last
    // object the text wraps around that this flow placed. earlier: what
    // the last flow's check read of its kept pages (taken as read where
    // the page and its model still stand at the index).
    static VXReflowSettlePoint find(const VXLineCacheImp& cache, const VXPageProvider& pageProvider,
                                    VXAutotitleMap* autotitles, uint64_t pageIndex,
                                    const VXPlannedPageImp* newPage, uint64_t offset, bool waitingNoteChunks,
                                    uint64_t wrappedObjectsPlacedUpTo,
                                    const VXSettledPagesRead* earlier = nullptr);
    // What the next flow's check may take as read: what this check read of
    // the kept pages that kept their models through the keep (`unchanged`,
    // runs of this flow's pages with their indices in the last), at their
    // new indices. modelsGeneration: the map's count at which those pages'
    // models are the map's for their new indices, 0 when not known (see
    // modelsStandSinceTheCheck).
    static VXSettledPagesRead keepAsRead(const std::vector<VXSettledPagesRead::Stretch>& read,
                                         const std::vector<VXKeptPageRun>& unchanged, uint64_t modelsGeneration);
    // After the keep: the map's count at which the kept pages' models are
    // the map's for their new indices, or 0. The check compared them at
    // their old indices; where the pages kept their indices (no page added
    // or taken out before them) and the map changed no model since, they
    // are still the map's there.
    uint64_t modelsStandSinceTheCheck(const VXPageMapImp& map, uint64_t newIndex) const;
    // What the first check after a flow from the start may take as read of
    // its pages, read while they are at hand (short of the last ones, which
    // the next flow may lay into): the first edit after opening then reads
    // no page after it.
    static VXSettledPagesRead readPagesOfFreshFlow(const pf::Array* pages);
};
