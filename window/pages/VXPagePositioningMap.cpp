/*
 * Turns a list of pages into a vertical stack of layout blocks and answers which page or slot lies
 * where. Consecutive pages of like size and regular parity are gathered into attribute ranges, and
 * ranges whose elements come out equally large are joined into blocks, inside which positions are
 * plain arithmetic. Blocks follow one another without gaps in pages, slots and height, which the
 * binary searches rely on. calculateLayout rebuilds scale, blocks and totals from the ranges, so a
 * changed view setting needs no new gathering, while changed pages need both.
 */
#include "window/pages/VXPagePositioningMap.h"

#include "document/flow/VXPlannedPage.h"

#include <algorithm>
#include <cmath>

namespace {

// Facing pages: the only spread mode that places pages by their parity.
constexpr int32_t FacingPages = 3;
constexpr double MinimumScale = 0.01;
// These two zoom values are modes, not percentages: the scale is then worked out from the fitting
// size.
constexpr uint64_t FitWidth = 1;
constexpr uint64_t FitPage = 2;

// Exact comparison, so sizes that differ by the smallest fraction start a new run or block.
bool sameSize(pf::Size a, pf::Size b) { return a.width == b.width && a.height == b.height; }

pf::Size maxSize(pf::Size a, pf::Size b) { return {std::max(a.width, b.width), std::max(a.height, b.height)}; }

// The block that holds the key, by a binary search over the blocks in order;
// `compare` answers < 0 when the key lies before the block, > 0 after it.
template <class Compare>
const VXPagePositioningMapLayoutBlock* findBlock(const std::vector<VXPagePositioningMapLayoutBlock>& blocks,
                                                 Compare compare)
{
    // The key's block, if there is one, stays within [low, high). An empty list or a key outside
    // the blocks ends with null.
    size_t low = 0, high = blocks.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int c = compare(blocks[middle]);
        if (c == 0)
            return &blocks[middle];
        if (c < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

int compareIndex(uint64_t index, pf::Range range)
{
    // The end is exclusive: for location 4 and length 3, index 6 is inside and 7 lies after.
    if (index < range.location)
        return -1;
    return index >= range.location + range.length ? 1 : 0;
}

} // namespace

// How many pages stand side by side in one slot. Modes 1 and 3 both give two; they differ in where
// the first page goes.
uint64_t VXPagePositioningMapLayoutBlock::elementCountWithSpreadMode(int32_t spreadMode)
{
    switch (spreadMode) {
    case 1:
        return 2;
    case 2:
        return 4;
    case FacingPages:
        return 2;
    default:
        return 1;
    }
}

VXInset VXPagePositioningMapLayoutBlock::elementGapWithSpreadMode(int32_t spreadMode, bool compactView)
{
    const double vertical = compactView ? 2 : 20;
    // Neighbours each bring their own gap, so two pages of a spread stand 10 + 10 = 20 apart, the
    // same distance a single page in mode 0 keeps from its slot's edge.
    const double horizontal = compactView ? (spreadMode == 0 ? 10 : 5) : (spreadMode == 0 ? 20 : 10);
    return VXInsetMake(vertical, vertical, horizontal, horizontal);
}

pf::Size VXPagePositioningMapLayoutBlock::elementSizeWithCompactViewMode(bool compactView, bool annotationsPaneVisible,
                                                                       bool marksStripVisible, pf::Size pageSize,
                                                                       pf::Size contentSize, double scale)
{
    const pf::Size nominal = VXPagePositioningMap::nominalPageViewSize(pageSize, contentSize, annotationsPaneVisible,
                                                                      marksStripVisible, compactView);
    // Guards the division by the nominal width below.
    if (nominal.width <= 0)
        return {0, 0};
    // The height follows the floored width, so a page view keeps the page's
    // proportions exactly.
    const double width = std::floor(scale * nominal.width);
    // For 600 by 800 at scale 0.333 the width 199.8 becomes 199, and the height 265.33 becomes
    // 266.
    return {width, std::ceil(width / nominal.width * nominal.height)};
}

// The width the pages of one slot really need, gaps included. A block's slotWidth may be larger,
// and pageRectForPageIndex centres this width within it.
pf::Size VXPagePositioningMapLayoutBlock::effectiveSlotSizeWithElementSize(pf::Size elementSize, VXInset gap,
                                                                         int32_t spreadMode)
{
    const double n = double(elementCountWithSpreadMode(spreadMode));
    return {(elementSize.width + gap.leading + gap.trailing) * n, elementSize.height + gap.top + gap.bottom};
}

uint64_t VXPagePositioningMapLayoutBlock::slotCount() const
{
    const uint64_t pages = pageRange.length;
    // An odd first page leaves an empty place before it. Four pages starting odd fill three slots
    // (none and 0, 1 and 2, 3 and none); starting even they fill two.
    if (spreadMode == FacingPages)
        return pages / 2 + ((firstPageIsOdd || pages % 2 == 1) ? 1 : 0);
    const uint64_t n = elementCountWithSpreadMode(spreadMode);
    // Rounds up, so a partly filled last slot counts: nine pages at four per slot give (9 + 3) / 4
    // = 3.
    return (pages + n - 1) / n;
}

pf::Size VXPagePositioningMapLayoutBlock::slotSize() const
{
    return {slotWidth, elementSize.height + elementGap.top + elementGap.bottom};
}

pf::Range VXPagePositioningMapLayoutBlock::slotRange() const { return {firstSlotIndex, slotCount()}; }

// Lies in the map's coordinates, unlike the slot and page rectangles below, which start at the
// block's own top and are shifted by the map.
pf::Rect VXPagePositioningMapLayoutBlock::frame() const
{
    return pf::makeRect(0, verticalOrigin, slotWidth, double(slotCount()) * slotSize().height);
}

pf::Rect VXPagePositioningMapLayoutBlock::slotRectForSlotIndex(uint64_t slot) const
{
    const pf::Size size = slotSize();
    return pf::makeRect(0, double(slot) * size.height, size.width, size.height);
}

pf::Rect VXPagePositioningMapLayoutBlock::pageRectForPageIndex(uint64_t page, bool rtl) const
{
    const uint64_t n = elementCountWithSpreadMode(spreadMode);
    // An odd first page of facing pages stands alone in the second place.
    const uint64_t q = page + ((spreadMode == FacingPages && firstPageIsOdd) ? 1 : 0);
    // With an odd first page, page 3 has q = 4 and so takes the first place of slot 2.
    const pf::Rect r = slotRectForSlotIndex(q / n);
    const double position = double(q % n);
    const double effective = effectiveSlotSizeWithElementSize(elementSize, elementGap, spreadMode).width;
    // Half of the width left over, in whole units: a slot of 1000 around pages needing 640 gives
    // 180.
    const double margin = std::floor((r.size.width - effective) / 2);
    const double cell = elementSize.width + elementGap.leading + elementGap.trailing;
    // Right to left mirrors the places: the first page stands rightmost, with its leading gap on
    // its right.
    const double x = rtl ? pf::maxX(r) - margin - position * cell - elementGap.leading - elementSize.width
                         : r.origin.x + margin + position * cell + elementGap.leading;
    return pf::makeRect(x, r.origin.y + elementGap.top, elementSize.width, elementSize.height);
}

// Takes a point relative to the block's top and clamps it to the block's slots. The count is
// tested for zero before 1 is taken off, as the unsigned value would wrap.
uint64_t VXPagePositioningMapLayoutBlock::slotIndexAtPoint(pf::Point point) const
{
    if (point.y < 0)
        return 0;
    const uint64_t count = slotCount();
    const double height = slotSize().height;
    const uint64_t slot = height > 0 ? uint64_t(std::floor(point.y / height)) : 0;
    return count == 0 ? 0 : std::min(slot, count - 1);
}

uint64_t VXPagePositioningMapLayoutBlock::pageIndexForSlotIndex(uint64_t slot) const
{
    const uint64_t first = slot * elementCountWithSpreadMode(spreadMode);
    // Undoes the shift made in pageRectForPageIndex. Slots 0, 1 and 2 then begin with pages 0, 1
    // and 3; slot 0 is left out because its first place is empty.
    return (spreadMode == FacingPages && firstPageIsOdd && slot > 0) ? first - 1 : first;
}

pf::Size VXPagePositioningMap::nominalPageViewSize(pf::Size pageSize, pf::Size contentSize,
                                                   bool annotationsPaneVisible, bool marksStripVisible,
                                                   bool compactViewMode)
{
    if (!compactViewMode)
        return {pageSize.width + (annotationsPaneVisible ? 168 : 0), pageSize.height};
    // The annotations pane takes precedence over the marks strip, so their room is never added up.
    // Outside the compact view the strip takes no room at all.
    const double room = annotationsPaneVisible ? 188 : marksStripVisible ? 20 : 0;
    return {contentSize.width + room, contentSize.height};
}

// Forgets pages, runs and layout but keeps the view settings. Until didEndAddingPages there are no
// blocks, so lookups find nothing.
void VXPagePositioningMap::willStartAddingPages()
{
    pages_.clear();
    layoutBlocks_.clear();
    effectiveScale_ = 0;
    totalPageCount_ = totalSlotCount_ = 0;
    totalSize_ = {0, 0};
    attributeRanges_.clear();
    current_ = {};
    finishedRunPageCount_ = 0;
    maxPageSize_ = maxContentSize_ = {0, 0};
}

void VXPagePositioningMap::addPlannedPage(const VXPlannedPage& page)
{
    addPageWithPageSize(page.pageBounds().size, page.contentBounds().size, page.isOddPage());
}

void VXPagePositioningMap::addPageWithPageSize(pf::Size pageSize, pf::Size contentBoundsSize, bool odd)
{
    pages_.push_back({pageSize, contentBoundsSize, odd});
    gatherPage(pages_.back());
}

void VXPagePositioningMap::gatherPage(const VXPagePositioningMapPage& page)
{
    // Parity must alternate within a run. After one odd page the next has to be even, after two it
    // has to be odd again; two odd pages in a row start a new run.
    const bool parityGoesOn = page.odd == ((current_.pageCount % 2 == 1) != current_.firstPageIsOdd);
    if (current_.pageCount > 0 && sameSize(page.pageSize, current_.pageSize)
        && sameSize(page.contentSize, current_.contentSize) && parityGoesOn) {
        ++current_.pageCount;
        return;
    }
    // Closes the old run before its fields are overwritten.
    flushCurrentAttributeRange();
    current_.pageSize = page.pageSize;
    current_.contentSize = page.contentSize;
    current_.firstPageIsOdd = page.odd;
    current_.pageCount = 1;
    // Looking at a run's first page is enough, since the others have the same sizes. Width and
    // height are raised separately and may come from different pages.
    maxPageSize_ = maxSize(maxPageSize_, page.pageSize);
    maxContentSize_ = maxSize(maxContentSize_, page.contentSize);
}

// Appends the open run with its first page's index. Does nothing without an open run, so it can be
// called before the first page too.
void VXPagePositioningMap::flushCurrentAttributeRange()
{
    if (current_.pageCount == 0)
        return;
    VXPagePositioningMapAttributeRange range = current_;
    range.firstPageIndex = finishedRunPageCount_;
    attributeRanges_.push_back(range);
    finishedRunPageCount_ += current_.pageCount;
    current_.pageCount = 0;
}

void VXPagePositioningMap::didEndAddingPages()
{
    // The last run is still open here and would be missing from the layout without this.
    flushCurrentAttributeRange();
    calculateLayout();
}

// Replaces the whole list. Returns false, leaving the layout as it is, when the pages are the same
// as before.
bool VXPagePositioningMap::setPagesOfNewFlow(std::vector<VXPagePositioningMapPage> pages)
{
    return replacePages(0, pages_.size(), std::move(pages));
}

bool VXPagePositioningMap::replacePages(uint64_t first, uint64_t removed, std::vector<VXPagePositioningMapPage> added)
{
    const auto samePage = [](const VXPagePositioningMapPage& a, const VXPagePositioningMapPage& b) {
        return sameSize(a.pageSize, b.pageSize) && sameSize(a.contentSize, b.contentSize) && a.odd == b.odd;
    };
    // The start is clamped first, so that the subtraction for the count cannot wrap below zero.
    first = std::min<uint64_t>(first, pages_.size());
    removed = std::min<uint64_t>(removed, pages_.size() - first);
    const auto from = pages_.begin() + ptrdiff_t(first);
    const auto to = from + ptrdiff_t(removed);
    // Given both ends, std::equal also compares the lengths, so a mere insertion or removal counts
    // as a change.
    if (std::equal(added.begin(), added.end(), from, to, samePage))
        return false;
    // Erasing invalidates the old iterators; the one returned marks where the new pages go.
    const auto at = pages_.erase(from, to);
    pages_.insert(at, added.begin(), added.end());
    gatherRunsOfPages();
    return true;
}

// Gathers from all pages again, because a replacement may split a run, join two, or shift the
// indices and parity of those after it.
void VXPagePositioningMap::gatherRunsOfPages()
{
    attributeRanges_.clear();
    current_ = {};
    finishedRunPageCount_ = 0;
    maxPageSize_ = maxContentSize_ = {0, 0};
    for (const VXPagePositioningMapPage& page : pages_)
        gatherPage(page);
    flushCurrentAttributeRange();
    calculateLayout();
}

bool VXPagePositioningMap::setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                                         bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                                         pf::Size fittingSize)
{
    if (spreadMode == spreadMode_ && nominalZoomPercent == double(nominalZoomPercent_)
        && compactViewMode == compactViewMode_ && annotationsPaneVisible == annotationsPaneVisible_
        && revisionMarksVisible == revisionMarksVisible_ && sideMarksVisible == sideMarksVisible_
        && sameSize(fittingSize, fittingSize_))
        return false;
    spreadMode_ = spreadMode;
    // The fraction is dropped. Zero and negative values become 0, which calculateEffectiveScale
    // raises to the minimum.
    nominalZoomPercent_ = nominalZoomPercent > 0 ? uint64_t(nominalZoomPercent) : 0;
    compactViewMode_ = compactViewMode;
    annotationsPaneVisible_ = annotationsPaneVisible;
    revisionMarksVisible_ = revisionMarksVisible;
    sideMarksVisible_ = sideMarksVisible;
    fittingSize_ = fittingSize;
    calculateLayout();
    return true;
}

pf::Size VXPagePositioningMap::elementSizeAt(pf::Size pageSize, pf::Size contentSize, double scale) const
{
    // Either kind of marks is enough to make room for the strip.
    return VXPagePositioningMapLayoutBlock::elementSizeWithCompactViewMode(
        compactViewMode_, annotationsPaneVisible_, revisionMarksVisible_ || sideMarksVisible_, pageSize, contentSize,
        scale);
}

double VXPagePositioningMap::calculateEffectiveScale() const
{
    double scale = double(nominalZoomPercent_) / 100;
    if (nominalZoomPercent_ == FitWidth || nominalZoomPercent_ == FitPage) {
        const double n = double(VXPagePositioningMapLayoutBlock::elementCountWithSpreadMode(spreadMode_));
        const VXInset gap = VXPagePositioningMapLayoutBlock::elementGapWithSpreadMode(spreadMode_, compactViewMode_);
        // The width left for one page: 1000 with two pages and gaps of 10 on each side gives (1000
        // - 40) / 2 = 480, so a page 600 wide gets scale 0.8.
        const double availableWidth = std::floor((fittingSize_.width - n * (gap.leading + gap.trailing)) / n);
        const double availableHeight = fittingSize_.height - (gap.top + gap.bottom);
        const pf::Size unit = elementSizeAt(maxPageSize_, maxContentSize_, 1);
        const double byWidth = unit.width > 0 ? availableWidth / unit.width : MinimumScale;
        const double byHeight = unit.height > 0 ? availableHeight / unit.height : MinimumScale;
        scale = nominalZoomPercent_ == FitWidth ? byWidth : std::min(byWidth, byHeight);
    }
    // A fitting size smaller than the gaps makes the room negative; the bound keeps the scale
    // above zero.
    return std::max(scale, MinimumScale);
}

// Needs effectiveScale_ to be set already. All blocks share this width, so pages of different
// sizes are centred on one line, and it is never less than the fitting width.
double VXPagePositioningMap::calculateMaxSlotWidth() const
{
    const VXInset gap = VXPagePositioningMapLayoutBlock::elementGapWithSpreadMode(spreadMode_, compactViewMode_);
    const pf::Size slot = VXPagePositioningMapLayoutBlock::effectiveSlotSizeWithElementSize(
        elementSizeAt(maxPageSize_, maxContentSize_, effectiveScale_), gap, spreadMode_);
    return std::max(fittingSize_.width, slot.width);
}

void VXPagePositioningMap::calculateLayout()
{
    layoutBlocks_.clear();
    effectiveScale_ = 0;
    blockPageCount_ = 0;
    blockFirstPageIsOdd_ = false;
    blockElementSize_ = {0, 0};
    blockElementGap_ = VXInsetZero();
    totalPageCount_ = totalSlotCount_ = 0;
    totalSize_ = {0, 0};
    // Without pages the scale and all totals stay zero.
    if (attributeRanges_.empty())
        return;
    effectiveScale_ = calculateEffectiveScale();
    // The width must stand before any block is flushed, as each block copies it. The height starts
    // at zero and grows with each block.
    totalSize_ = {calculateMaxSlotWidth(), 0};
    for (const VXPagePositioningMapAttributeRange& range : attributeRanges_)
        addAttributeRangeToLayout(range);
    flushCurrentLayoutBlock();
}

void VXPagePositioningMap::addAttributeRangeToLayout(const VXPagePositioningMapAttributeRange& range)
{
    const pf::Size size = elementSizeAt(range.pageSize, range.contentSize, effectiveScale_);
    // The run may join the block only if its first page fits the next place. After three pages
    // starting odd, the next must be even. Other modes ignore parity, so runs split by parity
    // alone join up again.
    const bool parityBreak =
        spreadMode_ == FacingPages && range.firstPageIsOdd != ((blockPageCount_ % 2 == 1) != blockFirstPageIsOdd_);
    // Compares the scaled element sizes, not the page sizes, so in the compact view pages that
    // differ only in page size share a block.
    if (!sameSize(size, blockElementSize_) || parityBreak || blockPageCount_ == 0) {
        flushCurrentLayoutBlock();
        blockPageCount_ = 0;
        blockFirstPageIsOdd_ = range.firstPageIsOdd;
        blockElementSize_ = size;
        blockElementGap_ = VXPagePositioningMapLayoutBlock::elementGapWithSpreadMode(spreadMode_, compactViewMode_);
    }
    blockPageCount_ += range.pageCount;
}

void VXPagePositioningMap::flushCurrentLayoutBlock()
{
    if (blockPageCount_ == 0)
        return;
    // The running totals are this block's start. They are raised only after it is stored, so the
    // next block begins exactly where this one ends.
    VXPagePositioningMapLayoutBlock block;
    block.slotWidth = totalSize_.width;
    block.spreadMode = spreadMode_;
    block.firstSlotIndex = totalSlotCount_;
    block.firstPageIsOdd = blockFirstPageIsOdd_;
    block.verticalOrigin = totalSize_.height;
    block.elementSize = blockElementSize_;
    block.elementGap = blockElementGap_;
    block.pageRange = {totalPageCount_, blockPageCount_};
    layoutBlocks_.push_back(block);
    totalPageCount_ += blockPageCount_;
    totalSlotCount_ += block.slotRange().length;
    totalSize_.height += block.frame().size.height;
    blockPageCount_ = 0;
}

const VXPagePositioningMapLayoutBlock* VXPagePositioningMap::layoutBlockForSlotIndex(uint64_t slot) const
{
    return findBlock(layoutBlocks_, [slot](const auto& b) { return compareIndex(slot, b.slotRange()); });
}

const VXPagePositioningMapLayoutBlock* VXPagePositioningMap::layoutBlockForPageIndex(uint64_t page) const
{
    return findBlock(layoutBlocks_, [page](const auto& b) { return compareIndex(page, b.pageRange); });
}

// Only y is looked at. A point on the border of two blocks belongs to the lower one.
const VXPagePositioningMapLayoutBlock* VXPagePositioningMap::layoutBlockForPoint(pf::Point point) const
{
    return findBlock(layoutBlocks_, [point](const auto& b) {
        const pf::Rect f = b.frame();
        return point.y < pf::minY(f) ? -1 : point.y >= pf::maxY(f) ? 1 : 0;
    });
}

pf::Rect VXPagePositioningMap::rectForSlotAtIndex(uint64_t slot) const
{
    const VXPagePositioningMapLayoutBlock* block = layoutBlockForSlotIndex(slot);
    if (!block)
        return pf::ZeroRect;
    // The block counts slots from its own first one, so the index is made relative before asking
    // and the result moved down afterwards.
    const pf::Rect r = block->slotRectForSlotIndex(slot - block->firstSlotIndex);
    return pf::offsetRect(r, 0, block->verticalOrigin);
}

pf::Rect VXPagePositioningMap::frameForPageWithIndex(uint64_t page, bool rtl) const
{
    const VXPagePositioningMapLayoutBlock* block = layoutBlockForPageIndex(page);
    if (!block)
        return pf::ZeroRect;
    const pf::Rect r = block->pageRectForPageIndex(page - block->pageRange.location, rtl);
    return pf::offsetRect(r, 0, block->verticalOrigin);
}

uint64_t VXPagePositioningMap::slotIndexAtPoint(pf::Point point) const
{
    if (const VXPagePositioningMapLayoutBlock* block = layoutBlockForPoint(point))
        return block->firstSlotIndex + block->slotIndexAtPoint({point.x, point.y - block->verticalOrigin});
    // Points above or below the blocks go to the first or last slot. With no slots, a negative y
    // still gives 0 and any other gives pf::NotFound.
    if (point.y < 0)
        return 0;
    if (point.y >= totalSize_.height && totalSlotCount_ > 0)
        return totalSlotCount_ - 1;
    return pf::NotFound;
}

uint64_t VXPagePositioningMap::pageIndexForSlotIndex(uint64_t slot) const
{
    const VXPagePositioningMapLayoutBlock* block = layoutBlockForSlotIndex(slot);
    if (!block)
        return totalPageCount_;
    // Past the last slot the answer above is the page count, one more than the last page's index.
    return block->pageRange.location + block->pageIndexForSlotIndex(slot - block->firstSlotIndex);
}

// The slot of the largest page at the current scale, without widening to the fitting size as
// calculateMaxSlotWidth does. With no layout the scale is 0 and only the gaps remain.
pf::Size VXPagePositioningMap::nominalSlotSize() const
{
    const VXInset gap = VXPagePositioningMapLayoutBlock::elementGapWithSpreadMode(spreadMode_, compactViewMode_);
    return VXPagePositioningMapLayoutBlock::effectiveSlotSizeWithElementSize(
        elementSizeAt(maxPageSize_, maxContentSize_, effectiveScale_), gap, spreadMode_);
}
