/*
 * Keeps page ranges and their page models from one flow to the next, so that a walk can hand out
 * stored models again. A walk runs startPageIteration, startNewPageRangeAtAttributes for each
 * range, getNextPage or stepOverUnchangedPages for its pages, and stopPageIteration at the end;
 * the curr fields carry its position between these calls. The questions find a page by adding up
 * the ranges' model counts, so they hold for the whole document once the walk has ended.
 */
#include "layout/pages/VXPageMapImp.h"

#include <algorithm>

#include "foundation/logging/VXLog.h"

#include <cmath>

namespace {

// The paper is never smaller than the content a page keeps.
constexpr double kMinimalPaperExtent = 10;

// Narrows to float before rounding, so a value a hair under a half, such as 595.49999999, becomes
// 595.5 and then 596. NaN fails the comparison with the minimum and needs the test of its own; it
// comes out as 10.
double paperExtent(double value)
{
    double rounded = std::round(static_cast<double>(static_cast<float>(value)));
    return rounded < kMinimalPaperExtent || std::isnan(rounded) ? kMinimalPaperExtent : rounded;
}

} // namespace

pf::Rect VXPageMapImp::calculatePageBoundsWithPaperSize(pf::Size paperSize)
{
    return {{0, 0}, {paperExtent(paperSize.width), paperExtent(paperSize.height)}};
}

void VXPageMapImp::setPaperSizeBindingDirection(pf::Size paperSize, VXParagraphDirection* bindingDirection)
{
    VXPageMap::setPaperSizeBindingDirection(paperSize, bindingDirection);
    const pf::Rect bounds = calculatePageBoundsWithPaperSize(paperSize);
    const bool rtl = bindingDirection && bindingDirection->isRTL();
    // Each range copied the bounds and the binding when it was made, so a change of either drops
    // them all. Paper going from 595.1 to 595.3 wide still rounds to 595 and keeps them. Call this
    // between walks: currPageRange_ does not hold the range it points to.
    if (hasPaper_ && bounds == pageBounds_ && rtl == rtlBinding_)
        return;
    pageRanges_->removeAllObjects();
    modelsMoved();
    pageBounds_ = bounds;
    rtlBinding_ = rtl;
    hasPaper_ = true;
}

void VXPageMapImp::applyDemage(VXTextModelDemage demage)
{
    const uint64_t ranges = pageRanges_->count();
    pageRanges_->demageRangeDelta(VXTextModelDemageGetInitialRange(demage), demage.delta);
    // Ranges that only move with the text keep their models at the same page indices, so the
    // generation stays.
    if (pageRanges_->count() != ranges)   // (ranges whose start the edit replaced are dropped)
        modelsMoved();
}

void VXPageMapImp::startPageIteration()
{
    currPageRange_ = nullptr;
    currPageRangeStart_ = 0;
    currPageNumber_ = 1;
    currPageIndex_ = 0;
}

void VXPageMapImp::startNewPageRangeAtAttributes(uint64_t offset, const pf::Dictionary* attributes)
{
    auto* range = pf::as<VXPageRangeImp>(pageRanges_->objectAtOffset(offset));
    // A range whose page style, margins or floating elements were changed
    // without its start being edited (an attribute change of its whole text
    // keeps the start in place) is made again from what the text says now.
    if (range && !range->wasMadeFromAttributes(attributes)) {
        removeRangeAtOffset(offset);
        range = nullptr;
    }
    if (!range) {
        auto made = VXPageRangeImp::initWithPageBoundsRtlBindingAttributes(pageBounds_, rtlBinding_, attributes);
        pageRanges_->setObjectForOffset(made, offset);
        range = made.get();
        modelsMoved();
    }
    // The range before gives up its unreached models before the walk leaves it. If it kept 5
    // models where the walk reached 3, the new range's first page would have index 3 while lookups
    // by count would place it at 5.
    stopCurrentRange();
    currPageRange_ = range;
    currPageRangeStart_ = offset;
    // Only the number restarts: after three pages, a restart at 1 gives the next page number 1 but
    // index 3.
    if (range->pageNumberingRestartOn())
        currPageNumber_ = range->pageNumberingRestartOrigin();
    range->startPageIteration();
}

void VXPageMapImp::removeRangeAtOffset(uint64_t offset)
{
    for (uint64_t i = 0; i < pageRanges_->count(); ++i)
        if (pageRanges_->offsetAtIndex(i) == offset) {
            pageRanges_->removeObjectAtIndex(i);
            modelsMoved();
            return;
        }
}

void VXPageMapImp::stopCurrentRange()
{
    if (!currPageRange_)
        return;
    const uint64_t models = currPageRange_->pageModelCount();
    currPageRange_->stopPageIteration();
    if (currPageRange_->pageModelCount() != models)
        modelsMoved();
}

VXNewPageModel* VXPageMapImp::getNextPage(VXXRefMap* xrefResolver)
{
    if (!currPageRange_) {
        VXLog_imp(1, "VXPageMap: a page was asked for outside a page range");
        return nullptr;
    }
    const uint64_t models = currPageRange_->pageModelCount();
    VXNewPageModel* model = currPageRange_->getNextPage(xrefResolver);
    // This has to be tested before setPageIndex overwrites the index the model held. A page that
    // only changes its number is no move.
    if (currPageRange_->pageModelCount() != models || model->pageIndex() != currPageIndex_)
        modelsMoved();
    model->setPageNumber(currPageNumber_++);
    model->setPageIndex(currPageIndex_++);
    model->setPageRangeStart(currPageRangeStart_);
    return model;
}

bool VXPageMapImp::stepOverUnchangedPages(uint64_t count, const VXNewPageModel* first, const VXNewPageModel* last)
{
    if (!currPageRange_ || count == 0 || !first || !last)
        return count == 0;
    // With the walk at number 5 and index 4 and a count of 3, the first model must hold 5 and 4
    // and the last 7 and 6; the walk then goes on at 8 and 7. No model changes its index, so the
    // generation stays.
    const auto holds = [this](const VXNewPageModel* model, uint64_t ahead) {
        return model->pageNumber() == currPageNumber_ + int64_t(ahead) && model->pageIndex() == currPageIndex_ + ahead &&
               model->pageRangeStart() == currPageRangeStart_;
    };
    if (!currPageRange_->nextPageModelsAre(count, first, last) || !holds(first, 0) || !holds(last, count - 1))
        return false;
    currPageRange_->stepOverPageModels(count);
    currPageNumber_ += int64_t(count);
    currPageIndex_ += count;
    return true;
}

void VXPageMapImp::markPageModelsRead(VXKeptPagesRead* read) const
{
    read->modelsRange = nullptr;
    if (pageRanges_->count() == 0 || pageRanges_->offsetAtIndex(0) != 0)
        return;
    VXPageRangeImp* first = rangeAtIndex(0);
    first->markModelsRead();
    read->modelsRange = pf::Ref<pf::Object>(first);
}

uint64_t VXPageMapImp::pageModelsStillStanding(const VXKeptPagesRead& read) const
{
    if (!read.modelsRange || pageRanges_->count() == 0 || pageRanges_->offsetAtIndex(0) != 0)
        return 0;
    const VXPageRangeImp* first = rangeAtIndex(0);
    // The walk of visitPageModelsFromPageIndex reads the first range's
    // models by their position only while its first model is numbered 0.
    if (first != read.modelsRange.get() || first->pageModelCount() == 0 || first->pageModels().front()->pageIndex() != 0)
        return 0;
    // With 12 entries read, models dropped from position 8 since the mark and 20 models there now,
    // 8 entries still stand.
    return std::min({uint64_t(read.models.size()), first->modelsUnchangedSinceMark(), first->pageModelCount()});
}

void VXPageMapImp::stopPageIteration(uint64_t endOffset)
{
    stopCurrentRange();
    currPageRange_ = nullptr;
    pageRanges_->setEndOffset(endOffset);
}

VXPageRangeImp* VXPageMapImp::rangeAtIndex(uint64_t index) const
{
    // The unchecked cast rests on startNewPageRangeAtAttributes storing VXPageRangeImp objects;
    // the index must be below the count.
    return static_cast<VXPageRangeImp*>(pageRanges_->objectAtIndex(index));
}

uint64_t VXPageMapImp::pageCount() const
{
    uint64_t count = 0;
    for (uint64_t i = 0; i < pageRanges_->count(); ++i)
        count += rangeAtIndex(i)->pageModelCount();
    return count;
}

uint64_t VXPageMapImp::pageRangeIndexForPageIndex(uint64_t pageIndex) const
{
    uint64_t total = 0;
    for (uint64_t i = 0; i < pageRanges_->count(); ++i) {
        total += rangeAtIndex(i)->pageModelCount();
        // With ranges of 3 and 2 pages, index 3 is not below the total of 3 but is below 5, so it
        // falls in range 1, and index 5 in none. A range without models adds nothing and is never
        // chosen, so callers may read its first model.
        if (total > pageIndex)
            return i;
    }
    return pf::NotFound;
}

VXNewPageModel* VXPageMapImp::pageModelForPageIndex(uint64_t pageIndex) const
{
    const uint64_t rangeIndex = pageRangeIndexForPageIndex(pageIndex);
    if (rangeIndex == pf::NotFound)
        return nullptr;
    const VXPageRangeImp* range = rangeAtIndex(rangeIndex);
    const uint64_t first = range->pageModels().front()->pageIndex();
    // The range was found by counting, but the model is found by the index stamped on it. If the
    // first model still holds 4 where counting expects 3, index 3 answers null.
    return pageIndex >= first && pageIndex - first < range->pageModelCount() ? range->pageModels()[pageIndex - first].get()
                                                                              : nullptr;
}

std::vector<VXNewPageModel*> VXPageMapImp::pageModelsFromPageIndex(uint64_t from, uint64_t to) const
{
    std::vector<VXNewPageModel*> models;
    const uint64_t end = std::min(pageCount(), to);
    if (from >= end)
        return models;
    models.reserve(end - from);
    visitPageModelsFromPageIndex(from, [&models, from, end](VXNewPageModel* model) {
        models.push_back(model);
        // Starting from 2 with end 5, the visit stops after the third model. Entries may be null,
        // so that models[k] always belongs to page from + k.
        return from + models.size() < end;
    });
    return models;
}

uint64_t VXPageMapImp::pageRangeStartForPageIndex(uint64_t pageIndex) const
{
    const uint64_t rangeIndex = pageRangeIndexForPageIndex(pageIndex);
    if (rangeIndex == pf::NotFound) {
        // 0 is also the first range's proper start, so the answer alone does not tell a miss.
        VXLog_imp(1, "%s can't find page section start for page index %lu", "pageRangeStartForPageIndex:", pageIndex);
        return 0;
    }
    return pageRanges_->offsetAtIndex(rangeIndex);
}

VXNewPageModel* VXPageMapImp::pageModelForOffset(uint64_t offset) const
{
    if (const auto* range = pf::as<VXPageRangeImp>(pageRanges_->objectContainingOffset(offset)))
        for (const pf::Ref<VXNewPageModel>& model : range->pageModels())
            if (model->nextPageLogicalOffset() > offset)
                return model.get();
    VXLog_imp(1, "pageModelForOffset: couldn't find page model for offset: %lu", offset);
    return nullptr;
}

QString VXPageMapImp::pageNumberStringForOffset(uint64_t offset) const
{
    const VXNewPageModel* model = pageModelForOffset(offset);
    return model ? model->getPageNumberString() : QString();
}

pf::Range VXPageMapImp::pageIndexRangeOfRange(const VXPageRangeImp* range) const
{
    if (!range || range->pageModelCount() == 0)
        return {pf::NotFound, 0};
    return {range->pageModels().front()->pageIndex(), range->pageModelCount()};
}

pf::Range VXPageMapImp::pageIndexRangeForPageIndex(uint64_t pageIndex) const
{
    const uint64_t rangeIndex = pageRangeIndexForPageIndex(pageIndex);
    return rangeIndex == pf::NotFound ? pf::Range{pf::NotFound, 0} : pageIndexRangeOfRange(rangeAtIndex(rangeIndex));
}

pf::Range VXPageMapImp::pageIndexRangeForOffset(uint64_t offset) const
{
    // Unlike pageModelForOffset, this asks for a range starting exactly at the offset, not one
    // containing it.
    return pageIndexRangeOfRange(pf::as<VXPageRangeImp>(pageRanges_->objectAtOffset(offset)));
}

QString VXPageMapImp::description() const
{
    return pf::Object::description() + QStringLiteral("\n") + pageRanges_->description();
}
