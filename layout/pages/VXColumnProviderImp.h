#pragma once
// Hands the layout engine one column after another for one flow and builds
// the planned pages: each page comes from the page provider, flachtas (bands
// of one section's columns) are stacked down it, and page, page-style,
// section and column breaks are carried out, with blank pages where a page
// range or section must start on an odd or even page. While lines are set
// it answers the page number of page-number fields; the page count is not
// known yet, so a total-pages field shows "#".

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageInfoProvider.h"
#include "layout/pages/VXEngineStateSnapshot.h"
#include "layout/pages/VXKeptPageStretch.h"
#include "layout/pages/VXPageProvider.h"
#include "layout/pages/VXPlannedPageImp.h"

#include <cstdint>
#include <utility>
#include <vector>

class VXEditableTextModel;

class VXColumnProviderImp : public VXColumnProvider, public VXPageInfoProvider {
public:
    // The parameters' page map must be layout's (VXPageMapImp) and the
    // floating element override, when given, a VXFloatingElementOverride.
    static pf::Ref<VXColumnProviderImp> initWithParameters(const VXColumnProviderParameters& parameters);

    // ---- the run
    void columnProviderStart(VXEngineStateSnapshot* snapshot);
    // Starts with pages of an earlier flow kept as they are (the page map
    // hands out their models again), in the last column of the last one, as
    // if its lines had just been placed. rangeStarts: the indices among
    // them, after the first, of the pages that begin a page range, rising;
    // lastSectionStart: their last band that begins a section (none when
    // none does), which the resume check found.
    void columnProviderStartWithKeptPages(const VXKeptPageStretch& pages, const std::vector<uint64_t>& rangeStarts,
                                          const VXPlannedFlachta* lastSectionStart);
    // The page just begun is the first of these pages of the last flow,
    // begun the same way: they replace it and end the run's pages, and the
    // page map hands out their models in turn. delta: how far the edit
    // moved the text of the pages (their offsets follow the map's shift of
    // kept pages, which moves by it); rangeNumberShifts: for each later
    // range beginning on one of them, how far its pages' numbers move.
    void keepSettledPages(const VXKeptPageStretch& pages, int64_t delta, const std::vector<int64_t>& rangeNumberShifts);
    // The shift the pages kept after edits follow; none without the
    // document's page map (a map of one flow keeps no pages).
    void followShiftsOfFreshPieces();
    // The offset where the text ends.
    void columnProviderEnd(uint64_t offset);
    VXPageProvider* pageProvider() const { return pageProvider_.get(); }

    VXPlannedColumn* currentColumn() const { return currentColumn_; }
    uint64_t currentColumnIndex() const { return currentColumnIndex_; }
    VXPlannedFlachta* currentLayoutFlachta() const { return currentFlachta_; }
    VXPlannedPageImp* currentPage() const { return currentPage_; }
    // The column filled before the current one, or none after a break; tells
    // whether it stands on the page before.
    VXPlannedColumn* previousColumn(bool* onPreviousPage) const;
    VXEngineStateSnapshot* engineStateSnapshot() const { return currentEngineStateSnapshot_; }
    pf::Array* plannedPages() const override
    {
        putInLentTail();
        return plannedPages_.get();
    }
    std::vector<VXKeptPageRun> keptPageRuns() const override { return keptPageRuns_; }
    std::vector<VXKeptPageRun> takeLentPages() override { return std::exchange(lentPages_, {}); }
    VXKeptPageRun takeLentTail() override { return std::exchange(lentTail_, {}); }

    // ---- breaks, each at the text offset where the text goes on
    // The next column, or the first of a new page (answers YES then).
    bool flushCurrentColumnEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot);
    bool columnBreakEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot)
    {
        return flushCurrentColumnEngineStateSnapshot(offset, snapshot);
    }
    void pageBreakEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot);
    // A new page range starts at the offset.
    void pageStyleBreakEngineStateSnapshot(uint64_t offset, VXEngineStateSnapshot* snapshot);
    // continueWithPage: the finished flachta came out lower than its band,
    // so a section starting on the same page may stand below it.
    void sectionBreakEngineStateSnapshotContinueWithPage(uint64_t offset, VXEngineStateSnapshot* snapshot,
                                                         bool continueWithPage);
    // The current flachta moves to a new page.
    void abandonCurrentFlachta(VXEngineStateSnapshot* snapshot);
    // The flachta of the emptied previous column is dropped and begun anew.
    void abandonPreviousColumnFlachta(VXEngineStateSnapshot* snapshot);

    // ---- page numbers of fields
    QString pageNumberString() const override;
    QString totalPageNumberString() const override { return QStringLiteral("#"); }

    const char* className() const override { return "VXColumnProviderImp"; }

    VXColumnProviderImp() = default;
    ~VXColumnProviderImp() override;

private:
    // The current page, flachta, column and section are the last of the
    // kept pages'.
    // The run goes on in the last kept page; lastSectionStart: the last band
    // of the kept pages that begins a section, none when none does.
    void goOnAfterKeptPages(const VXKeptPageStretch& pages, const VXPlannedFlachta* lastSectionStart);
    void startRangeOfKeptPage(VXPlannedPageImp* page, int64_t delta, int64_t numberShift);
    // The map's models for pages[from, to) of one range: stepped over
    // where they hold what handing them out would give them already,
    // handed out otherwise (taken by the pages with takeModels; before the
    // edit they are the pages' own).
    // Pages whose model changed are added to changed (their places in pages).
    void handOutModelsOfKeptPages(const VXKeptPageStretch& pages, size_t from, size_t to, bool takeModels,
                                  std::vector<size_t>* changed);
    // The runs of kept pages that are unchanged: every one of the `count`
    // kept pages from `start` (at `oldStart` in the last flow) but those
    // changed (by their place among the kept pages) and the last two.
    void recordKeptPageRuns(uint64_t start, uint64_t oldStart, size_t count, std::vector<size_t> changed);
    static bool allPagesFollowAlready(const VXKeptPageStretch& pages, size_t from, size_t to, const VXOffsetShift* shift);
    void setupDeviderHeights();
    void loadNextPage(uint64_t offset);
    void loadSectionAttributes();
    bool addFlachtaFirstInSection(VXEngineStateSnapshot* snapshot, bool firstInSection);
    void selectFirstColumn();
    // Adds a flachta and selects its first column; without room, logs and
    // keeps the current one.
    void addFlachtaOrKeep(VXEngineStateSnapshot* snapshot, bool firstInSection);
    void addBlankPage(uint64_t offset);
    void startSectionOnNewPage(uint64_t offset, VXEngineStateSnapshot* snapshot);
    const pf::Dictionary* textAttributesAtOffset(uint64_t offset) const;
    VXPlannedPageImp* pageBefore(const VXPlannedPageImp* page) const;
    // Kept pages from `from` on join this flow's pages: lent as one
    // stretch where the old pages they are a stretch of lend (no count
    // until the flow settles them, see takeLentPages), each retained where
    // no old pages lend.
    void addKeptPages(const VXKeptPageStretch& pages, size_t from);
    // The lender's references from oldIndex on, count of them, appended
    // without a count of their own; recorded as the lent tail instead
    // where they are the lender's last pages and come after the edit.
    void lendStretch(uint64_t oldIndex, uint64_t count);
    void copyLentStretch(uint64_t oldIndex, uint64_t count);
    // Appends the lent tail, when one is recorded: whatever reads or adds
    // to the pages after it was recorded sees them whole. Const for the
    // readers; the array the provider hands out is the same object.
    void putInLentTail() const;
    // How many pages this flow has, the lent tail's included.
    uint64_t pageCount() const { return plannedPages_->count() + lentTail_.count; }
    // Lent where the lender holds the same object at the page's old index,
    // retained otherwise: for kept pages of other old pages than the
    // lender.
    void addKeptPagesComparingEach(const VXKeptPageStretch& pages, size_t from);
    // Takes the last page out of this flow's pages (a lent one unreleased).
    void removeLastPage();

    VXEditableTextModel* textModel_ = nullptr;   // not owned
    pf::Ref<VXPageProvider> pageProvider_;
    pf::Ref<VXEffectiveSectionAttributes> currentSectionAttributes_;
    VXPlannedPageImp* currentPage_ = nullptr;   // held by plannedPages_
    VXEngineStateSnapshot* currentEngineStateSnapshot_ = nullptr;
    pf::Ref<pf::Object> currentEngineStateSnapshotHolder_;   // keeps the snapshot while it is an object
    VXPlannedFlachta* currentFlachta_ = nullptr;             // held by its page
    VXPlannedColumn* currentColumn_ = nullptr;               // held by its flachta
    uint64_t numOfColumnsInFlachta_ = 0;
    uint64_t currentColumnIndex_ = 0;
    uint64_t currentColumnOffset_ = 0;
    VXPlannedColumn* previousColumn_ = nullptr;
    bool didCrossPagesForPreviousColumn_ = false;
    bool keptSettledPages_ = false;
    uint64_t pagesKeptBefore_ = 0;   // the pages of the last flow kept before the edit
    pf::Ref<pf::MutableArray> plannedPages_ = pf::MutableArray::create();
    std::vector<VXKeptPageRun> keptPageRuns_;
    // The old pages that may lend kept pages (not owned: the flow's line
    // cache holds them), and the stretches of plannedPages_ they lent.
    const pf::Array* pagesThatLend_ = nullptr;
    std::vector<VXKeptPageRun> lentPages_;
    // The kept pages that end the flow's pages (lent after the edit, up to
    // the lender's end), recorded and not copied: its start is the count
    // of plannedPages_. Put in when anything reads the pages, or by the
    // settle of the flow (takeLentTail).
    VXKeptPageRun lentTail_;
    double maxNoteHeightPercent_ = 0;
    double footNoteDeviderHeight_ = 0;
    double bottomNoteDeviderHeight_ = 0;
    double sectionNoteDeviderHeight_ = 0;
    double pageRangeNoteDeviderHeight_ = 0;
    double documentNoteDeviderHeight_ = 0;
};
