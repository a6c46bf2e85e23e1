#pragma once
// Where the document view puts a document's pages: a column of slots from
// the top (the view is flipped), each holding one page, or two or four side
// by side, by the spread mode. From the pages' sizes and the view options it
// computes the scale, every page view's frame, every slot's rectangle and
// the view's size, and answers which slot lies under a point and which page
// opens a slot. Pure geometry: it draws nothing and keeps no pages.
//
// Pages are gathered into runs of equal page and content size whose parity
// alternates; runs that come out at the same displayed size share a layout
// block, whose slots have one height. All slots have one width.

#include "foundation/records/VXInsetRecords.h"
#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

class VXPlannedPage;

// A run of consecutive pages of one page size and content size whose
// parity alternates.
struct VXPagePositioningMapAttributeRange {
    uint64_t firstPageIndex = 0;
    uint64_t pageCount = 0;
    pf::Size pageSize{};
    pf::Size contentSize{};
    bool firstPageIsOdd = false;
};

// One page as the map places it.
struct VXPagePositioningMapPage {
    pf::Size pageSize{};
    pf::Size contentSize{};
    bool odd = false;
};

// A block of slots of one height.
class VXPagePositioningMapLayoutBlock {
public:
    double slotWidth = 0;
    int32_t spreadMode = 0;
    uint64_t firstSlotIndex = 0;
    bool firstPageIsOdd = false;
    double verticalOrigin = 0;
    pf::Size elementSize{};
    VXInset elementGap{};
    pf::Range pageRange{0, 0};

    static uint64_t elementCountWithSpreadMode(int32_t spreadMode);
    static VXInset elementGapWithSpreadMode(int32_t spreadMode, bool compactView);
    static pf::Size elementSizeWithCompactViewMode(bool compactView, bool annotationsPaneVisible, bool marksStripVisible,
                                                   pf::Size pageSize, pf::Size contentSize, double scale);
    static pf::Size effectiveSlotSizeWithElementSize(pf::Size elementSize, VXInset gap, int32_t spreadMode);

    pf::Size slotSize() const;
    pf::Range slotRange() const;
    pf::Rect frame() const;
    // Block-relative indexes; rectangles from the block's top left.
    pf::Rect slotRectForSlotIndex(uint64_t slot) const;
    pf::Rect pageRectForPageIndex(uint64_t page, bool rtl) const;
    uint64_t slotIndexAtPoint(pf::Point point) const;
    uint64_t pageIndexForSlotIndex(uint64_t slot) const;

private:
    uint64_t slotCount() const;
};

class VXPagePositioningMap {
public:
    // The unscaled size of a page view: the page with room for the
    // annotations pane, or in compact view the content with that room or the
    // marks strip's.
    static pf::Size nominalPageViewSize(pf::Size pageSize, pf::Size contentSize, bool annotationsPaneVisible,
                                        bool marksStripVisible, bool compactViewMode);

    void willStartAddingPages();
    // The planned page's page and content sizes and its parity.
    void addPlannedPage(const VXPlannedPage& page);
    void addPageWithPageSize(pf::Size pageSize, pf::Size contentBoundsSize, bool odd);
    void didEndAddingPages();
    // The pages of a new flow, each with its page and content sizes and
    // parity. The layout is made again only when their count or some page's
    // geometry changed; answers whether it was.
    bool setPagesOfNewFlow(std::vector<VXPagePositioningMapPage> pages);
    // The same for a flow that changed only a stretch of pages: the
    // `removed` pages from `first` give way to `added`. The runs and blocks
    // are made again from the pages kept, without asking the others.
    bool replacePages(uint64_t first, uint64_t removed, std::vector<VXPagePositioningMapPage> added);
    uint64_t pageCount() const { return pages_.size(); }

    // Answers whether anything changed (and the layout was made again).
    bool setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                       bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                       pf::Size fittingSize);
    int32_t spreadMode() const { return spreadMode_; }
    uint64_t nominalZoomPercent() const { return nominalZoomPercent_; }
    bool compactViewMode() const { return compactViewMode_; }
    bool annotationsPaneVisible() const { return annotationsPaneVisible_; }
    bool revisionMarksVisible() const { return revisionMarksVisible_; }
    bool sideMarksVisible() const { return sideMarksVisible_; }
    double effectiveScale() const { return effectiveScale_; }

    pf::Size totalSize() const { return totalSize_; }
    uint64_t slotCount() const { return totalSlotCount_; }
    pf::Rect rectForSlotAtIndex(uint64_t slot) const;
    uint64_t slotIndexAtPoint(pf::Point point) const;
    uint64_t pageIndexForSlotIndex(uint64_t slot) const;
    pf::Rect frameForPageWithIndex(uint64_t page, bool rtl) const;
    pf::Size nominalSlotSize() const;

    const VXPagePositioningMapLayoutBlock* layoutBlockForSlotIndex(uint64_t slot) const;
    const VXPagePositioningMapLayoutBlock* layoutBlockForPageIndex(uint64_t page) const;
    const VXPagePositioningMapLayoutBlock* layoutBlockForPoint(pf::Point point) const;
    const std::vector<VXPagePositioningMapAttributeRange>& attributeRanges() const { return attributeRanges_; }
    const std::vector<VXPagePositioningMapLayoutBlock>& layoutBlocks() const { return layoutBlocks_; }

private:
    void gatherPage(const VXPagePositioningMapPage& page);
    void gatherRunsOfPages();
    pf::Size elementSizeAt(pf::Size pageSize, pf::Size contentSize, double scale) const;
    void calculateLayout();
    void addAttributeRangeToLayout(const VXPagePositioningMapAttributeRange& range);
    void flushCurrentLayoutBlock();
    void flushCurrentAttributeRange();
    double calculateEffectiveScale() const;
    double calculateMaxSlotWidth() const;

    // View options.
    int32_t spreadMode_ = 0;
    uint64_t nominalZoomPercent_ = 0;
    bool compactViewMode_ = false;
    bool annotationsPaneVisible_ = false;
    bool revisionMarksVisible_ = false;
    bool sideMarksVisible_ = false;
    pf::Size fittingSize_{};

    std::vector<VXPagePositioningMapPage> pages_;
    std::vector<VXPagePositioningMapAttributeRange> attributeRanges_;
    std::vector<VXPagePositioningMapLayoutBlock> layoutBlocks_;

    // The layout being made.
    double effectiveScale_ = 0;
    uint64_t blockPageCount_ = 0;
    bool blockFirstPageIsOdd_ = false;
    pf::Size blockElementSize_{};
    VXInset blockElementGap_{};
    uint64_t totalPageCount_ = 0;
    uint64_t totalSlotCount_ = 0;
    pf::Size totalSize_{};

    // The run being gathered.
    VXPagePositioningMapAttributeRange current_;
    uint64_t finishedRunPageCount_ = 0;
    pf::Size maxPageSize_{};
    pf::Size maxContentSize_{};
};
