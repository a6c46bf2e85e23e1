#include "layout/engine/VXReflowSettlePoint.h"

#include "document/maps/VXAutotitleMap.h"
#include "layout/engine/VXReflowResumePoint.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "strikes/lines/VXLineStrike.h"

namespace {

VXEngineStateSnapshotImp* snapshotOfPage(const VXPlannedPageImp* page)
{
    if (page->isBlank() || page->flachtaCount() == 0)
        return nullptr;
    auto* snapshot = dynamic_cast<VXEngineStateSnapshotImp*>(page->flachtaAtIndex(0)->engineStateSnapshot());
    return snapshot && !snapshot->wasAdopted() ? snapshot : nullptr;
}

bool sameKeepState(const VXEngineKeepState& a, const VXEngineKeepState& b)
{
    return a.keepFirstCount == b.keepFirstCount && a.keepLastCount == b.keepLastCount &&
           a.keepWithNumber == b.keepWithNumber && a.lastKeepWithNumber == b.lastKeepWithNumber &&
           a.reloadKeepOptions == b.reloadKeepOptions;
}

bool noListRunning(const VXEngineStateSnapshotImp* snapshot)
{
    return !snapshot->listStatus() || !snapshot->listStatus()->isDirty();
}

// The state both pages were begun with is the same.
bool sameBeginning(const VXEngineStateSnapshotImp* now, const VXEngineStateSnapshotImp* before)
{
    return now->lastLine() && now->lastLine() == before->lastLine() && noListRunning(now) && noListRunning(before) &&
           sameKeepState(now->keepState(), before->keepState()) && now->noteState() && before->noteState() &&
           now->noteState()->isEqual(before->noteState()) &&
           now->noteStateBeforeCrossingPages()->isEqual(before->noteStateBeforeCrossingPages());
}

// The old page before the join still ends with the line its successor's
// snapshot saw, with no table or break going on across the join.
bool plainJoin(const VXPlannedPageImp* last, const VXPlannedPageImp* page, const VXEngineStateSnapshotImp* snapshot)
{
    if (last->isBlank() || last->flachtaCount() == 0 || page->flachtaAtIndex(0)->isFirstOfSection())
        return false;
    const VXPlannedFlachta* lastFlachta = last->lastFlachta();
    VXLineStrike* lastLine = lastFlachta->columnAtIndex(lastFlachta->columnCount() - 1)->lastLine();
    if (!lastLine || lastLine != snapshot->lastLine() ||
        reflowpages::kindOfPageEnd(lastLine->layoutLineFlags()) == VXReflowResumePoint::Kind::none)
        return false;
    const VXLineOffset start = page->startLineOffset();
    return start.secondaryOffset == 0 && start.logicalOffset == last->endLineOffset().logicalOffset &&
           !reflowpages::beganWithWaitingNotes(page);
}

// No wrap zones and no floating elements; counts the page's lines and
// whether it has notes.
bool mayKeepPage(const VXPlannedPageImp* page, VXReflowSettlePoint* point)
{
    const pf::Array* floating = page->pageModel() ? page->pageModel()->plannedFloatingElements() : nullptr;
    if (floating && floating->count() > 0)
        return false;
    const VXPlannedPageImp::KeptPageSummary& summary = page->keptPageSummary();
    if (summary.hasWrappingZones)
        return false;
    point->keptLineCount += summary.lineCount;
    point->keptPagesHaveNotes = point->keptPagesHaveNotes || summary.hasNotes;
    return true;
}

// No heading after the offset is numbered otherwise than it shows: the
// first is asked (the later ones follow from it); the map is asked last,
// as it moves on to the heading.
bool headingsKeepTheirNumbers(VXAutotitleMap* autotitles, uint64_t offset)
{
    if (!autotitles || autotitles->elementsCount() == 0)
        return true;
    uint64_t below = 0, above = autotitles->elementsCount();
    while (below < above) {
        const uint64_t middle = below + (above - below) / 2;
        if (autotitles->elementOffsetAtIndex(middle) < offset)
            below = middle + 1;
        else
            above = middle;
    }
    return below == autotitles->elementsCount() ||
           !autotitles->shouldRecalculateLine(pf::makeRange(autotitles->elementOffsetAtIndex(below), 1));
}

} // namespace

VXReflowSettlePoint VXReflowSettlePoint::find(const VXLineCacheImp& cache, const VXPageProvider& pageProvider,
                                              const VXNoteStreamContainer* noteStreams, VXAutotitleMap* autotitles,
                                              uint64_t pageIndex, const VXPlannedPageImp* newPage, uint64_t offset,
                                              bool waitingNotes)
{
    VXReflowSettlePoint point;
    const uint64_t changedEnd = cache.changedTextEnd();
    if (changedEnd == 0 || offset < changedEnd || waitingNotes || pageIndex == 0 ||
        pageIndex >= cache.numberOfPlannedPages() || !pageProvider.handsOutStoredPageModels() ||
        reflowpages::collectsEndNotes(noteStreams))
        return point;
    auto* page = dynamic_cast<VXPlannedPageImp*>(cache.plannedPageAtIndex(pageIndex));
    auto* last = dynamic_cast<VXPlannedPageImp*>(cache.plannedPageAtIndex(pageIndex - 1));
    if (!page || !last || int64_t(page->startLineOffset().logicalOffset) + cache.textDelta() != int64_t(offset))
        return point;
    const VXEngineStateSnapshotImp* before = snapshotOfPage(page);
    const VXEngineStateSnapshotImp* now = snapshotOfPage(newPage);
    if (!before || !now || !sameBeginning(now, before) || !plainJoin(last, page, before))
        return point;
    const VXPageMapImp* map = pageProvider.pageMap();
    if (!map || map->pageRangeIndexForPageIndex(cache.numberOfPlannedPages() - 1) != 0)
        return point;
    std::vector<VXPlannedPageImp*> kept;
    kept.reserve(cache.numberOfPlannedPages() - pageIndex);
    VXReflowSettlePoint counted;
    for (uint64_t i = pageIndex; i < cache.numberOfPlannedPages(); ++i) {
        auto* old = dynamic_cast<VXPlannedPageImp*>(cache.plannedPageAtIndex(i));
        if (!old || !mayKeepPage(old, &counted) || map->pageModelForPageIndex(i) != old->pageModel())
            return point;
        kept.push_back(old);
    }
    if (!headingsKeepTheirNumbers(autotitles, offset))
        return point;
    counted.keptPages = std::move(kept);
    return counted;
}
