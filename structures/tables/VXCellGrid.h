#pragma once
// Which cell covers each position of a table grid: a matrix with one cell
// reference per position, a spanning cell standing at each position it
// covers. It is built on demand from the cells of a row group or of a whole
// table, to fill holes, to evaluate formulas, to compute padding hints and to
// restructure a table (split, insert, remove) before the cells' rectangles
// are taken back from the matrix.
//
// The grid does not own its cells: they stay owned by their row groups for
// as long as the grid is used.
//
// A grid never grows beyond VXCellGridMaximumPositions positions: sizes come
// from files, and one cell claiming a huge span must not exhaust memory. A
// growth past the bound is logged and refused.

#include "foundation/records/VXGridRecords.h"

#include "pf/Array.h"

#include <functional>
#include <vector>

class VXNewTableCell;

inline constexpr int64_t VXCellGridMaximumPositions = int64_t(1) << 24;

// The matrix: `height` rows of `width` references.
using VXCellGridMatrix = std::vector<std::vector<VXNewTableCell*>>;
// No rows when either dimension is 0 or negative; otherwise every position empty.
VXCellGridMatrix grid_alloc(int64_t width, int64_t height);
// Frees the rows; nothing when height is 0.
void grid_dealloc(VXCellGridMatrix& matrix, int64_t height);

class VXCellGridEnumerator;

class VXCellGrid : public pf::Object {
public:
    VXCellGrid() { changed(); }
    explicit VXCellGrid(VXGridSize size);
    static pf::Ref<VXCellGrid> create() { return pf::make<VXCellGrid>(); }
    static pf::Ref<VXCellGrid> initWithGridSize(VXGridSize size) { return pf::make<VXCellGrid>(size); }

    VXGridSize gridSize() const { return size_; }
    // Changes with every change of the matrix or of its cells' rectangles,
    // and differs between any two grids: what was worked out of a grid at
    // one version holds for as long as the version stays.
    uint64_t version() const { return version_; }
    // Grows the grid to exactly that size, keeping every reference where it
    // is; nothing when it is already at least that large. False when the
    // size is refused (negative, or past the bound).
    bool resizeGrid(VXGridSize size);

    // Grows the grid to hold the rectangle and stores the cell at each of
    // its positions. A rectangle with a negative origin or without positions
    // stores nothing.
    void setValueForGridRect(VXNewTableCell* cell, VXGridRect rect);
    // None outside the grid.
    VXNewTableCell* valueAtGridPoint(VXGridPoint point) const
    {
        if (point.x < 0 || point.y < 0 || point.x >= size_.width || point.y >= size_.height)
            return nullptr;
        return grid_[size_t(point.y)][size_t(point.x)];
    }
    // The extent, as the matrix shows it, of what stands at the point
    // (an empty run counts as one reference too).
    VXGridRect effectiveGridRectForGridPoint(VXGridPoint point) const;

    // Whether some cell has an edge on vertical grid line c (0 … width);
    // the left edge counts empty positions of column 0 too.
    bool columnIsUsed(int64_t column) const;
    bool rowIsUsed(int64_t row) const;

    // Row r is doubled: every cell crossing it spans one row more.
    void splitRowAtIndex(int64_t row);
    void splitColumnAtIndex(int64_t column);
    // n empty rows before row r; a cell crossing the line is cut to the part
    // above it, and its positions below the new rows become empty too (they
    // no longer belong to it). Filling empty positions is the caller's task.
    void insertEmptyRowsAtRow(int64_t count, int64_t row);
    // The same for a grid whose matrix shows every cell's rectangle and a
    // row that no cell crosses (each cell of it starts there): only the
    // cells below move, each met once, and nothing needs clearing. False,
    // with nothing changed, when a cell of the row starts above it, or for
    // what insertEmptyRowsAtRow would refuse or a grid without columns.
    bool insertEmptyRowsAtUncrossedRow(int64_t count, int64_t row);
    void insertEmptyColumnsAtColumn(int64_t count, int64_t column);
    // Removes the rectangle's rows when it spans the full width, else its
    // columns when it spans the full height, else nothing.
    void removeRowsAndColumnsInGridRect(VXGridRect rect);
    // Without adjusting the cells' rectangles.
    void removeRow(int64_t row);
    void removeColumn(int64_t column);
    // Every cell's rectangle taken from the matrix.
    void adjustCellGridRectsToGrid();

    // The holes: runs of empty positions per row, stacked where runs of the
    // same columns meet. Empty when there are none.
    std::vector<VXGridRect> allNilRects() const;
    // Visits the rectangle row by row and calls the block once per cell,
    // with the cell's extent, at its first position; stops at the first
    // empty position.
    void scanGridRectBlock(VXGridRect rect, const std::function<void(VXGridRect)>& block) const;
    pf::Ref<VXCellGridEnumerator> cellEnumeratorWithGridRect(VXGridRect rect) const;
    // Appends every cell not yet in the array, column by column.
    void addAllCellsToArray(pf::MutableArray* array) const;

    const char* className() const override { return "VXCellGrid"; }
    QString description() const override;

private:
    bool holds(int64_t x, int64_t y, const VXNewTableCell* cell) const;
    // Empties the positions a cell's rectangle no longer covers.
    void clearPositionsOutsideTheirCells();

    void changed();

    VXCellGridMatrix grid_;
    VXGridSize size_;
    uint64_t version_ = 0;
};

// Walks the positions of a rectangle row by row: a spanning cell comes once
// per position, and an empty position (or the end) gives none.
class VXCellGridEnumerator : public pf::Object {
public:
    VXCellGridEnumerator(const VXCellGrid* grid, VXGridRect rect) : rect_(rect), cellGrid_(grid) {}
    static pf::Ref<VXCellGridEnumerator> initWithCellGridGridRect(const VXCellGrid* grid, VXGridRect rect)
    {
        return pf::make<VXCellGridEnumerator>(grid, rect);
    }
    VXNewTableCell* nextCell();
    const char* className() const override { return "VXCellGridEnumerator"; }

private:
    VXGridRect rect_;
    int64_t x_ = 0;
    int64_t y_ = 0;
    const VXCellGrid* cellGrid_;   // not owned
};
