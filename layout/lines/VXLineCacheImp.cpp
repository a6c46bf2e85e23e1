#include "layout/lines/VXLineCacheImp.h"

#include "foundation/containers/VXPrefetch.h"
#include "foundation/logging/VXLog.h"
#include "layout/frames/VXLayoutPage.h"

#include <typeinfo>

namespace {

template <class Interface> std::vector<Interface*> membersOf(const pf::Array* array, const char* what)
{
    std::vector<Interface*> members;
    if (!array)
        return members;
    members.reserve(array->count());
    for (size_t i = 0; i < array->count(); ++i) {
        if (auto* member = dynamic_cast<Interface*>(array->objectAtIndex(i)))
            members.push_back(member);
        else
            VXLog_imp(1, "VXLineCacheImp: %s %lu is no laid-out %s", what, uint64_t(i), what);
    }
    return members;
}

// Layout's own planned pages, by far the most, are told by their type: a
// cast across the bases would cost more per page than the rest of the
// cache's set-up.
VXLayoutPage* layoutPageOf(pf::Object* page)
{
    const VXLayoutPageFastCast& fast = layoutPageFastCast();
    if (page && fast.type && typeid(*page) == *fast.type)
        return fast.cast(page);
    return dynamic_cast<VXLayoutPage*>(page);
}

} // namespace

pf::Ref<VXLineCacheImp> VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(const pf::Array* plannedPages,
                                                                              VXTextModelDemage demage,
                                                                              VXRefreshRangeArray* refreshRanges)
{
    auto cache = pf::make<VXLineCacheImp>();
    // The array holds the pages for the cache: retaining each page here
    // and releasing it after the flow cost a cache miss a page each, and so
    // did telling each page's type before the flow asked for it. Pages are
    // told as the flow reaches them (pageAt).
    if (plannedPages)
        cache->retainedPages_ = pf::Ref<const pf::Array>(plannedPages);
    cache->refreshRanges_ = pf::Ref<VXRefreshRangeArray>(refreshRanges);
    // With refresh ranges, or after a cosmetic change, every old line stands
    // at its own offset: nothing is translated.
    if (!refreshRanges && !demage.isCosmetic) {
        cache->demageStart_ = demage.start;
        // A damage whose end would fall before its start (which no edit
        // reports) damages nothing rather than everything after it.
        const int64_t end = int64_t(demage.end) + demage.delta;
        cache->demageEnd_ = end > int64_t(demage.start) ? uint64_t(end) : demage.start;
        cache->reveresedDelta_ = -demage.delta;
    }
    cache->start();
    return cache;
}

VXLayoutLine* VXLineCacheImp::getLineAtOffset(VXLineOffset offset)
{
    if (refreshRanges_) {
        if (refreshRanges_->shouldRefreshLineAtOffset(offset.logicalOffset))
            return nullptr;
    } else if (demageStart_ <= offset.logicalOffset && offset.logicalOffset < demageEnd_) {
        return nullptr;
    }
    if (offset.logicalOffset >= demageEnd_)
        offset.logicalOffset = uint64_t(int64_t(offset.logicalOffset) + reveresedDelta_);
    return getLineAtOldOffset(offset);
}

VXLayoutLine* VXLineCacheImp::getLineAtOldOffset(VXLineOffset offset)
{
    // The usual request: the line answered last, or the one after it.
    if (currLine_) {
        if (currLineOffset_ == offset)
            return currLine_;
        if (currLineOffset_ < offset && currLineIndex_ + 1 < currColumnLineCount_) {
            currLineOffset_.logicalOffset += currLine_->logicalLength();
            currLine_ = currColumnLines_[++currLineIndex_];
            currLineOffset_.secondaryOffset = currLine_->secondaryOffset();
            if (currLineOffset_ == offset)
                return currLine_;
        }
    }

    // A flow that goes on past the pages it kept asks for every line after
    // them: an ordinary miss, answered before any page is loaded again.
    if (offset >= pagesEnd_)
        return nullptr;
    if (currPage_.isEmpty() || !currPage_.contains(offset))
        loadPageForOldOffset(offset);
    if (currFlachta_.isEmpty() || !currFlachta_.contains(offset))
        loadFlachtaForOldOffset(offset);
    if (currColumn_.isEmpty() || !currColumn_.contains(offset))
        loadColumnForOldOffset(offset);

    if (!currColumn_.contains(offset)) {
        VXLog_imp(1, "VXLineCacheImp: getLineAtOffset - couln't load right column for offset %lu,%lu in page %lu",
                  offset.logicalOffset, offset.secondaryOffset, currPageIndex_);
        return nullptr;
    }
    if (currLine_ && offset <= currLineOffset_)
        return stepBackwardsTo(offset);
    return stepForwardsTo(offset);
}

std::vector<VXLayoutLine*> VXLineCacheImp::linesTriedBeforeLastAnswer() const
{
    if (!currLine_ || currColumnIndex_ >= currFlachtaColumns_.size())
        return {};
    return currFlachtaColumns_[currColumnIndex_]->linesTriedBefore(currLine_);
}

VXLayoutLine* VXLineCacheImp::stepBackwardsTo(VXLineOffset offset)
{
    for (;;) {
        if (currLineOffset_ == offset)
            return currLine_;
        if (currLineOffset_ < offset || currLineIndex_ == 0)
            return nullptr;
        currLine_ = currColumnLines_[--currLineIndex_];
        const uint64_t length = currLine_->logicalLength();
        currLineOffset_.logicalOffset = currLineOffset_.logicalOffset >= length ? currLineOffset_.logicalOffset - length : 0;
        currLineOffset_.secondaryOffset = currLine_->secondaryOffset();
    }
}

VXLayoutLine* VXLineCacheImp::stepForwardsTo(VXLineOffset offset)
{
    if (!currLine_)
        return nullptr;
    for (;;) {
        if (currLineOffset_ == offset)
            return currLine_;
        if (offset < currLineOffset_ || currLineIndex_ + 1 >= currColumnLineCount_)
            return nullptr;
        currLineOffset_.logicalOffset += currLine_->logicalLength();
        currLine_ = currColumnLines_[++currLineIndex_];
        currLineOffset_.secondaryOffset = currLine_->secondaryOffset();
    }
}

void VXLineCacheImp::start()
{
    if (pageCount() > 0)
        pagesEnd_ = pageAt(pageCount() - 1)->endLineOffset();
    loadFirstPage();
}

uint64_t VXLineCacheImp::pageCount() const { return retainedPages_ ? retainedPages_->count() : 0; }

// A page of another layout holds no lines for this one: it reads as a page
// of no text, at the end of the page before it, so that page ends still
// only grow.
VXLayoutPage* VXLineCacheImp::pageAt(uint64_t index) const
{
    if (VXLayoutPage* page = layoutPageOf(retainedPages_->objectAtIndex(index)))
        return page;
    if (auto known = foreignPages_.find(index); known != foreignPages_.end())
        return known->second.get();
    VXLog_imp(1, "VXLineCacheImp: page %lu is no laid-out page", uint64_t(index));
    // The end of the nearest page before it that is laid out or stood in
    // for already (looked for back, not by asking for each page in turn,
    // which would go as deep as there are such pages).
    VXLineOffset at{};
    for (uint64_t before = index; before-- > 0;) {
        if (auto known = foreignPages_.find(before); known != foreignPages_.end()) {
            at = known->second->endLineOffset();
            break;
        }
        if (VXLayoutPage* page = layoutPageOf(retainedPages_->objectAtIndex(before))) {
            at = page->endLineOffset();
            break;
        }
    }
    return foreignPages_.emplace(index, std::make_unique<EmptyPage>(at)).first->second.get();
}

const std::vector<pf::Ref<pf::Object>>& VXLineCacheImp::plannedPageObjects() const
{
    static const std::vector<pf::Ref<pf::Object>> none;
    return retainedPages_ ? retainedPages_->objects() : none;
}

void VXLineCacheImp::prefetchPlannedPage(uint64_t index) const { VXPrefetchMember(retainedPages_.get(), index); }

VXLayoutPage* VXLineCacheImp::plannedPageAtIndex(uint64_t index) const
{
    return index < pageCount() ? pageAt(index) : nullptr;
}

// ---- pages ----

void VXLineCacheImp::takePageFlachtas()
{
    currPageFlachtas_ = membersOf<VXLayoutFlachta>(pageAt(currPageIndex_)->flachtas(), "flachta");
}

void VXLineCacheImp::loadFirstPage()
{
    currPageIndex_ = 0;
    if (pageCount() == 0) {
        currPage_ = {};
        currPageFlachtas_.clear();
        loadFirstFlachta();
        return;
    }
    currPage_ = {pageAt(0)->startLineOffset(), pageAt(0)->endLineOffset()};
    takePageFlachtas();
    loadFirstFlachta();
}

void VXLineCacheImp::loadPageAtIndex(uint64_t index)
{
    if (index >= pageCount())
        return;
    currPageIndex_ = index;
    currPage_ = {pageAt(index)->startLineOffset(), pageAt(index)->endLineOffset()};
    takePageFlachtas();
    loadFirstFlachta();
}

void VXLineCacheImp::loadPageForOldOffset(VXLineOffset offset)
{
    if ((!currPage_.isEmpty() && currPage_.contains(offset)) || pageCount() == 0)
        return;
    if (currPage_.start <= offset) {
        VXLineOffset end = currPage_.end;
        while (end <= offset && currPageIndex_ + 1 < pageCount())
            end = pageAt(++currPageIndex_)->endLineOffset();
        currPage_ = {pageAt(currPageIndex_)->startLineOffset(), end};
        takePageFlachtas();
        loadFirstFlachta();
    } else {
        VXLineOffset start = currPage_.start;
        while (offset < start && currPageIndex_ > 0)
            start = pageAt(--currPageIndex_)->startLineOffset();
        currPage_ = {start, pageAt(currPageIndex_)->endLineOffset()};
        takePageFlachtas();
        loadLastFlachta();
    }
}

// ---- flachtas ----

void VXLineCacheImp::setFlachta(uint64_t index)
{
    currFlachtaIndex_ = index;
    VXLayoutFlachta* flachta = currPageFlachtas_[index];
    currFlachta_ = {flachta->startLineOffset(), flachta->endLineOffset()};
    takeFlachtaColumns();
}

void VXLineCacheImp::takeFlachtaColumns()
{
    currFlachtaColumns_ = membersOf<VXLayoutColumn>(currPageFlachtas_[currFlachtaIndex_]->columns(), "column");
}

void VXLineCacheImp::loadFirstFlachta()
{
    if (currPageFlachtas_.empty()) {
        currFlachtaIndex_ = 0;
        currFlachta_ = {currPage_.start, currPage_.start};
        currFlachtaColumns_.clear();
        loadFirstColumn();
        return;
    }
    setFlachta(0);
    loadFirstColumn();
}

void VXLineCacheImp::loadLastFlachta()
{
    if (currPageFlachtas_.empty()) {
        loadFirstFlachta();
        return;
    }
    setFlachta(currPageFlachtas_.size() - 1);
    loadLastColumn();
}

void VXLineCacheImp::loadFlachtaForOldOffset(VXLineOffset offset)
{
    if ((!currFlachta_.isEmpty() && currFlachta_.contains(offset)) || currPageFlachtas_.empty())
        return;
    uint64_t index = currFlachtaIndex_;
    if (currFlachta_.start <= offset) {
        while (currPageFlachtas_[index]->endLineOffset() <= offset && index + 1 < currPageFlachtas_.size())
            ++index;
        setFlachta(index);
        loadFirstColumn();
    } else {
        while (offset < currPageFlachtas_[index]->startLineOffset() && index > 0)
            --index;
        setFlachta(index);
        loadLastColumn();
    }
}

// ---- columns ----

void VXLineCacheImp::setColumn(uint64_t index)
{
    currColumnIndex_ = index;
    VXLayoutColumn* column = currFlachtaColumns_[index];
    currColumn_ = {column->startLineOffset(), column->endLineOffset()};
    takeColumnLines();
}

void VXLineCacheImp::takeColumnLines()
{
    currColumnLineCount_ = 0;
    currColumnLines_ = currFlachtaColumns_[currColumnIndex_]->getMainFrameLinesSkankyArray(&currColumnLineCount_);
    if (!currColumnLines_)
        currColumnLineCount_ = 0;
}

void VXLineCacheImp::loadFirstColumn()
{
    if (currFlachtaColumns_.empty()) {
        currColumnIndex_ = 0;
        currColumn_ = {currFlachta_.start, currFlachta_.start};
        currColumnLines_ = nullptr;
        currColumnLineCount_ = 0;
        loadFirstLine();
        return;
    }
    setColumn(0);
    loadFirstLine();
}

void VXLineCacheImp::loadLastColumn()
{
    if (currFlachtaColumns_.empty()) {
        loadFirstColumn();
        return;
    }
    setColumn(currFlachtaColumns_.size() - 1);
    loadLastLine();
}

void VXLineCacheImp::loadColumnForOldOffset(VXLineOffset offset)
{
    if ((!currColumn_.isEmpty() && currColumn_.contains(offset)) || currFlachtaColumns_.empty())
        return;
    uint64_t index = currColumnIndex_;
    if (currColumn_.start <= offset) {
        while (currFlachtaColumns_[index]->endLineOffset() <= offset && index + 1 < currFlachtaColumns_.size())
            ++index;
        setColumn(index);
        loadFirstLine();
    } else {
        while (offset < currFlachtaColumns_[index]->startLineOffset() && index > 0)
            --index;
        setColumn(index);
        loadLastLine();
    }
}

// ---- lines ----

void VXLineCacheImp::loadFirstLine()
{
    currLineIndex_ = 0;
    currLine_ = currColumnLineCount_ ? currColumnLines_[0] : nullptr;
    currLineOffset_ = currColumn_.start;
}

void VXLineCacheImp::loadLastLine()
{
    if (!currColumnLineCount_) {
        loadFirstLine();
        return;
    }
    currLineIndex_ = currColumnLineCount_ - 1;
    currLine_ = currColumnLines_[currLineIndex_];
    const uint64_t length = currLine_->logicalLength();
    const uint64_t end = currColumn_.end.logicalOffset;
    currLineOffset_ = {end >= length ? end - length : 0, currLine_->secondaryOffset()};
}
