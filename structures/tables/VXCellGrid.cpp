/*
 * Maintains a matrix of cell references for a table and carries changes between it and the cells'
 * own rectangles. Sizes are checked against the position bound before the matrix grows. Most row
 * and column edits change the matrix first and then have adjustCellGridRectsToGrid read the new
 * rectangles back from it; removing a single row or column leaves that step to the caller. While
 * the width is 0 the matrix has no rows, even if the height counts some, so positions are tested
 * against the size before the matrix is indexed. Edits take a new version from a counter shared by
 * all grids.
 */
#include "structures/tables/VXCellGrid.h"

#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableCell.h"

#include "pf/Format.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace {

// Dividing the bound instead of multiplying the sides avoids overflow with huge sizes. With a
// width of 4096, heights up to 4096 pass, as 2^24 / 4096 = 4096. Width 0 is let through first,
// which also avoids dividing by zero.
bool cellGridSizeAllowed(int64_t width, int64_t height)
{
    if (width < 0 || height < 0)
        return false;
    return width == 0 || height <= VXCellGridMaximumPositions / width;
}

// The cells a scan has met: a small open-addressed table sized for the
// scanned positions, so a scan makes one allocation, not one per cell.
class ScannedCells {
public:
    explicit ScannedCells(int64_t positions)
    {
        // The capacity is a power of two, so a mask can replace the remainder, and at least twice
        // the number of positions, so the table is never more than half full: 12 positions need 24
        // slots and get 32.
        size_t capacity = 16;
        while (capacity < size_t(positions) * 2)
            capacity *= 2;
        slots_.assign(capacity, nullptr);
    }
    // True the first time a cell is met.
    bool insert(const VXNewTableCell* cell)
    {
        // Probing goes on to the next slot, wrapping at the end, until it finds the cell or a free
        // slot. It ends because free slots always remain. Null marks a free slot, so callers must
        // skip empty positions before inserting.
        const size_t mask = slots_.size() - 1;
        for (size_t i = (reinterpret_cast<uintptr_t>(cell) >> 4) * 0x9E3779B97F4A7C15ull & mask;; i = (i + 1) & mask) {
            if (slots_[i] == cell)
                return false;
            if (!slots_[i]) {
                slots_[i] = cell;
                return true;
            }
        }
    }

private:
    std::vector<const VXNewTableCell*> slots_;
};

} // namespace

VXCellGridMatrix grid_alloc(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return {};
    return VXCellGridMatrix(size_t(height), std::vector<VXNewTableCell*>(size_t(width), nullptr));
}

void grid_dealloc(VXCellGridMatrix& matrix, int64_t height)
{
    // Without a height there are no rows to free. Callers therefore pass the height that the
    // matrix had before they store a new one.
    if (height == 0)
        return;
    matrix.clear();
    matrix.shrink_to_fit();
}

namespace {
// One count for every grid, so that no two grids share a version.
std::atomic<uint64_t> cellGridVersions{0};
} // namespace

void VXCellGrid::changed()
{
    // fetch_add returns the value before the increment, hence the + 1: the first version is 1.
    // Relaxed ordering is enough, because only the uniqueness of the number counts and no other
    // data is handed over through it.
    version_ = cellGridVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

VXCellGrid::VXCellGrid(VXGridSize size)
{
    changed();
    // A refused size leaves the grid in its empty starting state instead of failing.
    if (!cellGridSizeAllowed(size.width, size.height)) {
        VXLog_imp(1, "%s cell grid of %lld x %lld positions refused", "-[VXCellGrid initWithGridSize:]", size.width,
                  size.height);
        return;
    }
    grid_ = grid_alloc(size.width, size.height);
    // A size with one side 0 is stored as an empty size here, whereas resizeGrid keeps such a size
    // as given, for example 5 x 0.
    size_ = grid_.empty() ? VXGridSize{} : size;
}

bool VXCellGrid::resizeGrid(VXGridSize size)
{
    // The version changes even when the size already suffices or is refused. That costs holders of
    // earlier results no more than working them out again.
    changed();
    if (size_.width >= size.width && size_.height >= size.height)
        return true;
    if (!cellGridSizeAllowed(size.width, size.height)) {
        VXLog_imp(1, "%s cell grid of %lld x %lld positions refused", "-[VXCellGrid resizeGrid:]", size.width,
                  size.height);
        return false;
    }
    // Rows keep their references; new positions are empty. A matrix without
    // rows stays without them while either dimension is 0.
    if (size.width <= 0 || size.height <= 0) {
        grid_dealloc(grid_, size_.height);
        size_ = size;
        return true;
    }
    // Existing rows are widened first, then whole rows are added at the new width, so all rows end
    // up equally long. Going from 2 x 2 to 3 x 4 widens two rows and adds two. A matrix without
    // rows gets all of them from the second step.
    for (auto& row : grid_)
        row.resize(size_t(size.width), nullptr);
    grid_.resize(size_t(size.height), std::vector<VXNewTableCell*>(size_t(size.width), nullptr));
    size_ = size;
    return true;
}

void VXCellGrid::setValueForGridRect(VXNewTableCell* cell, VXGridRect rect)
{
    changed();
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 || rect.size.height <= 0)
        return;
    // Each number is bounded before any are added, so the right and bottom edges computed below
    // cannot overflow.
    if (rect.size.width > VXCellGridMaximumPositions || rect.size.height > VXCellGridMaximumPositions
        || rect.origin.x > VXCellGridMaximumPositions || rect.origin.y > VXCellGridMaximumPositions) {
        VXLog_imp(1, "%s rectangle %@ refused", "-[VXCellGrid setValue:forGridRect:]", NSStringFromVXGridRect(rect));
        return;
    }
    // The larger extent is taken in each direction because resizeGrid sets exactly the size it is
    // given. A 5 x 2 grid and a rectangle ending at column 3 and row 4 ask for 5 x 4; asking for 3
    // x 4 would cut off two columns.
    if (!resizeGrid({std::max(size_.width, VXGridRectMaxX(rect)), std::max(size_.height, VXGridRectMaxY(rect))}))
        return;
    // Whatever stood at these positions is overwritten, but the rectangles of overwritten cells
    // are not touched. A null cell empties the positions.
    for (int64_t y = rect.origin.y; y < VXGridRectMaxY(rect); ++y)
        std::fill_n(grid_[size_t(y)].begin() + rect.origin.x, rect.size.width, cell);
}

// Positions outside the grid hold nothing, not even null, which is what stops the walks along a
// run at the edge of the grid.
bool VXCellGrid::holds(int64_t x, int64_t y, const VXNewTableCell* cell) const
{
    return x >= 0 && y >= 0 && x < size_.width && y < size_.height && grid_[size_t(y)][size_t(x)] == cell;
}

// Walks left, right, up and down from the point only, which gives the full extent because a cell's
// positions form a rectangle. For empty positions the same walk compares null with null and
// measures the hole; in a hole of irregular shape the result depends on the point. A point outside
// the grid gives a rectangle of size 0.
VXGridRect VXCellGrid::effectiveGridRectForGridPoint(VXGridPoint point) const
{
    if (point.x < 0 || point.y < 0 || point.x >= size_.width || point.y >= size_.height)
        return VXGridRectMake(point.x, point.y, 0, 0);
    const VXNewTableCell* cell = grid_[size_t(point.y)][size_t(point.x)];
    int64_t left = point.x, right = point.x + 1, top = point.y, bottom = point.y + 1;
    while (holds(left - 1, point.y, cell))
        --left;
    while (holds(right, point.y, cell))
        ++right;
    while (holds(point.x, top - 1, cell))
        --top;
    while (holds(point.x, bottom, cell))
        ++bottom;
    return VXGridRectMake(left, top, right - left, bottom - top);
}

bool VXCellGrid::columnIsUsed(int64_t column) const
{
    for (int64_t y = 0; y < size_.height; ++y) {
        if (column > 0 && column - 1 < size_.width) {
            const VXNewTableCell* before = grid_[size_t(y)][size_t(column - 1)];
            if (before && VXGridRectMaxX(before->gridRect()) == column)
                return true;
        }
        if (column >= 0 && column < size_.width) {
            const VXNewTableCell* here = grid_[size_t(y)][size_t(column)];
            // An empty position counts as an edge in column 0 only; elsewhere a hole makes no line
            // used.
            if (here ? here->gridRect().origin.x == column : column == 0)
                return true;
        }
    }
    return false;
}

// The counterpart of columnIsUsed for horizontal lines, with the same need for up-to-date
// rectangles. Empty positions count only in row 0.
bool VXCellGrid::rowIsUsed(int64_t row) const
{
    for (int64_t x = 0; x < size_.width; ++x) {
        if (row > 0 && row - 1 < size_.height) {
            const VXNewTableCell* above = grid_[size_t(row - 1)][size_t(x)];
            if (above && VXGridRectMaxY(above->gridRect()) == row)
                return true;
        }
        if (row >= 0 && row < size_.height) {
            const VXNewTableCell* here = grid_[size_t(row)][size_t(x)];
            if (here ? here->gridRect().origin.y == row : row == 0)
                return true;
        }
    }
    return false;
}

void VXCellGrid::splitRowAtIndex(int64_t row)
{
    changed();
    if (row < 0 || row >= size_.height || !cellGridSizeAllowed(size_.width, size_.height + 1))
        return;
    // The copied row stands directly below the original, so a cell in rows 1 to 2 covers rows 1 to
    // 3 after a split at row 1. A one-row cell becomes two rows high; dividing it is left to the
    // caller. With width 0 there is no row to copy and only the height grows.
    if (size_.width > 0)
        grid_.insert(grid_.begin() + row + 1, grid_[size_t(row)]);
    ++size_.height;
    adjustCellGridRectsToGrid();
}

void VXCellGrid::splitColumnAtIndex(int64_t column)
{
    changed();
    if (column < 0 || column >= size_.width || !cellGridSizeAllowed(size_.width + 1, size_.height))
        return;
    // Each row repeats its reference at the column. The element comes from the vector it is
    // inserted into, which std::vector allows.
    for (auto& positions : grid_)
        positions.insert(positions.begin() + column + 1, positions[size_t(column)]);
    ++size_.width;
    adjustCellGridRectsToGrid();
}

void VXCellGrid::insertEmptyRowsAtRow(int64_t count, int64_t row)
{
    changed();
    if (count <= 0 || row < 0 || row > size_.height || !cellGridSizeAllowed(size_.width, size_.height + count))
        return;
    // Rows are inserted even through a spanning cell, which splits its positions for the moment. A
    // cell in rows 1 to 3 with 2 rows inserted at row 2 stands in rows 1, 4 and 5.
    if (size_.width > 0)
        grid_.insert(grid_.begin() + row, size_t(count), std::vector<VXNewTableCell*>(size_t(size_.width), nullptr));
    size_.height += count;
    // The order matters: the adjustment measures a split cell at its upper part, and only then can
    // the positions left below be recognised as outside its rectangle and emptied.
    adjustCellGridRectsToGrid();
    clearPositionsOutsideTheirCells();
}

bool VXCellGrid::insertEmptyRowsAtUncrossedRow(int64_t count, int64_t row)
{
    if (count <= 0 || row < 0 || row > size_.height || size_.width <= 0 ||
        !cellGridSizeAllowed(size_.width, size_.height + count))
        return false;
    // All checks come before the version changes, so a refusal leaves even the version alone.
    // Inserting at the very end has no row to check, since no cell can cross that line.
    if (row < size_.height)
        for (const VXNewTableCell* cell : grid_[size_t(row)])
            if (cell && cell->gridRect().origin.y != row)
                return false;
    changed();
    grid_.insert(grid_.begin() + row, size_t(count), std::vector<VXNewTableCell*>(size_t(size_.width), nullptr));
    size_.height += count;
    // A cell's positions form its rectangle, so the position holding it
    // with neither its left nor its upper neighbour holding it too is its
    // origin: there it is moved, once.
    for (int64_t y = row + count; y < size_.height; ++y) {
        const std::vector<VXNewTableCell*>& positions = grid_[size_t(y)];
        // The first moved row has one of the new empty rows above it, so there is nothing to
        // compare it with.
        const std::vector<VXNewTableCell*>* above = y > row + count ? &grid_[size_t(y - 1)] : nullptr;
        for (int64_t x = 0; x < size_.width; ++x) {
            VXNewTableCell* cell = positions[size_t(x)];
            if (!cell || (x > 0 && positions[size_t(x - 1)] == cell) || (above && (*above)[size_t(x)] == cell))
                continue;
            cell->applyGridRect(VXGridRectOffset(cell->gridRect(), 0, count));
        }
    }
    return true;
}

void VXCellGrid::insertEmptyColumnsAtColumn(int64_t count, int64_t column)
{
    changed();
    if (count <= 0 || column < 0 || column > size_.width || !cellGridSizeAllowed(size_.width + count, size_.height))
        return;
    for (auto& positions : grid_)
        positions.insert(positions.begin() + column, size_t(count), nullptr);
    size_.width += count;
    // A grid of width 0 has no rows for the loop above to widen, so the whole matrix is allocated
    // once the width is known.
    if (grid_.empty() && size_.height > 0)
        grid_ = grid_alloc(size_.width, size_.height);
    adjustCellGridRectsToGrid();
    clearPositionsOutsideTheirCells();
}

void VXCellGrid::removeRowsAndColumnsInGridRect(VXGridRect rect)
{
    changed();
    const bool inside = rect.origin.x >= 0 && rect.origin.y >= 0 && rect.size.width >= 0 && rect.size.height >= 0
                        && VXGridRectMaxX(rect) <= size_.width && VXGridRectMaxY(rect) <= size_.height;
    if (!inside)
        return;
    // A rectangle covering the whole grid meets this condition first and is removed as rows: the
    // height becomes 0 and the width stays.
    if (rect.origin.x == 0 && rect.size.width == size_.width) {
        if (!grid_.empty())
            grid_.erase(grid_.begin() + rect.origin.y, grid_.begin() + VXGridRectMaxY(rect));
        size_.height -= rect.size.height;
    } else if (rect.origin.y == 0 && rect.size.height == size_.height) {
        for (auto& positions : grid_)
            positions.erase(positions.begin() + rect.origin.x, positions.begin() + VXGridRectMaxX(rect));
        size_.width -= rect.size.width;
    } else {
        return;
    }
    // Rows that have lost their last column are dropped, so that a grid of width 0 again has no
    // rows.
    if (size_.width == 0 || size_.height == 0)
        grid_dealloc(grid_, size_.height);
    // Cells that lost some of their positions shrink to the rest. Cells that lost all of them are
    // no longer in the matrix and keep their old rectangles.
    adjustCellGridRectsToGrid();
}

// The cells' rectangles are out of date afterwards until adjustCellGridRectsToGrid runs, so
// several removals can share one adjustment.
void VXCellGrid::removeRow(int64_t row)
{
    changed();
    if (row < 0 || row >= size_.height)
        return;
    if (!grid_.empty())
        grid_.erase(grid_.begin() + row);
    --size_.height;
}

void VXCellGrid::removeColumn(int64_t column)
{
    changed();
    if (column < 0 || column >= size_.width)
        return;
    for (auto& positions : grid_)
        positions.erase(positions.begin() + column);
    // Removing the last column also drops the rows, while the height keeps its count.
    if (--size_.width == 0)
        grid_dealloc(grid_, size_.height);
}

// Going row by row, the first position met of a cell is its top left corner, and its rectangle is
// measured from there. Later positions of the same cell are skipped, so when a cell stands in two
// separate places the upper one decides.
void VXCellGrid::adjustCellGridRectsToGrid()
{
    changed();
    ScannedCells visited(size_.width * size_.height);
    for (int64_t y = 0; y < size_.height; ++y) {
        for (int64_t x = 0; x < size_.width; ++x) {
            VXNewTableCell* cell = grid_[size_t(y)][size_t(x)];
            if (!cell || !visited.insert(cell))
                continue;
            int64_t left = x, top = y, right = x + 1, bottom = y + 1;
            while (holds(left - 1, y, cell))
                --left;
            while (holds(x, top - 1, cell))
                --top;
            while (holds(right, y, cell))
                ++right;
            while (holds(x, bottom, cell))
                ++bottom;
            cell->applyGridRect(VXGridRectMake(left, top, right - left, bottom - top));
        }
    }
}

// Relies on rectangles just taken from the matrix; with outdated ones it would empty positions
// that still belong to their cells.
void VXCellGrid::clearPositionsOutsideTheirCells()
{
    changed();
    for (int64_t y = 0; y < size_.height; ++y)
        for (int64_t x = 0; x < size_.width; ++x) {
            VXNewTableCell*& cell = grid_[size_t(y)][size_t(x)];
            if (cell && !VXGridPointInRect({x, y}, cell->gridRect()))
                cell = nullptr;
        }
}

std::vector<VXGridRect> VXCellGrid::allNilRects() const
{
    std::vector<VXGridRect> holes;
    for (int64_t y = 0; y < size_.height; ++y) {
        for (int64_t x = 0; x < size_.width;) {
            if (grid_[size_t(y)][size_t(x)]) {
                ++x;
                continue;
            }
            // Collects each run of empty positions in the row as a rectangle one row high.
            int64_t end = x + 1;
            while (end < size_.width && !grid_[size_t(y)][size_t(end)])
                ++end;
            holes.push_back(VXGridRectMake(x, y, end - x, 1));
            x = end;
        }
    }
    // Joins runs that lie directly below each other and cover the same columns: columns 1 to 2
    // empty in rows 2 and 3 become one hole of 2 x 2. Runs of different width stay apart. The
    // joined hole has a new lower edge, so a matching run in row 4 can join it too.
    for (size_t a = 0; a < holes.size(); ++a) {
        for (size_t b = a + 1; b < holes.size();) {
            VXGridRect& upper = holes[a];
            const VXGridRect& lower = holes[b];
            if (lower.origin.x == upper.origin.x && lower.size.width == upper.size.width
                && lower.origin.y == VXGridRectMaxY(upper)) {
                // After the erase, the next hole has moved to index b, so b is not advanced.
                upper.size.height += lower.size.height;
                holes.erase(holes.begin() + b);
            } else {
                ++b;
            }
        }
    }
    return holes;
}

void VXCellGrid::scanGridRectBlock(VXGridRect rect, const std::function<void(VXGridRect)>& block) const
{
    // Only positions inside the grid can hold cells to visit.
    const int64_t width = std::clamp<int64_t>(rect.size.width, 0, size_.width);
    // The clamping limits the size of the visited table; the loops below still use the rectangle
    // as given.
    const int64_t height = std::clamp<int64_t>(rect.size.height, 0, size_.height);
    ScannedCells visited(width * height);
    for (int64_t y = rect.origin.y; y < VXGridRectMaxY(rect); ++y) {
        for (int64_t x = rect.origin.x; x < VXGridRectMaxX(rect); ++x) {
            // Positions outside the grid read as empty, so a rectangle reaching past the right
            // edge ends the scan in its first row, before the rows below are visited.
            const VXNewTableCell* cell = valueAtGridPoint({x, y});
            if (!cell)
                return;
            // The extent passed on is that of the whole cell and may reach beyond the scanned
            // rectangle.
            if (visited.insert(cell))
                block(effectiveGridRectForGridPoint({x, y}));
        }
    }
}

pf::Ref<VXCellGridEnumerator> VXCellGrid::cellEnumeratorWithGridRect(VXGridRect rect) const
{
    return VXCellGridEnumerator::initWithCellGridGridRect(this, rect);
}

void VXCellGrid::addAllCellsToArray(pf::MutableArray* array) const
{
    // The set starts with the array's members, so cells already there are not added again, and it
    // spares a search through the array for each position.
    std::unordered_set<const pf::Object*> present;
    for (const auto& member : *array)
        present.insert(member.get());
    for (int64_t x = 0; x < size_.width; ++x) {
        for (int64_t y = 0; y < size_.height; ++y) {
            VXNewTableCell* cell = grid_[size_t(y)][size_t(x)];
            if (cell && present.insert(cell).second)
                array->addObject(pf::Ref<pf::Object>(cell));
        }
    }
}

QString VXCellGrid::description() const
{
    QString text;
    for (int64_t y = 0; y < size_.height; ++y) {
        text += pf::stringWithFormat("row: %lu", uint64_t(y));
        for (int64_t x = 0; x < size_.width; ++x) {
            text += pf::stringWithFormat("col: %lu-", uint64_t(x));
            const VXNewTableCell* cell = grid_[size_t(y)][size_t(x)];
            text += cell ? pf::stringWithFormat("%@, ", cell->description()) : QStringLiteral("nil, ");
        }
        text += QLatin1Char('\n');
    }
    return text;
}

VXNewTableCell* VXCellGridEnumerator::nextCell()
{
    // The offsets are relative to the rectangle's origin and stop moving once the last row is
    // done, so further calls keep giving null. As an empty position gives null as well, callers
    // that expect holes must count positions instead of stopping at the first null.
    if (rect_.size.width <= 0 || y_ >= rect_.size.height)
        return nullptr;
    // Reads the grid at the time of the call, so the grid must outlive the enumerator, and edits
    // made in between show up in the walk.
    VXNewTableCell* cell = cellGrid_->valueAtGridPoint({rect_.origin.x + x_, rect_.origin.y + y_});
    if (++x_ >= rect_.size.width) {
        x_ = 0;
        ++y_;
    }
    return cell;
}
