#include "layout/engine/VXReflowSettlePoint.h"

#include "document/maps/VXAutotitleMap.h"
#include "foundation/containers/VXPrefetch.h"
#include "layout/engine/VXReflowResumePoint.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPageRangeImp.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "strikes/lines/VXLineStrike.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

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

// Every end note waiting is laid out as the last flow set it: its text
// unchanged since. The kept pages hold the notes where their range ends,
// and an edited note's reference stands before the join (the damage ends
// before it), so an edited note of the range is among those waiting.
bool waitingEndnotesStandAsSet(const VXEngineWaitingEndnotes& waiting)
{
    return VXNoteLayoutImp::noneEditedSinceLaidOut(waiting.document) &&
           VXNoteLayoutImp::noneEditedSinceLaidOut(waiting.section) &&
           VXNoteLayoutImp::noneEditedSinceLaidOut(waiting.pageRange);
}

// The state both pages were begun with is the same, the end notes waiting
// included.
bool sameBeginning(const VXEngineStateSnapshotImp* now, const VXEngineStateSnapshotImp* before)
{
    return now->lastLine() && now->lastLine() == before->lastLine() && noListRunning(now) && noListRunning(before) &&
           sameKeepState(now->keepState(), before->keepState()) && now->noteState() && before->noteState() &&
           now->noteState()->isEqual(before->noteState()) &&
           now->noteStateBeforeCrossingPages()->isEqual(before->noteStateBeforeCrossingPages()) &&
           now->waitingEndnotes().isEqual(before->waitingEndnotes()) && waitingEndnotesStandAsSet(now->waitingEndnotes());
}

// Both pages began inside the notes set at the document's end, with the
// same chunk of the same note, the same notes to set with the same
// numbers, each laid out as the last flow set it, and the same counters:
// the rest of the notes, and so the pages, come out as they did. (The
// lines before the notes are not compared: the flow laid the last of them
// again, and nothing after reads them.)
bool sameBeginningInsideTheEndnotes(const VXEngineStateSnapshotImp* now, const VXEngineStateSnapshotImp* before)
{
    return now->endnoteFlushPlace() == before->endnoteFlushPlace() && now->noteState() && before->noteState() &&
           now->noteState()->isEqual(before->noteState()) &&
           now->waitingEndnotes().isEqual(before->waitingEndnotes()) && waitingEndnotesStandAsSet(now->waitingEndnotes());
}

// The old page before the join still ends with the line its successor's
// snapshot saw, with no table going on across the join. A section or page
// range may begin at the join when the line before it broke the section
// or page style (a page of its own, then: the page began with the
// section, as the new one did).
bool plainJoin(const VXPlannedPageImp* last, const VXPlannedPageImp* page, const VXEngineStateSnapshotImp* snapshot)
{
    if (last->isBlank() || last->flachtaCount() == 0)
        return false;
    const VXPlannedFlachta* lastFlachta = last->lastFlachta();
    VXLineStrike* lastLine = lastFlachta->columnAtIndex(lastFlachta->columnCount() - 1)->lastLine();
    if (!lastLine || lastLine != snapshot->lastLine())
        return false;
    const uint32_t flags = lastLine->layoutLineFlags();
    const bool sectionJoin = (flags & (VXLineFlagSectionBreak | VXLineFlagPageStyleBreak)) && !(flags & VXLineFlagTableLine);
    if (page->flachtaAtIndex(0)->isFirstOfSection() != sectionJoin ||
        (!sectionJoin && reflowpages::kindOfPageEnd(flags) == VXReflowResumePoint::Kind::none))
        return false;
    const VXLineOffset start = page->startLineOffset();
    return start.secondaryOffset == 0 && start.logicalOffset == last->endLineOffset().logicalOffset &&
           !reflowpages::beganWithWaitingNotes(page);
}

// Layout's own page at the index of the old pages, told by its type as
// most are; any other object as the cache tells it.
VXPlannedPageImp* keptPageAt(const VXLineCacheImp& cache, const std::vector<pf::Ref<pf::Object>>& pages, uint64_t index)
{
    pf::Object* object = pages[index].get();
    if (object && typeid(*object) == typeid(VXPlannedPageImp))
        return static_cast<VXPlannedPageImp*>(object);
    return cache.plannedPageAtIndex(index)->plannedPageImp();
}

// Adds the stretch after the last, as one with it where it goes on with
// the same reads at the next index: the keep hands pages over in pieces
// that lie one after another, and a stretch cut at each would make every
// later check step through the pieces.
void addStretch(std::vector<VXSettledPagesRead::Stretch>* stretches, const VXSettledPagesRead::Stretch& stretch)
{
    if (!stretches->empty()) {
        VXSettledPagesRead::Stretch& last = stretches->back();
        if (last.reads == stretch.reads && last.end() == stretch.first && last.offset + last.count == stretch.offset) {
            last.count += stretch.count;
            return;
        }
    }
    stretches->push_back(stretch);
}

// What the check gathers of the kept pages as it goes: the pages, their
// lines and notes, and what it read (or took as read) of them for the next
// flow's check. The objects a page's text wraps around stand in the lines
// of its own columns and move with them; its floating elements are its
// model's.
class KeptPagesGathered {
public:
    // readsAll: nothing was read before, so every page is read now.
    KeptPagesGathered(uint64_t pages, bool readsAll, VXReflowSettlePoint* point)
        : point_(point), pages_(pages), readsAll_(readsAll)
    {
    }

    // A page read now. Only layout's own page in the array is kept as
    // read (an object of another type is asked of the cache each time).
    void addRead(VXPlannedPageImp* page, const pf::Object* object, uint64_t index)
    {
        const uint64_t lines = page->keptLineCount();
        const bool notes = page->keptPageHasNotes();
        point_->keptLineCount += lines;
        point_->keptPagesHaveNotes = point_->keptPagesHaveNotes || notes;
        if (!object || typeid(*object) != typeid(VXPlannedPageImp))
            return;
        if (!reads_) {
            reads_ = std::make_shared<VXSettledPagesRead::Reads>();
            if (readsAll_)   // (the first edit after opening reads the rest of the book)
                reserve(*reads_, pages_);
        }
        reads_->objects.push_back(object);
        reads_->models.push_back(page->pageModel());
        reads_->linesBefore.push_back(reads_->linesBefore.back() + lines);
        reads_->notesBefore.push_back(reads_->notesBefore.back() + (notes ? 1 : 0));
        std::vector<VXSettledPagesRead::Stretch>& read = point_->read;
        if (!read.empty() && read.back().reads == reads_ && read.back().end() == index)
            ++read.back().count;
        else
            read.push_back({reads_, reads_->objects.size() - 1, 1, index});
    }

    // The pages of a stretch read before, from its page `from` on, that
    // still stand at the indices from `index` on (at most `most`): the same
    // objects in the array, holding the map's models (told by their type
    // when they were read), their lines and notes taken from the stretch's
    // sums. Answers how many.
    // modelsStand: the map changed no model since the stretch's were
    // compared with its own, so they are not compared again.
    uint64_t takeStanding(const VXSettledPagesRead::Stretch& stretch, uint64_t from, uint64_t index, uint64_t most,
                          const std::vector<pf::Ref<pf::Object>>& objects, const pf::Ref<VXNewPageModel>* models,
                          bool modelsStand)
    {
        const uint64_t n = std::min(most, stretch.count - from);
        const pf::Object* const* readObjects = stretch.reads->objects.data() + stretch.offset + from;
        const pf::Ref<pf::Object>* standing = objects.data() + index;
        uint64_t same = 0;
        if (modelsStand) {
            while (same < n && standing[same].get() == readObjects[same])
                ++same;
        } else {
            const VXNewPageModel* const* readModels = stretch.reads->models.data() + stretch.offset + from;
            while (same < n && standing[same].get() == readObjects[same] && models[same].get() == readModels[same])
                ++same;
        }
        if (same == 0)
            return 0;
        point_->keptLineCount += stretch.linesOf(from, same);
        point_->keptPagesHaveNotes = point_->keptPagesHaveNotes || stretch.notesOn(from, same);
        addStretch(&point_->read, {stretch.reads, stretch.offset + from, same, index});
        return same;
    }

private:
    static void reserve(VXSettledPagesRead::Reads& reads, uint64_t pages)
    {
        reads.objects.reserve(pages);
        reads.models.reserve(pages);
        reads.linesBefore.reserve(pages + 1);
        reads.notesBefore.reserve(pages + 1);
    }

    VXReflowSettlePoint* point_;
    uint64_t pages_;
    bool readsAll_;
    // The pages this check reads, shared by the stretches that hold them
    // (made for the first).
    std::shared_ptr<VXSettledPagesRead::Reads> reads_;
};

// The stretch read before that holds the index, moving `at` on to it;
// none when no stretch does.
const VXSettledPagesRead::Stretch* stretchHolding(const VXSettledPagesRead& earlier, size_t* at, uint64_t index)
{
    const std::vector<VXSettledPagesRead::Stretch>& stretches = earlier.stretches;
    while (*at < stretches.size() && stretches[*at].end() <= index)
        ++*at;
    return *at < stretches.size() && stretches[*at].first <= index ? &stretches[*at] : nullptr;
}

// The page's first line, none when its columns hold none.
const VXLineStrike* firstLineOfPage(const VXPlannedPageImp* page)
{
    for (const VXPlannedColumn* column : page->keptPageSummary().columns)
        if (const pf::Array* lines = column->mainFrameLines(); lines && lines->count())
            return static_cast<const VXLineStrike*>(lines->objectAtIndex(0));
    return nullptr;
}

// A paragraph going on across the join has as many lines before it as in
// the last flow: the kept lines are counted from its start (keep rules
// read the count). Lines are shared between flows, and this flow has
// counted the page's first line again when it asked for it: the count of
// the last flow is the one the page's summary took, which must have been
// made before (summaryMadeBefore).
bool paragraphCountedAlike(const VXPlannedPageImp* page, const VXEngineStateSnapshotImp* now, bool summaryMadeBefore)
{
    const VXLineStrike* first = firstLineOfPage(page);
    const auto* last = dynamic_cast<const VXLineStrike*>(now->lastLine());
    if (!first || (first->layoutLineFlags() & VXLineFlagParagraphStart))
        return true;
    return summaryMadeBefore && last &&
           page->keptPageSummary().firstLineIndexInParagraph == last->layoutLineIndexInParagraph() + 1;
}

// An object the text wraps around is placed in a column before its line;
// when the line then does not fit, the line goes on in the next column and
// the object stays. Each object of the page's first line (which begins at
// offset) stands on the page in the last flow exactly when this flow has
// not placed it yet.
bool firstLineObjectsStandAlike(const VXPlannedPageImp* page, uint64_t offset, uint64_t objectsPlacedUpTo)
{
    const VXPlannedPageImp::KeptPageSummary& summary = page->keptPageSummary();
    const VXLineStrike* first = firstLineOfPage(page);
    const pf::Array* objects =
        first && (first->layoutLineFlags() & VXLineFlagWrappableInlines) ? first->layoutLineWrappableInlines() : nullptr;
    if (!objects)
        return true;
    for (const pf::Ref<pf::Object>& object : *objects) {
        auto* element = dynamic_cast<VXWrapableInlineElement*>(object.get());
        if (!element)
            continue;
        const bool placed = offset + element->offsetInLine() < objectsPlacedUpTo;
        const bool onPage = std::find(summary.wrappedInlines.begin(), summary.wrappedInlines.end(), element) !=
                            summary.wrappedInlines.end();
        if (placed == onPage)
            return false;
    }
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

// The old page that began where the new page begins (oldOffset, the
// offset before the edit); the one of the new page's index first, as most
// edits move no page. NotFound when none did.
uint64_t oldPageStartingAt(const VXLineCacheImp& cache, uint64_t pageIndex, uint64_t oldOffset)
{
    const uint64_t count = cache.numberOfPlannedPages();
    auto startOf = [&cache](uint64_t index) { return cache.plannedPageAtIndex(index)->startLineOffset().logicalOffset; };
    if (pageIndex < count && startOf(pageIndex) == oldOffset)
        return pageIndex;
    uint64_t below = 1, above = count;
    while (below < above) {
        const uint64_t middle = below + (above - below) / 2;
        if (startOf(middle) < oldOffset)
            below = middle + 1;
        else
            above = middle;
    }
    // A blank page shares its offset with the page after it.
    for (; below < count && startOf(below) == oldOffset; ++below)
        if (VXPlannedPageImp* page = cache.plannedPageAtIndex(below)->plannedPageImp(); page && !page->isBlank())
            return below;
    return pf::NotFound;
}

// The two models give text the same room: the same paper, content area
// and header and footer room.
bool pageModelsGiveTextTheSameRoom(const VXNewPageModel* a, const VXNewPageModel* b)
{
    bool aHeader = false, aFooter = false, bHeader = false, bFooter = false;
    double aHeaderHeight = 0, aFooterHeight = 0, bHeaderHeight = 0, bFooterHeight = 0;
    a->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&aHeader, &aHeaderHeight, &aFooter, &aFooterHeight);
    b->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&bHeader, &bHeaderHeight, &bFooter, &bFooterHeight);
    return a->pageBounds() == b->pageBounds() && a->calcContentBounds() == b->calcContentBounds() &&
           aHeader == bHeader && aFooter == bFooter && aHeaderHeight == bHeaderHeight && aFooterHeight == bFooterHeight;
}

bool pageModelsLayOutAlike(const VXNewPageModel* a, const VXNewPageModel* b)
{
    return !a->isFirstPageInRange() && !b->isFirstPageInRange() && pageModelsGiveTextTheSameRoom(a, b);
}

// Whether a model gives text the same room on the other side, as it would
// with a number one more (facing margins and odd and even headers and
// footers are read from the number). A header or footer edited on the page
// stands for its side only: refused. Pages of one range share their
// attributes, paper and margins, so the answer is kept for the next page
// of the same kind.
class OtherSideCheck {
public:
    bool laysOutAlike(const VXNewPageModel* model)
    {
        if (model->hasHeaderOverride() || model->hasFooterOverride())
            return false;
        if (checked_ && model->attributes() == attributes_ && model->isFirstPageInRange() == first_ &&
            model->pageBounds() == bounds_ && model->rtlBinding() == rtl_ && VXPageMarginsEqual(model->margins(), margins_))
            return alike_;
        pf::Ref<VXNewPageModel> other = VXNewPageModel::initWithNewPageModel(model);
        other->setPageNumber(model->pageNumber() + 1);
        checked_ = true;
        attributes_ = model->attributes();
        first_ = model->isFirstPageInRange();
        bounds_ = model->pageBounds();
        rtl_ = model->rtlBinding();
        margins_ = model->margins();
        alike_ = pageModelsGiveTextTheSameRoom(model, other.get());
        return alike_;
    }

private:
    bool checked_ = false;
    const VXEffectivePageAttributes* attributes_ = nullptr;
    bool first_ = false;
    pf::Rect bounds_;
    bool rtl_ = false;
    VXPageMargins margins_;
    bool alike_ = false;
};

// Where the page range or section the page begins asks to start: on an
// odd or even page (a blank page comes before it when the page before is
// on that side). A range asking for any page goes by its section's wish.
bool startAsksForASide(const VXPlannedPageImp* page)
{
    // (no band of the page begins a section: the summary says so at once)
    if (!page->keptLastSectionStart() || page->isBlank() || page->flachtaCount() == 0 ||
        !page->flachtaAtIndex(0)->isFirstOfSection())
        return false;
    constexpr int32_t rangeStartsOnAnyPage = 0, sectionStartsOnNextEvenPage = 2, sectionStartsOnNextOddPage = 3;
    const VXNewPageModel* model = page->pageModel();
    if (model->isFirstPageInRange() && model->attributes() &&
        model->attributes()->pageRangeStartOn() != rangeStartsOnAnyPage)
        return true;
    const VXEffectiveSectionAttributes* section = page->flachtaAtIndex(0)->sectionAttributes();
    const int32_t start = section ? section->sectionStartOn() : 0;
    return start == sectionStartsOnNextEvenPage || start == sectionStartsOnNextOddPage;
}

// Floating elements stand on a page of their range by its index there: a
// page that moves to another index may keep its lines only where neither
// index has any.
bool floatingElementsStayAway(const VXPlannedPageImp* page, const VXPageRangeImp* range, int64_t shift)
{
    // (the model's flag: its array of them lies apart from it)
    const VXNewPageModel* model = page->pageModel();
    if (model->hasPlannedFloatingElements())
        return false;
    const VXFloatingElementsContainer* elements = range->floatingElements();
    const int64_t index = int64_t(model->indexInPageRange()) + shift;
    if (!elements || index < 0)
        return true;
    const auto* there = elements->floatingElementsForPageIndexInPageRange(uint64_t(index));
    return !there || there->empty();
}

// Kept pages that move by shift pages (the new flow added or took out
// pages before them) take the models of the indices they move to; those
// must lay out alike. Those of the new page's range take its models of
// other indices: the models of one side (odd or even) lay out alike but
// for the first and for floating elements. The pages of later ranges keep
// their models (by index in the range) and take new numbers: a range that
// starts its numbering again gives its pages their old ones, one that
// numbers on moves them as the pages before it moved (rangeNumberShifts).
// A number moved by an odd count turns the page to the other side: its
// model must lay out alike there, and no blank page may stand among the
// kept pages nor a start that asks for a side follow such a page (the
// blank page before it would come or go). No kept page may show a page
// number or the page count: its lines were set for the old number. The
// old models of the first pages may have gone to new pages already, so
// each kept page must hold the next page's offset and its number itself.
bool shiftedPagesMayBeKept(const VXKeptPageStretch& kept, const VXPageMapImp* map, int64_t shift,
                           const VXPlannedPageImp* newPage, std::vector<int64_t>* rangeNumberShifts)
{
    const VXPageRangeImp* range = map->currentPageRange();
    if (!range)
        return false;
    int64_t numberShift = newPage->pageModel()->pageNumber() - kept.front()->keptPageSummary().pageNumber;
    OtherSideCheck otherSide;
    if ((numberShift & 1) != 0 && (!pageModelsLayOutAlike(newPage->pageModel(), kept.front()->pageModel()) ||
                                   !otherSide.laysOutAlike(newPage->pageModel())))
        return false;
    bool inTheNewPagesRange = true;
    for (uint64_t i = 0; i < kept.size(); ++i) {
        // Each page's model and summary are read (its range, side, floating
        // elements and page numbers): they lie scattered, so those a dozen
        // pages ahead are asked for while this page's are read.
        if (i + kVXPrefetchDistance < kept.size())
            kept[i + kVXPrefetchDistance]->prefetchModelAndSummary();
        const VXPlannedPageImp* page = kept[i];
        if (page->keptPageSummary().showsPageNumbers)
            return false;
        const VXNewPageModel* model = page->pageModel();
        if (i != 0) {
            if ((numberShift & 1) != 0 && startAsksForASide(page))
                return false;
            if (model->isFirstPageInRange()) {
                if (model->attributes() && model->attributes()->pageNumberingRestartOn())
                    numberShift = 0;
                rangeNumberShifts->push_back(numberShift);
                inTheNewPagesRange = false;
            }
        }
        if ((numberShift & 1) != 0 && (page->isBlank() || !otherSide.laysOutAlike(model)))
            return false;
        if (inTheNewPagesRange && !floatingElementsStayAway(page, range, shift))
            return false;
    }
    return true;
}

} // namespace

VXReflowSettlePoint VXReflowSettlePoint::find(const VXLineCacheImp& cache, const VXPageProvider& pageProvider,
                                              VXAutotitleMap* autotitles,
                                              uint64_t pageIndex, const VXPlannedPageImp* newPage, uint64_t offset,
                                              bool waitingNoteChunks, uint64_t wrappedObjectsPlacedUpTo,
                                              const VXSettledPagesRead* earlier)
{
    VXReflowSettlePoint point;
    const uint64_t changedEnd = cache.changedTextEnd();
    if (changedEnd == 0 || offset < changedEnd || waitingNoteChunks || pageIndex == 0 ||
        !pageProvider.mayKeepPagesFromIndex(pageIndex))
        return point;
    const int64_t oldOffset = int64_t(offset) - cache.textDelta();
    const uint64_t oldIndex = oldOffset < 0 ? pf::NotFound : oldPageStartingAt(cache, pageIndex, uint64_t(oldOffset));
    if (oldIndex == pf::NotFound || oldIndex == 0)
        return point;
    VXPlannedPageImp* page = cache.plannedPageAtIndex(oldIndex)->plannedPageImp();
    VXPlannedPageImp* last = cache.plannedPageAtIndex(oldIndex - 1)->plannedPageImp();
    if (!page || !last)
        return point;
    const bool summaryMadeBefore = page->hasKeptPageSummary();
    const VXEngineStateSnapshotImp* before = snapshotOfPage(page);
    const VXEngineStateSnapshotImp* now = snapshotOfPage(newPage);
    if (!before || !now)
        return point;
    if (now->endnoteFlushPlace().isInside()) {
        if (!sameBeginningInsideTheEndnotes(now, before))
            return point;
    } else if (!sameBeginning(now, before) || !plainJoin(last, page, before) ||
               !paragraphCountedAlike(page, now, summaryMadeBefore) ||
               !firstLineObjectsStandAlike(page, offset, wrappedObjectsPlacedUpTo)) {
        return point;
    }
    // Kept pages of later page ranges keep their models (each range's are
    // its own, by index in the range); the map walks the ranges with them.
    const VXPageMapImp* map = pageProvider.pageMap();
    const int64_t shift = int64_t(pageIndex) - int64_t(oldIndex);
    if (!map)
        return point;
    const std::vector<pf::Ref<pf::Object>>& oldPages = cache.plannedPageObjects();
    const uint64_t count = oldPages.size();
    // Each old page from here on must hold the map's model of its index
    // (the models are read range by range as the pages are, not gathered
    // first); layout's own pages are told by their type, in place. What the
    // last flow's check read and still stands is taken as it is.
    VXReflowSettlePoint counted;
    counted.modelsGeneration = map->modelsGeneration();
    const bool modelsStand = earlier && earlier->modelsGeneration != 0 && earlier->modelsGeneration == counted.modelsGeneration;
    KeptPagesGathered gathered(count - oldIndex, !earlier || earlier->empty(), &counted);
    uint64_t i = oldIndex;
    size_t stretch = 0;
    bool keepable = true;
    map->visitPageModelSpansFromPageIndex(oldIndex, [&](const pf::Ref<VXNewPageModel>* models, uint64_t n) {
        for (uint64_t k = 0; k < n;) {
            if (i == count)
                return false;
            // (models null: none stands there, and the page is refused below)
            if (const VXSettledPagesRead::Stretch* held = earlier && models ? stretchHolding(*earlier, &stretch, i) : nullptr) {
                const uint64_t taken =
                    gathered.takeStanding(*held, i - held->first, i, std::min(n - k, count - i), oldPages, models + k, modelsStand);
                if (taken > 0) {
                    i += taken;
                    k += taken;
                    continue;
                }
            }
            if (i + kVXPrefetchDistance < count)
                VXPrefetchObject(oldPages[i + kVXPrefetchDistance].get());
            VXPlannedPageImp* old = keptPageAt(cache, oldPages, i);
            const VXNewPageModel* model = models ? models[k].get() : nullptr;
            // (a summary made now would read a model a new page may have taken)
            if (!old || (shift != 0 && !old->hasKeptPageSummary()) || model != old->pageModel()) {
                keepable = false;
                return false;
            }
            gathered.addRead(old, oldPages[i].get(), i);
            ++i;
            ++k;
        }
        return true;
    });
    if (!keepable || i < count)   // (fewer models than pages: some page holds none of the map's)
        return point;
    counted.kept = {&oldPages, oldIndex, count - oldIndex};
    if (shift != 0 && !shiftedPagesMayBeKept(counted.kept, map, shift, newPage, &counted.rangeNumberShifts))
        return point;
    if (!headingsKeepTheirNumbers(autotitles, offset))
        return point;
    return counted;
}

uint64_t VXReflowSettlePoint::modelsStandSinceTheCheck(const VXPageMapImp& map, uint64_t newIndex) const
{
    return !kept.empty() && kept.oldIndex == newIndex && map.modelsGeneration() == modelsGeneration ? modelsGeneration : 0;
}

VXSettledPagesRead VXReflowSettlePoint::keepAsRead(const std::vector<VXSettledPagesRead::Stretch>& read,
                                                   const std::vector<VXKeptPageRun>& unchanged, uint64_t modelsGeneration)
{
    // Both lists stand in the order of the last flow's indices: each
    // stretch read is cut to the runs it meets and moved to their indices.
    VXSettledPagesRead kept;
    kept.modelsGeneration = modelsGeneration;
    size_t at = 0;
    for (const VXKeptPageRun& run : unchanged) {
        const uint64_t runEnd = run.oldStart + run.count;
        while (at < read.size() && read[at].end() <= run.oldStart)
            ++at;
        for (size_t next = at; next < read.size() && read[next].first < runEnd; ++next) {
            const VXSettledPagesRead::Stretch& stretch = read[next];
            const uint64_t from = std::max(stretch.first, run.oldStart), to = std::min(stretch.end(), runEnd);
            if (from < to)
                addStretch(&kept.stretches, {stretch.reads, stretch.offset + (from - stretch.first), to - from,
                                   run.start + (from - run.oldStart)});
        }
    }
    return kept;
}

VXSettledPagesRead VXReflowSettlePoint::readPagesOfFreshFlow(const pf::Array* pages)
{
    // The flow ended on its last page and keep rules may take lines from
    // the ones before; only a page with its summary made is read (a summary
    // made now could read a model another page takes later).
    constexpr uint64_t kLastPagesLeftOut = 3;
    VXSettledPagesRead kept;
    if (!pages || pages->count() <= kLastPagesLeftOut + 1)
        return kept;
    const std::vector<pf::Ref<pf::Object>>& objects = pages->objects();
    const uint64_t end = objects.size() - kLastPagesLeftOut;
    auto reads = std::make_shared<VXSettledPagesRead::Reads>();
    reads->objects.reserve(end);
    reads->models.reserve(end);
    reads->linesBefore.reserve(end + 1);
    reads->notesBefore.reserve(end + 1);
    for (uint64_t i = 1; i < end; ++i) {   // (the first page is never kept after an edit)
        VXPrefetchMember(pages, i + kVXPrefetchDistance);
        const pf::Object* object = objects[i].get();
        const auto* page = object && typeid(*object) == typeid(VXPlannedPageImp) ? static_cast<const VXPlannedPageImp*>(object)
                                                                                   : nullptr;
        if (!page || !page->hasKeptPageSummary())
            continue;
        reads->objects.push_back(object);
        reads->models.push_back(page->pageModel());
        reads->linesBefore.push_back(reads->linesBefore.back() + page->keptLineCount());
        reads->notesBefore.push_back(reads->notesBefore.back() + (page->keptPageHasNotes() ? 1 : 0));
        if (!kept.stretches.empty() && kept.stretches.back().end() == i)
            ++kept.stretches.back().count;
        else
            kept.stretches.push_back({reads, reads->objects.size() - 1, 1, i});
    }
    return kept;
}
