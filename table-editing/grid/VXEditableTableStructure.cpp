// The structural operations of the editable table: rows and columns in and
// out, resizing, merging, splitting and the removal of unused grid lines.
#include "table-editing/grid/VXEditableTable.h"

#include "text/attributes/VXAttributeDictionaries.h"

#include "foundation/strings/VXStringAdditions.h"
#include "pf/MutableAttributedString.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace {

// Changes the shape of the table while keeping its parts in step: grid_ with the rows and columns,
// cellGrid_ with the cells at their positions, and the cell list and row bands that are rebuilt
// from them. An operation checks its arguments, changes grid_ and cellGrid_ together, puts new
// cells in through adoptCell and refreshes the derived data last. Overrides on the table's outer
// edge are collected before lines leave and put back afterwards, so the outline survives. Merging
// ends in optimizeGrid, which drops lines no longer in use, and rearranging builds its result from
// sub-tables before it touches this table.
bool editableGridSizeAllowed(int64_t width, int64_t height)
{
    // Dividing the limit by the height avoids the overflow that multiplying two large sizes could
    // cause. The test height > 0 has to come first, as it also guards the division.
    return width > 0 && height > 0 && width <= VXEditableTableMaximumPositions / height;
}

// The sides a merged cell must take from its bottom right cell, since a copy of the top left cell
// brings only that cell's own end sides.
const QStringList& mergedEndSideOverrideKeys()
{
    static const QStringList keys{QStringLiteral("cell-border-trailing"), QStringLiteral("outer-padding-trailing"),
                                  QStringLiteral("cell-border-bottom"), QStringLiteral("outer-padding-bottom")};
    return keys;
}

} // namespace

// A one-position cell with empty contents in the style of the model cell's
// first character and the model's overrides (none without a model).
pf::Ref<VXNewTableCell> VXEditableTable::newCellLike(const VXNewTableCell* model, VXGridRect rect) const
{
    // The first character is asked for its attributes only when there is one; otherwise the new
    // contents get none. The rectangle is the caller's choice: insertion passes a single position,
    // while splitting passes the whole second part.
    pf::Ref<pf::Dictionary> attributes;
    if (model && model->contents() && model->contents()->length() > 0)
        attributes = dictionaryByRemovingInlineAttributes(model->contents()->attributesAtIndex(0, nullptr), true);
    auto contents = pf::AttributedString::create(eotString(), attributes);
    return VXNewTableCell::initWithGridRectContentsOverrides(rect, contents.get(), model ? model->overrides() : nullptr);
}

// ---- rows and columns ----

uint64_t VXEditableTable::contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t edge, bool horizontal,
                                                                         bool leanForward) const
{
    const VXGridSize size = gridSize();
    const int64_t count = horizontal ? size.height : size.width;
    const int64_t across = horizontal ? size.width : size.height;
    // An edge past the last line counts as the last line, and neither outer edge can be crossed by
    // a cell.
    int64_t e = std::min<int64_t>(int64_t(edge), count);
    // Moves the edge until no cell lies across it. If a cell covers rows 1 to 3, edge 2 becomes 4
    // leaning forward and 1 leaning back. The new edge is checked again because another cell may
    // cross it, and since the moves go one way, the loop ends at an outer edge at the latest.
    while (e > 0 && e < count && across > 0) {
        int64_t moved = e;
        for (int64_t p = 0; p < across && moved == e; ++p) {
            VXNewTableCell* cell = cellOrNull(horizontal ? VXGridPoint{p, e} : VXGridPoint{e, p});
            if (!cell)
                continue;
            const VXGridRect r = cell->gridRect();
            const int64_t start = horizontal ? r.origin.y : r.origin.x;
            if (start < e)
                moved = leanForward ? (horizontal ? VXGridRectMaxY(r) : VXGridRectMaxX(r)) : start;
        }
        if (moved == e)
            break;
        e = moved;
    }
    return uint64_t(e);
}

bool VXEditableTable::insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t edge, uint64_t count, bool horizontal,
                                                                        bool leanForward)
{
    const VXGridSize size = gridSize();
    const int64_t along = horizontal ? size.height : size.width;
    const int64_t across = horizontal ? size.width : size.height;
    // Everything that can be refused is refused here, before the first change. The count is held
    // to the limit before it is added to the present size, which keeps that sum from overflowing.
    if (count == 0 || int64_t(edge) > along || int64_t(count) > VXEditableTableMaximumPositions
        || !editableGridSizeAllowed(std::max<int64_t>(1, across), along + int64_t(count)))
        return false;
    int64_t e = int64_t(contiguousEdgeForEdgeIndexHorizontalLeanForward(edge, horizontal, leanForward));
    const int64_t firstNewLine = e;
    // Rows put in on a line no cell crosses are bands of their own, and the
    // grid moves only the cells below them.
    bool uncrossedRows = horizontal;
    for (uint64_t i = 0; i < count; ++i, ++e) {
        const int64_t n = horizontal ? gridSize().height : gridSize().width;
        // The lean decides which neighbour the new line copies. At the end there is only the line
        // before, and at the start only the line after. Once the line is in, the old line e stands
        // at e + 1, which is why leaning forward reads there.
        const bool lean = e == n ? false : (e == 0 ? true : leanForward);
        const int64_t templateLine = lean ? e + 1 : e - 1;
        if (horizontal) {
            grid_->insertRowAtIndex(uint64_t(e));
            // The quick way succeeds only if no cell crosses the row. If it fails even once, the
            // general insertion is used and the row bands are rebuilt from scratch at the end.
            if (!cellGrid_->insertEmptyRowsAtUncrossedRow(1, e)) {
                uncrossedRows = false;
                cellGrid_->insertEmptyRowsAtRow(1, e);
            }
        } else {
            grid_->insertColumnAtIndex(uint64_t(e));
            cellGrid_->insertEmptyColumnsAtColumn(1, e);
        }
        // A new line on the table's edge takes the edge from the template
        // line, whose cells then need the inner sides of their new
        // neighbours; a new inner line needs its own sides fitted.
        const bool onEdge = e == 0 || e == n;
        std::vector<VXNewTableCell*> repair;
        for (int64_t p = 0; p < across; ++p) {
            const VXGridPoint at = horizontal ? VXGridPoint{p, e} : VXGridPoint{e, p};
            const VXGridPoint from = horizontal ? VXGridPoint{p, templateLine} : VXGridPoint{templateLine, p};
            // A model cell that spans several positions serves as the pattern for each new cell
            // beside it, and the search below keeps it from being listed for repair more than
            // once.
            VXNewTableCell* model = cellOrNull(from);
            auto cell = newCellLike(model, VXGridRect{at, {1, 1}});
            adoptCell(cell);
            VXNewTableCell* listed = onEdge ? model : cell.get();
            if (listed && std::find(repair.begin(), repair.end(), listed) == repair.end())
                repair.push_back(listed);
        }
        // The borders are fitted only after the whole line is filled, because fitting looks up the
        // neighbours in the cell grid.
        for (VXNewTableCell* cell : repair)
            fitCellBordersAfterInsertionHorizontal(cell, horizontal);
        leanForward = lean;
    }
    // If no inserted row was crossed by a cell, it is enough to add bands to lineHeights_.
    // Columns, crossed rows and a row that falls inside a band need the full rebuild.
    if (!uncrossedRows || !insertOneRowBandsAtRowCount(firstNewLine, count))
        rebuildLineHeights();
    return true;
}

// Adds count bands of one row each where a band begins at the given row. With bands of 1, 2 and 1
// rows, row 3 is the start of the third band and the new ones go before it. Row 2 lies inside the
// second band, so nothing is changed and the answer is false.
bool VXEditableTable::insertOneRowBandsAtRowCount(int64_t row, uint64_t count)
{
    int64_t start = 0;
    size_t band = 0;
    while (band < lineHeights_.size() && start < row)
        start += lineHeights_[band++];
    if (start != row)
        return false;
    lineHeights_.insert(lineHeights_.begin() + std::ptrdiff_t(band), size_t(count), int64_t(1));
    return true;
}

bool VXEditableTable::deleteRowsInRange(pf::Range rows)
{
    const VXGridSize size = gridSize();
    // At least one row must remain, so a range that takes every row is refused, as are an empty
    // range and one past the end. Columns follow the same rule.
    if (rows.length == 0 || pf::maxRange(rows) > uint64_t(size.height) || int64_t(rows.length) >= size.height)
        return false;
    grid_->removeRowsInRange(rows);
    cellGrid_->removeRowsAndColumnsInGridRect(VXGridRectMake(0, int64_t(rows.location), size.width, int64_t(rows.length)));
    rebuildCellList();
    rebuildLineHeights();
    return true;
}

bool VXEditableTable::deleteColumnsInRange(pf::Range columns)
{
    const VXGridSize size = gridSize();
    if (columns.length == 0 || pf::maxRange(columns) > uint64_t(size.width) || int64_t(columns.length) >= size.width)
        return false;
    grid_->removeColumnsInRange(columns);
    cellGrid_->removeRowsAndColumnsInGridRect(
        VXGridRectMake(int64_t(columns.location), 0, int64_t(columns.length), size.height));
    rebuildCellList();
    rebuildLineHeights();
    return true;
}

// Removes lines and keeps the look of the table's outline. The overrides of the outer edge sit on
// the cells that are about to go, so they are collected first and given to the cells that form the
// new edge afterwards. If the removal is refused, the collected lists are simply dropped.
bool VXEditableTable::removeRowOrColumnInRangeHorizontal(pf::Range range, bool horizontal)
{
    const int64_t count = horizontal ? gridSize().height : gridSize().width;
    const bool atStart = range.location == 0;
    const bool atEnd = int64_t(pf::maxRange(range)) == count;
    VXEdgeOverrideList startEdge, endEdge;
    if (atStart)
        startEdge = collectEdgeOverridesForStartHorizontal(true, horizontal);
    if (atEnd)
        endEdge = collectEdgeOverridesForStartHorizontal(false, horizontal);
    if (!(horizontal ? deleteRowsInRange(range) : deleteColumnsInRange(range)))
        return false;
    if (atStart)
        applyEdgeOverridesForStartHorizontal(startEdge, true, horizontal);
    if (atEnd)
        applyEdgeOverridesForStartHorizontal(endEdge, false, horizontal);
    return true;
}

bool VXEditableTable::setGridSize(VXGridSize size)
{
    if (!editableGridSizeAllowed(size.width, size.height))
        return false;
    const VXGridSize current = gridSize();
    if (current.width == 0 || current.height == 0)
        return false;
    const VXNewTableDefinition* definition = tableDefinition_.get();
    auto resize = [&](bool horizontal, int64_t wanted) {
        const int64_t c = horizontal ? gridSize().height : gridSize().width;
        if (c == wanted)
            return;
        // The head is limited to the lines that exist, so the later sums stay within the grid even
        // when the definition asks for more.
        const int64_t l = std::min<int64_t>(
            c, definition ? int64_t(horizontal ? definition->headerRowCount() : definition->leadingColumnCount()) : 0);
        const int64_t t =
            definition ? int64_t(horizontal ? definition->footerRowCount() : definition->trailingColumnCount()) : 0;
        // This is the end of the body, the line where the footer or trailing block begins, but
        // never before the end of the head.
        const int64_t e = std::max(t > c ? 0 : c - t, l);
        // New lines go in at the end of the body and copy the line before them. Growing from 6
        // rows to 8 with one header and one footer row inserts two rows at 5, and the footer stays
        // last.
        if (wanted > c) {
            insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(e), uint64_t(wanted - c), horizontal, false);
            return;
        }
        const int64_t k = c - wanted;
        // Lines are taken from the end of the body: shrinking 6 rows to 4 with e = 5 removes rows
        // 3 and 4. If that would cut into the head, the removal starts right after it and takes
        // the footer too: with two header rows and a wanted height of 2, rows 2 to 5 go. The head
        // itself loses lines only when fewer are wanted than it has.
        int64_t start = k > e ? 0 : e - k;
        if (start < l)
            start = std::min(wanted, l);
        removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(start), uint64_t(k)), horizontal);
    };
    resize(false, size.width);
    resize(true, size.height);
    return true;
}

// ---- merge, split, optimise ----

VXGridRect VXEditableTable::mergeCellsInGridRectWithContents(VXGridRect rect, bool withContents)
{
    if (!canMergeCellsInGridRect(rect))
        return VXGridRect{};
    // The cells and their two corners are looked up now, while the old cells are still in place;
    // adoptCell replaces them further down.
    const std::vector<VXNewTableCell*> merged = cellsInGridRect(rect);
    VXNewTableCell* topLeft = cellOrNull(rect.origin);
    VXNewTableCell* bottomRight = cellOrNull({VXGridRectMaxX(rect) - 1, VXGridRectMaxY(rect) - 1});
    auto cell = topLeft->copyWithGridRect(rect);
    // The copy of the top left cell already has the right top and leading sides. Its bottom and
    // trailing sides come from the bottom right cell, and a value missing there is passed on as
    // null, so that the top left cell's own value is not kept by mistake.
    for (const QString& key : mergedEndSideOverrideKeys()) {
        pf::Object* value = bottomRight->overrides() ? bottomRight->overrides()->objectForKey(key) : nullptr;
        cell->setOverrideForKey(pf::Ref<pf::Object>(value), key);
    }
    if (withContents) {
        auto joined = pf::MutableAttributedString::create();
        bool contributed = false;
        for (size_t i = 0; i < merged.size(); ++i) {
            const pf::MutableAttributedString* text = merged[i]->contents();
            // Contents close with the end mark from eotString(), so a length below 2 means that
            // there is no text to add. Such cells add no separator either: "A", an empty cell and
            // "B" become "A", a return and "B".
            if (!text || text->length() < 2)
                continue;
            if (i > 0 && joined->length() > 0)
                joined->appendStringWithAttributes(QStringLiteral("\r"),
                                                   pf::Ref<pf::Dictionary>(joined->attributesAtIndex(joined->length() - 1, nullptr)));
            // Each text is added without its end mark, since the joined text must carry just one,
            // which is appended after the loop.
            joined->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(0, text->length() - 1)).get());
            contributed = true;
        }
        // If no cell had text, the copy of the top left cell keeps its own contents. That also
        // avoids asking an empty string for the attributes of its last character.
        if (contributed) {
            joined->appendStringWithAttributes(eotString(),
                                               pf::Ref<pf::Dictionary>(joined->attributesAtIndex(joined->length() - 1, nullptr)));
            cell = VXNewTableCell::cellAdoptingContents(rect, joined, cell->overrides());
        }
    }
    adoptCell(cell);
    // Rebuilds the cell list and the bands as well.
    optimizeGrid();
    // Read after optimizeGrid, since the merged cell can shrink when lines inside it are dropped.
    // The answer may therefore be smaller than the rectangle passed in.
    return cell->gridRect();
}

VXGridRect VXEditableTable::splitCellsInGridRectHorizontally(VXGridRect rect, bool horizontally)
{
    const VXGridSize size = gridSize();
    // The size is checked for the largest growth, one extra line for each line of the rectangle,
    // so that the split cannot stop halfway for lack of room.
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0
        || VXGridRectMaxX(rect) > size.width || VXGridRectMaxY(rect) > size.height
        || !editableGridSizeAllowed(size.width + (horizontally ? 0 : rect.size.width),
                                    size.height + (horizontally ? rect.size.height : 0)))
        return VXGridRect{};
    VXGridRect answer{};
    bool first = true;
    for (VXNewTableCell* cell : cellsInGridRect(rect)) {
        // The rectangle is read inside the loop because splitting a line for an earlier cell can
        // move or stretch this one.
        VXGridRect r = cell->gridRect();
        const int64_t extent = horizontally ? r.size.height : r.size.width;
        int64_t line;
        // A cell one line thick has nothing to divide, so its grid line is split first. The cell
        // must then cover both halves, which is why its rectangle is read again before the
        // dividing line is set one further on.
        if (extent == 1) {
            if (horizontally) {
                grid_->splitRowAtIndex(uint64_t(r.origin.y));
                cellGrid_->splitRowAtIndex(r.origin.y);
            } else {
                grid_->splitColumnAtIndex(uint64_t(r.origin.x));
                cellGrid_->splitColumnAtIndex(r.origin.x);
            }
            r = cell->gridRect();
            line = (horizontally ? r.origin.y : r.origin.x) + 1;
        } else {
            // A thicker cell is divided along an existing line, with the smaller part first when
            // the extent is odd: five rows become two and three.
            line = (horizontally ? r.origin.y : r.origin.x) + std::max<int64_t>(1, extent / 2);
        }
        const VXGridRect firstRect = horizontally ? VXGridRectMake(r.origin.x, r.origin.y, r.size.width, line - r.origin.y)
                                                  : VXGridRectMake(r.origin.x, r.origin.y, line - r.origin.x, r.size.height);
        const VXGridRect secondRect = horizontally
                                          ? VXGridRectMake(r.origin.x, line, r.size.width, VXGridRectMaxY(r) - line)
                                          : VXGridRectMake(line, r.origin.y, VXGridRectMaxX(r) - line, r.size.height);
        // The first part keeps the contents and the second starts empty in the same style. Both
        // are made before either is adopted, because both are derived from the old cell.
        auto firstCell = cell->copyWithGridRect(firstRect);
        auto secondCell = newCellLike(cell, secondRect);
        adoptCell(firstCell);
        adoptCell(secondCell);
        const VXGridRect both = VXGridRectUnion(firstRect, secondRect);
        answer = first ? both : VXGridRectUnion(answer, both);
        first = false;
    }
    grid_->adjustGridMinimums();
    rebuildCellList();
    rebuildLineHeights();
    return answer;
}

void VXEditableTable::optimizeGrid()
{
    const VXGridSize size = gridSize();
    std::vector<int64_t> columns, rows;
    // The search begins at 1, so the first column and the first row always remain.
    for (int64_t c = 1; c < size.width; ++c)
        if (!cellGrid_->columnIsUsed(c))
            columns.push_back(c);
    for (int64_t r = 1; r < size.height; ++r)
        if (!cellGrid_->rowIsUsed(r))
            rows.push_back(r);
    int64_t removed = 0;
    // The indexes were noted before any removal, so each is lowered by the number of lines already
    // gone. For unused columns 2 and 5, column 2 goes first and the other is then removed at 4.
    for (int64_t c : columns) {
        cellGrid_->removeColumn(c - removed);
        grid_->mergeColumn(uint64_t(c - removed));
        ++removed;
    }
    removed = 0;
    for (int64_t r : rows) {
        cellGrid_->removeRow(r - removed);
        grid_->mergeRow(uint64_t(r - removed));
        ++removed;
    }
    // The cells' rectangles are brought up to date once, after the last removal, and before the
    // cell list and bands are rebuilt from them.
    cellGrid_->adjustCellGridRectsToGrid();
    // Rows may have gone: the bands follow.
    rebuildCellList();
    rebuildLineHeights();
}

// ---- sub-tables and rearrangement ----

pf::Ref<VXEditableTable> VXEditableTable::subtableWithGridRect(VXGridRect rect) const
{
    const VXGridSize size = gridSize();
    const bool wholeRows = rect.origin.x == 0 && rect.size.width == size.width && rect.origin.y >= 0
                           && rect.size.height > 0 && VXGridRectMaxY(rect) <= size.height;
    const bool wholeColumns = rect.origin.y == 0 && rect.size.height == size.height && rect.origin.x >= 0
                              && rect.size.width > 0 && VXGridRectMaxX(rect) <= size.width;
    // The range must run across the full table, because the sub-table takes either its rows or its
    // columns from a cut of the grid. No cell should cross the cut, as its shifted rectangle would
    // stick out of the sub-table; rearranging makes sure of this before it calls.
    if (!wholeRows && !wholeColumns)
        throw std::logic_error("subtableWithGridRect: grid must be a whole column or row");
    auto grid = wholeRows ? grid_->subgridWithRowRange(pf::makeRange(uint64_t(rect.origin.y), uint64_t(rect.size.height)))
                          : grid_->subgridWithColumnRange(pf::makeRange(uint64_t(rect.origin.x), uint64_t(rect.size.width)));
    auto cellGrid = VXCellGrid::create();
    std::vector<pf::Ref<VXNewTableCell>> cells;
    std::unordered_set<const VXNewTableCell*> seen;
    for (int64_t x = rect.origin.x; x < VXGridRectMaxX(rect); ++x)
        for (int64_t y = rect.origin.y; y < VXGridRectMaxY(rect); ++y) {
            VXNewTableCell* cell = cellOrNull({x, y});
            // A merged cell is found at each position it covers but must be copied only once.
            if (!cell || !seen.insert(cell).second)
                continue;
            // The rectangle is shifted so that the sub-table begins at 0,0: a cell at row 5 of a
            // block starting at row 4 is placed at row 1. Working on copies leaves the cells of
            // this table untouched by later border changes.
            auto copy = cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), -rect.origin.x, -rect.origin.y));
            cellGrid->setValueForGridRect(copy.get(), copy->gridRect());
            cells.push_back(copy);
        }
    cellGrid->resizeGrid(rect.size);
    return pf::make<VXEditableTable>(grid, cellGrid, cells);
}

void VXEditableTable::insertEditableTableAtRow(const VXEditableTable* table, uint64_t row)
{
    // The other table's cells must fill whole rows here, so a different width cannot be accepted.
    if (table->gridSize().width != gridSize().width)
        throw std::logic_error("insertEditableTable:atRow grid width mismatch");
    grid_->insertRowsAtRow(table->grid()->rows(), row);
    cellGrid_->insertEmptyRowsAtRow(table->gridSize().height, int64_t(row));
    // The cells come in as copies moved down by the insertion row: a cell at row 1 of a table
    // inserted at row 4 lands at row 5. Borders along the seams are not matched here; rearranging
    // does that with a separate stitch.
    for (VXNewTableCell* cell : table->cellsInGridRect(VXGridRect{{0, 0}, table->gridSize()}))
        adoptCell(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), 0, int64_t(row))));
    rebuildLineHeights();
}

void VXEditableTable::insertEditableTableAtColumn(const VXEditableTable* table, uint64_t column)
{
    if (table->gridSize().height != gridSize().height)
        throw std::logic_error("insertEditableTable:atColumn grid height mismatch");
    grid_->insertColumnsAtColumn(table->grid()->columns(), column);
    cellGrid_->insertEmptyColumnsAtColumn(table->gridSize().width, int64_t(column));
    for (VXNewTableCell* cell : table->cellsInGridRect(VXGridRect{{0, 0}, table->gridSize()}))
        adoptCell(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), int64_t(column), 0)));
    rebuildLineHeights();
}

VXGridRect VXEditableTable::rearrangeTableWithGridRectsUseRows(const std::vector<VXGridRect>& rects, bool useRows)
{
    const VXGridSize size = gridSize();
    if (rects.empty())
        return VXGridRect{};
    // The blocks must be whole lines that no cell crosses and tile one
    // block without overlap: anything else is refused before any change.
    VXGridRect block = rects.front();
    int64_t lines = 0;
    // One flag for each line of the table shows whether a block has already claimed it, which
    // exposes blocks that overlap or are listed twice.
    std::vector<bool> taken(size_t(useRows ? size.height : size.width), false);
    for (const VXGridRect& r : rects) {
        const bool whole = useRows ? r.origin.x == 0 && r.size.width == size.width : r.origin.y == 0 && r.size.height == size.height;
        const int64_t first = useRows ? r.origin.y : r.origin.x, extent = useRows ? r.size.height : r.size.width;
        if (!whole || first < 0 || extent <= 0 || first + extent > int64_t(taken.size()))
            return VXGridRect{};
        for (int64_t i = first; i < first + extent; ++i) {
            if (taken[size_t(i)])
                return VXGridRect{};
            taken[size_t(i)] = true;
        }
        for (VXNewTableCell* cell : cellsInGridRect(r))
            if (!VXGridRectInRect(cell->gridRect(), r))
                return VXGridRect{};
        block = VXGridRectUnion(block, r);
        lines += extent;
    }
    // Since the blocks do not overlap, the span of their union equals the sum of their lines only
    // when there is no gap. Rows 0 to 1 together with row 3 span four lines but hold three, and
    // are refused.
    if ((useRows ? block.size.height : block.size.width) != lines)
        return VXGridRect{};
    // The order of the rectangles is the order of the result: blocks for rows 2 to 3 and then rows
    // 0 to 1 give the rows 2, 3, 0, 1.
    pf::Ref<VXEditableTable> accumulator;
    for (const VXGridRect& r : rects) {
        auto part = subtableWithGridRect(r);
        // This part's end side is the table's outline, which would otherwise be stitched onto the
        // next part as an inner border. Its own start side is used in its place.
        if ((useRows ? VXGridRectMaxY(r) == size.height : VXGridRectMaxX(r) == size.width))
            part->setEndBorderFromStartHorizontal(useRows);
        if (!accumulator) {
            accumulator = part;
            continue;
        }
        // The size before the insertion is the index at which the new part begins, so the line to
        // stitch afterwards is known.
        const int64_t seam = useRows ? accumulator->gridSize().height : accumulator->gridSize().width;
        if (useRows)
            accumulator->insertEditableTableAtRow(part.get(), uint64_t(seam));
        else
            accumulator->insertEditableTableAtColumn(part.get(), uint64_t(seam));
        // The later part takes the overrides of the earlier one along the seam, so both sides of
        // the new line agree.
        accumulator->stitchBordersAtRowOrColumnIndexHorizontalLeanForward(seam, useRows, false);
    }
    const bool atStart = (useRows ? block.origin.y : block.origin.x) == 0;
    const bool atEnd = useRows ? VXGridRectMaxY(block) == size.height : VXGridRectMaxX(block) == size.width;
    // The outline belongs to the table's edge and not to the lines being moved, so it is noted
    // while the old lines are still there.
    VXEdgeOverrideList startEdge, endEdge;
    if (atStart)
        startEdge = collectEdgeOverridesForStartHorizontal(true, useRows);
    if (atEnd)
        endEdge = collectEdgeOverridesForStartHorizontal(false, useRows);
    // The block goes out and its rearranged copy comes in at its place (the
    // removal may take every line, so the cell grid is cut directly).
    if (VXGridSizesEqual(block.size, size)) {
        // The whole table: its lines are the accumulator's.
        useRows ? grid_->removeRowsInRange(pf::makeRange(0, uint64_t(size.height)))
                : grid_->removeColumnsInRange(pf::makeRange(0, uint64_t(size.width)));
        useRows ? grid_->insertRowsAtRow(accumulator->grid()->rows(), 0)
                : grid_->insertColumnsAtColumn(accumulator->grid()->columns(), 0);
        // A fresh cell grid holds none of the old cells, and the accumulator's cells are adopted
        // at the positions they already have.
        cellGrid_ = VXCellGrid::create();
        for (VXNewTableCell* cell : accumulator->cellsInGridRect(VXGridRect{{0, 0}, accumulator->gridSize()}))
            adoptCell(cell->copyWithGridRect(cell->gridRect()));
    } else if (useRows) {
        grid_->removeRowsInRange(pf::makeRange(uint64_t(block.origin.y), uint64_t(block.size.height)));
        cellGrid_->removeRowsAndColumnsInGridRect(block);
        accumulator->cellGrid()->resizeGrid(accumulator->gridSize());
        insertEditableTableAtRow(accumulator.get(), uint64_t(block.origin.y));
    } else {
        grid_->removeColumnsInRange(pf::makeRange(uint64_t(block.origin.x), uint64_t(block.size.width)));
        cellGrid_->removeRowsAndColumnsInGridRect(block);
        insertEditableTableAtColumn(accumulator.get(), uint64_t(block.origin.x));
    }
    rebuildCellList();
    rebuildLineHeights();
    // This comes last because the edge scan must meet the rearranged cells in their final places.
    if (atStart)
        applyEdgeOverridesForStartHorizontal(startEdge, true, useRows);
    if (atEnd)
        applyEdgeOverridesForStartHorizontal(endEdge, false, useRows);
    return block;
}
