#include "layout/pages/VXColumnProviderImp.h"

#include <algorithm>

#include "foundation/containers/VXPrefetch.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "layout/notes/VXNoteStreamDivider.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <algorithm>
#include <iterator>

namespace {

// Where a page range asks to start ("pageRangeStartOn").
enum : int32_t { kRangeStartsOnAnyPage = 0, kRangeStartsOnOddPage = 1, kRangeStartsOnEvenPage = 2 };
// Where a section asks to start ("sectionStartOnKey").
enum : int32_t {
    kSectionStartsOnSamePage = 0,
    kSectionStartsOnNextPage = 1,
    kSectionStartsOnNextEvenPage = 2,
    kSectionStartsOnNextOddPage = 3,
};

// The first stream of each note position, in the container's order.
VXNoteStream* firstStreamAtPosition(const VXNoteStreamContainer* container, int32_t position)
{
    if (!container || !container->streams())
        return nullptr;
    for (const pf::Ref<pf::Object>& object : *container->streams())
        if (auto* stream = pf::as<VXNoteStream>(object.get()); stream && stream->notePosition() == position)
            return stream;
    return nullptr;
}

double dividerHeightAtPosition(const VXNoteStreamContainer* container, int32_t position)
{
    VXNoteStream* stream = firstStreamAtPosition(container, position);
    return stream ? stream->dividerHeight() : 0;
}

pf::Ref<pf::Object> dividerAtPosition(const VXNoteStreamContainer* container, int32_t position, double width)
{
    VXNoteStream* stream = firstStreamAtPosition(container, position);
    return stream ? pf::Ref<pf::Object>(generateDividerForFrameWidth(stream, width)) : nullptr;
}

// Room the page array keeps past the old pages' count for pages an edit
// adds (a Return or a page break adds one).
constexpr size_t kRoomForPagesAnEditAdds = 16;

} // namespace

pf::Ref<VXColumnProviderImp> VXColumnProviderImp::initWithParameters(const VXColumnProviderParameters& parameters)
{
    auto provider = pf::make<VXColumnProviderImp>();
    provider->textModel_ = parameters.textModel;
    auto* pageMap = dynamic_cast<VXPageMapImp*>(parameters.pageMap);
    if (!pageMap)
        VXLog_imp(1, "VXColumnProviderImp: the page map is not layout's; pages are planned on a map of this flow only");
    provider->pageProvider_ = VXPageProvider::initWithDocumentTextPageMapXrefResolverEditableHooterStringEditableHooterPageIndexEditableHooterIsHeaderEditableHooterHeightFloatingElementOverride(
        parameters.textModel ? parameters.textModel->text() : nullptr, pageMap ? pageMap : VXPageMapImp::create().get(),
        parameters.xrefResolver, parameters.editableHooterString, parameters.editableHooterPageIndex,
        parameters.editableHooterIsHeader, parameters.editableHooterHeight,
        dynamic_cast<const VXFloatingElementOverride*>(parameters.floatingElementOverride));
    provider->setupDeviderHeights();
    provider->pagesThatLend_ = parameters.pagesThatLend;
    return provider;
}

VXColumnProviderImp::~VXColumnProviderImp()
{
    // Lent pages nobody settled: they take their counts now, so that the
    // array, wherever it still is, holds what it releases.
    putInLentTail();
    if (lentPages_.empty())
        return;
    VXLog_imp(1, "VXColumnProviderImp: lent pages were not settled; they are retained");
    const std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->objects();
    for (const VXKeptPageRun& run : lentPages_)
        for (uint64_t i = run.start; i < run.start + run.count && i < planned.size(); ++i)
            planned[i]->retain();
}

void VXColumnProviderImp::setupDeviderHeights()
{
    const VXNoteStreamContainer* container = textModel_ ? textModel_->noteStreamContainer() : nullptr;
    maxNoteHeightPercent_ = container && container->heightLimit() ? container->heightLimit()->floatValue() : 0;
    footNoteDeviderHeight_ = dividerHeightAtPosition(container, VXNotePositionBottomOfColumn);
    bottomNoteDeviderHeight_ = dividerHeightAtPosition(container, VXNotePositionBelowText);
    sectionNoteDeviderHeight_ = dividerHeightAtPosition(container, VXNotePositionEndOfSection);
    pageRangeNoteDeviderHeight_ = dividerHeightAtPosition(container, VXNotePositionEndOfPageRange);
    documentNoteDeviderHeight_ = dividerHeightAtPosition(container, VXNotePositionEndOfDocument);
}

const pf::Dictionary* VXColumnProviderImp::textAttributesAtOffset(uint64_t offset) const
{
    const pf::AttributedString* text = textModel_ ? textModel_->text() : nullptr;
    if (!text || text->length() == 0)
        return nullptr;
    return text->attributesAtIndex(std::min<uint64_t>(offset, text->length() - 1), nullptr);
}

VXPlannedPageImp* VXColumnProviderImp::pageBefore(const VXPlannedPageImp* page) const
{
    putInLentTail();
    const uint64_t index = plannedPages_->indexOfObjectIdenticalTo(page);
    return index != pf::NotFound && index > 0 ? static_cast<VXPlannedPageImp*>(plannedPages_->objectAtIndex(index - 1))
                                              : nullptr;
}

// ---- pages, sections and flachtas

void VXColumnProviderImp::loadNextPage(uint64_t offset)
{
    if (currentPage_)
        currentPage_->setNextPageLogicalOffset(offset);
    auto page = VXPlannedPageImp::initWithPageModel(pageProvider_->getNextPageModel());
    putInLentTail();
    plannedPages_->addObject(page);
    currentPage_ = page.get();
}

void VXColumnProviderImp::loadSectionAttributes()
{
    currentSectionAttributes_ = VXEffectiveSectionAttributes::initWithTextAttributes(textAttributesAtOffset(currentColumnOffset_));
    const double width = static_cast<double>(
        currentSectionAttributes_->adjustAndLimitForFrameWidth(currentPage_->pageModel()->contentBoundsSize().width));
    const VXNoteStreamContainer* container = textModel_ ? textModel_->noteStreamContainer() : nullptr;
    currentSectionAttributes_->setFootnoteDivider(dividerAtPosition(container, VXNotePositionBottomOfColumn, width).get());
    currentSectionAttributes_->setBottomNoteDivider(dividerAtPosition(container, VXNotePositionBelowText, width).get());
    currentSectionAttributes_->setSectionNoteDivider(dividerAtPosition(container, VXNotePositionEndOfSection, width).get());
    currentSectionAttributes_->setPageRangeNoteDivider(dividerAtPosition(container, VXNotePositionEndOfPageRange, width).get());
    currentSectionAttributes_->setDocumentNoteDivider(dividerAtPosition(container, VXNotePositionEndOfDocument, width).get());
}

bool VXColumnProviderImp::addFlachtaFirstInSection(VXEngineStateSnapshot* snapshot, bool firstInSection)
{
    const bool pageIsEmpty = currentPage_->flachtaCount() == 0;
    const double spaceAbove = pageIsEmpty ? 0 : currentSectionAttributes_->spaceAboveColumns();
    const pf::Rect flipped =
        VXFlipRectRelativeToSize(currentPage_->uncoveredContentRect(), currentPage_->pageModel()->pageBounds().size);
    if (!(flipped.size.height > spaceAbove))
        return false;
    const VXNoteAreaLimits noteArea{.maxNoteHeightPercent = maxNoteHeightPercent_,
                                    .footNoteDeviderHeight = footNoteDeviderHeight_,
                                    .bottomNoteDeviderHeight = bottomNoteDeviderHeight_,
                                    .sectionNoteDeviderHeight = sectionNoteDeviderHeight_,
                                    .pageRangeNoteDeviderHeight = pageRangeNoteDeviderHeight_,
                                    .documentNoteDeviderHeight = documentNoteDeviderHeight_};
    auto flachta = VXPlannedFlachta::initWithSectionAttributesFlippedBoundingRectSpaceAboveColumnMaxNoteHeightPercentFootNoteDeviderHeightBottomNoteDeviderHeightSectionNoteDeviderHeightPageRangeNoteDeviderHeightDocumentNoteDeviderHeightPageWrapZonesIsTopFlachtaIsFirstOfSection(
        currentSectionAttributes_.get(), flipped, spaceAbove, noteArea, currentPage_->pageWrapZones(), pageIsEmpty,
        firstInSection);
    currentEngineStateSnapshot_ = snapshot;
    currentEngineStateSnapshotHolder_ = pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(snapshot));
    // The notes of a new page restart their counting as a page asks.
    if (pageIsEmpty && snapshot)
        snapshot->didCrossPages();
    flachta->setEngineStateSnapshot(snapshot, currentEngineStateSnapshotHolder_);
    currentPage_->addFlachta(flachta);
    currentFlachta_ = flachta.get();
    return true;
}

void VXColumnProviderImp::selectFirstColumn()
{
    numOfColumnsInFlachta_ = currentFlachta_->columnCount();
    currentColumnIndex_ = 0;
    currentColumn_ = currentFlachta_->columnAtIndex(0);
}

void VXColumnProviderImp::addFlachtaOrKeep(VXEngineStateSnapshot* snapshot, bool firstInSection)
{
    if (addFlachtaFirstInSection(snapshot, firstInSection)) {
        selectFirstColumn();
        return;
    }
    // A page always keeps some content height, so this does not happen with
    // the margins limited; should it, the text goes on in the flachta it is
    // in rather than stopping.
    VXLog_imp(1, "VXColumnProviderImp: no room for a flachta on page %lu; the current flachta goes on",
              currentPage_->pageModel()->pageIndex());
}

void VXColumnProviderImp::addBlankPage(uint64_t offset)
{
    loadNextPage(offset);
    currentPage_->setIsBlank(true);
    currentPage_->addFlachta(VXPlannedFlachta::initDummyFlachtaWithNominalLogicalOffset(offset));
}

// ---- the run

void VXColumnProviderImp::columnProviderStart(VXEngineStateSnapshot* snapshot)
{
    currentColumnOffset_ = 0;
    // Every page is made anew: none read before an earlier edit stays.
    pageProvider_->pageMap()->forgetKeptPagesRead();
    pageProvider_->pageProviderStart();
    loadNextPage(0);
    loadSectionAttributes();
    addFlachtaOrKeep(snapshot, true);
    previousColumn_ = nullptr;
}

void VXColumnProviderImp::addKeptPages(const VXKeptPageStretch& pages, size_t from)
{
    if (from >= pages.size())
        return;
    const uint64_t count = pages.size() - from;
    const uint64_t oldIndex = pages.oldIndex + from;
    std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->mutableObjects();
    const std::vector<pf::Ref<pf::Object>>* old = pagesThatLend_ ? &pagesThatLend_->objects() : nullptr;
    // Room for as many pages as the old ones and a few an edit adds, taken
    // once: the array is not moved as the flow's pages and the kept ones
    // after them come in.
    planned.reserve(std::max<size_t>(planned.size() + count, old ? old->size() + kRoomForPagesAnEditAdds : 0));
    if (!old) {
        planned.insert(planned.end(), pages.oldPages->begin() + int64_t(oldIndex),
                       pages.oldPages->begin() + int64_t(oldIndex + count));
        return;
    }
    // The checks took the kept pages as a stretch of the old pages the line
    // cache holds, which are the lender's (VXRunFlow lends only then): the
    // stretch is the lender's from oldIndex on, and its references are
    // copied in bulk, no page read. A layout whose cache holds other pages
    // than the lender compares each.
    if (pages.oldPages != old || oldIndex + count > old->size()) {
        addKeptPagesComparingEach(pages, from);
        return;
    }
    lendStretch(oldIndex, count);
}

void VXColumnProviderImp::lendStretch(uint64_t oldIndex, uint64_t count)
{
    putInLentTail();
    // The kept pages after the edit that run to the lender's end end this
    // flow's pages (a flow settles once): they are only recorded, so that
    // the settle can splice this flow's pages into the lender's own array
    // rather than copy every kept reference into the new one. The pages
    // kept before the edit (within the first pagesKeptBefore_) are copied:
    // the flow's pages go on after them.
    if (count > 0 && plannedPages_->count() > pagesKeptBefore_ && oldIndex + count == pagesThatLend_->count()) {
        lentTail_ = {plannedPages_->count(), oldIndex, count};
        return;
    }
    copyLentStretch(oldIndex, count);
}

void VXColumnProviderImp::putInLentTail() const
{
    if (lentTail_.count == 0)
        return;
    auto* self = const_cast<VXColumnProviderImp*>(this);
    const VXKeptPageRun tail = std::exchange(self->lentTail_, {});
    self->copyLentStretch(tail.oldStart, tail.count);
}

void VXColumnProviderImp::copyLentStretch(uint64_t oldIndex, uint64_t count)
{
    std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->mutableObjects();
    VXKeptPageRun* last = lentPages_.empty() ? nullptr : &lentPages_.back();
    if (last && last->start + last->count == planned.size() && last->oldStart + last->count == oldIndex)
        last->count += count;
    else
        lentPages_.push_back({planned.size(), oldIndex, count});
    const pf::Ref<pf::Object>* lender = pagesThatLend_->objects().data() + oldIndex;
    std::transform(lender, lender + count, std::back_inserter(planned),
                   [](const pf::Ref<pf::Object>& page) { return pf::Ref<pf::Object>::adopt(page.get()); });
}

void VXColumnProviderImp::addKeptPagesComparingEach(const VXKeptPageStretch& pages, size_t from)
{
    std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->mutableObjects();
    const std::vector<pf::Ref<pf::Object>>& old = pagesThatLend_->objects();
    const std::vector<pf::Ref<pf::Object>>& kept = *pages.oldPages;
    for (size_t i = from; i < pages.size();) {
        const uint64_t at = pages.oldIndex + i;
        size_t same = 0;
        while (i + same < pages.size() && at + same < old.size() && old[at + same].get() == kept[at + same].get())
            ++same;
        if (same == 0) {
            putInLentTail();
            planned.push_back(kept[at]);
            ++i;
            continue;
        }
        lendStretch(at, same);
        i += same;
    }
}

void VXColumnProviderImp::removeLastPage()
{
    if (lentTail_.count > 0) {
        --lentTail_.count;   // never put in: the old pages' count holds it
        return;
    }
    std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->mutableObjects();
    if (planned.empty())
        return;
    if (!lentPages_.empty() && lentPages_.back().start + lentPages_.back().count == planned.size()) {
        planned.back().detach();   // the old pages' count holds it
        if (--lentPages_.back().count == 0)
            lentPages_.pop_back();
    }
    planned.pop_back();
}

void VXColumnProviderImp::columnProviderStartWithKeptPages(const VXKeptPageStretch& pages,
                                                            const std::vector<uint64_t>& rangeStarts,
                                                            const VXPlannedFlachta* lastSectionStart)
{
    pagesKeptBefore_ = pages.size();
    pageProvider_->pageProviderStart();
    // The map's models of these pages are theirs and hold this walk's
    // numbers, indices and range starts already (nothing before the edit
    // moved): the map steps over each range's pages rather than handing
    // every model out again, and starts each later range at its first page
    // (the resume check told which kept pages begin one, so that the pages
    // are not read here for it).
    std::vector<size_t> changed;   // the kept pages not unchanged, by their place in pages, in order
    if (!pages.empty() && pageProvider_->getNextPageModel().get() != pages.front()->pageModel()) {
        VXLog_imp(1, "VXColumnProviderImp: a kept page's model is not the map's");
        changed.push_back(0);
    }
    size_t runStart = 1;   // the pages of the current range not handed out yet begin here
    for (const uint64_t start : rangeStarts) {
        if (start < runStart || start >= pages.size())
            continue;
        handOutModelsOfKeptPages(pages, runStart, start, false, &changed);
        runStart = start + 1;
        startRangeOfKeptPage(pages[start], 0, 0);
        changed.push_back(start);
    }
    handOutModelsOfKeptPages(pages, runStart, pages.size(), false, &changed);
    // The kept pages are the old pages' first ones, at the same places.
    addKeptPages(pages, 0);
    recordKeptPageRuns(0, 0, pages.size(), changed);
    goOnAfterKeptPages(pages, lastSectionStart);
}

void VXColumnProviderImp::keepSettledPages(const VXKeptPageStretch& pages, int64_t delta,
                                           const std::vector<int64_t>& rangeNumberShifts)
{
    if (pages.empty() || plannedPages_->count() == 0)
        return;
    const uint64_t oldIndex = pages.oldIndex;
    // The kept pages move with the text: their offsets follow the shifts of
    // their pieces, which move by the edit's change of length (most kept
    // pages followed theirs already; the others follow them as moved).
    // They take the models the map hands out for their indices: their own,
    // or those of the indices they moved to.
    VXShiftPieces& pieces = pageProvider_->pageMap()->shiftPieces();
    pieces.giveShiftsFrom(oldIndex);
    pieces.moveFrom(oldIndex, delta);
    // The pieces stand in the order of the last flow's pages: the piece
    // holding each kept page is read in step with the pages.
    const std::vector<VXShiftPieces::Piece>& pieceList = pieces.pieces();
    size_t piece = 0;
    const auto seekPiece = [&pieceList, &piece, oldIndex](size_t kept) {
        while (piece + 1 < pieceList.size() && pieceList[piece + 1].first <= oldIndex + kept)
            ++piece;
    };
    const VXPlannedFlachta* lastSectionStart = nullptr;
    const auto move = [delta, &lastSectionStart](VXPlannedPageImp* page, VXOffsetShift* shift) {
        page->followOffsetShift(shift, delta);
        if (const VXPlannedFlachta* start = page->keptLastSectionStart())
            lastSectionStart = start;
    };
    std::vector<size_t> changed;   // the kept pages not unchanged, by their place in pages, in order
    seekPiece(0);
    move(pages.front(), pieceList.empty() ? nullptr : pieceList[piece].shift.get());
    // Only the line this flow began the page with may have told the notes
    // of other places.
    pages.front()->tellNotesWhereTheyStand();
    pages.front()->takeKeptPageModel(pf::Ref<VXNewPageModel>(currentPage_->pageModel()));
    changed.push_back(0);   // it took the model of the page this flow began
    const uint64_t start = plannedPages_->count() - 1;
    removeLastPage();
    plannedPages_->addObject(pf::Ref<pf::Object>(pages.front()));
    // Pages that followed the shift already took their models when they
    // began to, and those models move with them: where the map would hand
    // each its own model again, with the number and index it has, it steps
    // over a run of them.
    size_t rangeStarts = 0;
    size_t runStart = 1;   // pages that followed the shift already, their models not handed out yet
    for (size_t i = 1; i < pages.size();) {
        seekPiece(i);
        VXOffsetShift* shift = pieceList.empty() ? nullptr : pieceList[piece].shift.get();
        const size_t pieceEnd = piece + 1 < pieceList.size()
                                    ? std::min<size_t>(pages.size(), pieceList[piece + 1].first - oldIndex)
                                    : pages.size();
        // A piece that begins and ends among the kept pages, and whose
        // shift counts its own pages alone, is stepped over when the count
        // says that every page of it follows already.
        if (piece + 1 < pieceList.size() && pieceList[piece].first == oldIndex + i &&
            pieceList[piece + 1].first - oldIndex < pages.size() && pieceList[piece].countsItsPagesAlone &&
            allPagesFollowAlready(pages, i, pieceEnd, shift)) {
            i = pieceEnd;   // nothing to do for any of them: they stay in the run
            continue;
        }
        for (; i < pieceEnd; ++i) {
            pages.prefetch(i + kVXPrefetchDistance);
            VXPlannedPageImp* page = pages[i];
            const bool followedAlready = page->followsOffsetShift(shift);
            move(page, shift);
            if (page->beginsPageRange()) {
                handOutModelsOfKeptPages(pages, runStart, i, true, &changed);
                const int64_t numberShift =
                    rangeStarts < rangeNumberShifts.size() ? rangeNumberShifts[rangeStarts] : 0;
                ++rangeStarts;
                startRangeOfKeptPage(page, delta, numberShift);
                changed.push_back(i);
                runStart = i + 1;
            } else if (!followedAlready) {
                handOutModelsOfKeptPages(pages, runStart, i, true, &changed);
                if (page->takeKeptPageModel(pageProvider_->getNextPageModel()))
                    changed.push_back(i);
                runStart = i + 1;
            }
        }
    }
    handOutModelsOfKeptPages(pages, runStart, pages.size(), true, &changed);
    addKeptPages(pages, 1);
    recordKeptPageRuns(start, oldIndex, pages.size(), changed);
    pieces.keep(pagesKeptBefore_, oldIndex, start, start + pages.size());
    keptSettledPages_ = true;
    goOnAfterKeptPages(pages, lastSectionStart);
}

void VXColumnProviderImp::handOutModelsOfKeptPages(const VXKeptPageStretch& pages, size_t from, size_t to,
                                                    bool takeModels, std::vector<size_t>* changed)
{
    if (from >= to)
        return;
    // The map steps over the run only when its models carry the indices
    // that follow: then the edited header's page is among them exactly when
    // its index lies between theirs.
    VXNewPageModel* first = pages[from]->pageModel();
    VXNewPageModel* last = pages[to - 1]->pageModel();
    if (first && last && pageProvider_->handsOutStoredPageModelsBetween(first, last) &&
        pageProvider_->pageMap()->stepOverUnchangedPages(to - from, first, last))
        return;
    for (size_t i = from; i < to; ++i) {
        // The map numbers each model it hands out and the page takes it
        // into its summary (a page that moved takes the model of a
        // neighbour): pages, models and summaries lie scattered, so those
        // ahead are asked for now.
        pages.prefetch(i + 2 * kVXPrefetchDistance);
        if (i + kVXPrefetchDistance < to)
            pages[i + kVXPrefetchDistance]->prefetchModelAndSummary();
        pf::Ref<VXNewPageModel> model = pageProvider_->getNextPageModel();
        VXPlannedPageImp* page = pages[i];
        if (takeModels) {
            if (page->takeKeptPageModel(model))
                changed->push_back(i);
        } else if (model.get() != page->pageModel()) {
            VXLog_imp(1, "VXColumnProviderImp: a kept page's model is not the map's");
            changed->push_back(i);
        }
    }
}

// Every page of the stretch [from, to) of a piece follows the piece's
// shift already and none begins a page range or holds a section's start:
// the shift counts its followers, and the piece's pages are the only ones
// that may follow it, so a count of the stretch's length says so without
// reading the pages between (its ends are read, as a check).
bool VXColumnProviderImp::allPagesFollowAlready(const VXKeptPageStretch& pages, size_t from, size_t to,
                                                const VXOffsetShift* shift)
{
    return shift && shift->followingPages() == to - from && shift->followingPagesToRead() == 0 &&
           pages[from]->followsOffsetShift(shift) && pages[to - 1]->followsOffsetShift(shift);
}

void VXColumnProviderImp::recordKeptPageRuns(uint64_t start, uint64_t oldStart, size_t count, std::vector<size_t> changed)
{
    // The run goes on in the last kept page, and keep rules may take lines
    // back from the page before it: neither counts as unchanged.
    constexpr size_t kPagesTheRunMayReach = 2;
    const size_t end = count > kPagesTheRunMayReach ? count - kPagesTheRunMayReach : 0;
    std::sort(changed.begin(), changed.end());
    changed.push_back(end);
    size_t from = 0;   // the first page of the run not recorded yet
    for (const size_t page : changed) {
        const size_t to = std::min(page, end);
        if (to > from)
            keptPageRuns_.push_back({start + from, oldStart + from, to - from});
        from = std::max(from, page + 1);
        if (from >= end)
            break;
    }
}

// A kept page that began a page range: the map starts the range again
// where its start moved to, and the page's number, taken on to the side
// the range asked for when the last flow made the page, is taken on again
// (moved by numberShift, as the range's pages move).
void VXColumnProviderImp::startRangeOfKeptPage(VXPlannedPageImp* page, int64_t delta, int64_t numberShift)
{
    VXNewPageModel* old = page->pageModel();
    const int64_t number = old->pageNumber() + numberShift;
    pageProvider_->loadPageModelForOffset(uint64_t(int64_t(old->pageRangeStart()) + delta));
    pf::Ref<VXNewPageModel> model = pageProvider_->getNextPageModel();
    if (model && model->pageNumber() + 1 == number) {
        model->setPageNumber(number);
        pageProvider_->pageMap()->skipPageNumber();
    }
    if (!model || model->pageNumber() != number || model.get() != old)
        VXLog_imp(1, "VXColumnProviderImp: a kept page's range does not hand out its model");
    page->takeKeptPageModel(model);
}

void VXColumnProviderImp::goOnAfterKeptPages(const VXKeptPageStretch& pages,
                                             const VXPlannedFlachta* lastSectionStart)
{
    currentPage_ = pages.back();
    currentFlachta_ = currentPage_->lastFlachta();
    currentSectionAttributes_ = pf::Ref<VXEffectiveSectionAttributes>(currentFlachta_->sectionAttributes());
    currentEngineStateSnapshot_ = currentFlachta_->engineStateSnapshot();
    currentEngineStateSnapshotHolder_ = pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(currentEngineStateSnapshot_));
    numOfColumnsInFlachta_ = currentFlachta_->columnCount();
    currentColumnIndex_ = numOfColumnsInFlachta_ - 1;
    currentColumn_ = currentFlachta_->columnAtIndex(currentColumnIndex_);
    previousColumn_ = nullptr;
    didCrossPagesForPreviousColumn_ = false;
    // Where the current section began, as its first flachta shows.
    currentColumnOffset_ = lastSectionStart ? lastSectionStart->logicalOffset() : 0;
    currentPage_->forgetKeptPageSummary();   // the run may lay out more into it
}

// The pages this flow laid out after those it kept before its edit (it
// kept none after it) begin to follow shifts of their own pieces, while
// they are at hand: the first edit before them moves them by their
// pieces' shifts rather than visiting each. The page the flow ended on is
// left out (the next flow may lay out more into it). No later edit moves
// the old pages after the kept ones by their pieces.
void VXColumnProviderImp::followShiftsOfFreshPieces()
{
    VXShiftPieces& pieces = pageProvider_->pageMap()->shiftPieces();
    pieces.keepBefore(pagesKeptBefore_);
    putInLentTail();
    const uint64_t end = plannedPages_->count() > 0 ? plannedPages_->count() - 1 : 0;
    if (end <= pagesKeptBefore_)
        return;
    const std::vector<VXOffsetShift*> shifts = pieces.addPieces(pagesKeptBefore_, end);
    const std::vector<pf::Ref<pf::Object>>& planned = plannedPages_->objects();
    for (uint64_t i = pagesKeptBefore_; i < end; ++i)
        if (auto* page = static_cast<VXPlannedPageImp*>(planned[i].get()))
            page->beginFollowingOffsetShift(shifts[(i - pagesKeptBefore_) / VXShiftPieces::kPagesPerPiece]);
}

void VXColumnProviderImp::columnProviderEnd(uint64_t offset)
{
    if (currentPage_)
        currentPage_->setNextPageLogicalOffset(offset);
    if (!keptSettledPages_)
        followShiftsOfFreshPieces();
    else
        pageProvider_->pageMap()->shiftPieces().flowEndedAt(pageCount());
    pageProvider_->pageProviderEnd();
    if (currentFlachta_)
        currentFlachta_->setNominalLogicalOffset(offset);
}

VXPlannedColumn* VXColumnProviderImp::previousColumn(bool* onPreviousPage) const
{
    if (onPreviousPage)
        *onPreviousPage = didCrossPagesForPreviousColumn_;
    return previousColumn_;
}

QString VXColumnProviderImp::pageNumberString() const
{
    return currentPage_ ? currentPage_->pageModel()->getPageNumberString() : QString();
}

// ---- breaks

bool VXColumnProviderImp::flushCurrentColumnEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot)
{
    previousColumn_ = currentColumn_;
    if (currentColumn_)
        currentColumn_->setNominalLogicalOffset(offset);
    if (currentColumnIndex_ + 1 < numOfColumnsInFlachta_) {
        ++currentColumnIndex_;
        currentColumn_ = currentFlachta_->columnAtIndex(currentColumnIndex_);
        didCrossPagesForPreviousColumn_ = false;
        return false;
    }
    didCrossPagesForPreviousColumn_ = true;
    loadNextPage(offset);
    addFlachtaOrKeep(snapshot, false);
    return true;
}

void VXColumnProviderImp::pageBreakEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot)
{
    previousColumn_ = nullptr;
    if (currentFlachta_)
        currentFlachta_->setNominalLogicalOffset(offset);
    loadNextPage(offset);
    addFlachtaOrKeep(snapshot, false);
}

void VXColumnProviderImp::pageStyleBreakEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot)
{
    previousColumn_ = nullptr;
    if (currentFlachta_)
        currentFlachta_->setNominalLogicalOffset(offset);
    const pf::Dictionary* attributes = textAttributesAtOffset(offset);
    const int32_t rangeStart = VXAttributeEnumValue(attributes ? attributes->objectForKey(kPageSectionStartOn) : nullptr);
    const int32_t sectionStart =
        rangeStart == kRangeStartsOnAnyPage
            ? VXAttributeEnumValue(attributes ? attributes->objectForKey(kSectionStartOnKey) : nullptr)
            : kSectionStartsOnSamePage;
    const bool wantsOdd = rangeStart == kRangeStartsOnOddPage || sectionStart == kSectionStartsOnNextOddPage;
    const bool wantsEven = rangeStart == kRangeStartsOnEvenPage || sectionStart == kSectionStartsOnNextEvenPage;

    const bool currentIsOdd = currentPage_ && currentPage_->pageModel()->isOddPage();
    if ((wantsOdd && currentIsOdd) || (wantsEven && currentPage_ && !currentIsOdd))
        addBlankPage(offset);

    pageProvider_->loadPageModelForOffset(offset);
    currentColumnOffset_ = offset;
    loadNextPage(offset);
    // A range restarting its numbering can still start on the wrong side:
    // its first page takes the next number, and so do the pages after it.
    VXNewPageModel* model = currentPage_->pageModel();
    if ((wantsOdd && !model->isOddPage()) || (wantsEven && model->isOddPage())) {
        model->setPageNumber(model->pageNumber() + 1);
        pageProvider_->pageMap()->skipPageNumber();
    }
    loadSectionAttributes();
    addFlachtaOrKeep(snapshot, true);
}

void VXColumnProviderImp::startSectionOnNewPage(uint64_t offset, VXEngineStateSnapshot* snapshot)
{
    if (currentFlachta_)
        currentFlachta_->setNominalLogicalOffset(offset);
    loadNextPage(offset);
    currentColumnOffset_ = offset;
    loadSectionAttributes();
    addFlachtaOrKeep(snapshot, true);
}

void VXColumnProviderImp::sectionBreakEngineStateSnapshotContinueWithPage(uint64_t offset, VXEngineStateSnapshot* snapshot,
                                                                         bool continueWithPage)
{
    const pf::Dictionary* attributes = textAttributesAtOffset(offset);
    const int32_t start = VXAttributeEnumValue(attributes ? attributes->objectForKey(kSectionStartOnKey) : nullptr);
    previousColumn_ = nullptr;
    if (start == kSectionStartsOnSamePage && continueWithPage) {
        if (currentFlachta_)
            currentFlachta_->setNominalLogicalOffset(offset);
        currentColumnOffset_ = offset;
        loadSectionAttributes();
        bool samePage = addFlachtaFirstInSection(snapshot, true);
        if (!samePage) {
            loadNextPage(offset);
            loadSectionAttributes();
            addFlachtaOrKeep(snapshot, true);
        } else {
            selectFirstColumn();
        }
        // A section below another on the same page is tried out: the
        // engine may still move it to a page of its own.
        currentColumn_->setBelongsToExperimentalFlachta(samePage);
        return;
    }
    const bool currentIsOdd = currentPage_ && currentPage_->pageModel()->isOddPage();
    if ((start == kSectionStartsOnNextEvenPage && currentPage_ && !currentIsOdd)
        || (start == kSectionStartsOnNextOddPage && currentIsOdd))
        addBlankPage(offset);
    startSectionOnNewPage(offset, snapshot);
}

void VXColumnProviderImp::abandonCurrentFlachta(VXEngineStateSnapshot* snapshot)
{
    VXPlannedFlachta* last = currentPage_->lastFlachta();
    const bool firstOfSection = last && last->isFirstOfSection();
    currentPage_->removeLastFlachta();
    loadNextPage(currentColumnOffset_);
    addFlachtaOrKeep(snapshot, firstOfSection);
}

void VXColumnProviderImp::abandonPreviousColumnFlachta(VXEngineStateSnapshot* snapshot)
{
    bool firstOfSection = false;
    if (currentColumnIndex_ != 0) {
        // The previous column is in the current flachta.
        firstOfSection = currentFlachta_->isFirstOfSection();
        currentPage_->removeLastFlachta();
        loadNextPage(currentColumnOffset_);
    } else {
        VXPlannedPageImp* previousPage = pageBefore(currentPage_);
        if (previousPage) {
            VXPlannedFlachta* last = previousPage->lastFlachta();
            firstOfSection = last && last->isFirstOfSection();
            previousPage->removeLastFlachta();
        }
        currentPage_->removeLastFlachta();
    }
    addFlachtaOrKeep(snapshot, firstOfSection);
}
