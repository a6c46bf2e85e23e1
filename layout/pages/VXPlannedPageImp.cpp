#include "layout/pages/VXPlannedPageImp.h"

#include "structures/crossrefs/VXXRefMap.h"
#include "text/parts/VXDocumentPart.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "layout/pages/VXRenderedPageMaking.h"
#include "document/flow/VXLineNumberingState.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/notes/VXNoteReference.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/lines/VXLineStrike.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_PAGE_SLOT_POISON(slot, size) ASAN_POISON_MEMORY_REGION(slot, size)
#define VX_PAGE_SLOT_UNPOISON(slot, size) ASAN_UNPOISON_MEMORY_REGION(slot, size)
#else
#define VX_PAGE_SLOT_POISON(slot, size) ((void)(slot), (void)(size))
#define VX_PAGE_SLOT_UNPOISON(slot, size) ((void)(slot), (void)(size))
#endif

namespace {

// The line cache, below this library, tells these pages by their type.
const bool kFastCastRegistered = [] {
    layoutPageFastCast() = {&typeid(VXPlannedPageImp),
                            [](pf::Object* page) -> VXLayoutPage* { return static_cast<VXPlannedPageImp*>(page); }};
    return true;
}();

} // namespace

namespace {

// One count for every page of every flow (flows may run on other threads):
// a page's stamp is never that of another page, nor one it had before.
std::atomic<uint64_t> plannedPageLayoutStamps{0};

} // namespace

VXPlannedPageImp::VXPlannedPageImp() { renewLayoutStamp(); }

// The shift counts the pages that follow it: one that goes uncounts itself.
VXPlannedPageImp::~VXPlannedPageImp()
{
    if (followedShift_)
        followedShift_->uncountFollowingPage(keepLoopReads());
}

void VXPlannedPageImp::renewLayoutStamp() { layoutStamp_ = ++plannedPageLayoutStamps; }

uint64_t VXPlannedPageImp::layoutStamp() const
{
    const KeptPageSummary& summary = keptPageSummary();
    if (summary.hasPassRecords || summary.showsPageNumbers || hasPlannedFloatingElements())
        return 0;
    return layoutStamp_;
}

namespace {

// Slots for planned pages, taken from blocks of 2 MiB that the system may
// back with one large page each. A slot is two cache lines, so a page's
// fields read by the walks over kept pages (its count, kind, model,
// summary fields and flags) lie in the two lines those walks ask for
// ahead. Freed slots are taken again first; blocks stay for the process
// (a 16,000-page book's pages fill one or two).
class PlannedPageSlots {
public:
    static constexpr size_t kSlotSize = 128;
    static constexpr size_t kBlockSize = size_t(2) << 20;

    static PlannedPageSlots& shared()
    {
        // Never destroyed: pages may be released while statics go.
        static PlannedPageSlots* pool = new PlannedPageSlots;
        return *pool;
    }

    void* take()
    {
        void* slot = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                slot = free_.back();
                free_.pop_back();
            } else {
                if (next_ == end_ && !addBlock())
                    throw std::bad_alloc();
                slot = next_;
                next_ += kSlotSize;
            }
        }
        VX_PAGE_SLOT_UNPOISON(slot, kSlotSize);
        return slot;
    }

    void give(void* slot) noexcept
    {
        VX_PAGE_SLOT_POISON(slot, kSlotSize);
        const std::lock_guard<std::mutex> lock(mutex_);
        try {
            free_.push_back(slot);
        } catch (...) {
            // No room to note it: the slot stays unused.
        }
    }

private:
    bool addBlock()
    {
        void* block = std::aligned_alloc(kBlockSize, kBlockSize);
        if (!block)
            return false;
        madvise(block, kBlockSize, MADV_HUGEPAGE);   // a hint; refused, the block is used as it is
        VX_PAGE_SLOT_POISON(block, kBlockSize);
        blocks_.push_back(block);
        next_ = static_cast<char*>(block);
        end_ = next_ + kBlockSize;
        return true;
    }

    std::mutex mutex_;
    std::vector<void*> free_;
    std::vector<void*> blocks_;   // held for the process
    char* next_ = nullptr;
    char* end_ = nullptr;
};

} // namespace

void* VXPlannedPageImp::operator new(size_t size)
{
    static_assert(sizeof(VXPlannedPageImp) <= PlannedPageSlots::kSlotSize);
    static_assert(alignof(VXPlannedPageImp) <= PlannedPageSlots::kSlotSize);
    if (size > PlannedPageSlots::kSlotSize)
        return ::operator new(size);
    return PlannedPageSlots::shared().take();
}

void VXPlannedPageImp::operator delete(void* page, size_t size) noexcept
{
    if (!page)
        return;
    if (size > PlannedPageSlots::kSlotSize)
        ::operator delete(page);
    else
        PlannedPageSlots::shared().give(page);
}

pf::Ref<VXPlannedPageImp> VXPlannedPageImp::initWithPageModel(pf::Ref<VXNewPageModel> pageModel)
{
    auto page = pf::make<VXPlannedPageImp>();
    page->pageModel_ = std::move(pageModel);
    page->modelHasFloatingElements_ = page->pageModel_ && page->pageModel_->hasPlannedFloatingElements();
    page->modelBeginsRange_ = page->pageModel_ && page->pageModel_->isFirstPageInRange();
    return page;
}

VXPlannedFlachta* VXPlannedPageImp::flachtaAtIndex(uint64_t index) const
{
    return static_cast<VXPlannedFlachta*>(flachtas_->objectAtIndex(index));
}

VXPlannedFlachta* VXPlannedPageImp::lastFlachta() const
{
    return static_cast<VXPlannedFlachta*>(flachtas_->lastObject());
}

void VXPlannedPageImp::addFlachta(pf::Ref<VXPlannedFlachta> flachta)
{
    flachtas_->addObject(flachta);
    forgetKeptPageSummary();
}

void VXPlannedPageImp::removeLastFlachta()
{
    if (flachtas_->count())
        flachtas_->removeLastObject();
    forgetKeptPageSummary();
}

pf::Rect VXPlannedPageImp::uncoveredContentRect() const
{
    pf::Rect rect = pageModel_->calcContentBounds();
    double headerHeight = 0, footerHeight = 0;
    pageModel_->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(nullptr, &headerHeight, nullptr,
                                                                              &footerHeight);
    rect.size.height -= headerHeight + footerHeight;
    rect.origin.y += footerHeight;
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        rect.size.height -= flachtaAtIndex(i)->boundingSize().height;
    return rect;
}

VXPageWrapZones* VXPlannedPageImp::pageWrapZones()
{
    if (cache_wrapZonesValid_)
        return cache_wrapZones_.get();
    cache_wrapZonesValid_ = true;
    std::vector<VXWrapZone> zones;
    const pf::Size pageSize = pageModel_->pageBounds().size;
    for (const pf::Ref<pf::Object>& object : *pageModel_->plannedFloatingElements()) {
        VXFloatingElement* element = static_cast<VXPlannedFloatingElement*>(object.get())->elementModel();
        if (!element || element->wrapAroundType() == VXWrapTypeNone)
            continue;
        zones.push_back({VXFlipRectRelativeToSize(element->frame(), pageSize), element->wrapAroundExtraSpace(),
                         element->wrapAroundType()});
    }
    if (!zones.empty())
        cache_wrapZones_ = VXPageWrapZones::initWithZonesZoneCount(zones.data(), zones.size());
    return cache_wrapZones_.get();
}

void VXPlannedPageImp::followOffsetShift(VXOffsetShift* shift, int64_t movedAlready)
{
    if (followedShift_.get() == shift || !keptPageSummary_)
        return;
    // The notes told of the page's offsets follow its shift with it; when
    // it stops, they stay where they stand (the old shift may still move).
    if (!shift && followedShift_)
        for (const KeptPageSummary::NoteOnPage& kept : keptPageSummary_->firstFrameNotes)
            kept.note->holdRenderedGlobalLineOffsetFollowing(followedShift_.get());
    for (VXPlannedColumn* column : keptPageSummary_->columns)
        column->followOffsetShift(shift, movedAlready);
    for (KeptPageSummary::NoteOnPage& kept : keptPageSummary_->firstFrameNotes)
        kept.referenceLineOffset.follow(shift, movedAlready);
    for (VXWrapableInlineElement* element : keptPageSummary_->wrappedInlines)
        element->followOffsetShift(shift, movedAlready);
    keptPageSummary_->nextPageLogicalOffset.follow(shift, movedAlready);
    // The model followed the page's offset since the page took it; it
    // holds where it stands now (the model of another page took its own
    // offset after, and holds it so).
    if (!shift && pageModel_)
        pageModel_->holdNextPageLogicalOffset();
    if (followedShift_)
        followedShift_->uncountFollowingPage(keepLoopReads());
    followedShift_ = pf::Ref<VXOffsetShift>(shift);
    if (shift)
        shift->countFollowingPage(keepLoopReads());
    if (shift)
        tellNotesWhereTheyStand();
}

void VXPlannedPageImp::beginFollowingOffsetShift(VXOffsetShift* shift)
{
    makeKeptPageSummaryIfNone();
    followOffsetShift(shift);
    takeKeptPageModel(pageModel_);   // its own model moves with it from now on
}

void VXPlannedPageImp::tellNotesWhereTheyStand()
{
    for (const KeptPageSummary::NoteOnPage& kept : keptPageSummary().firstFrameNotes) {
        kept.note->setRenderedLocalTextLocation(kept.referenceInLine);
        kept.note->setRenderedGlobalLineOffset(kept.referenceLineOffset);
    }
}

bool VXPlannedPageImp::takeKeptPageModel(pf::Ref<VXNewPageModel> pageModel)
{
    const int64_t numberBefore = keptPageSummary().pageNumber;
    bool drawsOtherwise = false;
    if (pageModel && pageModel != pageModel_) {
        pageModel_ = std::move(pageModel);
        modelHasFloatingElements_ = pageModel_->hasPlannedFloatingElements();
        if (followedShift_)
            followedShift_->uncountFollowingPage(keepLoopReads());
        modelBeginsRange_ = pageModel_->isFirstPageInRange();
        if (followedShift_)
            followedShift_->countFollowingPage(keepLoopReads());
        cache_wrapZones_ = nullptr;
        cache_wrapZonesValid_ = false;
        drawsOtherwise = true;
    }
    // The model moves with the page from now on, as long as the page
    // follows the shift of kept pages.
    pageModel_->followNextPageLogicalOffset(keptPageSummary_->nextPageLogicalOffset);
    keptPageSummary_->pageNumber = pageModel_->pageNumber();
    // Another model may lay out a header, a footer or floating elements of
    // its own, and another number shows in them.
    if (drawsOtherwise || keptPageSummary_->pageNumber != numberBefore)
        renewLayoutStamp();
    return drawsOtherwise;
}

namespace {

bool plannedPageNoteShowsPageNumbers(const VXNote* note)
{
    const pf::AttributedString* text = note ? note->text() : nullptr;
    if (!text)
        return false;
    const QString characters = text->string();
    return characters.contains(QChar(VXPageNumberVariableCharacter)) || characters.contains(QChar(VXTotalPagesVariableCharacter));
}

// A note set at the end of a section, range or the document: its frames
// stand far from its reference.
VXNoteLayoutImp* plannedPageEndNote(VXNote* note)
{
    pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    return stream && stream->notePosition() >= VXNotePositionEndOfDocument ? dynamic_cast<VXNoteLayoutImp*>(note) : nullptr;
}

// The end notes referenced on the line, with where their references stand:
// they move with the line's page, not with the page of their frames.
void plannedPageAddEndNotesOfLine(const VXLineStrike* line, std::vector<VXPlannedPageImp::KeptPageSummary::NoteOnPage>* notes)
{
    if (!(line->layoutLineFlags() & VXLineFlagNotes) || !line->lineNotes())
        return;
    for (const pf::Ref<pf::Object>& reference : *line->lineNotes())
        if (VXNoteLayoutImp* note = plannedPageEndNote(VXNoteOfReference(reference.get())))
            notes->push_back({note, note->renderedLocalTextLocation(), VXShiftedOffset(note->renderedGlobalLineOffset())});
}

} // namespace

const VXPlannedPageImp::KeptPageSummary& VXPlannedPageImp::keptPageSummary() const
{
    if (keptPageSummary_)
        return *keptPageSummary_;
    auto summary = std::make_unique<KeptPageSummary>();
    summary->nextPageLogicalOffset.set(pageModel_->nextPageLogicalOffset());
    summary->pageNumber = pageModel_->pageNumber();
    for (uint64_t f = 0; f < flachtaCount(); ++f) {
        VXPlannedFlachta* flachta = flachtaAtIndex(f);
        if (flachta->isFirstOfSection())
            summary->lastSectionStart = flachta;
        if (flachta->sectionAttributes() && flachta->sectionAttributes()->lineNumberingAttributes())
            summary->hasPassRecords = true;
        for (uint64_t c = 0; c < flachta->columnCount(); ++c) {
            VXPlannedColumn* column = flachta->columnAtIndex(c);
            summary->columns.push_back(column);
            const VXColumnStatus status = column->columnStatus();
            summary->hasPassRecords = summary->hasPassRecords || status.fHasXRef || status.fHasCitations || status.fHasStoryPoints;
            if (const VXWrappableInlinesContainer* wrapped = column->wrappableInlines(); wrapped && wrapped->hasInlines())
                for (const pf::Ref<pf::Object>& object : *wrapped->inlines())
                    if (auto* element = dynamic_cast<VXWrapableInlineElement*>(object.get()))
                        summary->wrappedInlines.push_back(element);
            if (const pf::Array* lines = column->mainFrameLines()) {
                if (summary->lineCount == 0 && lines->count())
                    summary->firstLineIndexInParagraph =
                        static_cast<VXLineStrike*>(lines->objectAtIndex(0))->layoutLineIndexInParagraph();
                summary->lineCount += lines->count();
                for (const pf::Ref<pf::Object>& object : *lines) {
                    const auto* line = static_cast<VXLineStrike*>(object.get());
                    summary->showsPageNumbers = summary->showsPageNumbers || (line->layoutLineFlags() & VXLineFlagPageNumbers);
                    plannedPageAddEndNotesOfLine(line, &summary->firstFrameNotes);
                }
            }
            const pf::Array* frames = column->plannedNoteFrames();
            if (!frames || frames->count() == 0)
                continue;
            summary->hasNotes = true;
            // A footnote's first frame stands in the column of its
            // reference's line (one whose notes wait for a later column is
            // not kept): the frames find the notes without a walk through
            // every line's references. End notes are found by their lines.
            for (const pf::Ref<pf::Object>& object : *frames) {
                auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
                summary->showsPageNumbers = summary->showsPageNumbers || plannedPageNoteShowsPageNumbers(frame->note());
                if (auto* note = frame->isFirstFrameInNote() && !plannedPageEndNote(frame->note())
                                     ? dynamic_cast<VXNoteLayoutImp*>(frame->note())
                                     : nullptr)
                    summary->firstFrameNotes.push_back(
                        {note, note->renderedLocalTextLocation(), VXShiftedOffset(note->renderedGlobalLineOffset())});
            }
        }
    }
    summaryLastSectionStart_ = summary->lastSectionStart;
    summaryLineCount_ = summary->lineCount;
    summaryHasNotes_ = summary->hasNotes;
    keptPageSummary_ = std::move(summary);
    return *keptPageSummary_;
}

uint64_t VXPlannedPageImp::logicalOffset() const
{
    return flachtaCount() ? flachtaAtIndex(0)->logicalOffset() : pageModel_->nextPageLogicalOffset();
}

uint64_t VXPlannedPageImp::logicalLength() const
{
    uint64_t length = 0;
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        length += flachtaAtIndex(i)->logicalLength();
    return length;
}

VXLineOffset VXPlannedPageImp::startLineOffset() const
{
    return flachtaCount() ? flachtaAtIndex(0)->startLineOffset() : VXLineOffset{logicalOffset(), 0};
}

VXLineOffset VXPlannedPageImp::endLineOffset() const
{
    return flachtaCount() ? lastFlachta()->endLineOffset() : VXLineOffset{logicalOffset(), 0};
}

uint64_t VXPlannedPageImp::countLines() const
{
    uint64_t lines = 0;
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        lines += flachtaAtIndex(i)->countLines();
    return lines;
}

bool VXPlannedPageImp::hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const
{
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        if (flachtaAtIndex(i)->hasNoteFrameOfNoteWithRuntimeID(runtimeID))
            return true;
    return false;
}

bool VXPlannedPageImp::showsHooterOfPageType(int32_t pageType, bool isHeader) const
{
    if (pageModel_->pageType() != pageType)
        return false;
    bool hasHeader = false;
    bool hasFooter = false;
    pageModel_->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&hasHeader, nullptr, &hasFooter, nullptr);
    return isHeader ? hasHeader : hasFooter;
}

uint64_t VXPlannedPageImp::plannedColumnCount() const
{
    uint64_t count = 0;
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        count += flachtaAtIndex(i)->columnCount();
    return count;
}

VXPlannedColumn* VXPlannedPageImp::plannedColumnAtIndex(uint64_t index) const
{
    for (uint64_t i = 0; i < flachtaCount(); ++i) {
        VXPlannedFlachta* flachta = flachtaAtIndex(i);
        if (index < flachta->columnCount())
            return flachta->columnAtIndex(index);
        index -= flachta->columnCount();
    }
    return nullptr;
}

void VXPlannedPageImp::clearSpellingMarksRendering()
{
    pageModel_->clearSpellingMarksRendering();
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        flachtaAtIndex(i)->clearSpellingMarksRendering();
}

bool VXPlannedPageImp::hasPlannedFloatingElements() const { return modelHasFloatingElements_; }

// A floating element stands in no text: it is recorded at its index among
// its page range's floating elements, in a part of its own.
void VXPlannedPageImp::kambeaFloatingElementsWithXRefMap(VXXRefMap* xrefMap) const
{
    const pf::Array* planned = pageModel_->plannedFloatingElements();
    if (!planned)
        return;
    for (const pf::Ref<pf::Object>& object : *planned) {
        auto* element = dynamic_cast<VXPlannedFloatingElement*>(object.get());
        VXFloatingElement* model = element ? element->elementModel() : nullptr;
        if (!model || element->xRefTargetID().isEmpty())
            continue;
        pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            pageModel_->pageRangeStart(), model->identification());
        xrefMap->kambeaFloatingElementAtOffsetDocumentPart(element, model->indexInPageRange(), part.get());
    }
}

void VXPlannedPageImp::performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
    VXXRefMap* xrefMap, VXLineNumberingState* lineNumberingState, VXCitationMap* citationMap,
    VXStoryPointMap* storyPointMap)
{
    // A page the pass found nothing on before (most pages of a book, kept
    // after every edit elsewhere) gives the maps nothing now either: its
    // lines and bands are the same objects, only their offsets moved. Its
    // floating elements come with its page model, which a kept page may
    // exchange, so they are looked at every time.
    if (summaryFoundNoPassRecords_ && !hasPlannedFloatingElements()) {
        if (lineNumberingState)
            lineNumberingState->didCrossPage();
        return;
    }
    if (xrefMap) {
        xrefMap->setCurrentPageNumberStringPageIndexIsOdd(pageModel_->getPageNumberString(), pageModel_->pageIndex(),
                                                          pageModel_->isOddPage());
        kambeaFloatingElementsWithXRefMap(xrefMap);
    }
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        flachtaAtIndex(i)->performPostRenderingPassWithXrefMapCitationMapStoryPointMap(xrefMap, citationMap, storyPointMap);
    resolveLineNumbersWithState(lineNumberingState);
    // Worked out now, while the page's bands are at hand, rather than by
    // the first edit after the book was opened (unless the flow that made
    // the page worked it out already). Only a pass tells that it found
    // nothing on the page.
    summaryFoundNoPassRecords_ = !keptPageSummary().hasPassRecords;
}

double VXPlannedPageImp::generateHooterUnadjustedHeight(bool isHeader, VXTextVariableProvider* variableProvider,
                                                        VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
                                                        VXAutotitleMap* autotitleMap)
{
    pf::Ref<VXHooterColumn> column =
        isHeader ? pageModel_->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(variableProvider, layoutOwner,
                                                                                       totalNumberOfPages, autotitleMap)
                 : pageModel_->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(variableProvider, layoutOwner,
                                                                                       totalNumberOfPages, autotitleMap);
    return column ? column->laidOutHeight() : 0;
}

pf::Ref<VXRenderedPage> VXPlannedPageImp::makeRenderedPage(VXTarsinDocumentModel* documentModel) const
{
    return makeRenderedPageForLayoutOwner(documentModel, documentModel);
}

pf::Ref<VXRenderedPage> VXPlannedPageImp::makeRenderedPageForLayoutOwner(VXLayoutProcessOwner* owner,
                                                                         VXTextVariableProvider* variableProvider) const
{
    const VXRenderedPageMaking* maker = VXRenderedPageMaking::slot().current();
    return maker ? maker->makeRenderedPageOfPlannedPageLayoutOwnerVariableProvider(
                     {.pageModel = pageModel_.get(), .flachtas = flachtas_.get()}, owner, variableProvider)
                 : nullptr;
}
