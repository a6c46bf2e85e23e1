#include "layout/engine/VXNewLayoutEngine.h"

#include "foundation/logging/VXLog.h"
#include "layout/engine/VXEngineStateSnapshotImp.h"
#include "layout/engine/VXReflowResumePoint.h"
#include "layout/engine/VXReflowSettlePoint.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXListSymbol.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "strikes/lines/VXFreezeLinesJustMade.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <algorithm>

namespace {

// Progress is told this often; reporting each line would cost more than the
// lines on a long text.
constexpr uint64_t kPassesPerProgressReport = 513;
constexpr uint32_t kKeepWholeParagraph = 255;
// Far more passes than refusals and wrapped objects can take at one place.
constexpr uint64_t kPassesWithoutProgressAllowed = 100000;

bool isTableLineNotEndingItsTable(uint32_t flags)
{
    return (flags & (VXLineFlagTableLine | VXLineFlagTableEnd)) == VXLineFlagTableLine;
}

bool sameZones(const VXLineWrappingZones* a, const pf::Object* b)
{
    if (!a || !b)
        return !a && !b;
    return a->isEqual(b);
}

// Whether the column has room for a line of the given height with the notes
// it brings: their lines and the divider of the first note of each kind.
bool roomForLineAndNotes(const VXColumnStatus& status, double lineHeight, double required, bool hasFootnotes,
                         bool hasBottomNotes)
{
    const double footAddition = hasFootnotes && !status.fHasFootnotes ? status.fFirstFootnoteHeightAddition : 0;
    const double bottomAddition = hasBottomNotes && !status.fHasBottomNotes ? status.fFirstBottomNoteHeightAddition : 0;
    const double notes = footAddition + required + bottomAddition;
    return status.fHeight - status.fAdvance >= lineHeight + notes && status.fMaxTotalNoteHeight >= notes + status.fNoteAdvance;
}

} // namespace

pf::Ref<VXNewLayoutEngine> VXNewLayoutEngine::initWithParameters(const VXLayoutEngineParameters& parameters)
{
    return pf::make<VXNewLayoutEngine>(parameters);
}

VXNewLayoutEngine::VXNewLayoutEngine(const VXLayoutEngineParameters& parameters)
    : layoutOwner_(parameters.layoutOwner),
      variableProvider_(parameters.variableProvider),
      xrefResolver_(parameters.xrefResolver),
      noteStreams_(parameters.noteStreams),
      expandStoryPointsInline_(parameters.expandStoryPointsInline),
      stopWhen_(parameters.stopWhen),
      lineProvider_(dynamic_cast<VXLineProviderImp*>(parameters.lineProvider)),
      columnProvider_(dynamic_cast<VXColumnProviderImp*>(parameters.columnProvider)),
      noteState_(VXNoteState::initWithStreamContainer(parameters.noteStreams))
{
    if (!lineProvider_ || !columnProvider_)
        VXLog_imp(1, "VXNewLayoutEngine: the line or column provider is not layout's; nothing is planned");
}

VXColumnStatus VXNewLayoutEngine::statusOf(const VXPlannedColumn* column)
{
    return column ? column->columnStatus() : VXColumnStatus{};
}

pf::Ref<VXEngineStateSnapshotImp> VXNewLayoutEngine::engineStateSnapshot() const
{
    auto snapshot = VXEngineStateSnapshotImp::initWithNoteStateListStatusLastLine(noteState_.get(), listStatus_.get(),
                                                                                 lastLine_.get());
    snapshot->setKeepState({keepFirstCount_, keepLastCount_, keepWithNumber_, lastKeepWithNumber_, reloadKeepOptions_});
    snapshot->setWaitingEndnotes({endNotes_->waiting(), sectionNotes_->waiting(), pageRangeNotes_->waiting()});
    snapshot->setEndnoteFlushPlace(endnoteFlushPlace_);
    return snapshot;
}

void VXNewLayoutEngine::setEngineStateSnapshot(VXEngineStateSnapshot* snapshot)
{
    if (!snapshot)
        return;
    if (auto* imp = dynamic_cast<VXEngineStateSnapshotImp*>(snapshot))
        imp->markAdopted();
    if (snapshot->listStatus())
        listStatus_ = pf::Ref<VXListStatus>(snapshot->listStatus());
    if (snapshot->noteState())
        noteState_ = pf::Ref<VXNoteState>(snapshot->noteState());
    lastLine_ = pf::Ref<VXLineStrike>(dynamic_cast<VXLineStrike*>(snapshot->lastLine()));
}

// ---------------------------------------------------------------- the run

void VXNewLayoutEngine::runLayout(VXOperationProgressNotifier* progress)
{
    if (!lineProvider_ || !columnProvider_)
        return;
    if (progress)
        progress->phaseDidStart(VXLocalizedString("Rendering document..."));
    textLength_ = lineProvider_->textLength();
    lastKeepWithNumber_ = 0;
    mainLogicalOffset_ = 0;
    lastWrappableInlineOffsetPlusOne_ = 0;
    noteState_->reset();
    listStatus_->resetStatus();
    lineProvider_->lineProviderStart();
    lineProvider_->flowStart();
    reloadKeepOptions_ = true;
    settled_ = false;
    // What the last flow's settle check read serves this flow's alone.
    VXPageMapImp* map = columnProvider_->pageProvider()->pageMap();
    settledPagesReadBefore_ = map ? map->takeSettledPagesRead() : VXSettledPagesRead{};
    const bool fromTheStart = !takeUpAfterUnchangedPages();
    if (fromTheStart)
        columnProvider_->columnProviderStart(engineStateSnapshot().get());
    lineProvider_->setColumnWidth(statusOf(columnProvider_->currentColumn()).fWidth);

    uint64_t passes = 0;
    uint64_t passesWithoutProgress = 0;
    uint64_t furthest = 0;
    while (mainLogicalOffset_ < textLength_) {
        if (progress && ++passes == kPassesPerProgressReport) {
            passes = 0;
            progress->updatePhaseProgress(100.0 * double(mainLogicalOffset_) / double(textLength_));
        }
        layoutOnePass();
        if (stopWhen_ && stopWhen_(columnProvider_->plannedPages()->count()))
            break;
        // Refusals and lines of no text (below a wrapped object) make no
        // progress for a while; a provider that answers lines of nothing
        // again and again must not hold the flow for ever.
        if (mainLogicalOffset_ > furthest) {
            furthest = mainLogicalOffset_;
            passesWithoutProgress = 0;
        } else if (++passesWithoutProgress > kPassesWithoutProgressAllowed) {
            VXLog_imp(1, "VXNewLayoutEngine: no progress at offset %lu; the rest of the text is left out",
                      static_cast<unsigned long>(mainLogicalOffset_));
            break;
        }
    }
    const bool reachedTheEnd = mainLogicalOffset_ >= textLength_;
    finishRun();
    settledPagesReadBefore_ = {};
    // A flow that made every page leaves them as read, so that the next
    // edit's check reads only the pages the flows after it made, not the
    // whole book again; and its last lines frozen, as an edit's flow
    // leaves its few: else the next edit's new lines would freeze them one
    // by one while the person waits. An edit on the first pages flows from
    // the start too but keeps the rest: reading every kept page for the
    // next check would make each keystroke there walk the book, so the
    // next edit further on reads the pages before it once instead. (A flow
    // that settled kept what its check read, the later pages.)
    if (fromTheStart && reachedTheEnd && !settled_) {
        VXReflowResumePoint::keepPagesOfFreshFlow(columnProvider_->plannedPages(), *columnProvider_->pageProvider());
        if (map)
            map->keepSettledPagesRead(VXReflowSettlePoint::readPagesOfFreshFlow(columnProvider_->plannedPages()));
        VXFreezeLinesJustMade();
    }
    if (progress)
        progress->phaseDidFinish();
}

bool VXNewLayoutEngine::takeUpAfterUnchangedPages()
{
    VXLineCacheImp* cache = lineProvider_->lineCache();
    if (!cache)
        return false;
    const VXReflowResumePoint point = VXReflowResumePoint::find(*cache, *columnProvider_->pageProvider());
    if (point.kind == VXReflowResumePoint::Kind::none)
        return false;
    // Copies: the old snapshot stays as the old flachta was begun.
    noteState_ = pf::Ref<VXNoteState>(static_cast<VXNoteState*>(point.snapshot->noteStateBeforeCrossingPages()->copy().get()));
    listStatus_ = pf::Ref<VXListStatus>(static_cast<VXListStatus*>(point.snapshot->listStatus()->copy().get()));
    lastLine_ = pf::Ref<VXLineStrike>(point.lastLine);
    const VXEngineWaitingEndnotes& waiting = point.snapshot->waitingEndnotes();
    endNotes_->takeUp(waiting.document);
    sectionNotes_->takeUp(waiting.section);
    pageRangeNotes_->takeUp(waiting.pageRange);
    mainLogicalOffset_ = point.offset;
    lastWrappableInlineOffsetPlusOne_ = point.offset;
    if (point.lastLine->layoutLineFlags() & VXLineFlagParagraphEnd) {
        // The next line reads its paragraph's keep options afresh, kept
        // with the count the engine carried past the last kept line. That
        // is not always the last paragraph's own: options are read at a
        // paragraph's first line (a table's for text after a table) and a
        // keep rule that moved lines drops the count. The snapshot was
        // taken either before the next line read its options or after.
        const VXEngineKeepState& keep = point.snapshot->keepState();
        lastKeepWithNumber_ = keep.reloadKeepOptions ? keep.lastKeepWithNumber : keep.keepWithNumber;
    } else {
        // Within a paragraph the counts are those the snapshot kept.
        const VXEngineKeepState& keep = point.snapshot->keepState();
        keepFirstCount_ = keep.keepFirstCount;
        keepLastCount_ = keep.keepLastCount;
        keepWithNumber_ = keep.keepWithNumber;
        lastKeepWithNumber_ = keep.lastKeepWithNumber;
        reloadKeepOptions_ = false;
    }
    keptPagesHaveNotes_ = point.keptPagesHaveNotes;
    cache->didReuseLines(point.keptLineCount);
    cache->loadPageAtIndex(point.kept.size());
    columnProvider_->columnProviderStartWithKeptPages(point.kept, point.keptRangeStarts, point.keptLastSectionStart);
    // The break that ended the last kept page, as handleBreaks carried it
    // out (its flachta was balanced before).
    if (point.kind == VXReflowResumePoint::Kind::pageBreak) {
        columnProvider_->pageBreakEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get());
        noteState_->startNewPageAndStoreState();
    } else if (point.kind == VXReflowResumePoint::Kind::columnBreak) {
        if (columnProvider_->columnBreakEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get()))
            noteState_->startNewPageAndStoreState();
    }
    return true;
}

pf::Ref<VXLineStrike> VXNewLayoutEngine::fetchLine(VXLineWrappingZones* zones, bool mayBeRandom, uint32_t* flags)
{
    return lineProvider_->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        mainLogicalOffset_, noteState_.get(), lastLine_.get(), zones, columnProvider_.get(), mayBeRandom, flags);
}

void VXNewLayoutEngine::fetchFirstTry(VXLineWrappingZones* zones, PlacedLine* placed)
{
    lineProvider_->setMayHandBackLinesToRenumber(true);
    placed->line = fetchLine(zones, false, &placed->flags);
    lineProvider_->setMayHandBackLinesToRenumber(false);
    placed->renumberedNotes = pf::Ref<pf::Array>(lineProvider_->renumberedNotesOfLine(placed->line.get()));
}

void VXNewLayoutEngine::setRenumberedLineAgain(PlacedLine* placed)
{
    placed->line = lineProvider_->lineSetAgainForOffsetNoteStateLastLineWrappingZonesPageInfoProviderLineFlags(
        mainLogicalOffset_, noteState_.get(), lastLine_.get(), dynamic_cast<VXLineWrappingZones*>(placed->line->wrappingZones()), columnProvider_.get(),
        &placed->flags);
    placed->renumberedNotes = nullptr;
}

double VXNewLayoutEngine::measureLine(VXLineStrike* line, VXPlannedColumn* column) const
{
    const VXColumnStatus status = statusOf(column);
    return line->calcLineHeight(status.fNoteAdvance == status.fAdvance, status.fLastMainLineSpaceAfter, false);
}

pf::Ref<VXLineWrappingZones> VXNewLayoutEngine::probeZones(VXPlannedColumn* column, double height) const
{
    const VXColumnStatus status = statusOf(column);
    if (!column || !status.fHasWrappingZones)
        return nullptr;
    return column->probeForWrappingZoneHeight(status.fAdvance - status.fNoteAdvance, height);
}

void VXNewLayoutEngine::layoutOnePass()
{
    VXPlannedColumn* column = columnProvider_->currentColumn();
    pf::Ref<VXLineWrappingZones> zones = probeZones(column, 0);
    PlacedLine placed;
    fetchFirstTry(zones.get(), &placed);
    if (!placed.line) {
        // The provider gave nothing: skip to the end rather than loop.
        VXLog_imp(1, "VXNewLayoutEngine: no line at offset %lu; the rest of the text is left out",
                  static_cast<unsigned long>(mainLogicalOffset_));
        mainLogicalOffset_ = textLength_;
        return;
    }
    if ((placed.flags & VXLineFlagWrappableInlines)
        && handleWrappableInlines(placed.line.get(), placed.flags, mainLogicalOffset_, false)) {
        rememberTriedLine(placed.line.get());   // set before its objects were placed
        return;
    }

    column = columnProvider_->currentColumn();
    placed.height = measureLine(placed.line.get(), column);
    const double firstHeight = placed.height;
    if (statusOf(column).fHasWrappingZones) {
        pf::Ref<VXLineWrappingZones> real = probeZones(column, placed.height);
        if (!sameZones(real.get(), placed.line->wrappingZones())) {
            rememberTriedLine(placed.line.get());
            placed.line = fetchLine(real.get(), false, &placed.flags);
            placed.renumberedNotes = nullptr;
            placed.height = measureLine(placed.line.get(), column);
        }
    }
    if (reloadKeepOptions_)
        readKeepOptions(placed.line.get());
    if (placed.flags & VXLineFlagRejectedTable) {
        pf::Ref<VXLineWrappingZones> skip = handleTableWrap(column, firstHeight);
        column = columnProvider_->currentColumn();
        placed.line = fetchLine(skip.get(), false, &placed.flags);
        placed.renumberedNotes = nullptr;
        placed.height = measureLine(placed.line.get(), column);
    }
    if (!pushLine(placed, column))
        return;
    afterLinePlaced(placed.line.get(), placed.flags);
    handleBreaks(placed.flags);
}

void VXNewLayoutEngine::readKeepOptions(VXLineStrike* line)
{
    const uint32_t options = line->layoutLineKeepOptions();
    keepFirstCount_ = options & 0xff;
    keepLastCount_ = (options >> 8) & 0xff;
    keepWithNumber_ = lastKeepWithNumber_;
    lastKeepWithNumber_ = (options >> 16) & 0xff;
    reloadKeepOptions_ = false;
}

// A line set where a line begins and not placed there, because the zones
// it was set against changed: the next flow may meet those zones again.
void VXNewLayoutEngine::rememberTriedLine(VXLineStrike* line)
{
    const VXLineOffset offset{mainLogicalOffset_, line->secondaryOffset()};
    if (!(offset == triedLinesOffset_))
        triedLines_.clear();
    triedLinesOffset_ = offset;
    triedLines_.emplace_back(line);
}

// The column the line was placed in keeps the lines tried where it begins.
void VXNewLayoutEngine::keepTriedLinesOf(VXLineStrike* line)
{
    if (triedLines_.empty())
        return;
    VXPlannedColumn* column = columnProvider_->currentColumn();
    if (triedLinesOffset_ == VXLineOffset{mainLogicalOffset_, line->secondaryOffset()} && column &&
        column->lastLine() == line)
        for (const pf::Ref<VXLineStrike>& tried : triedLines_)
            column->addLineTriedBefore(line, tried.get());
    triedLines_.clear();
}

void VXNewLayoutEngine::afterLinePlaced(VXLineStrike* line, uint32_t flags)
{
    keepTriedLinesOf(line);
    lastLine_ = pf::Ref<VXLineStrike>(line);
    mainLogicalOffset_ += line->logicalLength();
    if (flags & VXLineFlagParagraphEnd)
        reloadKeepOptions_ = true;
    applyListRule(line, flags);
}

void VXNewLayoutEngine::applyListRule(VXLineStrike* line, uint32_t flags)
{
    if (!(flags & VXLineFlagParagraphStart))
        return;
    if (flags & VXLineFlagListSymbol)
        listStatus_->stepListSymbol(dynamic_cast<VXListSymbol*>(line->listSymbol()));
    else if (listStatus_->isDirty())
        listStatus_->resetStatus();
}

void VXNewLayoutEngine::handleBreaks(uint32_t flags)
{
    if (flags & (VXLineFlagSectionBreak | VXLineFlagPageStyleBreak)) {
        const VXPlannedPageImp* pageBefore = columnProvider_->currentPage();
        while (hasLeftoverNoteChunks()) {
            flushColumn();
            pushLeftoverNoteLines();
        }
        flushRangeNotes(sectionNotes_.get());
        if (flags & VXLineFlagPageStyleBreak) {
            flushRangeNotes(pageRangeNotes_.get());
            balanceColumnsIfNeeded(false);
            columnProvider_->pageStyleBreakEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get());
            noteState_->startNewPageRangeAndStoreState();
        } else {
            const bool continueWithPage = balanceColumnsIfNeeded(true);
            noteState_->startNewSectionAndStoreState();
            columnProvider_->sectionBreakEngineStateSnapshotContinueWithPage(mainLogicalOffset_,
                                                                             engineStateSnapshot().get(),
                                                                             continueWithPage);
        }
        lineProvider_->setColumnWidth(statusOf(columnProvider_->currentColumn()).fWidth);
        // A section or range that began a page of its own may begin the
        // old flow's page there.
        VXPlannedPageImp* page = columnProvider_->currentPage();
        if (page && page != pageBefore && page->flachtaCount() == 1)
            keepSettledPages();
    } else if (flags & VXLineFlagPageBreak) {
        balanceColumnsIfNeeded(false);
        columnProvider_->pageBreakEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get());
        pushLeftoverNoteLines();
        noteState_->startNewPageAndStoreState();
        keepSettledPages();
    } else if (flags & VXLineFlagColumnBreak) {
        if (columnProvider_->columnBreakEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get()))
            noteState_->startNewPageAndStoreState();
        pushLeftoverNoteLines();
    }
}

void VXNewLayoutEngine::finishRun()
{
    flushRangeNotes(sectionNotes_.get());
    flushRangeNotes(pageRangeNotes_.get());
    flushRangeNotes(endNotes_.get());
    // Each flush takes at least one record or leaves a fresh, empty column
    // that takes any record, so this ends; the bound guards against a column
    // that refuses even then.
    uint64_t guard = leftoverLines_->count() * 2 + 4;
    while (hasLeftoverNoteChunks() && guard-- > 0) {
        flushColumn();
        pushLeftoverNoteLines();
    }
    if (hasLeftoverNoteChunks()) {
        VXLog_imp(1, "VXNewLayoutEngine: %lu note chunks found no column and are left out",
                  static_cast<unsigned long>(leftoverLines_->count()));
        leftoverLines_->removeAllChunks();
    }
    if (!settled_)
        balanceColumnsIfNeeded(false);
    columnProvider_->columnProviderEnd(mainLogicalOffset_);
    lineProvider_->lineProviderEnd();
    lastLine_ = nullptr;
}

// ---------------------------------------------------------------- placing lines

void VXNewLayoutEngine::flushColumn(bool mayKeepSettledPages)
{
    if (columnProvider_->flushCurrentColumnEngineStateSnapshot(mainLogicalOffset_, engineStateSnapshot().get())) {
        noteState_->startNewPageAndStoreState();
        if (mayKeepSettledPages)
            keepSettledPages();
    }
}

void VXNewLayoutEngine::keepSettledPages()
{
    VXLineCacheImp* cache = lineProvider_->lineCache();
    VXPlannedPageImp* page = columnProvider_->currentPage();
    if (!cache || settled_ || !page)
        return;
    const VXReflowSettlePoint point = VXReflowSettlePoint::find(
        *cache, *columnProvider_->pageProvider(), lineProvider_->autotitleResolver(),
        columnProvider_->plannedPages()->count() - 1, page, mainLogicalOffset_, hasLeftoverNoteChunks(),
        lastWrappableInlineOffsetPlusOne_, &settledPagesReadBefore_);
    if (point.kept.empty())
        return;
    stopShiftingPagesBefore(*cache, point.kept.oldIndex);
    const size_t runsBefore = columnProvider_->keptPageRuns().size();
    const uint64_t newIndex = columnProvider_->plannedPages()->count() - 1;
    columnProvider_->keepSettledPages(point.kept, cache->textDelta(), point.rangeNumberShifts);
    if (VXPageMapImp* map = columnProvider_->pageProvider()->pageMap()) {
        std::vector<VXKeptPageRun> runs = columnProvider_->keptPageRuns();
        runs.erase(runs.begin(), runs.begin() + int64_t(std::min(runsBefore, runs.size())));
        map->keepSettledPagesRead(
            VXReflowSettlePoint::keepAsRead(point.read, runs, point.modelsStandSinceTheCheck(*map, newIndex)));
    }
    settledPagesReadBefore_ = {};
    cache->didReuseLines(point.keptLineCount);
    keptPagesHaveNotes_ = keptPagesHaveNotes_ || point.keptPagesHaveNotes;
    // The kept pages set the end notes waiting where their ranges end.
    endNotes_->clear();
    sectionNotes_->clear();
    pageRangeNotes_->clear();
    mainLogicalOffset_ = textLength_;
    settled_ = true;
}

// Pages of the last flow before the ones kept now that follow the shift of
// the piece the kept ones begin in keep their offsets: the shift moves by
// this edit for the kept ones alone (the pieces before do not move).
void VXNewLayoutEngine::stopShiftingPagesBefore(const VXLineCacheImp& cache, uint64_t firstKeptIndex)
{
    const VXShiftPieces& pieces = columnProvider_->pageProvider()->pageMap()->shiftPieces();
    const VXOffsetShift* shift = pieces.shiftAt(firstKeptIndex);
    if (!shift)
        return;
    for (uint64_t i = pieces.pieceStartAt(firstKeptIndex); i < firstKeptIndex && i < cache.numberOfPlannedPages(); ++i)
        if (VXPlannedPageImp* page = cache.plannedPageAtIndex(i)->plannedPageImp(); page && page->followsOffsetShift(shift))
            page->followOffsetShift(nullptr);
}

bool VXNewLayoutEngine::mayTryKeepFirstOrKeepWith(uint32_t flags) const
{
    return (!(flags & VXLineFlagParagraphStart) && keepFirstCount_ > 1) || keepWithNumber_ != 0;
}

bool VXNewLayoutEngine::pushLine(PlacedLine& placed, VXPlannedColumn* column)
{
    if (placed.flags & VXLineFlagNotes)
        return pushLineWithNotes(placed, column);
    return pushLineWithoutNotes(placed, column);
}

VXPlannedColumn* VXNewLayoutEngine::moveToNextColumnForLine(PlacedLine& placed)
{
    flushColumn(true);
    if (settled_)
        return nullptr;
    pushLeftoverNoteLines();
    if (placed.line->wrappingZones())
        return nullptr;
    VXPlannedColumn* column = columnProvider_->currentColumn();
    placed.height = measureLine(placed.line.get(), column);
    if (probeZones(column, placed.height))
        return nullptr;
    return column;
}

bool VXNewLayoutEngine::pushLineWithoutNotes(PlacedLine& placed, VXPlannedColumn* column)
{
    const bool lastOfParagraph = placed.flags & VXLineFlagParagraphEnd;
    while (statusOf(column).fAdvance > 0) {
        const VXColumnStatus status = statusOf(column);
        if (placed.height <= status.fHeight - status.fAdvance) {
            if (lastOfParagraph && keepLastCount_ >= 2 && tryKeepLast(placed.line.get(), column))
                return false;
            column->addLineLogicalOffsetLineFlags(placed.line, mainLogicalOffset_, placed.flags);
            return true;
        }
        if (mayTryKeepFirstOrKeepWith(placed.flags) && tryKeepFirstOrKeepWith(placed.line.get(), placed.flags))
            return false;
        column = moveToNextColumnForLine(placed);
        if (!column)
            return false;
    }
    if (!column)
        return false;
    const VXColumnStatus status = statusOf(column);
    if (isTentativeColumn(column) && placed.height > status.fHeight - status.fAdvance) {
        if (abandonTentativeFlachta() || placed.line->wrappingZones())
            return false;
        column = columnProvider_->currentColumn();
        placed.height = measureLine(placed.line.get(), column);
        if (probeZones(column, placed.height))
            return false;
    } else if (lastOfParagraph && keepLastCount_ >= 2 && tryKeepLast(placed.line.get(), column)) {
        return false;
    }
    logLineTallerThanItsColumn(placed, column);
    column->addLineLogicalOffsetLineFlags(placed.line, mainLogicalOffset_, placed.flags);
    return true;
}

// A column of a section tried out below other content on its page: the
// first column carries the mark for the whole flachta.
bool VXNewLayoutEngine::isTentativeColumn(const VXPlannedColumn* column) const
{
    if (column->belongsToExperimentalFlachta())
        return true;
    VXPlannedFlachta* flachta = columnProvider_->currentLayoutFlachta();
    const VXPlannedColumn* first = flachta && flachta->columns()->count() ? flachta->columnAtIndex(0) : nullptr;
    return first && first != column && first->belongsToExperimentalFlachta();
}

// The tentative section does not fit where it was tried: it begins again on
// the next page. Lines its earlier columns took come back, with their notes
// and the list and keep state before them; answers whether any did, in
// which case the flow goes on from the section's start.
bool VXNewLayoutEngine::abandonTentativeFlachta()
{
    VXPlannedFlachta* flachta = columnProvider_->currentLayoutFlachta();
    auto notes = pf::MutableArray::create();
    pf::Ref<pf::Array> firstLines;
    for (uint64_t i = flachta ? columnProvider_->currentColumnIndex() : 0; i-- > 0;) {
        uint64_t removed = 0;
        pf::Ref<pf::Array> lines = flachta->columnAtIndex(i)->pullAllLinesNotes(&removed, notes.get());
        mainLogicalOffset_ -= removed;
        if (lines && lines->count())
            firstLines = lines;
    }
    if (firstLines) {
        resetListFromFirstLine(firstLines.get());
        takeBackNotes(notes.get());
        lastWrappableInlineOffsetPlusOne_ = mainLogicalOffset_;
        VXEngineStateSnapshot* before = columnProvider_->engineStateSnapshot();
        lastLine_ = pf::Ref<VXLineStrike>(before ? dynamic_cast<VXLineStrike*>(before->lastLine()) : nullptr);
        reloadKeepOptions_ = true;
        lastKeepWithNumber_ = 0;
    }
    columnProvider_->abandonCurrentFlachta(engineStateSnapshot().get());
    return firstLines != nullptr;
}

// No column would hold the line: it stands alone in an empty one, reaching
// below it (a table row or an image taller than the page).
void VXNewLayoutEngine::logLineTallerThanItsColumn(const PlacedLine& placed, VXPlannedColumn* column) const
{
    const VXColumnStatus status = statusOf(column);
    if (placed.height > status.fHeight - status.fAdvance)
        VXLog_imp(1, "VXNewLayoutEngine: the line at offset %lu is %.1f points high, taller than its empty column "
                     "(%.1f); placed there anyway",
                  static_cast<unsigned long>(mainLogicalOffset_), placed.height, status.fHeight - status.fAdvance);
}

bool VXNewLayoutEngine::notesKeepTheirNumbers(const pf::Array* notes)
{
    const bool same = noteState_->stepThroughNotesStampOffsetLineOffset(notes, false, 0);
    noteState_->restoreState();
    return same;
}

bool VXNewLayoutEngine::pushLineWithNotes(PlacedLine& placed, VXPlannedColumn* column)
{
    auto refuse = [&]() -> bool {
        // Moves to the next column; answers whether the line may go on there.
        if (mayTryKeepFirstOrKeepWith(placed.flags) && tryKeepFirstOrKeepWith(placed.line.get(), placed.flags))
            return false;
        column = moveToNextColumnForLine(placed);
        return column && notesKeepTheirNumbers(placed.notes());
    };
    {
        const VXColumnStatus status = statusOf(column);
        const bool fits = placed.height <= status.fHeight - status.fAdvance;
        if ((status.fAdvance > 0 && !fits) || (hasLeftoverNoteChunks() && placed.line->hasMayNotSeparateNotes()))
            if (!refuse())
                return false;
    }
    if (!column)
        return false;
    double required = 0;
    bool hasFootnotes = false, hasBottomNotes = false, hasEndnotes = false;
    pf::Ref<VXNoteChunkArray> chunks = generateNotes(placed.notes(), column, statusOf(column), &required,
                                                     &hasFootnotes, &hasBottomNotes, &hasEndnotes);
    // A section tried out below another on the same page moves to a page of
    // its own when its first line does not fit there with its notes, as a
    // line without notes does: an empty column would take the line however
    // little room it has, and its notes would go on without it.
    if (statusOf(column).fAdvance <= 0 && isTentativeColumn(column)
        && !roomForLineAndNotes(statusOf(column), placed.height, required, hasFootnotes, hasBottomNotes)) {
        if (abandonTentativeFlachta() || placed.line->wrappingZones())
            return false;
        column = columnProvider_->currentColumn();
        placed.height = measureLine(placed.line.get(), column);
        if (probeZones(column, placed.height) || !notesKeepTheirNumbers(placed.notes()))
            return false;
        chunks = generateNotes(placed.notes(), column, statusOf(column), &required, &hasFootnotes,
                               &hasBottomNotes, &hasEndnotes);
    }
    for (;;) {
        const VXColumnStatus status = statusOf(column);
        if (status.fAdvance <= 0)
            break;
        if (roomForLineAndNotes(status, placed.height, required, hasFootnotes, hasBottomNotes))
            break;
        if (!refuse())
            return false;
    }
    // Every decision so far is the one the line set with these numbers
    // gets (its symbols are as wide); it is set now, as it goes in.
    if (placed.renumberedNotes)
        setRenumberedLineAgain(&placed);
    if ((placed.flags & VXLineFlagParagraphEnd) && keepLastCount_ >= 2 && tryKeepLast(placed.line.get(), column))
        return false;
    logLineTallerThanItsColumn(placed, column);
    column->addLineLogicalOffsetLineFlags(placed.line, mainLogicalOffset_, placed.flags);
    noteState_->stepThroughNotesStampOffsetLineOffset(placed.line->lineNotes(), true, mainLogicalOffset_,
                                                      placed.line.get());
    noteState_->storeState();
    if (chunks)
        pushNoteChunks(chunks.get());
    if (hasEndnotes)
        pushEndnotes(placed.line->lineNotes());
    return true;
}

void VXNewLayoutEngine::takeBackNotes(const pf::Array* notes)
{
    if (!notes || notes->count() == 0)
        return;
    noteState_->stepBackThroughNotes(notes);
    noteState_->storeState();
    leftoverLines_->removeChunksForNotes(notes);
}

void VXNewLayoutEngine::resetListFromFirstLine(const pf::Array* lines)
{
    auto* first = lines && lines->count() ? dynamic_cast<VXLineStrike*>(lines->objectAtIndex(0)) : nullptr;
    auto* symbol = first ? dynamic_cast<VXListSymbol*>(first->listSymbol()) : nullptr;
    if (symbol)
        listStatus_->resetFromSymbol(symbol);
    else
        listStatus_->resetStatus();
}

bool VXNewLayoutEngine::tryKeepFirstOrKeepWith(VXLineStrike* line, uint32_t flags)
{
    const uint64_t index = line->layoutLineIndexInParagraph();
    if (index >= keepWithNumber_
        && ((flags & VXLineFlagParagraphStart) || (index >= keepFirstCount_ && keepFirstCount_ != kKeepWholeParagraph)))
        return false;
    VXPlannedColumn* column = columnProvider_->currentColumn();
    if (!column)
        return false;
    uint64_t removed = 0;
    bool emptied = false;
    auto notes = pf::MutableArray::create();
    pf::Ref<pf::Array> lines = column->pullLastParagraphNotesEmptiedColumn(&removed, notes.get(), &emptied);
    if (!lines || lines->count() == 0)
        return false;
    resetListFromFirstLine(lines.get());
    takeBackNotes(notes.get());
    mainLogicalOffset_ -= removed;
    column->pullWrappableInlinesAfter(mainLogicalOffset_);
    lastWrappableInlineOffsetPlusOne_ = mainLogicalOffset_;
    lastLine_ = pf::Ref<VXLineStrike>(column->lastLine());
    // Reset before the column is left, so that the snapshot the next
    // flachta begins with holds the counts the flow goes on with.
    reloadKeepOptions_ = true;
    lastKeepWithNumber_ = 0;
    if (emptied) {
        columnProvider_->abandonCurrentFlachta(engineStateSnapshot().get());
        noteState_->startNewPageAndStoreState();
    } else {
        flushColumn();
    }
    pushLeftoverNoteLines();
    return true;
}

bool VXNewLayoutEngine::tryKeepLast(VXLineStrike* line, VXPlannedColumn* column)
{
    const uint64_t index = line->layoutLineIndexInParagraph();
    const uint64_t inColumn = statusOf(column).fMainFlowLineCount;
    if (index <= inColumn || inColumn + 1 >= keepLastCount_)
        return false;
    const uint64_t need = keepLastCount_ - 1 - inColumn;
    const int64_t rest = int64_t(index - inColumn) - int64_t(need);
    const bool wholeParagraph = rest <= 0 || (keepFirstCount_ >= 2 && rest > 0 && uint64_t(rest) < keepFirstCount_);
    bool onPreviousPage = false;
    VXPlannedColumn* previous = columnProvider_->previousColumn(&onPreviousPage);
    if (!previous || !(wholeParagraph ? previous->canPullLastParagraph() : previous->canPullLastLines(need)))
        return false;
    uint64_t removed = 0;
    bool emptied = false, extra = false;
    auto notes = pf::MutableArray::create();
    pf::Ref<pf::Array> lines =
        wholeParagraph ? previous->pullLastParagraphNotesEmptiedColumn(&removed, notes.get(), &emptied)
                       : previous->pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(
                             need, &removed, notes.get(), &extra, &emptied);
    if (!lines || lines->count() == 0)
        return false;
    mainLogicalOffset_ -= removed;
    uint64_t removedHere = 0;
    if (column)
        column->pullAllLinesNotes(&removedHere, notes.get());
    mainLogicalOffset_ -= removedHere;
    takeBackNotes(notes.get());
    if (wholeParagraph || extra)
        resetListFromFirstLine(lines.get());
    lastLine_ = pf::Ref<VXLineStrike>(previous->lastLine());
    reloadKeepOptions_ = true;
    lastKeepWithNumber_ = 0;
    if (onPreviousPage)
        noteState_->startNewPageAndStoreState();
    if (emptied)
        columnProvider_->abandonPreviousColumnFlachta(engineStateSnapshot().get());
    return true;
}

bool VXNewLayoutEngine::handleWrappableInlines(VXLineStrike* line, uint32_t flags, uint64_t lineOffset,
                                               bool forBalancing)
{
    const pf::Array* inlines = line->layoutLineWrappableInlines();
    if (!inlines)
        return false;
    const uint64_t startValue = lastWrappableInlineOffsetPlusOne_;
    bool added = false;
    for (const pf::Ref<pf::Object>& object : *inlines) {
        auto* element = dynamic_cast<VXWrapableInlineElement*>(object.get());
        if (!element)
            continue;
        const uint64_t offset = lineOffset + element->offsetInLine();
        if (offset < lastWrappableInlineOffsetPlusOne_)
            continue;
        if (forBalancing) {
            columnProvider_->currentLayoutFlachta()->balancing_addWrappableInlineRtl(object.get(),
                                                                                     line->layoutLineRTL());
        } else {
            VXPlannedColumn* column = columnProvider_->currentColumn();
            if (!column || !column->addWrapableInlineRtl(object.get(), line->layoutLineRTL())) {
                if (mayTryKeepFirstOrKeepWith(flags) && tryKeepFirstOrKeepWith(line, flags))
                    return true;
                if (added && column && statusOf(column).fAdvance > 0) {
                    column->pullWrappableInlinesAfter(startValue);
                    lastWrappableInlineOffsetPlusOne_ = startValue;
                }
                flushColumn();
                pushLeftoverNoteLines();
                return true;
            }
        }
        lastWrappableInlineOffsetPlusOne_ = offset + 1;
        added = true;
    }
    return added;
}

pf::Ref<VXLineWrappingZones> VXNewLayoutEngine::handleTableWrap(VXPlannedColumn* column,
                                                                double rejectedTableLineAdvance)
{
    if (!column)
        return nullptr;
    VXColumnStatus status = statusOf(column);
    const double a0 = status.fAdvance, c0 = status.fNoteAdvance;
    VXLineStrike* last = column->lastLine();
    if (status.fMainFlowLineCount > 0 && last && isTableLineNotEndingItsTable(last->layoutLineFlags())) {
        pf::Ref<pf::MutableArray> notes;
        mainLogicalOffset_ -= column->pullLastTable(&notes);
        lastLine_ = pf::Ref<VXLineStrike>(column->lastLine());
        takeBackNotes(notes.get());
        status = statusOf(column);
        const double top = status.fAdvance - status.fNoteAdvance;
        return column->probeForExactSkipZoneAtLocationHeightBlockWouldHaveBeenTable(
            top, a0 - c0 + rejectedTableLineAdvance - top, true);
    }
    return column->probeForExactSkipZoneAtLocationHeightBlockWouldHaveBeenTable(a0 - c0, rejectedTableLineAdvance,
                                                                                 true);
}

// ---------------------------------------------------------------- balancing

bool VXNewLayoutEngine::balanceColumnsIfNeeded(bool compact)
{
    VXPlannedFlachta* flachta = columnProvider_->currentLayoutFlachta();
    if (!flachta)
        return false;
    if (flachta->canAndShouldBalanceColumns()) {
        double height = 0;
        const pf::Range range = flachta->getRangeOfColumnsToBalanceAndCalculateHeightUnfinishedColumn(
            &height, columnProvider_->currentColumnIndex());
        if (range.length > 0) {
            const uint64_t end = mainLogicalOffset_;
            mainLogicalOffset_ -= flachta->balancing_startAtColumnColumnHeightFlachtaEndOffset(range.location, height,
                                                                                                end);
            flachta->balancing_pushLeftoverNoteFrames();
            setEngineStateSnapshot(columnProvider_->engineStateSnapshot());
            lastWrappableInlineOffsetPlusOne_ = mainLogicalOffset_;
            balanceFlachta(flachta, end);
        }
    }
    return flachta->finalizeFlachta(compact);
}

void VXNewLayoutEngine::balanceFlachta(VXPlannedFlachta* flachta, uint64_t end)
{
    // A refused line moves the flachta to its next column; once it has none
    // left the last column takes every line, so the passes end. The bound
    // only guards against a flachta that breaks that promise.
    uint64_t refusals = 0;
    while (mainLogicalOffset_ < end) {
        if (!balancingPass(flachta) && ++refusals > 4 * flachta->columnCount() + 64) {
            VXLog_imp(1, "VXNewLayoutEngine: balancing refused the line at %lu again and again; the rest is placed unbalanced",
                      static_cast<unsigned long>(mainLogicalOffset_));
            break;
        }
    }
    flachta->balancing_pushLeftoverEndNoteFrames();
    lineProvider_->resetSequanceCaches();
    flachta->balancing_finish();
}

bool VXNewLayoutEngine::balancingPass(VXPlannedFlachta* flachta)
{
    VXPlannedColumn* column = flachta->balancing_currentColumn();
    const VXColumnStatus status = statusOf(column);
    const uint64_t secondary =
        lastLine_ && lastLine_->logicalLength() == 0 ? lastLine_->secondaryOffset() + 1 : 0;
    pf::Ref<VXLineStrike> line(flachta->balancing_lineForOffset(VXLineOffset{mainLogicalOffset_, secondary}));
    uint32_t flags = line ? line->layoutLineFlags() : 0;
    double height = 0;
    bool reused = false;
    if (line) {
        if ((flags & VXLineFlagWrappableInlines) && handleWrappableInlines(line.get(), flags, mainLogicalOffset_, true))
            return true;
        const bool noZones = !status.fHasWrappingZones && !line->wrappingZones();
        reused = noZones
                 || (status.fHasWrappingZones
                     && sameZones(probeZones(column, measureLine(line.get(), column)).get(), line->wrappingZones()));
        if (reused) {
            const bool first = flags & VXLineFlagParagraphStart;
            line->setIndexInParagraph(first || !lastLine_ ? 0 : lastLine_->layoutLineIndexInParagraph() + 1);
        }
    }
    if (!reused) {
        if (status.fHasWrappingZones) {
            pf::Ref<VXLineWrappingZones> zones = probeZones(column, 0);
            line = fetchLine(zones.get(), true, &flags);
            if ((flags & VXLineFlagWrappableInlines)
                && handleWrappableInlines(line.get(), flags, mainLogicalOffset_, true))
                return true;
            height = measureLine(line.get(), column);
            pf::Ref<VXLineWrappingZones> real = probeZones(column, height);
            if (!sameZones(real.get(), line->wrappingZones()))
                line = fetchLine(real.get(), true, &flags);
        } else {
            line = fetchLine(nullptr, true, &flags);
            height = measureLine(line.get(), column);
        }
    }
    if (!line) {
        mainLogicalOffset_ = textLength_;
        return false;
    }
    if (flags & VXLineFlagRejectedTable) {
        pf::Ref<VXLineWrappingZones> skip = handleTableWrap(column, height);
        line = fetchLine(skip.get(), false, &flags);
    }
    if (!flachta->balancing_tryToPushLineLogicalOffsetLineFlags(line, mainLogicalOffset_, flags))
        return false;
    noteState_->stepThroughNotesStampOffsetLineOffset(line->lineNotes(), true, mainLogicalOffset_, line.get());
    noteState_->storeState();
    applyListRule(line.get(), flags);
    mainLogicalOffset_ += line->logicalLength();
    lastLine_ = line;
    return true;
}
