#pragma once
// The layout of one page: its page model and the flachtas stacked on it from
// the top. The column provider makes it and adds flachtas as the text needs
// them; the document keeps the pages of the last flow, and the next flow's
// line cache reads old lines from them. A blank page (inserted so that a
// range or section starts on an odd or even page) holds one empty flachta.

#include "document/flow/VXPlannedPage.h"
#include "foundation/containers/VXPrefetch.h"
#include "foundation/records/VXOffsetShift.h"
#include "layout/wrap/VXPageWrapZones.h"
#include "layout/frames/VXLayoutPage.h"
#include "layout/pages/VXNewPageModel.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "text/locations/VXTextLocation.h"

#include <memory>
#include <vector>

class VXNoteLayoutImp;
class VXWrapableInlineElement;

class VXPlannedPageImp : public VXPlannedPage, public VXLayoutPage {
public:
    static pf::Ref<VXPlannedPageImp> initWithPageModel(pf::Ref<VXNewPageModel> pageModel);
    // Pages lie together in slots of their own: the walks over a book's
    // pages after every edit (the settle and resume checks, the keep loops,
    // the old page array's release) read little of each page, and pages
    // scattered over the heap cost each of those reads a translation miss
    // as well as a cache miss.
    static void* operator new(size_t size);
    static void operator delete(void* page, size_t size) noexcept;

    VXNewPageModel* pageModel() const { return pageModel_.get(); }
    bool showsHooterOverride(bool isHeader) const override
    {
        return pageModel_ && (isHeader ? pageModel_->hasHeaderOverride() : pageModel_->hasFooterOverride());
    }
    const pf::Array* flachtas() const override { return flachtas_.get(); }
    uint64_t flachtaCount() const { return flachtas_->count(); }
    VXPlannedFlachta* flachtaAtIndex(uint64_t index) const;
    VXPlannedFlachta* lastFlachta() const;
    void addFlachta(pf::Ref<VXPlannedFlachta> flachta);
    void removeLastFlachta();
    bool isBlank() const { return isBlank_; }
    // Its model is the first of its page range (read without the model).
    bool beginsPageRange() const { return modelBeginsRange_; }
    void setIsBlank(bool blank) { isBlank_ = blank; }
    void setNextPageLogicalOffset(uint64_t offset) { pageModel_->setNextPageLogicalOffset(offset); }
    // A page kept from the last flow moves with the text before it: every
    // offset it holds (its columns', those of the notes whose first frame
    // stands on it and of its pictures, where the next page starts) follows
    // the shift of its piece of the pages (`VXShiftPieces`), which each
    // edit before them grows by its change of length (none: the offsets
    // keep what they are now). A page
    // that follows the shift already is not visited again. Its page model is
    // not touched as it begins to follow: the new flow may have handed it to
    // another page already; takeKeptPageModel gives the page its model,
    // whose next page's offset then moves with the page's. A page that stops
    // following has its model hold that offset where it stands.
    bool followsOffsetShift(const VXOffsetShift* shift) const { return shift && followedShift_.get() == shift; }
    // movedAlready: what the shift grew by for the edit the page is kept
    // after, before the page followed it.
    void followOffsetShift(VXOffsetShift* shift, int64_t movedAlready = 0);
    // A page the flow laid out and finished begins to follow the shift of
    // its piece, its model with it, as a kept page that follows it does.
    void beginFollowingOffsetShift(VXOffsetShift* shift);
    // Tells the notes whose first frame stands on the page, and the end
    // notes referenced on it, where their references stand: lines set again in this flow, and tried without
    // being placed, tell a note of other places meanwhile.
    void tellNotesWhereTheyStand();
    // The model the new flow hands this kept page: the one it had, or the
    // one of the index it moves to when pages before it were added or
    // taken out (a model laid out alike). Answers whether it is another
    // model than the page held.
    bool takeKeptPageModel(pf::Ref<VXNewPageModel> pageModel);

    // What keeping a finished page after an edit asks of it, worked out on
    // the first question and remembered: a page kept once is asked again
    // after every later edit before it, and walking its bands, columns and
    // note frames each time would cost every page of the book per
    // keystroke. Anything that goes on laying out into the page forgets it.
    struct KeptPageSummary {
        bool hasNotes = false;
        uint64_t lineCount = 0;
        std::vector<VXPlannedColumn*> columns;
        // Footnotes whose first frame stands on the page and end notes
        // referenced on it, with where their references stand on it (moved
        // with the page): lines of the
        // paragraph set again in a later flow, and tried there without
        // being placed, tell the note of other places meanwhile.
        struct NoteOnPage {
            VXNoteLayoutImp* note = nullptr;
            VXTextLocation referenceInLine;
            VXShiftedOffset referenceLineOffset;
        };
        std::vector<NoteOnPage> firstFrameNotes;
        // Objects the text wraps around, placed in the page's columns: each
        // holds the text offset of the line it stands in.
        std::vector<VXWrapableInlineElement*> wrappedInlines;
        VXPlannedFlachta* lastSectionStart = nullptr;   // the last band on the page that begins a section
        // The page's first line's index in its paragraph as this page's
        // flow counted it (a later flow that reads the line again counts
        // it anew); 0 without lines.
        uint64_t firstLineIndexInParagraph = 0;
        // A line or note shows a page number or the page count.
        bool showsPageNumbers = false;
        // Where the next page's text starts, as the flow that made the
        // page left it and moved with the page since: the page model holds
        // it too, but a model can pass to another page.
        VXShiftedOffset nextPageLogicalOffset;
        // The number the page carries: the one the flow that made it gave,
        // or the one it took with the model it was kept with since.
        int64_t pageNumber = 0;
        // Some column holds a cross-reference target or reference, a
        // citation or a story point, or some band numbers its lines: the
        // pass after the flow has something to record from the page.
        bool hasPassRecords = false;
    };
    const KeptPageSummary& keptPageSummary() const;
    bool hasKeptPageSummary() const { return keptPageSummary_ != nullptr; }
    // The summary's lastSectionStart, read without reaching for the summary.
    const VXPlannedFlachta* keptLastSectionStart() const
    {
        makeKeptPageSummaryIfNone();
        return summaryLastSectionStart_;
    }
    // The summary's line count and whether it has notes, read without
    // reaching for the summary: the settle and resume checks count every
    // kept page.
    uint64_t keptLineCount() const
    {
        makeKeptPageSummaryIfNone();
        return summaryLineCount_;
    }
    bool keptPageHasNotes() const
    {
        makeKeptPageSummaryIfNone();
        return summaryHasNotes_;
    }
    // Inline, so that the walks over kept pages (which have their
    // summaries) make no call a page.
    void makeKeptPageSummaryIfNone() const
    {
        if (!keptPageSummary_)
            keptPageSummary();
    }
    // Asks for the page's model and summary (each lies apart from the
    // page) ahead of a walk over kept pages that reads both: the settle's
    // check of pages that move to other indices and the hand-out of their
    // models.
    void prefetchModelAndSummary() const
    {
        VXPrefetchBytes(pageModel_.get(), VXNewPageModel::kPrefetchBytes);
        VXPrefetchBytes(keptPageSummary_.get(), sizeof(KeptPageSummary));
    }
    void forgetKeptPageSummary()
    {
        followOffsetShift(nullptr);   // what it lays out next stands at offsets of this flow
        keptPageSummary_.reset();
        summaryFoundNoPassRecords_ = false;
        summaryLastSectionStart_ = nullptr;
        summaryLineCount_ = 0;
        summaryHasNotes_ = false;
        renewLayoutStamp();
    }
    // 0 for a page that shows what a later flow can change without laying
    // the page out again: a cross-reference, a citation, a story point,
    // numbered lines, a page number or count, a floating element.
    uint64_t layoutStamp() const override;

    // The content area not yet taken, y-up page coordinates: the content
    // less the header, the footer and the flachtas already placed.
    pf::Rect uncoveredContentRect() const;
    // The zones the page's floating elements cut into text; none without.
    VXPageWrapZones* pageWrapZones();

    // ---- the text on the page
    // A page whose flachtas were all taken back stands, empty, where the
    // next page begins.
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    uint64_t logicalEnd() const { return logicalOffset() + logicalLength(); }
    VXLineOffset startLineOffset() const override;
    VXLineOffset endLineOffset() const override;
    uint64_t countLines() const override;
    bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const override;
    // Columns of all flachtas, top band first; none past the end.
    uint64_t plannedColumnCount() const;
    VXPlannedColumn* plannedColumnAtIndex(uint64_t index) const;
    void clearSpellingMarksRendering() override;

    // ---- what the document asks
    QString pageNumberString() const override { return pageModel_->getPageNumberString(); }
    QString totalPageNumberString() const override { return pageModel_->getTotalPageNumberString(); }
    int64_t pageNumber() const override { return pageModel_->pageNumber(); }
    uint64_t pageRangeStart() const override { return pageModel_->pageRangeStart(); }
    int32_t pageNumberType() const override { return pageModel_->numberType(); }
    pf::Rect pageBounds() const override { return pageModel_->pageBounds(); }
    pf::Rect contentBounds() const override { return pageModel_->calcContentBounds(); }
    bool isOddPage() const override { return pageModel_->isOddPage(); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
        VXXRefMap* xrefMap, VXLineNumberingState* lineNumberingState, VXCitationMap* citationMap,
        VXStoryPointMap* storyPointMap) override;
    bool passFoundNothing() const override { return summaryFoundNoPassRecords_ && !hasPlannedFloatingElements(); }
    // Tells the state that a page begins and numbers the lines of every
    // band; part of the pass above.
    void resolveLineNumbersWithState(VXLineNumberingState* lineNumberingState);
    double generateHooterUnadjustedHeight(bool isHeader, VXTextVariableProvider* variableProvider,
                                          VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
                                          VXAutotitleMap* autotitleMap) override;
    bool isFirstPageShowingHooter(bool isHeader) const override { return pageModel_->isFirstPageShowingHooter(isHeader); }
    bool showsHooterOfPageType(int32_t pageType, bool isHeader) const override;
    // Through the rendering that is installed (VXRenderedPageMaking); none without.
    pf::Ref<VXRenderedPage> makeRenderedPage(VXTarsinDocumentModel* documentModel) const override;
    pf::Ref<VXRenderedPage> makeRenderedPageForLayoutOwner(VXLayoutProcessOwner* owner,
                                                           VXTextVariableProvider* variableProvider) const override;

    const char* className() const override { return "VXPlannedPage"; }
    VXPlannedPageImp* plannedPageImp() override { return this; }

    VXPlannedPageImp();
    ~VXPlannedPageImp() override;

private:
    bool hasPlannedFloatingElements() const;
    void renewLayoutStamp();
    // Whether the keep loop must read the page although it follows its
    // shift: it begins a page range or holds a section's start.
    bool keepLoopReads() const { return modelBeginsRange_ || summaryLastSectionStart_; }
    void kambeaFloatingElementsWithXRefMap(VXXRefMap* xrefMap) const;

    // What the walks over every kept page after an edit read (the settle
    // and resume checks, the keep loop, the pass after the flow) stands
    // first, next to the bases, so that a page costs them one or two cache
    // lines rather than three.
    pf::Ref<VXNewPageModel> pageModel_;
    mutable std::unique_ptr<KeptPageSummary> keptPageSummary_;
    // The shift the summary's offsets follow; none.
    pf::Ref<VXOffsetShift> followedShift_;
    mutable const VXPlannedFlachta* summaryLastSectionStart_ = nullptr;
    mutable uint64_t summaryLineCount_ = 0;
    // The summary is made and has no pass records: read by the pass after
    // every flow without reaching for the summary.
    mutable bool summaryFoundNoPassRecords_ = false;
    mutable bool summaryHasNotes_ = false;
    // The model's floating elements are planned when it is made (or copied
    // for this page), so the page tells without reaching for the model: the
    // pass after every flow asks each page of the book.
    bool modelHasFloatingElements_ = false;
    bool modelBeginsRange_ = false;
    bool isBlank_ = false;
    bool cache_wrapZonesValid_ = false;
    pf::Ref<pf::MutableArray> flachtas_ = pf::MutableArray::create();
    pf::Ref<VXPageWrapZones> cache_wrapZones_;
    uint64_t layoutStamp_ = 0;
};
