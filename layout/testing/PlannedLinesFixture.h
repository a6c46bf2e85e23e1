/*
 * Deals a flat list of lines out into page, flachta and column objects that answer the layout
 * interfaces' calls for offsets and contents. makePages is the way in: it fills columns in order
 * and hands each one the end offset of the one before, so positions run on across columns and
 * pages. A column works out its range once, when it is built; flachtas and pages store no offsets
 * and ask their first and last columns. Ownership runs down the same chain, from the page array to
 * the lines.
 */
#pragma once
// The previous flow's pages as the line cache walks them, made from lines
// in text order: each page holds one flachta, each flachta the given number
// of columns, each column the given number of lines (the last column takes
// what is left). Offsets of pages, flachtas and columns follow from their
// lines as a planned column works them out.

#include "layout/frames/VXLayoutColumn.h"
#include "layout/frames/VXLayoutFlachta.h"
#include "layout/frames/VXLayoutPage.h"
#include "paragraph/chunks/VXLayoutLine.h"

#include "document/flow/VXPlannedPage.h"

#include "pf/Array.h"

#include <vector>

namespace cachetest {

// The end of a run of lines that starts at `start`.
inline VXLineOffset endAfterLines(VXLineOffset start, VXLayoutLine* const* lines, size_t count)
{
    VXLineOffset end = start;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t length = lines[i]->logicalLength();
        // A line with characters moves the logical offset and resets the secondary one; a line of
        // length 0 stays put and is told apart by its secondary offset. From {10, 0}, lengths 5,
        // 0, 0 with secondary offsets 0, 0, 1 give {15, 0}, {15, 1}, {15, 2}.
        end = length ? VXLineOffset{end.logicalOffset + length, 0}
                     : VXLineOffset{end.logicalOffset, lines[i]->secondaryOffset() + 1};
    }
    return end;
}

class Column : public pf::Object, public VXLayoutColumn {
public:
    Column(VXLineOffset start, std::vector<VXLayoutLine*> lines, std::vector<pf::Ref<pf::Object>> owners)
        : start_(start), lines_(std::move(lines)), owners_(std::move(owners))
    {
        // The first line decides the secondary offset, whatever the caller passed; the logical
        // offset is taken as given. This must precede the computation of the end, which begins
        // from the start. An empty column ends where it starts.
        if (!lines_.empty())
            start_.secondaryOffset = lines_.front()->secondaryOffset();
        end_ = endAfterLines(start_, lines_.data(), lines_.size());
    }
    VXLineOffset startLineOffset() const override { return start_; }
    VXLineOffset endLineOffset() const override { return end_; }
    VXLayoutLine* const* getMainFrameLinesSkankyArray(uint64_t* count) const override
    {
        *count = lines_.size();
        return lines_.empty() ? nullptr : lines_.data();
    }

private:
    VXLineOffset start_, end_;
    std::vector<VXLayoutLine*> lines_;
    // Holds the references that keep the raw pointers in lines_ valid.
    std::vector<pf::Ref<pf::Object>> owners_;
};

class Flachta : public pf::Object, public VXLayoutFlachta {
public:
    explicit Flachta(pf::Ref<pf::MutableArray> columns) : columns_(std::move(columns)) {}
    // Needs at least one column, as does the end offset.
    VXLineOffset startLineOffset() const override { return column(0)->startLineOffset(); }
    VXLineOffset endLineOffset() const override { return column(columns_->count() - 1)->endLineOffset(); }
    const pf::Array* columns() const override { return columns_.get(); }

private:
    // The array stores pf::Object, which is unrelated to VXLayoutColumn, so the cast across the
    // two bases has to be dynamic.
    VXLayoutColumn* column(size_t i) const { return dynamic_cast<VXLayoutColumn*>(columns_->objectAtIndex(i)); }
    pf::Ref<pf::MutableArray> columns_;
};

class Page : public VXPlannedPage, public VXLayoutPage {
public:
    explicit Page(pf::Ref<Flachta> flachta) : flachtas_(pf::MutableArray::create())
    {
        flachta_ = flachta.get();
        flachtas_->addObject(pf::Ref<pf::Object>(flachta));
    }
    VXLineOffset startLineOffset() const override { return flachta_->startLineOffset(); }
    VXLineOffset endLineOffset() const override { return flachta_->endLineOffset(); }
    const pf::Array* flachtas() const override { return flachtas_.get(); }

    uint64_t logicalOffset() const override { return startLineOffset().logicalOffset; }
    uint64_t logicalLength() const override { return endLineOffset().logicalOffset - logicalOffset(); }
    QString pageNumberString() const override { return {}; }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
        VXXRefMap*, VXLineNumberingState*, VXCitationMap*, VXStoryPointMap*) override {}
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }

private:
    // Borrowed; the array below holds the reference.
    Flachta* flachta_;
    pf::Ref<pf::MutableArray> flachtas_;
};

// Lines are objects that are also VXLayoutLine; the pages keep them.
template <class Line>
pf::Ref<pf::Array> makePages(const std::vector<pf::Ref<Line>>& lines, size_t linesPerColumn, size_t columnsPerPage)
{
    auto pages = pf::MutableArray::create();
    VXLineOffset at{};
    size_t next = 0;
    // The second condition gives an empty list one page of empty columns. Both counts must be at
    // least 1, since the loop advances only by placing lines. Five lines at 2 per column and 2
    // columns make two pages, holding 2 and 2, then 1 and 0.
    while (next < lines.size() || pages->count() == 0) {
        auto columns = pf::MutableArray::create();
        for (size_t c = 0; c < columnsPerPage; ++c) {
            std::vector<VXLayoutLine*> columnLines;
            std::vector<pf::Ref<pf::Object>> owners;
            for (size_t i = 0; i < linesPerColumn && next < lines.size(); ++i, ++next) {
                columnLines.push_back(lines[next].get());
                owners.emplace_back(lines[next]);
            }
            auto column = pf::make<Column>(at, std::move(columnLines), std::move(owners));
            at = column->endLineOffset();
            columns->addObject(pf::Ref<pf::Object>(column));
        }
        pages->addObject(pf::Ref<pf::Object>(pf::make<Page>(pf::make<Flachta>(columns))));
    }
    return pages;
}

} // namespace cachetest
