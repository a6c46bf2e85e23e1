#pragma once
// The page ranges of a document kept across flows, keyed by the text offset
// where each starts, with the page models made for them. A flow walks the
// map once from the start through a page provider: a range starts at the
// text's start and at every page-style break, reusing the range already
// stored at that offset; every page gets its number, its index in the
// document and its range's start. Edits move later ranges with the text and
// drop the ranges whose start they replaced; another paper or binding drops
// them all.

#include "document/flow/VXPageMap.h"
#include "layout/pages/VXKeptPagesRead.h"
#include "layout/pages/VXPageRangeImp.h"
#include "layout/pages/VXSettledPagesRead.h"
#include "layout/pages/VXShiftPieces.h"

#include "foundation/containers/VXOffsetMappedArray.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class VXPageMapImp : public VXPageMap {
public:
    static pf::Ref<VXPageMapImp> create() { return pf::make<VXPageMapImp>(); }
    // Whole points, at least 10 each way.
    static pf::Rect calculatePageBoundsWithPaperSize(pf::Size paperSize);

    void setPaperSizeBindingDirection(pf::Size paperSize, VXParagraphDirection* bindingDirection) override;
    void applyDemage(VXTextModelDemage demage) override;
    pf::Rect pageBounds() const { return pageBounds_; }
    bool rtlBinding() const { return rtlBinding_; }

    // ---- the walk of one flow
    void startPageIteration();
    void startNewPageRangeAtAttributes(uint64_t offset, const pf::Dictionary* attributes);
    VXNewPageModel* getNextPage(VXXRefMap* xrefResolver);
    void stopPageIteration(uint64_t endOffset);
    // Passes over the next `count` pages of the current range as
    // getNextPage would hand them out, without visiting their models: for
    // pages kept from the last flow whose models hold this walk's numbers,
    // indices and range start already. The models of a run within a range
    // were numbered one after another by the walk that last reached them,
    // so the first and the last (`first`, `last`, which must be the
    // range's next models) tell for all. Answers false, passing none, when
    // they do not: each is then handed out again.
    bool stepOverUnchangedPages(uint64_t count, const VXNewPageModel* first, const VXNewPageModel* last);
    // The page just handed out took the next number (to stand on the side
    // its range asks for); the pages after it follow on.
    void skipPageNumber() { ++currPageNumber_; }
    VXPageRangeImp* currentPageRange() const { return currPageRange_; }
    // The shifts the offsets of the last flow's pages follow, in pieces of
    // its pages: a later flow that keeps pages moves the piece its kept
    // pages begin in and every later one by its edit's change of length.
    VXShiftPieces& shiftPieces() { return shiftPieces_; }
    const VXShiftPieces& shiftPieces() const { return shiftPieces_; }
    // What the last resume check read of the pages before its edit: taken
    // out by the next check (which puts back what it read), dropped by a
    // flow from scratch.
    VXKeptPagesRead takeKeptPagesRead() { return std::exchange(keptPagesRead_, {}); }
    void keepKeptPagesRead(VXKeptPagesRead read) { keptPagesRead_ = std::move(read); }
    void forgetKeptPagesRead() { keptPagesRead_.clear(); }
    // What the last flow's settle check read of the pages it kept: taken
    // out as each flow begins (for that flow's check alone), put back by
    // the flow that settles.
    VXSettledPagesRead takeSettledPagesRead() { return std::exchange(settledPagesRead_, {}); }
    void keepSettledPagesRead(VXSettledPagesRead read) { settledPagesRead_ = std::move(read); }
    // Marks the first range's models as those of the entries just read,
    // noting the range in them (none when the map has no range at the
    // text's start).
    void markPageModelsRead(VXKeptPagesRead* read) const;
    // How many of the entries still hold the map's models for their
    // indices, told without reading them: those before the position the
    // range marked for them last dropped models from, while it is still
    // the first range.
    uint64_t pageModelsStillStanding(const VXKeptPagesRead& read) const;
    // Counts every change of which model stands at a page index: a range
    // made or dropped, models made at a range's end or dropped from it, a
    // model handed out at another index than it held. While the count
    // stands, every index holds the model it held when the count was read,
    // so a check that read models at a count need not compare them again.
    // Never 0.
    uint64_t modelsGeneration() const { return modelsGeneration_; }

    // ---- questions
    uint64_t pageCount() const;
    VXOffsetMappedArray* pageRanges() const override { return pageRanges_.get(); }
    // pf::NotFound when no range holds the page.
    uint64_t pageRangeIndexForPageIndex(uint64_t pageIndex) const;
    VXNewPageModel* pageModelForPageIndex(uint64_t pageIndex) const;
    // pageModelForPageIndex of each index from `from` up to `to` (or the
    // last page), read range by range rather than each from the first range.
    std::vector<VXNewPageModel*> pageModelsFromPageIndex(uint64_t from, uint64_t to = UINT64_MAX) const;
    // The models from `from` to the last page in the same order, each
    // handed to visit as it is read (nothing gathered), while visit
    // answers true.
    template <class Visit> void visitPageModelsFromPageIndex(uint64_t from, Visit&& visit) const;
    // The same models in spans that lie one after another in a range's
    // array: visit(models, n) for the next n indices (models null where
    // no model stands at them), while visit answers true.
    template <class Visit> void visitPageModelSpansFromPageIndex(uint64_t from, Visit&& visit) const;
    // 0, with a line in the log, when no range holds the page.
    uint64_t pageRangeStartForPageIndex(uint64_t pageIndex) const;
    // The page whose text holds the offset; none (logged) when none does.
    VXNewPageModel* pageModelForOffset(uint64_t offset) const;
    QString pageNumberStringForOffset(uint64_t offset) const override;
    // The first page index and the page count of the range holding the page
    // (starting at the offset); (pf::NotFound, 0) when there is none.
    pf::Range pageIndexRangeForPageIndex(uint64_t pageIndex) const;
    pf::Range pageIndexRangeForOffset(uint64_t offset) const;

    QString description() const override;
    const char* className() const override { return "VXPageMap"; }

    VXPageMapImp() : pageRanges_(VXOffsetMappedArray::create()) {}

private:
    VXPageRangeImp* rangeAtIndex(uint64_t index) const;
    void removeRangeAtOffset(uint64_t offset);
    pf::Range pageIndexRangeOfRange(const VXPageRangeImp* range) const;
    void modelsMoved() { ++modelsGeneration_; }
    // Ends the current range's walk, dropping the models it did not reach.
    void stopCurrentRange();

    pf::Ref<VXOffsetMappedArray> pageRanges_;
    pf::Rect pageBounds_{{0, 0}, {10, 10}};
    bool rtlBinding_ = false;
    bool hasPaper_ = false;
    VXPageRangeImp* currPageRange_ = nullptr;   // held by pageRanges_
    uint64_t currPageRangeStart_ = 0;
    int64_t currPageNumber_ = 1;
    uint64_t currPageIndex_ = 0;
    uint64_t modelsGeneration_ = 1;
    VXShiftPieces shiftPieces_;
    VXKeptPagesRead keptPagesRead_;
    VXSettledPagesRead settledPagesRead_;
};

template <class Visit> void VXPageMapImp::visitPageModelsFromPageIndex(uint64_t from, Visit&& visit) const
{
    uint64_t rangeStart = 0;   // the index of the range's first page, counted over the ranges before it
    for (uint64_t i = 0; i < pageRanges_->count(); ++i) {
        const VXPageRangeImp* range = rangeAtIndex(i);
        const uint64_t count = range->pageModelCount();
        const uint64_t rangeEnd = rangeStart + count;
        if (count > 0 && rangeEnd > from) {
            const std::vector<pf::Ref<VXNewPageModel>>& models = range->pageModels();
            const uint64_t first = models.front()->pageIndex();
            for (uint64_t index = std::max(from, rangeStart); index < rangeEnd; ++index)
                if (!visit(index >= first && index - first < count ? models[index - first].get() : nullptr))
                    return;
        }
        rangeStart = rangeEnd;
    }
}

template <class Visit> void VXPageMapImp::visitPageModelSpansFromPageIndex(uint64_t from, Visit&& visit) const
{
    uint64_t rangeStart = 0;
    for (uint64_t i = 0; i < pageRanges_->count(); ++i) {
        const VXPageRangeImp* range = rangeAtIndex(i);
        const uint64_t count = range->pageModelCount();
        const uint64_t rangeEnd = rangeStart + count;
        if (count > 0 && rangeEnd > from) {
            const std::vector<pf::Ref<VXNewPageModel>>& models = range->pageModels();
            const uint64_t first = models.front()->pageIndex();
            const uint64_t begin = std::max(from, rangeStart);
            // [begin, rangeEnd) as indices before the models, with them, and after them
            const uint64_t withFrom = std::clamp(first, begin, rangeEnd);
            const uint64_t withEnd = std::clamp(first + count, withFrom, rangeEnd);
            if (withFrom > begin && !visit(static_cast<const pf::Ref<VXNewPageModel>*>(nullptr), withFrom - begin))
                return;
            if (withEnd > withFrom && !visit(models.data() + (withFrom - first), withEnd - withFrom))
                return;
            if (rangeEnd > withEnd && !visit(static_cast<const pf::Ref<VXNewPageModel>*>(nullptr), rangeEnd - withEnd))
                return;
        }
        rangeStart = rangeEnd;
    }
}
