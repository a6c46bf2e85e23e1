// The editable table's grid against a plain model of the same grid (a
// matrix of cell numbers), driven by seeded random edits, plus the worked
// cases of lookups, navigation, merging, splitting and resizing.
#include "table-editing/grid/VXEditableTable.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXDeepEquality.h"
#include "structures/testing/TableTestSupport.h"

#include "foundation/strings/VXStringAdditions.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <set>

using tabletest::rect;

namespace {

// ---- the plain model: one cell number per position ----
struct PlainGrid {
    // Every row holds the same number of columns, and the positions sharing a number fill one
    // rectangle without gaps. rectOf and the edge tests rely on both, so each edit below has to
    // keep them. The row index comes first here, while at() takes x first.
    std::vector<std::vector<int>> ids;   // [row][column]
    // The next unused number. A number is not handed out twice, so a cell made by an edit cannot
    // be mistaken for one that was removed earlier.
    int nextId = 0;

    // An empty grid has no first row to measure, so it answers 0 instead of reading ids[0].
    int64_t width() const { return ids.empty() ? 0 : int64_t(ids[0].size()); }
    int64_t height() const { return int64_t(ids.size()); }
    int at(int64_t x, int64_t y) const { return ids[size_t(y)][size_t(x)]; }

    // Finds the smallest rectangle around all positions with this number by scanning the whole
    // grid, so the answer stays right after lines are inserted or removed. The number must be
    // present: in a grid three columns wide an absent one would give x0 = 3 and x1 = -1, a width
    // of -3.
    VXGridRect rectOf(int id) const
    {
        int64_t x0 = width(), y0 = height(), x1 = -1, y1 = -1;
        for (int64_t y = 0; y < height(); ++y)
            for (int64_t x = 0; x < width(); ++x)
                if (at(x, y) == id) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        // x1 and y1 are the last positions found, not one past them, hence the + 1.
        return VXGridRectMake(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    // Cells numbered in the order they start: row by row, left to right.
    std::vector<int> canonicalOrder() const
    {
        std::vector<int> order;
        std::set<int> seen;
        // insert().second is true just the first time a number turns up, so a cell spanning
        // several positions is listed once, at its top left one. The grid {{0, 1}, {0, 2}} gives
        // 0, 1, 2.
        for (int64_t y = 0; y < height(); ++y)
            for (int64_t x = 0; x < width(); ++x)
                if (seen.insert(at(x, y)).second)
                    order.push_back(at(x, y));
        return order;
    }
    // Edge e is the line between rows e - 1 and e, and a cell crosses it when the same number
    // stands on both sides. Both rows are read, so e must lie from 1 to height() - 1; the outer
    // edges are for the caller to rule out first.
    bool crossesRowEdge(int64_t e) const
    {
        for (int64_t x = 0; x < width(); ++x)
            if (at(x, e - 1) == at(x, e))
                return true;
        return false;
    }
    // The same test for the line between columns e - 1 and e, with the same limits on e.
    bool crossesColumnEdge(int64_t e) const
    {
        for (int64_t y = 0; y < height(); ++y)
            if (at(e - 1, y) == at(e, y))
                return true;
        return false;
    }
    // Fills the new row with one-position cells. At an edge that a cell crosses, this would leave
    // that cell's number in two separate pieces, so callers first move the edge with
    // plainContiguousEdge or insert at an outer edge.
    void insertRow(int64_t e)
    {
        std::vector<int> row;
        for (int64_t x = 0; x < width(); ++x)
            row.push_back(nextId++);
        ids.insert(ids.begin() + e, row);
    }
    void insertColumn(int64_t e)
    {
        // Each row takes its own fresh number, so the new column is made of separate cells and not
        // of one tall one.
        for (auto& row : ids)
            row.insert(row.begin() + e, nextId++);
    }
    // Cells wholly inside the removed rows disappear and cells reaching out of them become
    // shorter. A count of 0 erases an empty range and changes nothing, which the grid size edit
    // uses when the height stays as it is.
    void removeRows(int64_t first, int64_t count) { ids.erase(ids.begin() + first, ids.begin() + first + count); }
    void removeColumns(int64_t first, int64_t count)
    {
        for (auto& row : ids)
            row.erase(row.begin() + first, row.begin() + first + count);
    }
    // Lines no cell has an edge on go.
    void optimize()
    {
        // Goes from the last column to the first, so that a removal does not shift columns still
        // to be looked at. Column c is dropped when each row has the same number at c - 1 and c:
        // {{0, 0, 1}} keeps column 2, drops column 1 and ends as {{0, 1}}. Column 0 is not tested,
        // so one column remains.
        for (int64_t c = width() - 1; c >= 1; --c)
            if (!std::any_of(ids.begin(), ids.end(), [&](const auto& row) { return row[size_t(c - 1)] != row[size_t(c)]; }))
                removeColumns(c, 1);
        // Two equal neighbouring rows mean that no cell begins or ends on the line between them.
        for (int64_t r = height() - 1; r >= 1; --r)
            if (ids[size_t(r - 1)] == ids[size_t(r)])
                removeRows(r, 1);
    }
    // The rectangle must lie inside the grid, because at() checks nothing. A merge needs at least
    // two different cells, and each of them has to lie wholly within the rectangle.
    bool canMerge(VXGridRect r) const
    {
        std::set<int> inside;
        for (int64_t y = r.origin.y; y < VXGridRectMaxY(r); ++y)
            for (int64_t x = r.origin.x; x < VXGridRectMaxX(r); ++x)
                inside.insert(at(x, y));
        if (inside.size() < 2)
            return false;
        // A cell sticking out would be left as something other than a rectangle once its inner
        // part took another number.
        for (int id : inside)
            if (!VXGridRectInRect(rectOf(id), r))
                return false;
        return true;
    }
    // Expects canMerge to have agreed. The number of the top left cell survives and the others are
    // gone for good.
    void merge(VXGridRect r)
    {
        const int id = at(r.origin.x, r.origin.y);
        for (int64_t y = r.origin.y; y < VXGridRectMaxY(r); ++y)
            for (int64_t x = r.origin.x; x < VXGridRectMaxX(r); ++x)
                ids[size_t(y)][size_t(x)] = id;
        // Joining cells can leave grid lines with no cell edge on them, as when three columns by
        // two rows merged whole shrink to a single position. Merging is the one edit in this model
        // that cleans such lines up; after a removal they stay.
        optimize();
    }
    void split(VXGridRect r, bool horizontally)
    {
        // The cells are collected before anything changes. Each split may insert a line, after
        // which r no longer covers the same cells, while the numbers still find them.
        std::vector<int> order;
        std::set<int> seen;
        for (int64_t y = r.origin.y; y < VXGridRectMaxY(r); ++y)
            for (int64_t x = r.origin.x; x < VXGridRectMaxX(r); ++x)
                if (seen.insert(at(x, y)).second)
                    order.push_back(at(x, y));
        // The rectangle is looked up afresh for each cell, since an earlier split may have made it
        // larger. Splitting {{0, 1}} horizontally, cell 0 adds a row and gives {{0, 1}, {2, 1}};
        // cell 1 is now two rows tall and is divided there, giving {{0, 1}, {2, 3}} with one row
        // added and not two.
        for (int id : order) {
            VXGridRect c = rectOf(id);
            int64_t line;
            if ((horizontally ? c.size.height : c.size.width) == 1) {
                // A cell one line thick has nothing to divide, so its line is doubled first.
                // Copying the whole line makes each neighbour on it span both copies and remain
                // one rectangle. vector::insert copes with a value taken from the same vector.
                if (horizontally)
                    ids.insert(ids.begin() + c.origin.y + 1, ids[size_t(c.origin.y)]);
                else
                    for (auto& row : ids)
                        row.insert(row.begin() + c.origin.x + 1, row[size_t(c.origin.x)]);
                // The cell now covers two lines, and the loop below needs that new extent to reach
                // the second one.
                c = rectOf(id);
                line = (horizontally ? c.origin.y : c.origin.x) + 1;
            } else {
                // An odd size leaves the larger part behind the line: five rows give 5 / 2 = 2
                // above and 3 below.
                line = (horizontally ? c.origin.y : c.origin.x) + std::max<int64_t>(1, (horizontally ? c.size.height : c.size.width) / 2);
            }
            // The first half keeps the old number, so just the half behind the line counts as a
            // new cell.
            const int second = nextId++;
            for (int64_t y = c.origin.y; y < VXGridRectMaxY(c); ++y)
                for (int64_t x = c.origin.x; x < VXGridRectMaxX(c); ++x)
                    if ((horizontally ? y : x) >= line)
                        ids[size_t(y)][size_t(x)] = second;
        }
    }
};

// The contiguous edge as the model sees it.
int64_t plainContiguousEdge(const PlainGrid& g, int64_t e, bool horizontal, bool leanForward)
{
    // Moves the edge to the near or far side of a cell crossing it and repeats until no cell does.
    // Take a cell over rows 0 and 1 in column 0 and one over rows 1 and 2 in column 1: leaning
    // forward from edge 1, the first moves it to 2 and the second to 3. Each move goes the same
    // way, so the loop ends at the table's border at the latest.
    const int64_t count = horizontal ? g.height() : g.width();
    // The range is tested before the crossing, because the crossing test reads the lines on both
    // sides of e.
    while (e > 0 && e < count && (horizontal ? g.crossesRowEdge(e) : g.crossesColumnEdge(e))) {
        for (int64_t p = 0; p < (horizontal ? g.width() : g.height()); ++p) {
            const int id = horizontal ? g.at(p, e) : g.at(e, p);
            const int before = horizontal ? g.at(p, e - 1) : g.at(e - 1, p);
            if (id != before)
                continue;
            const VXGridRect r = g.rectOf(id);
            e = leanForward ? (horizontal ? VXGridRectMaxY(r) : VXGridRectMaxX(r)) : (horizontal ? r.origin.y : r.origin.x);
            // The edge has moved, so the positions left in this pass would be compared on the old
            // terms; the outer loop starts again with the new edge.
            break;
        }
    }
    return e;
}

pf::Ref<VXNewTableDefinition> plainDefinition(bool rtl = false)
{
    // With all four counts at zero no row or column is set apart, so lines are added and dropped
    // where the plain model does it. Tests that need header rows or special end columns call
    // makeDefinition themselves.
    return tabletest::makeDefinition(nullptr, 0, 0, 0, 0,
                                     rtl ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight());
}

// A table of one-position cells, one row group per row.
pf::Ref<VXEditableTable> uniformTable(int64_t columns, int64_t rows, bool rtl = false)
{
    // Each text names the column and row it started in, so "2.0" still tells after an edit that
    // the cell came from column 2 of row 0.
    std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns))};
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < columns; ++x)
            texts[size_t(y)][size_t(x)] = QStringLiteral("%1.%2").arg(x).arg(y);
    return VXEditableTable::initWithRowGroups(tabletest::makeTextTable(plainDefinition(rtl), texts));
}

// The string includes the end mark that closes a cell's text, which is why expected texts are
// built with eot() or are eotString() alone.
QString textOf(const VXNewTableCell* cell)
{
    return cell->contents()->string();
}

// Every position belongs to exactly one cell whose rectangle holds it, the
// cell list is exactly the grid's cells, and the bands are minimal.
void expectSoundGrid(const VXEditableTable& table)
{
    // An ASSERT in this and the other helpers leaves only the helper itself. The test goes on, so
    // a caller that must stop has to ask for failures.
    const VXGridSize size = table.gridSize();
    ASSERT_TRUE(VXGridSizesEqual(size, table.cellGrid()->gridSize()));
    std::set<const VXNewTableCell*> inGrid;
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x) {
            VXNewTableCell* cell = table.cellAtGridPoint({x, y});
            ASSERT_NE(cell, nullptr) << x << "," << y;
            // This pass shows that each position's cell claims that position. The next one shows
            // that each position a cell claims answers that cell, and together they rule out
            // overlaps and holes.
            ASSERT_TRUE(VXGridPointInRect({x, y}, cell->gridRect())) << x << "," << y;
            inGrid.insert(cell);
        }
    for (const VXNewTableCell* cell : inGrid) {
        const VXGridRect r = cell->gridRect();
        // Checked before the loop below, which would otherwise ask for positions outside the
        // table.
        ASSERT_TRUE(r.origin.x >= 0 && r.origin.y >= 0 && VXGridRectMaxX(r) <= size.width && VXGridRectMaxY(r) <= size.height);
        for (int64_t y = r.origin.y; y < VXGridRectMaxY(r); ++y)
            for (int64_t x = r.origin.x; x < VXGridRectMaxX(r); ++x)
                ASSERT_EQ(table.cellAtGridPoint({x, y}), cell);
    }
    std::set<const VXNewTableCell*> listed;
    for (const auto& cell : table.cells())
        listed.insert(cell.get());
    // Comparing the sets catches both a cell left in the list after it vanished from the grid and
    // a grid cell missing from the list.
    EXPECT_EQ(listed, inGrid);
    // Runs along the bands and asks for the band at each one's first row. Heights {1, 2, 1} ask at
    // rows 0, 1 and 3, and a height that joins two separable bands, or cuts one, disagrees with
    // the answer.
    int64_t bandRows = 0;
    for (int64_t height : table.lineHeights()) {
        EXPECT_EQ(table.getMinDivisibleRowRectForLocation(uint64_t(bandRows)).size.height, height);
        bandRows += height;
    }
    EXPECT_EQ(bandRows, size.height);
}

// The table's cells partition the grid as the model's numbers do, and
// the canonical order and navigation agree.
void expectSameAsModel(const VXEditableTable& table, const PlainGrid& model)
{
    // The sizes come first because the model is read without bounds checks in the loops that
    // follow.
    ASSERT_EQ(table.gridSize().width, model.width());
    ASSERT_EQ(table.gridSize().height, model.height());
    // Cell pointers and model numbers have to match one to one, so a map is kept in each
    // direction. With idOfCell alone, two table cells lying where the model has one would go
    // unnoticed; with cellOfId alone, one table cell in place of two model cells would.
    std::map<const VXNewTableCell*, int> idOfCell;
    std::map<int, const VXNewTableCell*> cellOfId;
    for (int64_t y = 0; y < model.height(); ++y)
        for (int64_t x = 0; x < model.width(); ++x) {
            const VXNewTableCell* cell = table.cellAtGridPoint({x, y});
            const int id = model.at(x, y);
            // emplace leaves an entry that is already there as it was, so the comparisons below
            // are against the partner first recorded.
            auto [a, newCell] = idOfCell.emplace(cell, id);
            auto [b, newId] = cellOfId.emplace(id, cell);
            ASSERT_EQ(a->second, id) << x << "," << y;
            ASSERT_EQ(b->second, cell) << x << "," << y;
        }
    const std::vector<int> order = model.canonicalOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        const VXNewTableCell* cell = cellOfId[order[i]];
        ASSERT_EQ(table.cellAtIndex(i), cell) << i;
        ASSERT_EQ(table.indexOfCell(cell), std::optional<uint64_t>(i));
        // A spec holds a band and a rectangle counted from that band's first row, so going to a
        // spec and back tests the band offset in both directions.
        auto spec = table.cellSpecFromGridRect(cell->gridRect());
        ASSERT_TRUE(VXGridRectsEqual(table.gridRectFromCellSpec(spec.get()), cell->gridRect()));
        auto next = table.getNextCell(spec.get());
        if (i + 1 < order.size())
            ASSERT_EQ(table.tableCellWithSpec(next.get()), cellOfId[order[i + 1]]) << i;
        else
            ASSERT_EQ(next, nullptr);
        // With roll over off, the first cell in canonical order has no predecessor.
        auto previous = table.getPrevCellRollOver(spec.get(), false);
        if (i > 0)
            ASSERT_EQ(table.tableCellWithSpec(previous.get()), cellOfId[order[i - 1]]) << i;
        else
            ASSERT_EQ(previous, nullptr);
        // Up and down land on the cell beside the rectangle's origin column.
        const VXGridRect r = cell->gridRect();
        // For a cell several columns wide, the neighbour looked for is the one above its leftmost
        // grid column, even if other cells also touch its top.
        auto above = table.getNextCellWithDirection(spec.get(), VXEditableTableDirectionUp);
        if (r.origin.y > 0)
            ASSERT_EQ(table.tableCellWithSpec(above.get()), cellOfId[model.at(r.origin.x, r.origin.y - 1)]);
        else
            ASSERT_EQ(above, nullptr);
        // VXGridRectMaxY is one past the cell's last row, and so is the row directly below it.
        auto below = table.getNextCellWithDirection(spec.get(), VXEditableTableDirectionDown);
        if (VXGridRectMaxY(r) < model.height())
            ASSERT_EQ(table.tableCellWithSpec(below.get()), cellOfId[model.at(r.origin.x, VXGridRectMaxY(r))]);
        else
            ASSERT_EQ(below, nullptr);
    }
    // The index one past the last cell answers null and is not an error.
    EXPECT_EQ(table.cellAtIndex(order.size()), nullptr);
    // Row and column bands: the smallest runs of lines no cell crosses.
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        const int64_t count = horizontal ? model.height() : model.width();
        for (int64_t line = 0; line < count; ++line) {
            int64_t start = line, end = line + 1;
            auto crossed = [&](int64_t e) {
                // The outer edges count as not crossed, which ends both loops and keeps the model
                // from being read outside its grid.
                return e > 0 && e < count && (horizontal ? model.crossesRowEdge(e) : model.crossesColumnEdge(e));
            };
            while (crossed(start))
                --start;
            while (crossed(end))
                ++end;
            const VXGridRect band = horizontal ? table.getMinDivisibleRowRectForLocation(uint64_t(line))
                                               : table.getMinDivisibleColumnRectForLocation(uint64_t(line));
            // A row band is as wide as the whole table and a column band as tall as the whole
            // table, whichever line inside it was asked for.
            ASSERT_TRUE(VXGridRectsEqual(band, horizontal ? VXGridRectMake(0, start, model.width(), end - start)
                                                          : VXGridRectMake(start, 0, end - start, model.height())))
                << (horizontal ? "row " : "column ") << line;
        }
    }
}

// Packing into row groups and reading them back gives the same partition.
void expectRowGroupsRoundTrip(const VXEditableTable& table)
{
    // There is one group for each band, since a cell spanning rows cannot be shared between two
    // groups.
    auto groups = table.rowGroups();
    ASSERT_EQ(groups.size(), table.lineHeights().size());
    auto again = VXEditableTable::initWithRowGroups(groups);
    ASSERT_TRUE(VXGridSizesEqual(again->gridSize(), table.gridSize()));
    EXPECT_EQ(again->lineHeights(), table.lineHeights());
    for (int64_t y = 0; y < table.gridSize().height; ++y)
        for (int64_t x = 0; x < table.gridSize().width; ++x) {
            // The second table is another object, so the cells are compared by rectangle and text,
            // not by pointer.
            ASSERT_TRUE(VXGridRectsEqual(again->cellAtGridPoint({x, y})->gridRect(), table.cellAtGridPoint({x, y})->gridRect()));
            ASSERT_EQ(textOf(again->cellAtGridPoint({x, y})), textOf(table.cellAtGridPoint({x, y})));
        }
}

// Packing that keeps what it can of the groups the table had before an
// edit gives the groups a packing from scratch gives: same places, row
// counts, heights and cells (hints and formula flags too).
void expectKeptGroupsAsPacked(const VXEditableTable& table, const VXTableRowGroupArray& previous)
{
    // previous has to be taken before the edit. The table then decides which of those groups still
    // hold, and the result must not differ in content from packing without them.
    const VXTableRowGroupArray kept = table.rowGroupsKeeping(previous);
    const VXTableRowGroupArray packed = table.rowGroups();
    ASSERT_EQ(kept.size(), packed.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE("group " + std::to_string(i));
        EXPECT_EQ(kept[i]->rowOffset(), packed[i]->rowOffset());
        EXPECT_EQ(kept[i]->tableRowCount(), packed[i]->tableRowCount());
        EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(kept[i]->rowHeights(), packed[i]->rowHeights(), false));
        EXPECT_TRUE(kept[i]->hasCellsAlike(packed[i].get()));
        // Kept and newly made groups stand side by side in the result, so this makes sure that
        // none still carries a definition the others do not.
        EXPECT_EQ(kept[i]->tableDefinition(), kept.front()->tableDefinition());
    }
}

// Reads the model off the table's cell pointers, numbering cells as they first appear. nextId ends
// as the number of cells, so the numbers given out by later edits are new.
PlainGrid modelOf(const VXEditableTable& table)
{
    PlainGrid model;
    std::map<const VXNewTableCell*, int> ids;
    for (int64_t y = 0; y < table.gridSize().height; ++y) {
        model.ids.emplace_back();
        for (int64_t x = 0; x < table.gridSize().width; ++x) {
            // For a cell seen before, emplace returns the existing entry and the offered number
            // stays unused.
            auto [it, added] = ids.emplace(table.cellAtGridPoint({x, y}), model.nextId);
            model.nextId += added ? 1 : 0;
            model.ids.back().push_back(it->second);
        }
    }
    return model;
}

// Answers a rectangle that is not empty and lies inside the grid: x is 0 to width - 1 and the
// width 1 to width - x. At x = 3 in four columns, pick(1) is 0 and the width can only be 1.
VXGridRect randomRect(std::mt19937& random, VXGridSize size)
{
    // n must be at least 1, as the remainder of a division by zero is undefined.
    auto pick = [&](int64_t n) { return int64_t(random() % uint64_t(n)); };
    const int64_t x = pick(size.width), y = pick(size.height);
    return VXGridRectMake(x, y, 1 + pick(size.width - x), 1 + pick(size.height - y));
}

// One random edit applied to both; answers what was done, for the message.
std::string randomEdit(std::mt19937& random, VXEditableTable& table, PlainGrid& model)
{
    // The size is the one before the edit. Either both grids are changed here or, on "skip",
    // neither is, so the caller can run its checks in every case.
    const VXGridSize size = table.gridSize();
    auto pick = [&](int64_t n) { return int64_t(random() % uint64_t(n)); };
    // Inserting and merging have two of the eight numbers each, the other edits one, with 6 going
    // to the grid size at the end.
    switch (pick(8)) {
    case 7: {   // swap two neighbouring blocks of whole rows or columns
        const bool rows = pick(2) == 0;
        // Only edges that no cell crosses may bound a block, or moving the block would tear a cell
        // apart. The two outer edges qualify without being tested.
        std::vector<int64_t> edges;
        const int64_t count = rows ? model.height() : model.width();
        for (int64_t e = 0; e <= count; ++e)
            if (e == 0 || e == count || !(rows ? model.crossesRowEdge(e) : model.crossesColumnEdge(e)))
                edges.push_back(e);
        // Two neighbouring blocks need three edges.
        if (edges.size() < 3)
            return "skip";
        // Each pick leaves room for the edges still to come, so that i < j < k. With exactly three
        // edges every pick is from one choice and the result is 0, 1, 2.
        const size_t i = size_t(pick(int64_t(edges.size()) - 2));
        const size_t j = i + 1 + size_t(pick(int64_t(edges.size() - i) - 2));
        const size_t k = j + 1 + size_t(pick(int64_t(edges.size() - j) - 1));
        auto block = [&](int64_t from, int64_t to) {
            return rows ? VXGridRectMake(0, from, size.width, to - from) : VXGridRectMake(from, 0, to - from, size.height);
        };
        // The blocks are listed in the order they shall have afterwards, the later one first. The
        // answer covers both, as together they fill the same lines as before.
        const VXGridRect whole = table.rearrangeTableWithGridRectsUseRows(
            {block(edges[j], edges[k]), block(edges[i], edges[j])}, rows);
        EXPECT_TRUE(VXGridRectsEqual(whole, block(edges[i], edges[k])));
        // std::rotate brings the lines from edges[j] on to the front: rows a, b, c with edges 0,
        // 1, 3 become b, c, a.
        if (rows)
            std::rotate(model.ids.begin() + edges[i], model.ids.begin() + edges[j], model.ids.begin() + edges[k]);
        else
            for (auto& row : model.ids)
                std::rotate(row.begin() + edges[i], row.begin() + edges[j], row.begin() + edges[k]);
        return std::string("rearrange ") + (rows ? "rows " : "columns ") + std::to_string(edges[i]) + " "
               + std::to_string(edges[j]) + " " + std::to_string(edges[k]);
    }
    case 0:
    case 1: {   // insert rows or columns before, after or at the end
        const bool horizontal = pick(2) == 0;
        const int64_t count = horizontal ? size.height : size.width;
        // Keeps the grid small enough for the checks, which scan it many times over after each
        // step.
        if (count >= 12)
            return "skip";
        // An edge can also be the one behind the last line, hence count + 1 choices.
        const int64_t edge = pick(count + 1);
        const bool lean = pick(2) == 0;
        const int64_t n = 1 + pick(2);
        EXPECT_TRUE(table.insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(edge), uint64_t(n), horizontal, lean));
        // The model is still unedited here, so the edge is moved by the same cells that the table
        // saw when it inserted.
        int64_t e = plainContiguousEdge(model, edge, horizontal, lean);
        // The line just inserted consists of one-position cells, so the edge after it is free of
        // crossings and can take the next line as it is.
        for (int64_t i = 0; i < n; ++i)
            horizontal ? model.insertRow(e + i) : model.insertColumn(e + i);
        return "insert " + std::to_string(n) + (horizontal ? " rows at " : " columns at ") + std::to_string(edge);
    }
    case 2: {   // remove rows or columns
        const bool horizontal = pick(2) == 0;
        const int64_t count = horizontal ? size.height : size.width;
        if (count < 2)
            return "skip";
        // first is at most count - 2 and first + n at most count - 1. At least one line is left,
        // namely the last, and the table has no reason to refuse.
        const int64_t first = pick(count - 1);
        const int64_t n = 1 + pick(count - 1 - first);
        EXPECT_TRUE(table.removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(first), uint64_t(n)), horizontal));
        horizontal ? model.removeRows(first, n) : model.removeColumns(first, n);
        return "remove " + std::to_string(n) + (horizontal ? " rows at " : " columns at ") + std::to_string(first);
    }
    case 3:
    case 4: {   // merge a rectangle, refused when it cuts a cell
        const VXGridRect r = randomRect(random, size);
        // Asked before the merge, while both grids are still the same.
        const bool can = model.canMerge(r);
        EXPECT_EQ(table.canMergeCellsInGridRect(r), can);
        // The model has no texts, so whether they are joined is left to chance: the grid must come
        // out the same either way.
        const VXGridRect merged = table.mergeCellsInGridRectWithContents(r, pick(2) == 0);
        // A refused merge answers the zero rectangle and leaves the model alone, so the caller's
        // comparison also shows that the table did not change.
        if (can)
            model.merge(r);
        else
            EXPECT_TRUE(VXGridRectsEqual(merged, VXGridRect{}));
        return "merge " + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " + std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
    }
    case 5: {   // split
        // Each split can add lines, so large grids are passed over to keep the run short.
        if (size.width * size.height > 150)
            return "skip";
        const VXGridRect r = randomRect(random, size);
        const bool horizontally = pick(2) == 0;
        table.splitCellsInGridRectHorizontally(r, horizontally);
        model.split(r, horizontally);
        return "split";
    }
    default: {   // grid size, growing and shrinking at the end
        // Both sizes are from 1 to 8, sizes the table accepts. Each direction grows or shrinks
        // independently, and shrinking may cut a cell, which then just becomes smaller.
        const VXGridSize wanted{1 + pick(8), 1 + pick(8)};
        EXPECT_TRUE(table.setGridSize(wanted));
        // An unchanged width takes the else branch with a count of 0.
        if (wanted.width > model.width())
            for (int64_t e = model.width(); e < wanted.width; ++e)
                model.insertColumn(e);
        else
            model.removeColumns(wanted.width, model.width() - wanted.width);
        if (wanted.height > model.height())
            for (int64_t e = model.height(); e < wanted.height; ++e)
                model.insertRow(e);
        else
            model.removeRows(wanted.height, model.height() - wanted.height);
        return "grid size " + std::to_string(wanted.width) + "x" + std::to_string(wanted.height);
    }
    }
}

} // namespace

// Seeded and replayable: a failure names the seed and the step.
TEST(EditableTableDifferential, RandomEditsKeepTheGridAsTheModelHasIt)
{
    // 500 tables with 50 edits each, with the generator started anew for each seed, so a single
    // seed can be run without those before it.
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        std::mt19937 random(seed);
        auto table = uniformTable(1 + int64_t(random() % 4), 1 + int64_t(random() % 4));
        // Read from the table this once and from then on changed only by the model's own code.
        // Reading it again after an edit would copy the table's mistakes into the model.
        PlainGrid model = modelOf(*table);
        for (int step = 0; step < 50; ++step) {
            // Taken before the edit, as the groups that repacking may keep.
            const VXTableRowGroupArray before = table->rowGroups();
            const std::string edit = randomEdit(random, *table, model);
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + edit);
            expectSoundGrid(*table);
            expectSameAsModel(*table, model);
            expectKeptGroupsAsPacked(*table, before);
            // Holds at steps 9, 19, 29, 39 and 49, five times for each seed.
            if (step % 10 == 9)
                expectRowGroupsRoundTrip(*table);
            // Once the two grids differ, later steps would report the consequences of the first
            // difference, so the run ends with the step that caused it.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

namespace {

// Texts and rectangles of every position: what a refused edit must leave.
std::vector<std::pair<QString, std::array<int64_t, 4>>> snapshot(const VXEditableTable& table)
{
    // One entry per position, so a cell over several positions appears several times. The
    // rectangle is stored as an array because comparing two snapshots needs ==, which std::array
    // provides.
    std::vector<std::pair<QString, std::array<int64_t, 4>>> positions;
    for (int64_t y = 0; y < table.gridSize().height; ++y)
        for (int64_t x = 0; x < table.gridSize().width; ++x) {
            const VXNewTableCell* cell = table.cellAtGridPoint({x, y});
            const VXGridRect r = cell->gridRect();
            positions.push_back({textOf(cell), {r.origin.x, r.origin.y, r.size.width, r.size.height}});
        }
    return positions;
}

QString eot(const char* text)
{
    return QString::fromUtf8(text) + eotString();
}

// Column 0 one cell of `rows` rows, column 1 one cell per row.
pf::Ref<VXEditableTable> tallCellBesideRows(int64_t rows)
{
    // The tall cell ties all the rows together, so the table has a single group however many rows
    // are asked for. With one row it is simply two cells side by side.
    tabletest::GroupSpecification group{std::vector<double>(size_t(rows), 20), {{rect(0, 0, 1, rows), "tall"}}};
    for (int64_t y = 0; y < rows; ++y)
        group.cells.push_back({rect(1, y, 1, 1), "r"});
    return VXEditableTable::initWithRowGroups(tabletest::makeTable(plainDefinition(), {40, 40}, {group}));
}

} // namespace

// The stranger has the same rectangle as the table's own first cell, so a lookup by position would
// wrongly answer 0. The cell itself must be what is looked for.
TEST(EditableTableLookup, ACellThatIsNotInTheTableHasNoIndex)
{
    auto table = uniformTable(2, 2);
    auto stranger = uniformTable(1, 1);
    EXPECT_EQ(table->indexOfCell(stranger->cellAtGridPoint({0, 0})), std::nullopt);
    EXPECT_EQ(table->indexOfCell(nullptr), std::nullopt);
    EXPECT_EQ(table->indexOfCell(table->cellAtGridPoint({0, 0})), std::optional<uint64_t>(0));
    EXPECT_EQ(table->indexOfCellSpec(nullptr), std::nullopt);
    // A band beyond the table is refused with a zero rectangle.
    EXPECT_TRUE(VXGridRectsEqual(table->cellGridForTableCellLocation(VXTableCellLocationMake(2, 0)), VXGridRect{}));
    // Cell 1 of band 1 is at column 1 of row 1, as each band is one row here.
    EXPECT_TRUE(VXGridRectsEqual(table->cellGridForTableCellLocation(VXTableCellLocationMake(1, 1)), rect(1, 1, 1, 1)));
}

TEST(EditableTableLookup, SpecsCountRowsWithinTheirBand)
{
    // Bands of 1, 2 and 1 rows; the middle one held together by a tall cell.
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTable(
        plainDefinition(), {40, 40},
        {{{20}, {{rect(0, 0, 1, 1), "a"}, {rect(1, 0, 1, 1), "b"}}},
         {{20, 20}, {{rect(0, 0, 1, 2), "tall"}, {rect(1, 0, 1, 1), "c"}, {rect(1, 1, 1, 1), "d"}}},
         {{20}, {{rect(0, 0, 1, 1), "e"}, {rect(1, 0, 1, 1), "f"}}}}));
    EXPECT_EQ(table->lineHeights(), (std::vector<int64_t>{1, 2, 1}));
    // Row 2 of the grid is in band 1, which starts at row 1, so the spec's own row is 2 - 1 = 1.
    // Turning the spec back into a grid rectangle adds that 1 again.
    auto spec = table->cellSpecAtGridPoint({1, 2});
    EXPECT_EQ(spec->tableOffset(), 1u);
    EXPECT_TRUE(VXGridRectsEqual(spec->gridRect(), rect(1, 1, 1, 1)));
    EXPECT_TRUE(VXGridRectsEqual(table->gridRectFromCellSpec(spec.get()), rect(1, 2, 1, 1)));
    // Canonical order: the tall cell with its first row, d after c.
    EXPECT_EQ(textOf(table->cellAtIndex(2)), eot("tall"));
    // The order is a, b, tall, c, d, e, f, which puts d at index 4.
    EXPECT_EQ(textOf(table->cellAtIndex(4)), eot("d"));
    const VXTableCellLocation location = table->cellLocationAtGridPoint({1, 2});
    EXPECT_EQ(location.tableOffset, 1u);
    // The cell index counts within the band: tall is 0, c is 1 and d is 2.
    EXPECT_EQ(location.cellIndex, 2u);
    EXPECT_EQ(table->rowGroups().size(), 3u);
}

TEST(EditableTableNavigation, EndsRollOverAndRightToLeftDirections)
{
    auto table = uniformTable(2, 2);
    auto first = table->cellSpecAtGridPoint({0, 0});
    auto last = table->cellSpecAtGridPoint({1, 1});
    EXPECT_EQ(table->getNextCell(last.get()), nullptr);
    EXPECT_EQ(table->getPrevCellRollOver(first.get(), false), nullptr);
    // With roll over on, the cell before the first one is the last.
    EXPECT_EQ(table->tableCellWithSpec(table->getPrevCellRollOver(first.get(), true).get()), table->cellAtGridPoint({1, 1}));
    EXPECT_EQ(table->getNextCellWithDirection(first.get(), VXEditableTableDirectionUp), nullptr);
    EXPECT_EQ(table->getNextCellWithDirection(last.get(), VXEditableTableDirectionDown), nullptr);

    auto rtl = uniformTable(2, 1, true);
    auto leading = rtl->cellSpecAtGridPoint({0, 0});
    auto trailing = rtl->cellSpecAtGridPoint({1, 0});
    // Next and Previous follow the writing direction here: Next from column 1 leads to column 0,
    // and Previous from column 0 to column 1.
    EXPECT_EQ(rtl->tableCellWithSpec(rtl->getNextCellWithDirection(trailing.get(), VXEditableTableDirectionNext).get()),
              rtl->cellAtGridPoint({0, 0}));
    EXPECT_EQ(rtl->tableCellWithSpec(rtl->getNextCellWithDirection(leading.get(), VXEditableTableDirectionPrevious).get()),
              rtl->cellAtGridPoint({1, 0}));
}

TEST(EditableTableMerge, JoinsTextsAndDropsUnusedGridLines)
{
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTextTable(plainDefinition(), {{"a", ""}, {"b", "c"}}));
    // The texts are joined in canonical order with a paragraph break between them. The empty cell
    // adds no blank paragraph, so the result is a, b, c and not a, blank, b, c.
    VXGridRect merged = table->mergeCellsInGridRectWithContents(rect(0, 0, 2, 2), true);
    EXPECT_TRUE(VXGridRectsEqual(merged, rect(0, 0, 1, 1)));
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 0})), eot("a\rb\rc"));

    auto plain = VXEditableTable::initWithRowGroups(tabletest::makeTextTable(plainDefinition(), {{"a", ""}, {"b", "c"}}));
    plain->mergeCellsInGridRectWithContents(rect(0, 0, 2, 2), false);
    // Without joining, the top left text stays and the others are dropped.
    EXPECT_EQ(textOf(plain->cellAtGridPoint({0, 0})), eot("a"));

    // Three columns by two rows merged whole: one column as wide as the three.
    auto wide = uniformTable(3, 2);
    EXPECT_TRUE(VXGridRectsEqual(wide->mergeCellsInGridRectWithContents(rect(0, 0, 3, 2), false), rect(0, 0, 1, 1)));
    // Dropped lines hand their size to the line that remains: three columns of 50 make 150 and two
    // rows of 20 make 40.
    EXPECT_EQ(wide->grid()->columns(), std::vector<double>{150});
    EXPECT_EQ(wide->grid()->rows(), std::vector<double>{40});
    // Only the first row: the second row still uses all column lines.
    auto firstRow = uniformTable(3, 2);
    EXPECT_TRUE(VXGridRectsEqual(firstRow->mergeCellsInGridRectWithContents(rect(0, 0, 3, 1), false), rect(0, 0, 3, 1)));
    EXPECT_EQ(firstRow->gridSize().width, 3);
}

TEST(EditableTableSplit, HalvesOfATallCell)
{
    struct Case {
        int64_t rows, upper, lower;
    };
    // The upper part takes rows / 2 rounded down, so 5 gives 2 and 3, and 3 gives 1 and 2. A
    // single row is first doubled and then gives 1 and 1.
    for (const Case& c : {Case{4, 2, 2}, Case{5, 2, 3}, Case{3, 1, 2}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.rows);
        auto table = tallCellBesideRows(c.rows);
        // The rectangle touches only the first row of the tall cell, yet the cell is split as a
        // whole and the answer covers both halves.
        const VXGridRect answer = table->splitCellsInGridRectHorizontally(rect(0, 0, 1, 1), true);
        const int64_t rows = std::max<int64_t>(c.rows, 2);
        EXPECT_TRUE(VXGridRectsEqual(answer, rect(0, 0, 1, rows)));
        EXPECT_EQ(table->cellAtGridPoint({0, 0})->gridRect().size.height, c.upper);
        const VXNewTableCell* lower = table->cellAtGridPoint({0, rows - 1});
        EXPECT_EQ(lower->gridRect().size.height, c.lower);
        // The text does not follow into the lower half, which starts empty.
        EXPECT_EQ(textOf(lower), eotString());
        expectSoundGrid(*table);
    }
    // A one-row cell adds a grid row, and its neighbour becomes two rows tall.
    auto row = tallCellBesideRows(1);
    row->splitCellsInGridRectHorizontally(rect(0, 0, 1, 1), true);
    EXPECT_EQ(row->gridSize().height, 2);
    EXPECT_TRUE(VXGridRectsEqual(row->cellAtGridPoint({1, 0})->gridRect(), rect(1, 0, 1, 2)));
}

TEST(EditableTableGridSize, GrowsBeforeTrailingAndShrinksAfterLeadingColumns)
{
    auto definition = tabletest::makeDefinition(nullptr, 0, 0, 1, 1);
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTextTable(definition, {{"0", "1", "2", "3", "4"}}));
    // Two columns come in ahead of the trailing one, giving 0, 1, 2, 3, empty, empty, 4.
    ASSERT_TRUE(table->setGridSize({7, 1}));
    EXPECT_EQ(textOf(table->cellAtGridPoint({6, 0})), eot("4"));
    EXPECT_EQ(textOf(table->cellAtGridPoint({4, 0})), eotString());
    EXPECT_EQ(textOf(table->cellAtGridPoint({3, 0})), eot("3"));

    auto shrunk = VXEditableTable::initWithRowGroups(tabletest::makeTextTable(definition, {{"0", "1", "2", "3", "4"}}));
    // Three columns go from behind the leading one, which leaves 0 and 4 and not 0 and 1.
    ASSERT_TRUE(shrunk->setGridSize({2, 1}));
    EXPECT_EQ(textOf(shrunk->cellAtGridPoint({0, 0})), eot("0"));
    EXPECT_EQ(textOf(shrunk->cellAtGridPoint({1, 0})), eot("4"));
}

TEST(EditableTableRefusals, BadEditsChangeNothing)
{
    auto table = tallCellBesideRows(3);
    const auto before = snapshot(*table);
    struct Size {
        int64_t width, height;
    };
    // Zero in either direction, a negative size and grids too large to build are all refused. 5000
    // by 5000 would be 25 million positions although each side alone is moderate.
    for (const Size& s : {Size{0, 0}, Size{1000000, 1000000}, Size{0, 3}, Size{-1, 2}, Size{5000, 5000}})
        EXPECT_FALSE(table->setGridSize({s.width, s.height})) << s.width << "x" << s.height;
    // Rectangles that cut the tall cell, hold one cell or leave the table.
    for (VXGridRect r : {rect(0, 0, 2, 1), rect(0, 1, 2, 2), rect(1, 1, 1, 1), rect(0, 0, 3, 3), rect(-1, 0, 2, 2)})
        EXPECT_TRUE(VXGridRectsEqual(table->mergeCellsInGridRectWithContents(r, true), VXGridRect{}));
    // Removing every row would leave no table.
    EXPECT_FALSE(table->removeRowOrColumnInRangeHorizontal(pf::makeRange(0, 3), true));
    EXPECT_FALSE(table->removeRowOrColumnInRangeHorizontal(pf::makeRange(1, 5), false));
    // Three rows have edges 0 to 3, so 4 is one too far.
    EXPECT_FALSE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(4, 1, true, false));
    EXPECT_FALSE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(0, uint64_t(1) << 40, true, false));
    // Rows 2 and 3 are asked for, and the table ends with row 2.
    EXPECT_TRUE(VXGridRectsEqual(table->splitCellsInGridRectHorizontally(rect(1, 2, 1, 2), true), VXGridRect{}));
    // A single comparison after all refusals is enough, since the edits above were to leave no
    // trace at all.
    EXPECT_EQ(snapshot(*table), before);
    expectSoundGrid(*table);
}

TEST(EditableTableRows, InsertingAtACutEdgeMovesToTheNearestWholeLine)
{
    // The tall cell spans rows 0 to 2 beside three one-row cells.
    auto table = tallCellBesideRows(3);
    // Edge 2 lies inside the tall cell, so it goes back to the cell's top at 0 or, leaning
    // forward, on to its bottom at 3.
    EXPECT_EQ(table->contiguousEdgeForEdgeIndexHorizontalLeanForward(2, true, false), 0u);
    EXPECT_EQ(table->contiguousEdgeForEdgeIndexHorizontalLeanForward(2, true, true), 3u);
    ASSERT_TRUE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(2, 1, true, true));
    EXPECT_TRUE(VXGridRectsEqual(table->cellAtGridPoint({0, 0})->gridRect(), rect(0, 0, 1, 3)));
    // The new row stands below the tall cell and forms a band of its own.
    EXPECT_EQ(table->lineHeights(), (std::vector<int64_t>{3, 1}));
    // The new row copies the row before it: its cells' texts are empty.
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 3})), eotString());
}

namespace {

// The width serves as a label: the tests below tell by it which border arrived where.
pf::Ref<VXCellBorder> borderOfWidth(double width)
{
    return VXCellBorder::cellBorder()->borderWithNewWidth(width);
}

// The width of the cell's border override, or -1 without one.
double overrideWidth(const VXNewTableCell* cell, const char* key)
{
    // dynamic_cast of a null pointer gives null, so a missing key and a value that is no border
    // both end as -1, which no test uses as a width.
    auto* border = cell->overrides() ? dynamic_cast<const VXCellBorder*>(cell->overrides()->objectForKey(key)) : nullptr;
    return border ? border->width() : -1;
}

// The function returned ignores the border it is handed and answers a new one. It captures width
// by value because it is called after setWidth has returned.
auto setWidth(double width)
{
    return [width](const VXCellBorder*) { return borderOfWidth(width); };
}

} // namespace

TEST(EditableTableBorders, RightToLeftTablesExchangeLeftWithRightAndTheDiagonals)
{
    struct Case {
        bool rtl;
        VXTableBorderSet set;
        const char* changed;     // on the selected cell (0, 0)
        const char* untouched;   // on the selected cell
    };
    // Left and right belong to the screen, while the keys are leading and trailing. In a
    // right-to-left table column 0 is at the right, so its left side is the trailing one;
    // mirroring also turns one diagonal into the other.
    for (const Case& c : {Case{false, VXTableBorderLeft, "cell-border-leading", "cell-border-trailing"},
                          Case{true, VXTableBorderLeft, "cell-border-trailing", "cell-border-leading"},
                          Case{false, VXTableBorderRight, "cell-border-trailing", "cell-border-leading"},
                          Case{true, VXTableBorderRight, "cell-border-leading", "cell-border-trailing"},
                          Case{false, VXTableBorderAscendingDiagonal, "ascending-diagonal", "descending-diagonal"},
                          Case{true, VXTableBorderAscendingDiagonal, "descending-diagonal", "ascending-diagonal"},
                          Case{true, VXTableBorderDescendingDiagonal, "ascending-diagonal", "descending-diagonal"}}) {
        SCOPED_TRACE(std::string(c.rtl ? "rtl " : "ltr ") + std::to_string(c.set));
        auto table = uniformTable(2, 1, c.rtl);
        table->applyBordersInGridRectBorderSet(rect(0, 0, 1, 1), c.set, setWidth(3));
        EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 0}), c.changed), 3);
        EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 0}), c.untouched), -1);
        // Reading the same set back has to apply the same exchange, or it would look at the side
        // that was left alone.
        EXPECT_EQ(table->bordersInGridRectBorderSet(rect(0, 0, 1, 1), c.set).size(), 1u);
        EXPECT_EQ(table->bordersInGridRectBorderSet(rect(0, 0, 1, 1), c.set).front()->width(), 3);
    }
    // The trailing side of the selection's cell faces the leading side of the
    // cell beside it: both sides of the line change.
    auto rtl = uniformTable(2, 1, true);
    rtl->applyBordersInGridRectBorderSet(rect(0, 0, 1, 1), VXTableBorderLeft, setWidth(3));
    EXPECT_EQ(overrideWidth(rtl->cellAtGridPoint({1, 0}), "cell-border-leading"), 3);
}

TEST(EditableTableBorders, SidesReachTheFacingCellsButNotWiderOnes)
{
    // Row 0: a cell over columns 0 and 1, then column 2; rows 1 and 2 uniform.
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTable(
        plainDefinition(), {40, 40, 40},
        {{{20}, {{rect(0, 0, 2, 1), "wide"}, {rect(2, 0, 1, 1), "c"}}},
         {{20}, {{rect(0, 0, 1, 1), "d"}, {rect(1, 0, 1, 1), "e"}, {rect(2, 0, 1, 1), "f"}}},
         {{20}, {{rect(0, 0, 1, 1), "g"}, {rect(1, 0, 1, 1), "h"}, {rect(2, 0, 1, 1), "i"}}}}));
    // The selection is columns 1 and 2 of row 1. The cell above column 2 fits under it and gets
    // the matching bottom side. The wide cell above also covers column 0, outside the selection,
    // so its bottom stays as it was.
    table->applyBordersInGridRectBorderSet(rect(1, 1, 2, 1), VXTableBorderTop, setWidth(3));
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({1, 1}), "cell-border-top"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({2, 1}), "cell-border-top"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({2, 0}), "cell-border-bottom"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 0}), "cell-border-bottom"), -1);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 1}), "cell-border-top"), -1);
    // Inner lines of one row: there are none.
    table->applyBordersInGridRectBorderSet(rect(0, 2, 3, 1), VXTableBorderInnerHorizontal, setWidth(5));
    for (int64_t x = 0; x < 3; ++x)
        EXPECT_EQ(table->cellAtGridPoint({x, 2})->overrides(), nullptr);
    // Both start as true so that the false expected for horizontal can come only from the call.
    bool vertical = true, horizontal = true;
    table->hasInnerBordersInGridRect(rect(0, 2, 3, 1), &vertical, &horizontal);
    EXPECT_TRUE(vertical);
    EXPECT_FALSE(horizontal);
    // Diagonals only inside the selection: the wide cell sticks out.
    table->applyBordersInGridRectBorderSet(rect(1, 0, 2, 2), VXTableBorderAscendingDiagonal, setWidth(2));
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 0}), "ascending-diagonal"), -1);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({1, 1}), "ascending-diagonal"), 2);
}

TEST(EditableTableBorders, OuterEdgesStayWhereTheyWere)
{
    // Collected over cells of widths 2 and 1, applied to three one-column cells.
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTable(
        plainDefinition(), {40, 40, 40}, {{{20}, {{rect(0, 0, 2, 1), "ab"}, {rect(2, 0, 1, 1), "c"}}}}));
    table->cellAtGridPoint({0, 0})->setOverrideForKey(borderOfWidth(3), QStringLiteral("cell-border-bottom"));
    table->cellAtGridPoint({2, 0})->setOverrideForKey(borderOfWidth(5), QStringLiteral("cell-border-bottom"));
    // The flags ask for the end edge of the rows, the bottom. Two cells touch it, so there are two
    // entries: width 3 over columns 0 and 1, width 5 over column 2.
    const VXEdgeOverrideList bottom = table->collectEdgeOverridesForStartHorizontal(false, true);
    ASSERT_EQ(bottom.size(), 2u);
    ASSERT_TRUE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(1, 1, true, false));
    // The new row repeats the cells of the row above it, widths 2 and 1. Splitting the wide one
    // side by side gives three cells of one column.
    ASSERT_TRUE(table->splitCellsInGridRectHorizontally(rect(0, 1, 1, 1), false).size.width > 0);
    // The borders go back by grid column and not by cell number. Cells 0 and 1 both lie under the
    // old wide cell and get 3; counting cells would have given the second one 5.
    table->applyEdgeOverridesForStartHorizontal(bottom, false, true);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 1}), "cell-border-bottom"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({1, 1}), "cell-border-bottom"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({2, 1}), "cell-border-bottom"), 5);

    // Removing the top row hands its top border to the row below.
    auto rows = uniformTable(1, 3);
    rows->cellAtGridPoint({0, 0})->setOverrideForKey(borderOfWidth(4), QStringLiteral("cell-border-top"));
    ASSERT_TRUE(rows->removeRowOrColumnInRangeHorizontal(pf::makeRange(0, 1), true));
    EXPECT_EQ(overrideWidth(rows->cellAtGridPoint({0, 0}), "cell-border-top"), 4);
    // Rows inserted at the top take the outer border; the old first row
    // takes its new neighbour's bottom side (none).
    ASSERT_TRUE(rows->insertRowOrColumnAtIndexCountHorizontalLeanForward(0, 2, true, false));
    EXPECT_EQ(overrideWidth(rows->cellAtGridPoint({0, 0}), "cell-border-top"), 4);
    EXPECT_EQ(overrideWidth(rows->cellAtGridPoint({0, 2}), "cell-border-top"), -1);
}

TEST(EditableTableBorders, RearrangedRowsKeepTheTablesBottomEdge)
{
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTable(
        plainDefinition(), {40},
        {{{10}, {{rect(0, 0, 1, 1), "a"}}}, {{20}, {{rect(0, 0, 1, 1), "b"}}}, {{30}, {{rect(0, 0, 1, 1), "c"}}}}));
    // Only the last row has the border, so it shows whether a border stays with the edge or
    // travels with the row.
    table->cellAtGridPoint({0, 2})->setOverrideForKey(borderOfWidth(3), QStringLiteral("cell-border-bottom"));
    // Row 2 is put before row 1, so the texts read a, c, b. The border stays on the bottom edge
    // and passes from c to b, while the row heights move along with their rows.
    const VXGridRect block = table->rearrangeTableWithGridRectsUseRows({rect(0, 2, 1, 1), rect(0, 1, 1, 1)}, true);
    EXPECT_TRUE(VXGridRectsEqual(block, rect(0, 1, 1, 2)));
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 2})), eot("b"));
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 2}), "cell-border-bottom"), 3);
    EXPECT_EQ(overrideWidth(table->cellAtGridPoint({0, 1}), "cell-border-bottom"), -1);
    EXPECT_EQ(table->grid()->rows(), (std::vector<double>{10, 30, 20}));
    // Blocks that overlap or cut a cell are refused.
    EXPECT_TRUE(VXGridRectsEqual(table->rearrangeTableWithGridRectsUseRows({rect(0, 0, 1, 2), rect(0, 1, 1, 1)}, true),
                                 VXGridRect{}));
    // One cell out of four makes subtableWithGridRect throw, where the refused edits above answer
    // a zero rectangle.
    EXPECT_THROW(uniformTable(2, 2)->subtableWithGridRect(rect(1, 1, 1, 1)), std::logic_error);
}

TEST(EditableTableBorders, LeadingBleedOfTheFirstColumnsOverrides)
{
    auto table = uniformTable(2, 2);
    table->cellAtGridPoint({0, 0})->setOverrideForKey(borderOfWidth(3), QStringLiteral("cell-border-top"));
    table->cellAtGridPoint({0, 1})->setOverrideForKey(borderOfWidth(1), QStringLiteral("cell-border-leading"));
    // Half of the widest border on the first column's cells, 3 / 2 = 1.5. The top border counts
    // here too; the leading one of width 1 alone would give 0.5.
    EXPECT_DOUBLE_EQ(table->calculateLeadingOverrideBleed(), 1.5);
    EXPECT_DOUBLE_EQ(table->calculateTrailingOverrideBleed(), 0);
    EXPECT_DOUBLE_EQ(table->rowGroups().front()->horizontalMetrics()->leadingOverrideBleed(), 1.5);
}

TEST(EditableTableConfiguration, HeaderAndFooterCountsAddAndRemoveRows)
{
    auto definition = tabletest::makeDefinition(nullptr, 2, 0);
    auto table = VXEditableTable::initWithRowGroups(tabletest::makeTextTable(definition, {{"h1"}, {"h2"}, {"b"}}));
    // Going from two header rows to one removes h2, and going from no footer to one adds an empty
    // row at the end. The height is 3 again, but with h1, b and the footer.
    table->addTableConfigurationAttributes(pf::Dictionary::withStringKeys(
        {{QStringLiteral("header-row-count"), pf::Number::withUnsignedInteger(1)},
         {QStringLiteral("footer-row-count"), pf::Number::withUnsignedInteger(1)}}).get());
    ASSERT_EQ(table->gridSize().height, 3);
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 0})), eot("h1"));
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 1})), eot("b"));
    EXPECT_EQ(textOf(table->cellAtGridPoint({0, 2})), eotString());
    EXPECT_EQ(table->tableDefinition()->headerRowCount(), 1u);
    EXPECT_EQ(table->tableDefinition()->footerRowCount(), 1u);

    // The last row, described by its zone, is found again after rows come in above.
    const VXCellDescription last = table->cellDescriptionForCellGridRect(rect(0, 2, 1, 1));
    EXPECT_EQ(last.verticalZone, 2u);
    EXPECT_EQ(last.verticalIndex, 1u);
    // The description names a zone and an index within it instead of a grid row. Two rows come in
    // below the header, so what was row 2 is found at row 4.
    ASSERT_TRUE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(1, 2, true, true));
    EXPECT_TRUE(VXGridRectsEqual(table->cellGridRectForCellDescription(last), rect(0, 4, 1, 1)));
}

TEST(EditableTableConfiguration, DeletingSelectedRowsOrColumns)
{
    auto table = uniformTable(3, 3);
    // Row 2 was the last, so the selection answered moves up to row 1, which still exists.
    EXPECT_TRUE(VXGridRectsEqual(table->deleteCellsInGridRect(rect(0, 2, 3, 1)), rect(0, 1, 3, 1)));
    EXPECT_EQ(table->gridSize().height, 2);
    // Column 1 is deleted from the middle, so the answer stays in place and now covers what was
    // column 2.
    EXPECT_TRUE(VXGridRectsEqual(table->deleteCellsInGridRect(rect(1, 0, 1, 2)), rect(1, 0, 1, 2)));
    EXPECT_EQ(table->gridSize().width, 2);
    EXPECT_EQ(textOf(table->cellAtGridPoint({1, 0})), eot("2.0"));
    // Neither whole rows nor whole columns, and the whole table: refused.
    const auto before = snapshot(*table);
    EXPECT_TRUE(VXGridRectsEqual(table->deleteCellsInGridRect(rect(0, 0, 1, 1)), VXGridRect{}));
    EXPECT_TRUE(VXGridRectsEqual(table->deleteCellsInGridRect(rect(0, 0, 2, 2)), VXGridRect{}));
    EXPECT_EQ(snapshot(*table), before);
}

// A row added moves every group below it and changes every group's row
// count; the groups whose cells did not change keep those very cells.
// With an outer padding in the table the hints of the neighbours may move,
// and the groups are packed anew.
TEST(EditableTablePacking, GroupsOfUnchangedRowsKeepTheirCellsAcrossAnAddedRow)
{
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "padded" : "plain");
        auto table = uniformTable(3, 6);
        if (padded)
            table->cellAtGridPoint({1, 4})->setOverrideForKey(pf::Number::withLongLong(5),
                                                               QStringLiteral("outer-padding-top"));
        const VXTableRowGroupArray before = table->rowGroups();
        // No cell spans rows here, so edge 3 is used as it is and the new row becomes row 3.
        ASSERT_TRUE(table->insertRowOrColumnAtIndexCountHorizontalLeanForward(3, 1, true, false));
        expectKeptGroupsAsPacked(*table, before);
        const VXTableRowGroupArray kept = table->rowGroupsKeeping(before);
        ASSERT_EQ(kept.size(), 7u);
        for (size_t row = 0; row < 7; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_EQ(kept[row]->tableRowCount(), 7u);
            // The new row has no earlier group to be compared with.
            if (row == 3)
                continue;
            // Groups behind the new row have moved by one: row 5 now is before[4], while row 2
            // still is before[2].
            const VXNewTableRowGroup* old = before[row < 3 ? row : row - 1].get();
            // This compares the cell arrays by identity. In the plain table the old array is taken
            // over even though the group around it has a new row count; in the padded one it is
            // made anew.
            EXPECT_EQ(kept[row]->cells() == old->cells(), !padded);
            EXPECT_EQ(kept[row]->tableDefinition(), old->tableDefinition());
        }
    }
}

// A cell's text edited in the grid, in whatever way, is written: its row's
// group is packed anew with the text as it now is, and the rows around it
// keep their groups. A text put back as it was keeps its group.
TEST(EditableTablePacking, ACellTextEditedInTheGridIsNeverTakenForTheOldOne)
{
    // contents() hands out the cell's own text, so these edits bypass the table's editing methods.
    // rowGroupsKeeping has to find the difference itself, whichever way the text was changed.
    const std::vector<std::pair<const char*, std::function<void(pf::MutableAttributedString*)>>> edits = {
        {"a character typed", [](pf::MutableAttributedString* t) { t->replaceCharactersInRangeWithString(pf::makeRange(0, 1), QStringLiteral("x")); }},
        {"a character deleted", [](pf::MutableAttributedString* t) { t->deleteCharactersInRange(pf::makeRange(0, 1)); }},
        {"an attribute set", [](pf::MutableAttributedString* t) { t->addAttributeValueRange(kCharacterMainSizeKey, pf::Number::withDouble(20), pf::makeRange(0, 2)); }},
        {"the text replaced", [](pf::MutableAttributedString* t) { t->setAttributedString(pf::AttributedString::create(QStringLiteral("new") + eotString()).get()); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        auto table = uniformTable(3, 4);
        const VXTableRowGroupArray before = table->rowGroups();
        pf::MutableAttributedString* text = table->cellAtGridPoint({1, 2})->contents();
        // The edit happens inside this lambda, before the groups are packed, and the string read
        // right after it is what the new group must hold.
        const QString edited = [&] { edit(text); return text->string(); }();
        const VXTableRowGroupArray kept = table->rowGroupsKeeping(before);
        ASSERT_EQ(kept.size(), before.size());
        // Setting an attribute leaves the string as it was, so for that edit this is the check
        // that shows the change was noticed.
        EXPECT_NE(kept[2], before[2]);
        EXPECT_EQ(VXTableCellOf(kept[2]->cells()->objectAtIndex(1))->contents()->string(), edited);
        // These rows were not touched and must keep the same group objects, not merely equal ones.
        for (size_t row : {0, 1, 3})
            EXPECT_EQ(kept[row], before[row]) << "row " << row;
        expectKeptGroupsAsPacked(*table, before);
    }
    // Typed and then taken back: the very group it was.
    auto table = uniformTable(3, 4);
    const VXTableRowGroupArray before = table->rowGroups();
    pf::MutableAttributedString* text = table->cellAtGridPoint({1, 2})->contents();
    // The text has been changed twice but ends with its old content. Getting the same group back
    // shows that content decides, not the mere fact of an edit.
    text->replaceCharactersInRangeWithString(pf::makeRange(0, 0), QStringLiteral("x"));
    text->deleteCharactersInRange(pf::makeRange(0, 1));
    EXPECT_EQ(table->rowGroupsKeeping(before)[2], before[2]);
}
