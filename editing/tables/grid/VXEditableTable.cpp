/*
 * Keeps a table as one grid gathered from row groups, answers questions about its cells and packs
 * it back into row groups. Each cell is held in a list and entered in the cell grid, where a
 * merged cell is found at every position it covers. lineHeights_ holds the number of rows in each
 * band, not their heights. Specs name a cell by band and by a rectangle relative to that band, so
 * conversions add or subtract the rows before it. Cell indexes come from one canonical walk over
 * the grid.
 */
#include "editing/tables/grid/VXEditableTable.h"

#include "model/attributes/values/VXDeepEquality.h"

#include "model/structures/tables/VXNewTableHorizontalMetrics.h"
#include "model/structures/tables/VXTableValues.h"

#include "foundation/logging/VXLog.h"
#include "pf/Array.h"

#include <algorithm>
#include <unordered_set>

VXEditableTable::VXEditableTable() : cellGrid_(VXCellGrid::create()), grid_(VXTableGrid::create()) {}

// The groups are stacked in the order given, and each becomes one band, even where it could be
// divided further.
VXEditableTable::VXEditableTable(const VXTableRowGroupArray& rowGroups) : VXEditableTable()
{
    for (const auto& group : rowGroups)
        addRowGroup(group.get());
}

// No row groups tell the bands here, so they are derived from the cells in the grid. The list and
// the cell grid must describe the same cells, as nothing here compares them.
VXEditableTable::VXEditableTable(pf::Ref<VXTableGrid> grid, pf::Ref<VXCellGrid> cellGrid,
                                 const std::vector<pf::Ref<VXNewTableCell>>& cells)
    : cells_(cells), cellGrid_(std::move(cellGrid)), grid_(std::move(grid))
{
    rebuildLineHeights();
}

// ---- construction and packing ----

void VXEditableTable::addRowGroup(const VXNewTableRowGroup* rowGroup)
{
    // Taken before the grid grows, as the shift for this group's cells: after a group of 2 rows, a
    // cell in row 0 of the next goes to row 2.
    const int64_t rowsBefore = gridSize().height;
    const std::vector<double> heights = VXTableNumbersOfArray(rowGroup->rowHeights());
    // No bands yet means this is the first group. It alone gives the definition, column widths,
    // leading space and direction; later groups add only rows and cells.
    if (lineHeights_.empty()) {
        tableDefinition_ = rowGroup->tableDefinition()->copyDefinition();
        const VXNewTableHorizontalMetrics* metrics = rowGroup->horizontalMetrics();
        auto* direction = tableDefinition_->direction();
        auto first = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(
            VXTableNumbersOfArray(metrics->columnWidths()), heights, metrics->leadingSpace(),
            direction && direction->isRTL());
        grid_->setGrid(first.get());
    } else {
        grid_->addRows(heights);
    }
    lineHeights_.push_back(int64_t(heights.size()));
    for (const auto& member : *rowGroup->cells()) {
        auto* cell = VXTableCellOf(member);
        if (!cell)
            continue;
        // A shifted copy is adopted, so the row group read from keeps its own cells and positions.
        adoptCell(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), 0, rowsBefore)));
    }
}

// Adds to the list and the grid together; a cell in only one of them would be lost to
// rebuildCellList or to lookups.
void VXEditableTable::adoptCell(const pf::Ref<VXNewTableCell>& cell)
{
    cells_.push_back(cell);
    cellGrid_->setValueForGridRect(cell.get(), cell->gridRect());
}

pf::Ref<VXNewTableHorizontalMetrics> VXEditableTable::horizontalMetrics() const
{
    // Makes a new object at each call, with both bleeds worked out afresh, so two results are
    // never the same object even when equal.
    return VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(grid_->columns()).get(), grid_->leadingSpace(), calculateLeadingOverrideBleed(),
        calculateTrailingOverrideBleed());
}

VXTableRowGroupArray VXEditableTable::rowGroups() const
{
    if (!tableDefinition_)
        return {};
    auto definition = tableDefinition_->copyDefinition();
    VXTableRowGroupArray groups = packRowGroups(definition, horizontalMetrics());
    // Set after packing because it depends on the packed cells. The groups share this copy of the
    // definition, so one call serves them all, and the table's own definition stays as it was.
    definition->setContainsFormulas(VXNewTableRowGroup::scanForFormulas(groups));
    return groups;
}

// Packs the table anew but puts back the previous group objects at the head and tail wherever they
// are equal, so that an edit replaces only the groups between.
VXTableRowGroupArray VXEditableTable::rowGroupsKeeping(const VXTableRowGroupArray& previous) const
{
    if (!tableDefinition_ || previous.empty() || !previous.front())
        return rowGroups();
    const pf::Ref<VXNewTableDefinition> shared(previous.front()->tableDefinition());
    const pf::Ref<VXNewTableHorizontalMetrics> sharedMetrics(previous.front()->horizontalMetrics());
    pf::Ref<VXNewTableHorizontalMetrics> metrics = horizontalMetrics();
    // Formulas are solved over the groups written, in place: such tables
    // are always written whole.
    if (!shared || shared->containsFormulas() || !tableDefinition_->isDeeplyEqualIgnoreStyleIDs(shared.get(), false))
        return rowGroups();
    // The comparison below asks for the same metrics object, not an equal one. Without this swap
    // no group could be kept.
    if (sharedMetrics && metrics->isDeeplyEqualIgnoreStyleIDs(sharedMetrics.get(), false))
        metrics = sharedMetrics;
    VXTableRowGroupArray groups = packRowGroups(shared, metrics);
    // The shared definition says there are no formulas. If packing now finds some, the groups need
    // a definition of their own with the flag set, which rowGroups() makes.
    if (VXNewTableRowGroup::scanForFormulas(groups))
        return rowGroups();
    // The table's total row count is part of the comparison, so adding or removing a row replaces
    // all groups, even those whose own cells are unchanged.
    const auto same = [](const VXNewTableRowGroup* now, const VXNewTableRowGroup* before) {
        return before && now->horizontalMetrics() == before->horizontalMetrics() &&
               now->tableDefinition() == before->tableDefinition() && now->rowOffset() == before->rowOffset() &&
               now->tableRowCount() == before->tableRowCount() &&
               VXObjectsOrNilsDeeplyEqual(now->rowHeights(), before->rowHeights(), false) && now->hasCellsAlike(before);
    };
    size_t kept = 0;
    while (kept < groups.size() && kept < previous.size() && same(groups[kept].get(), previous[kept].get())) {
        groups[kept] = previous[kept];
        ++kept;
    }
    // Runs back from the end, never into the groups already kept. With 5 groups and only the third
    // changed, the head keeps 2, this loop keeps the fifth and fourth, then stops at the third.
    for (size_t back = 1; back <= groups.size() - kept && back <= previous.size() - kept; ++back) {
        const size_t now = groups.size() - back, before = previous.size() - back;
        if (!same(groups[now].get(), previous[before].get()))
            break;
        groups[now] = previous[before];
    }
    return groups;
}

VXTableRowGroupArray VXEditableTable::packRowGroups(const pf::Ref<VXNewTableDefinition>& definition,
                                                    const pf::Ref<VXNewTableHorizontalMetrics>& metrics) const
{
    VXTableRowGroupArray groups;
    const VXGridSize size = gridSize();
    // Cuts the grid into the shortest runs of rows that no cell crosses, from the top down. Each
    // run has at least one row, so the loop always moves on.
    for (int64_t start = 0; start < size.height;) {
        int64_t end = start + 1;
        std::vector<VXNewTableCell*> collected;
        std::unordered_set<const VXNewTableCell*> seen;
        // The limit grows while the rows are read. A cell over rows 0 and 1 moves it to 2; if row
        // 1 then holds a cell reaching through row 2, it moves to 3 and the group gets 3 rows.
        for (int64_t row = start; row < end; ++row)
            for (int64_t column = 0; column < size.width; ++column) {
                // A merged cell turns up at each position it covers but is collected once, where
                // it is first met.
                VXNewTableCell* cell = cellOrNull({column, row});
                if (!cell || !seen.insert(cell).second)
                    continue;
                collected.push_back(cell);
                end = std::max(end, VXGridRectMaxY(cell->gridRect()));
            }
        auto cells = pf::MutableArray::create();
        // Cells in a group count rows from the group's own top, the reverse of the shift made in
        // addRowGroup.
        for (VXNewTableCell* cell : collected)
            cells->addObject(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), 0, -start)));
        std::vector<double> heights(grid_->rows().begin() + start, grid_->rows().begin() + end);
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray(heights).get(), cells.get(), uint64_t(start), uint64_t(size.height)));
        start = end;
    }
    // Runs over the finished array, after the last group is packed, and not group by group.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(groups);
    return groups;
}

// Drops cells the grid no longer holds, and repeated entries, while keeping the list's order. It
// does not add a cell that is in the grid but missing from the list.
void VXEditableTable::rebuildCellList()
{
    std::vector<pf::Ref<VXNewTableCell>> kept;
    std::unordered_set<const VXNewTableCell*> seen;
    const VXGridSize size = cellGrid_->gridSize();
    std::unordered_set<const VXNewTableCell*> inGrid;
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            if (auto* cell = cellOrNull({x, y}))
                inGrid.insert(cell);
    for (const auto& cell : cells_)
        if (inGrid.count(cell.get()) && seen.insert(cell.get()).second)
            kept.push_back(cell);
    cells_ = std::move(kept);
}

void VXEditableTable::rebuildLineHeights()
{
    lineHeights_.clear();
    const int64_t rows = gridSize().height;
    // A grid without columns has no bands, whatever its number of rows.
    if (gridSize().width == 0)
        return;
    for (int64_t start = 0; start < rows;) {
        // Each band starts where the one before ended, so the counts add up to the number of rows.
        const int64_t end = VXGridRectMaxY(getMinDivisibleRowRectForLocation(uint64_t(start)));
        lineHeights_.push_back(end - start);
        start = end;
    }
}

// Widens a single row, up and down, until no cell crosses the edges of the band. The scan starts
// over after each change, because the running number is turned into a position from the current
// start: with 3 columns and start 2, number 4 is column 1 of row 3.
VXGridRect VXEditableTable::getMinDivisibleRowRectForLocation(uint64_t row) const
{
    const VXGridSize size = gridSize();
    int64_t start = int64_t(row), end = int64_t(row) + 1;
    for (bool changed = true; changed;) {
        changed = false;
        // Every row of the band so far: a cell in an inner row may reach
        // above the start that a cell of the last row moved it to.
        for (int64_t at = 0; at < size.width * (end - start) && !changed; ++at) {
            VXNewTableCell* cell = cellOrNull({at % size.width, start + at / size.width});
            if (!cell)
                continue;
            const VXGridRect r = cell->gridRect();
            if (VXGridRectMaxY(r) > end) {
                end = VXGridRectMaxY(r);
                changed = true;
            }
            if (r.origin.y < start) {
                start = r.origin.y;
                changed = true;
            }
        }
    }
    return VXGridRectMake(0, start, size.width, end - start);
}

// The same widening for columns, with the running number going down each column: with 4 rows and
// start 1, number 6 is row 2 of column 2.
VXGridRect VXEditableTable::getMinDivisibleColumnRectForLocation(uint64_t column) const
{
    const VXGridSize size = gridSize();
    int64_t start = int64_t(column), end = int64_t(column) + 1;
    for (bool changed = true; changed;) {
        changed = false;
        for (int64_t at = 0; at < size.height * (end - start) && !changed; ++at) {
            VXNewTableCell* cell = cellOrNull({start + at / size.height, at % size.height});
            if (!cell)
                continue;
            const VXGridRect r = cell->gridRect();
            if (VXGridRectMaxX(r) > end) {
                end = VXGridRectMaxX(r);
                changed = true;
            }
            if (r.origin.x < start) {
                start = r.origin.x;
                changed = true;
            }
        }
    }
    return VXGridRectMake(start, 0, end - start, size.height);
}

// ---- lookup ----

VXNewTableCell* VXEditableTable::cellOrNull(VXGridPoint point) const
{
    return cellGrid_->valueAtGridPoint(point);
}

VXNewTableCell* VXEditableTable::cellAtGridPoint(VXGridPoint point) const
{
    return cellOrNull(point);
}

// Only the origin of the spec counts. The cell found is whichever covers that position now, even
// if its size differs from the spec's.
VXNewTableCell* VXEditableTable::tableCellWithSpec(const VXCellSpec* spec) const
{
    return spec ? cellOrNull(gridRectFromCellSpec(spec).origin) : nullptr;
}

// Gives the band and its first row. With bands of 2 and 3 rows, row 3 gives band 1 starting at 2;
// row 5, past the end, gives band 2, one beyond the last, and the grid's height.
std::pair<uint64_t, int64_t> VXEditableTable::bandOfRow(int64_t row) const
{
    int64_t first = 0;
    for (size_t band = 0; band < lineHeights_.size(); ++band) {
        if (first + lineHeights_[band] > row)
            return {uint64_t(band), first};
        first += lineHeights_[band];
    }
    return {uint64_t(lineHeights_.size()), gridSize().height};
}

// A band number past the end gives the sum of all bands instead of failing.
int64_t VXEditableTable::rowsBeforeBand(uint64_t band) const
{
    int64_t rows = 0;
    for (size_t i = 0; i < lineHeights_.size() && i < band; ++i)
        rows += lineHeights_[i];
    return rows;
}

// The inverse of gridRectFromCellSpec: with bands of 2 and 3 rows, a rectangle at row 3 becomes
// band 1, row 1.
pf::Ref<VXCellSpec> VXEditableTable::cellSpecFromGridRect(VXGridRect rect) const
{
    const auto [band, first] = bandOfRow(rect.origin.y);
    return VXCellSpec::initWithTableOffsetGridRect(band, VXGridRectOffset(rect, 0, -first));
}

pf::Ref<VXCellSpec> VXEditableTable::cellSpecAtGridPoint(VXGridPoint point) const
{
    VXNewTableCell* cell = cellOrNull(point);
    // Where there is no cell the result is not null but a spec of an empty rectangle at the
    // origin, so callers can't use null as the sign of a gap.
    return cellSpecFromGridRect(cell ? cell->gridRect() : VXGridRect{});
}

VXGridRect VXEditableTable::gridRectFromCellSpec(const VXCellSpec* spec) const
{
    if (!spec)
        return VXGridRectOffset(VXGridRect{}, 0, rowsBeforeBand(0));
    return VXGridRectOffset(spec->gridRect(), 0, rowsBeforeBand(spec->tableOffset()));
}

VXGridRect VXEditableTable::gridRectFromCellSpecEnd(const VXCellSpec* spec, const VXCellSpec* end) const
{
    if (!spec || !end)
        return VXGridRect{};
    return VXGridRectUnion(gridRectFromCellSpec(spec), gridRectFromCellSpec(end));
}

// The cell at location + length is included: location 2 with length 3 spans cells 2 to 5. If
// either index has no cell the result is empty. Being a union, the rectangle may also take in
// cells outside that run of indexes.
VXGridRect VXEditableTable::gridRectFromCellIndexRange(pf::Range range) const
{
    auto first = cellSpecForCellIndex(range.location);
    auto last = cellSpecForCellIndex(range.location + range.length);
    return gridRectFromCellSpecEnd(first.get(), last.get());
}

// The index counts from the band's first cell: if that cell is number 4 in the table and this one
// number 6, the result is 2. A position without a cell gives index 0 of its band, the same answer
// as the first cell.
VXTableCellLocation VXEditableTable::cellLocationAtGridPoint(VXGridPoint point) const
{
    const auto [band, first] = bandOfRow(point.y);
    const auto at = indexOfCell(cellOrNull(point));
    const auto bandStart = indexOfCell(cellOrNull({0, first}));
    if (!at || !bandStart)
        return VXTableCellLocationMake(band, 0);
    return VXTableCellLocationMake(band, *at - *bandStart);
}

VXGridRect VXEditableTable::cellGridForTableCellLocation(VXTableCellLocation location) const
{
    if (location.tableOffset >= lineHeights_.size()) {
        VXLog_imp(1, "cell location out of bounds (%lu, %lu)", (unsigned long)location.tableOffset,
                  (unsigned long)location.cellIndex);
        return VXGridRect{};
    }
    // Turns the index within the band back into one for the whole table, the reverse of
    // cellLocationAtGridPoint.
    const auto bandStart = indexOfCell(cellOrNull({0, rowsBeforeBand(location.tableOffset)}));
    VXNewTableCell* cell = bandStart ? cellAtIndex(*bandStart + location.cellIndex) : nullptr;
    return cell ? cell->gridRect() : VXGridRect{};
}

// ---- canonical order ----

void VXEditableTable::cellIndexBottleneck(const std::function<bool(VXNewTableCell*, uint64_t)>& block) const
{
    // Defines the order of cell indexes: by rows, then by columns, with a merged cell counted only
    // in the row where it starts. The block returns false to end the walk.
    const VXGridSize size = gridSize();
    uint64_t index = 0;
    for (int64_t row = 0; row < size.height;) {
        int64_t step = size.height - row;
        for (int64_t column = 0; column < size.width;) {
            VXNewTableCell* cell = cellOrNull({column, row});
            if (!cell) {
                ++column;
                // A gap has no height to skip by, so the next row has to be looked at.
                step = 1;
                continue;
            }
            const VXGridRect r = cell->gridRect();
            if (r.origin.y == row && !block(cell, index++))
                return;
            // Jumps to the nearest row where a cell can start. Cells 2 and 3 rows high in row 0
            // give a step of 2; the taller one is met again in row 2 but not counted, as its
            // origin is in row 0.
            step = std::min(step, VXGridRectMaxY(r) - row);
            column += std::max<int64_t>(1, VXGridRectMaxX(r) - column);
        }
        row += std::max<int64_t>(1, step);
    }
}

// Walks from the first cell at every call, so the cost grows with the table. A cell that is null
// or not in the grid has no index.
std::optional<uint64_t> VXEditableTable::indexOfCell(const VXNewTableCell* cell) const
{
    std::optional<uint64_t> found;
    if (!cell)
        return found;
    cellIndexBottleneck([&](VXNewTableCell* candidate, uint64_t index) {
        if (candidate != cell)
            return true;
        found = index;
        return false;
    });
    return found;
}

VXNewTableCell* VXEditableTable::cellAtIndex(uint64_t index) const
{
    VXNewTableCell* found = nullptr;
    cellIndexBottleneck([&](VXNewTableCell* cell, uint64_t i) {
        if (i != index)
            return true;
        found = cell;
        return false;
    });
    return found;
}

std::optional<uint64_t> VXEditableTable::indexOfCellSpec(const VXCellSpec* spec) const
{
    return spec ? indexOfCell(tableCellWithSpec(spec)) : std::nullopt;
}

pf::Ref<VXCellSpec> VXEditableTable::cellSpecForCellIndex(uint64_t index) const
{
    VXNewTableCell* cell = cellAtIndex(index);
    return cell ? cellSpecFromGridRect(cell->gridRect()) : nullptr;
}

// ---- navigation ----

pf::Ref<VXCellSpec> VXEditableTable::getNextCell(const VXCellSpec* spec) const
{
    if (!spec)
        return nullptr;
    const VXGridSize size = gridSize();
    const VXGridRect current = gridRectFromCellSpec(spec);
    const VXNewTableCell* currentCell = tableCellWithSpec(spec);
    // A spec below the last row has no next cell. Otherwise the search starts right of the current
    // rectangle and goes on at column 0 of each following row.
    if (current.origin.y >= size.height)
        return nullptr;
    int64_t column = current.origin.x + current.size.width;
    for (int64_t row = current.origin.y; row < size.height; ++row, column = 0) {
        while (column < size.width) {
            VXNewTableCell* cell = cellOrNull({column, row});
            if (!cell)
                return nullptr;
            // A cell is accepted only in the row where it starts, so one merged down from above
            // isn't visited twice. A gap ends the search instead of being stepped over.
            if (cell != currentCell && cell->gridRect().origin.y == row)
                return cellSpecFromGridRect(cell->gridRect());
            column = std::max(column + 1, VXGridRectMaxX(cell->gridRect()));
        }
    }
    return nullptr;
}

pf::Ref<VXCellSpec> VXEditableTable::getPrevCellRollOver(const VXCellSpec* spec, bool rollOver) const
{
    if (!spec)
        return nullptr;
    const VXGridSize size = gridSize();
    const VXGridRect current = gridRectFromCellSpec(spec);
    const VXNewTableCell* currentCell = tableCellWithSpec(spec);
    int64_t column = current.origin.x;
    // Mirrors getNextCell: leftwards from the current cell, then from the right end of each row
    // above. A spec below the table is brought to the last row first.
    for (int64_t row = std::min(current.origin.y, size.height - 1); row >= 0; --row, column = size.width) {
        while (column > 0) {
            VXNewTableCell* cell = cellOrNull({column - 1, row});
            if (!cell)
                return nullptr;
            if (cell != currentCell && cell->gridRect().origin.y == row)
                return cellSpecFromGridRect(cell->gridRect());
            column = std::min(column - 1, cell->gridRect().origin.x);
        }
    }
    // Rolling over leads to the cell covering the bottom right corner. It is reached only when the
    // search ran out of rows; a gap on the way has already returned null.
    if (!rollOver || size.width == 0 || size.height == 0)
        return nullptr;
    VXNewTableCell* last = cellOrNull({size.width - 1, size.height - 1});
    return last ? cellSpecFromGridRect(last->gridRect()) : nullptr;
}

pf::Ref<VXCellSpec> VXEditableTable::getNextCellWithDirection(const VXCellSpec* spec, int32_t direction) const
{
    if (!spec)
        return nullptr;
    // In a right-to-left table next and previous trade places, while up and down stay as they are.
    if (grid_->isRTL() && (direction == VXEditableTableDirectionNext || direction == VXEditableTableDirectionPrevious))
        direction = direction == VXEditableTableDirectionNext ? VXEditableTableDirectionPrevious : VXEditableTableDirectionNext;
    if (direction == VXEditableTableDirectionNext)
        return getNextCell(spec);
    if (direction == VXEditableTableDirectionPrevious)
        return getPrevCellRollOver(spec, false);
    const VXGridRect current = gridRectFromCellSpec(spec);
    // Any direction other than next, previous and down is taken as up. Down starts below the whole
    // merged cell, and the first column decides: the result is the cell covering that position,
    // which may itself begin further left or higher.
    const int64_t row = direction == VXEditableTableDirectionDown ? VXGridRectMaxY(current) : current.origin.y - 1;
    if (row < 0 || row >= gridSize().height)
        return nullptr;
    VXNewTableCell* cell = cellOrNull({current.origin.x, row});
    return cell ? cellSpecFromGridRect(cell->gridRect()) : nullptr;
}

// ---- queries ----

bool VXEditableTable::hasMultipleCellsInGridRect(VXGridRect rect) const
{
    if (rect.size.width <= 1 && rect.size.height <= 1)
        return false;
    // Two opposite corners are enough: cells are rectangles, so one that covers both covers
    // everything between. Two gaps compare equal and count as not multiple.
    return cellOrNull(rect.origin) != cellOrNull({VXGridRectMaxX(rect) - 1, VXGridRectMaxY(rect) - 1});
}

bool VXEditableTable::canMergeCellsInGridRect(VXGridRect rect) const
{
    const VXGridSize size = gridSize();
    if (rect.origin.x < 0 || rect.origin.y < 0 || VXGridRectMaxX(rect) > size.width || VXGridRectMaxY(rect) > size.height)
        return false;
    if (!hasMultipleCellsInGridRect(rect))
        return false;
    // No cell may stick out: merging columns 0 and 1 is refused if a cell covers columns 1 and 2.
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        if (!VXGridRectInRect(cell->gridRect(), rect))
            return false;
    return true;
}

bool VXEditableTable::canDeleteCellsInGridRect(VXGridRect rect, bool* fullTable) const
{
    // Written before the checks, so the caller gets a definite answer on an early return too.
    if (fullTable)
        *fullTable = false;
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        if (!VXGridRectInRect(cell->gridRect(), rect))
            return false;
    const VXGridSize size = gridSize();
    const bool wholeRows = rect.origin.x == 0 && rect.size.width == size.width;
    const bool wholeColumns = rect.origin.y == 0 && rect.size.height == size.height;
    if (fullTable)
        *fullTable = wholeRows && wholeColumns;
    // Only full rows or full columns can go, as anything less would leave a hole in the grid. Both
    // at once means the entire table.
    return wholeRows || wholeColumns;
}

std::vector<VXNewTableCell*> VXEditableTable::cellsInGridRect(VXGridRect rect) const
{
    std::vector<VXNewTableCell*> found;
    std::unordered_set<const VXNewTableCell*> seen;
    const VXGridSize size = gridSize();
    // The rectangle is cut to the grid, so one reaching outside is no error. Cells only partly
    // inside are included whole, which the merge and delete checks depend on to find those that
    // stick out.
    const int64_t top = std::max<int64_t>(0, rect.origin.y), left = std::max<int64_t>(0, rect.origin.x);
    const int64_t bottom = std::min(size.height, VXGridRectMaxY(rect)), right = std::min(size.width, VXGridRectMaxX(rect));
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
            if (VXNewTableCell* cell = cellOrNull({x, y}); cell && seen.insert(cell).second)
                found.push_back(cell);
    return found;
}

std::vector<pf::Ref<VXCellSpec>> VXEditableTable::cellSpecsForGridRect(VXGridRect rect) const
{
    std::vector<pf::Ref<VXCellSpec>> specs;
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        specs.push_back(cellSpecFromGridRect(cell->gridRect()));
    return specs;
}

std::vector<pf::Ref<VXCellSpec>> VXEditableTable::cellSpecsForStartRowEndRowTableOffset(uint64_t start, uint64_t end,
                                                                                       uint64_t tableOffset) const
{
    std::vector<pf::Ref<VXCellSpec>> specs;
    // The end row is not included, and an empty or reversed range gives no specs; the test also
    // keeps the unsigned difference below from wrapping.
    if (end <= start)
        return specs;
    for (VXNewTableCell* cell : cellsInGridRect(VXGridRectMake(0, int64_t(start), gridSize().width, int64_t(end - start)))) {
        auto spec = cellSpecFromGridRect(cell->gridRect());
        // Only the band number is shifted; the rectangle stays relative to its band. With
        // tableOffset 10, a cell in band 1 gets 11.
        specs.push_back(VXCellSpec::initWithTableOffsetGridRect(spec->tableOffset() + tableOffset, spec->gridRect()));
    }
    return specs;
}

void VXEditableTable::scanCellsInGridRect(VXGridRect rect, const std::function<void(VXNewTableCell*)>& block) const
{
    // The cells are gathered before the first call, so a block that changes the grid does not
    // disturb the walk. They are plain pointers, so it must not release a cell still to come.
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        block(cell);
}
