#pragma once
// The lines of the previous flow, offered again to the line provider of the
// next one. The document model hands the cache the previous flow's planned
// pages and the damage of the edits since (or the ranges to refresh); a line
// of the new text is answered with the old line that started at the
// corresponding old offset, unless the damage touches it.
//
// Requests mostly come in text order, so a cursor walks the old page tree
// (page, flachta, column, line): the next line after the last one answered
// costs one step; any other request moves the cursor page by page, flachta
// by flachta and column by column, and then line by line.

#include "document/flow/VXFlowLayout.h"
#include "foundation/containers/VXRefreshRangeArray.h"
#include "foundation/records/VXTextRecords.h"
#include "layout/frames/VXLayoutColumn.h"
#include "layout/frames/VXLayoutFlachta.h"
#include "layout/frames/VXLayoutPage.h"
#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class VXLineCacheImp : public VXLineCache {
public:
    // The pages (VXPlannedPage objects that are also VXLayoutPage; others
    // are logged and read as pages of no text) are kept: the array is retained and must not
    // change while the cache lives (the pages of the flow before, replaced
    // only after the flow). The damage is read as the text model reports
    // it. With refresh ranges the damage is not used.
    static pf::Ref<VXLineCacheImp> initWithPlannedPagesDemageRefreshRanges(const pf::Array* plannedPages,
                                                                          VXTextModelDemage demage,
                                                                          VXRefreshRangeArray* refreshRanges);

    // The old line that answers the new line offset, or none (damaged, or
    // no old line started there). Not retained for the caller.
    VXLayoutLine* getLineAtOffset(VXLineOffset offset);

    // The lines the last flow set where the line answered last begins,
    // against other zones than it, and did not place; none when no line
    // was answered.
    std::vector<VXLayoutLine*> linesTriedBeforeLastAnswer() const;

    // The old line that started at an offset of the old text, damaged or
    // not; none when no line started there.
    VXLayoutLine* getLineAtOldOffset(VXLineOffset oldOffset);
    // Where the damage lay in the old text: [start, end); empty with
    // refresh ranges or without damage.
    uint64_t oldDamageStart() const { return refreshRanges_ ? 0 : demageStart_; }
    uint64_t oldDamageEnd() const
    {
        return refreshRanges_ ? 0 : uint64_t(int64_t(demageEnd_) + reveresedDelta_);
    }

    // Cursor movements (offsets of the old text).
    void start();
    VXLayoutPage* plannedPageAtIndex(uint64_t index) const;
    void loadFirstPage();
    void loadFirstFlachta();
    void loadLastFlachta();
    void loadFirstColumn();
    void loadLastColumn();
    void loadFirstLine();
    void loadLastLine();
    void loadPageForOldOffset(VXLineOffset offset);
    // Puts the cursor at the first line of the page (a flow that takes the
    // text up there asks for it next).
    void loadPageAtIndex(uint64_t index);
    void loadFlachtaForOldOffset(VXLineOffset offset);
    void loadColumnForOldOffset(VXLineOffset offset);

    uint64_t numberOfPlannedPages() const { return pageCount(); }
    // The old pages as the array holds them, for walks over many kept pages
    // that tell layout's own by their type and read them in place (pages of
    // other layouts are asked for through plannedPageAtIndex, which makes
    // calls a page), empty without pages. The one way to the old pages'
    // members: the cache holds the array through the flow, which may lend
    // them to the new pages (VXColumnProviderParameters::pagesThatLend).
    const std::vector<pf::Ref<pf::Object>>& plannedPageObjects() const;
    // Asks for the page's memory ahead of a walk that reads it (a hint).
    void prefetchPlannedPage(uint64_t index) const;

    // The line provider tells the cache each old line it took as it was;
    // lines the cache answered but the provider set again are not counted.
    void didReuseLine() { ++reusedLineCount_; }
    // Lines of old pages the flow kept whole.
    void didReuseLines(uint64_t count) { reusedLineCount_ += count; }
    // Every old line that ends at or before this offset of the new text
    // stands there unchanged; 0 with refresh ranges, which may touch any.
    uint64_t unchangedTextEnd() const { return refreshRanges_ ? 0 : demageStart_; }
    // Every old line that starts at or after this offset of the new text
    // stands there unchanged but moved by textDelta(); 0 with refresh
    // ranges or without damage.
    uint64_t changedTextEnd() const { return refreshRanges_ ? 0 : demageEnd_; }
    int64_t textDelta() const { return -reveresedDelta_; }
    uint64_t reusedLineCount() const { return reusedLineCount_; }

    const char* className() const override { return "VXLineCacheImp"; }

    // Use initWithPlannedPagesDemageRefreshRanges; public only for pf::make.
    VXLineCacheImp() = default;

private:
    struct Range {
        VXLineOffset start, end;
        bool isEmpty() const { return !(start < end); }
        bool contains(VXLineOffset o) const { return start <= o && o < end; }
    };

    VXLayoutLine* stepBackwardsTo(VXLineOffset offset);
    VXLayoutLine* stepForwardsTo(VXLineOffset offset);
    void takePageFlachtas();
    void takeFlachtaColumns();
    void takeColumnLines();
    void setFlachta(uint64_t index);
    void setColumn(uint64_t index);

    // A page of no text at an offset, standing in for a page that is no
    // laid-out page.
    class EmptyPage : public VXLayoutPage {
    public:
        explicit EmptyPage(VXLineOffset at) : at_(at) {}
        VXLineOffset startLineOffset() const override { return at_; }
        VXLineOffset endLineOffset() const override { return at_; }
        const pf::Array* flachtas() const override { return nullptr; }

    private:
        VXLineOffset at_;
    };

    uint64_t pageCount() const;
    VXLayoutPage* pageAt(uint64_t index) const;

    // The flow's old pages, which no one changes while the flow runs.
    pf::Ref<const pf::Array> retainedPages_;
    mutable std::unordered_map<uint64_t, std::unique_ptr<EmptyPage>> foreignPages_;

    uint64_t demageStart_ = 0;
    uint64_t demageEnd_ = 0;
    int64_t reveresedDelta_ = 0;
    pf::Ref<VXRefreshRangeArray> refreshRanges_;

    uint64_t currPageIndex_ = 0;
    // Where the last page ends: no line is found at or after it.
    VXLineOffset pagesEnd_{};
    Range currPage_;
    std::vector<VXLayoutFlachta*> currPageFlachtas_;

    uint64_t currFlachtaIndex_ = 0;
    Range currFlachta_;
    std::vector<VXLayoutColumn*> currFlachtaColumns_;

    uint64_t currColumnIndex_ = 0;
    Range currColumn_;
    VXLayoutLine* const* currColumnLines_ = nullptr;
    uint64_t currColumnLineCount_ = 0;

    uint64_t currLineIndex_ = 0;
    VXLayoutLine* currLine_ = nullptr;
    VXLineOffset currLineOffset_;

    uint64_t reusedLineCount_ = 0;
};
