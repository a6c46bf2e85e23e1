/*
 * Opens a table's row groups out into one grid, where cells can be found, walked and checked by
 * row and column, and packs that grid back into row groups. The cell list, the grid of positions
 * and the line heights describe the same table and have to agree; rebuildCellList and
 * rebuildLineHeights derive the list and the heights from the grid again. A line height is the row
 * count of a band, a run of rows that no cell crosses. Specs and locations name a cell by its band
 * and its place inside it, while index lookups use a cached canonical order.
 */
#include "table-editing/grid/VXEditableTable.h"

#include "attributes/values/VXDeepEquality.h"

#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXTableValues.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "foundation/logging/VXLog.h"
#include "pf/Array.h"

#include <algorithm>
#include <unordered_set>

namespace {

// A long table's cells lie scattered over the heap, and the walks below
// read each one once: asking for the memory of the cells a few rows ahead
// lets those reads overlap instead of waiting for one cell after another.
// Only a hint: nothing is read through it.
void editableTablePrefetch(const void* object)
{
    if (object) {
        __builtin_prefetch(object);
        __builtin_prefetch(static_cast<const char*>(object) + 64);
    }
}

// A group's cells, or with `contents` their texts too (the cells
// themselves then asked for a step earlier).
void editableTablePrefetchGroup(const VXNewTableRowGroup* group, bool contents)
{
    const pf::Array* cells = group ? group->cells() : nullptr;
    if (!cells)
        return;
    for (uint64_t i = 0; i < cells->count(); ++i) {
        const pf::Object* member = cells->objectAtIndex(i);
        if (!contents)
            editableTablePrefetch(member);
        else if (const VXNewTableCell* cell = VXTableCellOf(member))
            editableTablePrefetch(cell->contents());
    }
}

} // namespace

VXEditableTable::VXEditableTable() : cellGrid_(VXCellGrid::create()), grid_(VXTableGrid::create()) {}

VXEditableTable::VXEditableTable(const VXTableRowGroupArray& rowGroups) : VXEditableTable()
{
    for (const auto& group : rowGroups)
        addRowGroup(group.get());
}

// Takes over grids that are already filled, so only the bands have to be worked out. No table
// definition is set here, and without one rowGroups() returns nothing.
VXEditableTable::VXEditableTable(pf::Ref<VXTableGrid> grid, pf::Ref<VXCellGrid> cellGrid,
                                 const std::vector<pf::Ref<VXNewTableCell>>& cells)
    : cells_(cells), cellGrid_(std::move(cellGrid)), grid_(std::move(grid))
{
    rebuildLineHeights();
}

// ---- construction and packing ----

void VXEditableTable::addRowGroup(const VXNewTableRowGroup* rowGroup)
{
    // Has to be read before the grid grows below: it is the offset that moves this group's cells
    // from rows of the group to rows of the table.
    const int64_t rowsBefore = gridSize().height;
    const std::vector<double> heights = VXTableNumbersOfArray(rowGroup->rowHeights());
    // An empty lineHeights_ marks the first group. It alone supplies the definition, the columns,
    // the leading space and the direction; later groups add only their rows.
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
    // The whole group counts as one band, even if its rows could be divided further. Pushing it
    // also ends the first-group case for the next call.
    lineHeights_.push_back(int64_t(heights.size()));
    for (const auto& member : *rowGroup->cells()) {
        auto* cell = VXTableCellOf(member);
        if (!cell)
            continue;
        // The cell is copied, so the row group keeps its own cells unchanged. With three rows
        // already in the table, a cell at row 1 of this group lands at row 4.
        adoptCell(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), 0, rowsBefore)));
    }
}

// The list and the grid must hold the same object, because lookups, indexes and rebuildCellList
// compare cells by pointer.
void VXEditableTable::adoptCell(const pf::Ref<VXNewTableCell>& cell)
{
    cells_.push_back(cell);
    cellGrid_->setValueForGridRect(cell.get(), cell->gridRect());
}

// Builds a new object on each call, so two results are never the same pointer even when their
// values are equal.
pf::Ref<VXNewTableHorizontalMetrics> VXEditableTable::horizontalMetrics() const
{
    return VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(grid_->columns()).get(), grid_->leadingSpace(), calculateLeadingOverrideBleed(),
        calculateTrailingOverrideBleed());
}

VXTableRowGroupArray VXEditableTable::rowGroups() const
{
    if (!tableDefinition_)
        return {};
    // The groups share a copy of the definition, so setting the formula flag below leaves the
    // table's own definition alone. The flag comes last because it is found by scanning the
    // finished groups.
    auto definition = tableDefinition_->copyDefinition();
    VXTableRowGroupArray groups = packRowGroups(definition, horizontalMetrics());
    definition->setContainsFormulas(VXNewTableRowGroup::scanForFormulas(groups));
    return groups;
}

VXTableRowGroupArray VXEditableTable::rowGroupsKeeping(const VXTableRowGroupArray& previous) const
{
    if (!tableDefinition_ || previous.empty() || !previous.front())
        return rowGroups();
    // These references keep the old definition and metrics alive while new groups are built around
    // them.
    const pf::Ref<VXNewTableDefinition> shared(previous.front()->tableDefinition());
    const pf::Ref<VXNewTableHorizontalMetrics> sharedMetrics(previous.front()->horizontalMetrics());
    pf::Ref<VXNewTableHorizontalMetrics> metrics = horizontalMetrics();
    // Formulas are solved over the groups written, in place: such tables
    // are always written whole.
    if (!shared || shared->containsFormulas() || !tableDefinition_->isDeeplyEqualIgnoreStyleIDs(shared.get(), false))
        return rowGroups();
    // Matching below compares metrics by pointer. Without taking over the old object when the
    // values are equal, no band could match an old group.
    if (sharedMetrics && metrics->isDeeplyEqualIgnoreStyleIDs(sharedMetrics.get(), false))
        metrics = sharedMetrics;
    const std::vector<PackedBand> bands = packedBands();
    // A band is matched with the old group at its place counted from the
    // start, then the rest with those counted from the end, as far as each
    // side holds alike cells. A matched band takes the old group's cells
    // themselves: no copies, and a group whose place in the table did not
    // move is the old group.
    std::vector<const VXNewTableRowGroup*> matched(bands.size(), nullptr);
    const bool reuseCells = !hasCellsWithOuterPadding();
    const auto matches = [&](size_t band, const VXNewTableRowGroup* before) {
        return reuseCells && before && before->horizontalMetrics() == metrics.get() &&
               before->tableDefinition() == shared.get() && bandHasCellsOfGroup(bands[band], before);
    };
    // The old groups' cells three bands ahead of the comparison, and the
    // texts of both sides one band ahead.
    const auto prefetchPrevious = [&](size_t at, bool contents) {
        if (at < previous.size())
            editableTablePrefetchGroup(previous[at].get(), contents);
    };
    const auto prefetchBandTexts = [&](size_t band) {
        if (band < bands.size())
            for (const VXNewTableCell* cell : bands[band].cells)
                editableTablePrefetch(cell->contents());
    };
    size_t front = 0;
    // Stops at the first band that differs, so `front` ends as the number of bands matched from
    // the start.
    while (front < bands.size() && front < previous.size()) {
        prefetchPrevious(front + 3, false);
        prefetchPrevious(front + 1, true);
        prefetchBandTexts(front + 1);
        if (!matches(front, previous[front].get()))
            break;
        matched[front] = previous[front].get();
        ++front;
    }
    // Both limits subtract `front`, so no band or old group is matched twice. If the fifth of ten
    // groups was removed, nine bands remain: the first loop matches bands 0 to 3, and this one
    // matches bands 8 down to 4 with old groups 9 down to 5.
    for (size_t back = 1; back <= bands.size() - front && back <= previous.size() - front; ++back) {
        const size_t now = bands.size() - back;
        if (previous.size() >= back + 3)
            prefetchPrevious(previous.size() - back - 3, false);
        if (previous.size() >= back + 1)
            prefetchPrevious(previous.size() - back - 1, true);
        if (now >= 1)
            prefetchBandTexts(now - 1);
        if (!matches(now, previous[previous.size() - back].get()))
            break;
        matched[now] = previous[previous.size() - back].get();
    }
    const uint64_t rows = uint64_t(gridSize().height);
    VXTableRowGroupArray groups;
    groups.reserve(bands.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        const VXNewTableRowGroup* before = matched[i];
        // An old group is reused as the same object only if its first row and the table's row
        // count are both unchanged. Otherwise a new group is made around the old heights and
        // cells, which hold rows relative to the group and so stay right after a move.
        if (before && before->rowOffset() == uint64_t(bands[i].start) && before->tableRowCount() == rows)
            groups.push_back(pf::Ref<VXNewTableRowGroup>(const_cast<VXNewTableRowGroup*>(before)));
        else if (before)
            groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
                shared, metrics, before->rowHeights(), before->cells(), uint64_t(bands[i].start), rows));
        else
            groups.push_back(groupOfBand(bands[i], shared, metrics));
    }
    // Hints are worked out over the whole table. Bands match only in a
    // table without outer paddings, whose hints are all none, as those of
    // the cells taken over already are: the new groups alone are set.
    VXTableRowGroupArray made;
    for (size_t i = 0; i < groups.size(); ++i)
        if (!matched[i])
            made.push_back(groups[i]);
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(made);
    // The old definition is shared and says there are no formulas. If an edit has brought one in,
    // the work is dropped and the table is packed whole, with a definition of its own that carries
    // the flag.
    if (VXNewTableRowGroup::scanForFormulas(groups))
        return rowGroups();
    keepGroupsThatEqualPrevious(groups, previous, matched);
    return groups;
}

// The bands not matched by their cells alone may still equal the old
// groups once packed (cells that compare equal only deeply, or carry
// paddings): those are the old groups.
void VXEditableTable::keepGroupsThatEqualPrevious(VXTableRowGroupArray& groups, const VXTableRowGroupArray& previous,
                                                  const std::vector<const VXNewTableRowGroup*>& matched) const
{
    // Definition and metrics are compared by pointer, which works because rowGroupsKeeping gave
    // the new groups the old objects where their values were equal.
    const auto same = [](const VXNewTableRowGroup* now, const VXNewTableRowGroup* before) {
        return before && now->horizontalMetrics() == before->horizontalMetrics() &&
               now->tableDefinition() == before->tableDefinition() && now->rowOffset() == before->rowOffset() &&
               now->tableRowCount() == before->tableRowCount() &&
               VXObjectsOrNilsDeeplyEqual(now->rowHeights(), before->rowHeights(), false) && now->hasCellsAlike(before);
    };
    size_t kept = 0;
    // Bands already matched are stepped over and unmatched ones are compared, so this front run
    // can reach past the place where the first matching stopped.
    while (kept < groups.size() && kept < previous.size() &&
           (matched[kept] || same(groups[kept].get(), previous[kept].get()))) {
        if (!matched[kept])
            groups[kept] = previous[kept];
        ++kept;
    }
    for (size_t back = 1; back <= groups.size() - kept && back <= previous.size() - kept; ++back) {
        const size_t now = groups.size() - back, before = previous.size() - back;
        // A matched band is settled and does not end the walk. Only an unmatched band that really
        // differs does.
        if (matched[now])
            continue;
        if (!same(groups[now].get(), previous[before].get()))
            break;
        groups[now] = previous[before];
    }
}

// One outer padding key anywhere is enough to stop rowGroupsKeeping from reusing cells for the
// whole table. Neighbouring cells that share one overrides dictionary are checked once, by
// remembering the last dictionary found without such a key.
bool VXEditableTable::hasCellsWithOuterPadding() const
{
    const QStringList& paddingKeys = allCellOuterPaddingAttributeKeys();
    const pf::Dictionary* lastWithout = nullptr;
    for (const auto& cell : cells_) {
        pf::Dictionary* overrides = cell->overrides();
        if (!overrides || overrides == lastWithout)
            continue;
        for (const QString& key : paddingKeys)
            if (overrides->objectForKey(key))
                return true;
        lastWithout = overrides;
    }
    return false;
}

// The band's cells equal the group's, in order, at the same places in
// their rows: the quick comparison of equal values (the grid's cells are
// copies sharing the runs' attribute sets); hints and flags as well.
bool VXEditableTable::bandHasCellsOfGroup(const PackedBand& band, const VXNewTableRowGroup* group) const
{
    const pf::Array* cells = group->cells();
    const pf::Array* heights = group->rowHeights();
    // Equal counts are needed before the loops below may index both sides with the same number.
    if (!cells || cells->count() != band.cells.size() || heights->count() != uint64_t(band.end - band.start))
        return false;
    // The heights first: reading them costs less than a cell's text.
    const std::vector<double>& rows = grid_->rows();
    for (uint64_t i = 0; i < heights->count(); ++i)
        if (VXTableNumberValue(heights->objectAtIndex(i)) != rows[size_t(band.start) + i])
            return false;
    for (size_t i = 0; i < band.cells.size(); ++i) {
        const VXNewTableCell* now = band.cells[i];
        const VXNewTableCell* before = VXTableCellOf(cells->objectAtIndex(i));
        // Group cells count rows from the group's start, so the table's rectangle is shifted
        // first: in a band starting at row 5, a cell at row 6 is compared with row 1. The text
        // comes last, after the cheaper checks have had a chance to reject the cell. A padding
        // hint on the old cell rules it out.
        if (!before || before->inverseOuterPadding() != 0 || before->containsFormulas() != now->containsFormulas() ||
            !VXGridRectsEqual(before->gridRect(), VXGridRectOffset(now->gridRect(), 0, -band.start)) ||
            !pf::isEqual(before->overrides(), now->overrides()) ||
            !before->contents()->isEqualToAttributedString(now->contents()))
            return false;
    }
    return true;
}

// Every cell's positions form its rectangle, so a walk row by row meets
// each cell first at its rectangle's origin: that is where it is counted.
std::vector<VXEditableTable::PackedBand> VXEditableTable::packedBands() const
{
    std::vector<PackedBand> bands;
    const VXGridSize size = gridSize();
    for (int64_t start = 0; start < size.height;) {
        // A band starts as one row and grows while it is walked. A two-row cell at row 2 moves the
        // end from 3 to 4, so row 3 is walked too, and a three-row cell starting there moves it on
        // to 6.
        PackedBand band{start, start + 1, {}};
        for (int64_t row = start; row < band.end; ++row) {
            // Near the end of the table these rows lie past the grid, so this relies on the lookup
            // accepting points outside it.
            for (int64_t column = 0; column < size.width; ++column)
                editableTablePrefetch(cellOrNull({column, row + 4}));
            for (int64_t column = 0; column < size.width;) {
                VXNewTableCell* cell = cellOrNull({column, row});
                if (!cell) {
                    ++column;
                    continue;
                }
                const VXGridRect rect = cell->gridRect();
                // A cell reaching down from an earlier row is met again here and must not be added
                // twice.
                if (rect.origin.x == column && rect.origin.y == row) {
                    band.cells.push_back(cell);
                    band.end = std::max(band.end, VXGridRectMaxY(rect));
                }
                // Jumps over the rest of a merged cell, and moves by at least one column so that
                // the loop always ends.
                column = std::max(column + 1, VXGridRectMaxX(rect));
            }
        }
        start = band.end;
        bands.push_back(std::move(band));
    }
    return bands;
}

// Reverses what addRowGroup does to positions: the cells are copied with their rows counted from
// the band's start, so the table's own cells keep their places. The heights are the slice from
// `start` up to but not including `end`.
pf::Ref<VXNewTableRowGroup> VXEditableTable::groupOfBand(const PackedBand& band,
                                                         const pf::Ref<VXNewTableDefinition>& definition,
                                                         const pf::Ref<VXNewTableHorizontalMetrics>& metrics) const
{
    auto cells = pf::MutableArray::create();
    for (VXNewTableCell* cell : band.cells)
        cells->addObject(cell->copyWithGridRect(VXGridRectOffset(cell->gridRect(), 0, -band.start)));
    std::vector<double> heights(grid_->rows().begin() + band.start, grid_->rows().begin() + band.end);
    return VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
        definition, metrics, VXTableFloatArray(heights).get(), cells.get(), uint64_t(band.start),
        uint64_t(gridSize().height));
}

VXTableRowGroupArray VXEditableTable::packRowGroups(const pf::Ref<VXNewTableDefinition>& definition,
                                                    const pf::Ref<VXNewTableHorizontalMetrics>& metrics) const
{
    VXTableRowGroupArray groups;
    for (const PackedBand& band : packedBands())
        groups.push_back(groupOfBand(band, definition, metrics));
    // Runs over all the groups at once, because the hints depend on the table as a whole and not
    // on a single group.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(groups);
    return groups;
}

namespace {

// A set of cells for one pass over a grid: open addressing in one
// allocation sized for the cells it may meet (a long table's grid holds
// tens of thousands, and a node per cell was most of a merge's time).
class EditableTableCellSet {
public:
    // The capacity is a power of two, which lets a mask replace the remainder, and at least twice
    // the expected cells, so empty slots remain to end a search. Ten cells give 32 slots. The
    // table does not grow, so no more different cells may be inserted than were announced.
    explicit EditableTableCellSet(size_t cells)
    {
        size_t capacity = 16;
        while (capacity < cells * 2)
            capacity *= 2;
        slots_.assign(capacity, nullptr);
    }
    // True the first time a cell is given.
    bool insert(const VXNewTableCell* cell)
    {
        // Null marks an empty slot, so a null cell finds one, compares equal and is reported as
        // already present. That is how rebuildCellList drops null entries.
        const size_t at = indexOf(cell);
        if (slots_[at] == cell)
            return false;
        slots_[at] = cell;
        return true;
    }
    bool contains(const VXNewTableCell* cell) const { return slots_[indexOf(cell)] == cell; }

private:
    // The cell's slot, or the empty one where it would go.
    size_t indexOf(const VXNewTableCell* cell) const
    {
        const size_t mask = slots_.size() - 1;
        // The address picks the starting slot and the search moves on one slot at a time, wrapping
        // at the end. As nothing is ever removed, reaching an empty slot proves that the cell is
        // absent.
        for (size_t i = (reinterpret_cast<uintptr_t>(cell) >> 4) * 0x9E3779B97F4A7C15ull & mask;; i = (i + 1) & mask)
            if (slots_[i] == cell || !slots_[i])
                return i;
    }
    std::vector<const VXNewTableCell*> slots_;
};

} // namespace

// Drops the cells that no longer stand in the grid, and repeated entries, while keeping the order
// of the list. It only filters: a cell that stands in the grid but was never listed is not added.
void VXEditableTable::rebuildCellList()
{
    const VXGridSize size = cellGrid_->gridSize();
    // Sized for the larger of the list and the number of grid positions, since each position could
    // hold a different cell.
    EditableTableCellSet inGrid(std::max(cells_.size(), size_t(std::max<int64_t>(0, size.width * size.height))));
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            if (auto* cell = cellOrNull({x, y}))
                inGrid.insert(cell);
    EditableTableCellSet seen(cells_.size());
    std::vector<pf::Ref<VXNewTableCell>> kept;
    kept.reserve(cells_.size());
    for (const auto& cell : cells_)
        if (inGrid.contains(cell.get()) && seen.insert(cell.get()))
            kept.push_back(cell);
    cells_ = std::move(kept);
}

// Cuts the rows into the smallest bands that no cell crosses. With five rows and one cell covering
// rows 1 and 2, the heights become 1, 2, 1, 1. They add up to the row count, which bandOfRow and
// rowsBeforeBand rely on. A table without columns gets no bands.
void VXEditableTable::rebuildLineHeights()
{
    lineHeights_.clear();
    const int64_t rows = gridSize().height;
    if (gridSize().width == 0)
        return;
    for (int64_t start = 0; start < rows;) {
        const int64_t end = VXGridRectMaxY(getMinDivisibleRowRectForLocation(uint64_t(start)));
        lineHeights_.push_back(end - start);
        start = end;
    }
}

// Widens a single row until no cell reaches across the edge of the band. A change to either edge
// restarts the scan over the larger band, and the search ends after a full scan without a change.
VXGridRect VXEditableTable::getMinDivisibleRowRectForLocation(uint64_t row) const
{
    const VXGridSize size = gridSize();
    int64_t start = int64_t(row), end = int64_t(row) + 1;
    for (bool changed = true; changed;) {
        changed = false;
        // Every row of the band so far: a cell in an inner row may reach
        // above the start that a cell of the last row moved it to.
        for (int64_t at = 0; at < size.width * (end - start) && !changed; ++at) {
            // One counter runs over the band row by row: with three columns, position 4 is column
            // 1 of the second row. With no columns the loop has no steps, so the division by the
            // width is never reached.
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

// The same search turned on its side: it widens one column until no cell crosses the left or right
// edge. The counter runs down each column in turn, so the height is the divisor.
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
    // Each position under a merged cell gives the same object, so comparing pointers tells whether
    // two points lie in one cell.
    return cellGrid_->valueAtGridPoint(point);
}

VXNewTableCell* VXEditableTable::cellAtGridPoint(VXGridPoint point) const
{
    return cellOrNull(point);
}

VXNewTableCell* VXEditableTable::tableCellWithSpec(const VXCellSpec* spec) const
{
    // Only the origin is used. The cell found may have another size than the spec if the table has
    // changed since the spec was made.
    return spec ? cellOrNull(gridRectFromCellSpec(spec).origin) : nullptr;
}

// Returns the band holding the row and that band's first row. With line heights 1, 2, 1, row 2
// gives band 1 and first row 1. A row past the end gives the number of bands and the grid's
// height.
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

// With line heights 1, 2, 1, band 2 starts after 3 rows. A band number past the end gives the sum
// of all the heights.
int64_t VXEditableTable::rowsBeforeBand(uint64_t band) const
{
    int64_t rows = 0;
    for (size_t i = 0; i < lineHeights_.size() && i < band; ++i)
        rows += lineHeights_[i];
    return rows;
}

// A spec keeps its rows relative to the band: with line heights 1, 2, 1, a rectangle at table row
// 2 becomes band 1, row 1. Specs made before the bands change therefore may not lead back to the
// same rows afterwards.
pf::Ref<VXCellSpec> VXEditableTable::cellSpecFromGridRect(VXGridRect rect) const
{
    const auto [band, first] = bandOfRow(rect.origin.y);
    return VXCellSpec::initWithTableOffsetGridRect(band, VXGridRectOffset(rect, 0, -first));
}

pf::Ref<VXCellSpec> VXEditableTable::cellSpecAtGridPoint(VXGridPoint point) const
{
    VXNewTableCell* cell = cellOrNull(point);
    // An empty position yields a spec of a default rectangle, not null, so callers cannot detect a
    // missing cell by testing for null.
    return cellSpecFromGridRect(cell ? cell->gridRect() : VXGridRect{});
}

// The inverse of cellSpecFromGridRect, valid only with the same line heights. A null spec gives a
// default rectangle.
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

VXGridRect VXEditableTable::gridRectFromCellIndexRange(pf::Range range) const
{
    auto first = cellSpecForCellIndex(range.location);
    auto last = cellSpecForCellIndex(range.location + range.length);
    return gridRectFromCellSpecEnd(first.get(), last.get());
}

// Turns a point into a band and an index counted from that band's first cell. If the band starts
// at table index 6 and the cell has index 8, the index in the band is 2. No cell crosses a band's
// edge, so the cell at column 0 of its first row is its first in canonical order. An empty
// position at either point gives index 0.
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
    // Checked before the rows are summed, because rowsBeforeBand would accept a band past the end
    // and return the row count.
    if (location.tableOffset >= lineHeights_.size()) {
        VXLog_imp(1, "cell location out of bounds (%lu, %lu)", (unsigned long)location.tableOffset,
                  (unsigned long)location.cellIndex);
        return VXGridRect{};
    }
    // Adds the index in the band to the table index of the band's first cell, the reverse of
    // cellLocationAtGridPoint. An empty rectangle means that no cell was found.
    const auto bandStart = indexOfCell(cellOrNull({0, rowsBeforeBand(location.tableOffset)}));
    VXNewTableCell* cell = bandStart ? cellAtIndex(*bandStart + location.cellIndex) : nullptr;
    return cell ? cell->gridRect() : VXGridRect{};
}

// ---- canonical order ----

namespace {

// The canonical walk itself, inlined into each caller: finding one cell by
// its index or the index of one cell walks up to the whole table, and a
// call through a std::function for each cell was most of that.
template <class Block>
void walkEditableTableCellsInCanonicalOrder(const VXGridSize size, const VXCellGrid* grid, const Block& block)
{
    uint64_t index = 0;
    for (int64_t row = 0; row < size.height;) {
        // Holds the distance to the nearest row where a cell met in this one ends. No cell can
        // start before that row if the current row is fully covered: with cells of two and three
        // rows side by side, the walk goes from row 0 straight to row 2.
        int64_t step = size.height - row;
        for (int64_t column = 0; column < size.width;) {
            VXNewTableCell* cell = grid->valueAtGridPoint({column, row});
            if (!cell) {
                ++column;
                // Below an empty position a cell may start in the very next row, so no row may be
                // skipped.
                step = 1;
                continue;
            }
            const VXGridRect r = cell->gridRect();
            // A cell that started in an earlier row has been counted already: it is passed over
            // and uses up no index. The block ends the whole walk by returning false.
            if (r.origin.y == row && !block(cell, index++))
                return;
            step = std::min(step, VXGridRectMaxY(r) - row);
            column += std::max<int64_t>(1, VXGridRectMaxX(r) - column);
        }
        row += std::max<int64_t>(1, step);
    }
}

} // namespace

// Walks the grid directly and not through the cached list, stopping as soon as the block returns
// false.
void VXEditableTable::cellIndexBottleneck(const std::function<bool(VXNewTableCell*, uint64_t)>& block) const
{
    walkEditableTableCellsInCanonicalOrder(gridSize(), cellGrid_.get(), block);
}

// Rebuilds the list only if the grid object, its version or its size differs from when it was last
// filled, so each change to the cells has to show in one of those. The pointers do not own their
// cells, and the returned reference has its contents replaced by the next rebuild. Although const,
// the method writes to the cache.
const std::vector<VXNewTableCell*>& VXEditableTable::canonicalCells() const
{
    const VXGridSize size = gridSize();
    if (canonicalCellsGrid_ == cellGrid_.get() && canonicalCellsVersion_ == cellGrid_->version() &&
        canonicalCellsSize_.width == size.width && canonicalCellsSize_.height == size.height)
        return canonicalCells_;
    canonicalCells_.clear();
    walkEditableTableCellsInCanonicalOrder(size, cellGrid_.get(), [&](VXNewTableCell* cell, uint64_t) {
        canonicalCells_.push_back(cell);
        return true;
    });
    canonicalCellsGrid_ = cellGrid_.get();
    canonicalCellsVersion_ = cellGrid_->version();
    canonicalCellsSize_ = size;
    return canonicalCells_;
}

// Searches the canonical list by pointer, so a copy of a cell is not found even if its content is
// equal. The time grows with the number of cells.
std::optional<uint64_t> VXEditableTable::indexOfCell(const VXNewTableCell* cell) const
{
    if (!cell)
        return std::nullopt;
    const std::vector<VXNewTableCell*>& cells = canonicalCells();
    const auto found = std::find(cells.begin(), cells.end(), cell);
    if (found == cells.end())
        return std::nullopt;
    return uint64_t(found - cells.begin());
}

VXNewTableCell* VXEditableTable::cellAtIndex(uint64_t index) const
{
    const std::vector<VXNewTableCell*>& cells = canonicalCells();
    return index < cells.size() ? cells[size_t(index)] : nullptr;
}

std::optional<uint64_t> VXEditableTable::indexOfCellSpec(const VXCellSpec* spec) const
{
    return spec ? indexOfCell(tableCellWithSpec(spec)) : std::nullopt;
}

// Null when the index is past the last cell, unlike cellSpecAtGridPoint, which returns a spec even
// for an empty position.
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
    if (current.origin.y >= size.height)
        return nullptr;
    // Starts just right of the current cell in its first row, then takes each later row from
    // column 0.
    int64_t column = current.origin.x + current.size.width;
    for (int64_t row = current.origin.y; row < size.height; ++row, column = 0) {
        while (column < size.width) {
            VXNewTableCell* cell = cellOrNull({column, row});
            // A hole in the grid ends the search with null and is not skipped.
            if (!cell)
                return nullptr;
            // A cell counts only in the row where it starts. If A covers column 0 of rows 0 and 1,
            // with B and C beside it in column 1, the step after B meets A again in row 1, passes
            // it and returns C. The pointer test matters when the spec is narrower than the cell
            // it names.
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
    // Here `column` is the edge to the right of the next position to look at, so a value of 0
    // means that the row is used up.
    int64_t column = current.origin.x;
    // A spec whose row lies past the end, as after rows were deleted, starts from the last row.
    // Each earlier row is then searched from its right edge.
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
    if (!rollOver || size.width == 0 || size.height == 0)
        return nullptr;
    // Rolling over from the first cell leads to the cell that covers the bottom right position.
    VXNewTableCell* last = cellOrNull({size.width - 1, size.height - 1});
    return last ? cellSpecFromGridRect(last->gridRect()) : nullptr;
}

pf::Ref<VXCellSpec> VXEditableTable::getNextCellWithDirection(const VXCellSpec* spec, int32_t direction) const
{
    if (!spec)
        return nullptr;
    // Columns of a right-to-left table run the other way, so next and previous trade places while
    // up and down stay as they are.
    if (grid_->isRTL() && (direction == VXEditableTableDirectionNext || direction == VXEditableTableDirectionPrevious))
        direction = direction == VXEditableTableDirectionNext ? VXEditableTableDirectionPrevious : VXEditableTableDirectionNext;
    if (direction == VXEditableTableDirectionNext)
        return getNextCell(spec);
    if (direction == VXEditableTableDirectionPrevious)
        return getPrevCellRollOver(spec, false);
    const VXGridRect current = gridRectFromCellSpec(spec);
    // Down looks below the last row the cell covers, so a merged cell is left in one step.
    // Whatever direction is left over is treated as up. The cell found covers the current cell's
    // first column but may start in an earlier one.
    const int64_t row = direction == VXEditableTableDirectionDown ? VXGridRectMaxY(current) : current.origin.y - 1;
    if (row < 0 || row >= gridSize().height)
        return nullptr;
    VXNewTableCell* cell = cellOrNull({current.origin.x, row});
    return cell ? cellSpecFromGridRect(cell->gridRect()) : nullptr;
}

// ---- queries ----

bool VXEditableTable::hasMultipleCellsInGridRect(VXGridRect rect) const
{
    // Comparing two opposite corners is enough: cells are rectangles, so one that holds both
    // corners covers everything between them. Two empty corners also compare equal and give false.
    if (rect.size.width <= 1 && rect.size.height <= 1)
        return false;
    return cellOrNull(rect.origin) != cellOrNull({VXGridRectMaxX(rect) - 1, VXGridRectMaxY(rect) - 1});
}

bool VXEditableTable::canMergeCellsInGridRect(VXGridRect rect) const
{
    const VXGridSize size = gridSize();
    // Needed because cellsInGridRect clips to the grid, so a rectangle reaching outside it could
    // otherwise pass the checks below.
    if (rect.origin.x < 0 || rect.origin.y < 0 || VXGridRectMaxX(rect) > size.width || VXGridRectMaxY(rect) > size.height)
        return false;
    if (!hasMultipleCellsInGridRect(rect))
        return false;
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        if (!VXGridRectInRect(cell->gridRect(), rect))
            return false;
    return true;
}

// Deletion is possible only for whole rows or whole columns that cut through no cell. In a table
// of four columns and five rows, a rectangle four wide and two high is accepted with `fullTable`
// false; only one of four by five sets it. On an early return it stays false.
bool VXEditableTable::canDeleteCellsInGridRect(VXGridRect rect, bool* fullTable) const
{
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
    return wholeRows || wholeColumns;
}

// Clips the rectangle to the grid and lists each cell it touches once, in the order first met row
// by row. Cells may reach outside the rectangle, which is why the merge and delete checks compare
// their full extent. The pointers are not owning.
std::vector<VXNewTableCell*> VXEditableTable::cellsInGridRect(VXGridRect rect) const
{
    std::vector<VXNewTableCell*> found;
    std::unordered_set<const VXNewTableCell*> seen;
    const VXGridSize size = gridSize();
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

// Covers rows from `start` up to but not including `end`. A cell that starts above `start` but
// reaches into it is included with its full rectangle.
std::vector<pf::Ref<VXCellSpec>> VXEditableTable::cellSpecsForStartRowEndRowTableOffset(uint64_t start, uint64_t end,
                                                                                       uint64_t tableOffset) const
{
    std::vector<pf::Ref<VXCellSpec>> specs;
    if (end <= start)
        return specs;
    for (VXNewTableCell* cell : cellsInGridRect(VXGridRectMake(0, int64_t(start), gridSize().width, int64_t(end - start)))) {
        auto spec = cellSpecFromGridRect(cell->gridRect());
        // Only the band number is shifted, as the rectangle is relative to its band: with a
        // `tableOffset` of 10, band 1 becomes 11.
        specs.push_back(VXCellSpec::initWithTableOffsetGridRect(spec->tableOffset() + tableOffset, spec->gridRect()));
    }
    return specs;
}

void VXEditableTable::scanCellsInGridRect(VXGridRect rect, const std::function<void(VXNewTableCell*)>& block) const
{
    // The cells are collected before the first call, so a block that changes the grid does not
    // alter which cells are visited. It must not release a cell that is still to come.
    for (VXNewTableCell* cell : cellsInGridRect(rect))
        block(cell);
}
