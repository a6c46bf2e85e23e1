#pragma once
// The editable form of one whole table. In the text a table is a run of row
// groups, each with the cells of a band of rows and rectangles relative to
// that band; structural edits (rows, columns, merge, split) are easier on a
// single grid over the whole table. VXEditableTable unpacks the row groups
// into that grid, answers lookups, the canonical cell order and navigation
// on it, is changed by the structural operations, and packs itself back
// into row groups (`rowGroups`), one per minimal band of rows that no cell
// crosses.
//
// Every rectangle and point here is absolute (counted over the whole table)
// unless it belongs to a cell spec: a spec's table offset is the index of
// its band, and its rectangle is relative to that band.
//
// Invariants every operation keeps: each grid position maps to exactly one
// cell and the positions of a cell form its rectangle; the cell grid has the
// grid's size; `lineHeights` are the minimal bands.
#include "table-editing/grid/VXTableBorderSet.h"

#include "structures/tables/VXCellGrid.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXTableGrid.h"
#include "text/locations/VXTextLocation.h"

#include "foundation/records/VXGridRecords.h"
#include "pf/Object.h"
#include "pf/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class VXTableStyle;

// Navigation directions of getNextCellWithDirection: 1 next (visually right
// in a left-to-right table), 2 previous, 3 up, 4 down.
enum : int32_t {
    VXEditableTableDirectionNext = 1,
    VXEditableTableDirectionPrevious = 2,
    VXEditableTableDirectionUp = 3,
    VXEditableTableDirectionDown = 4,
};

// One cell along a table edge: its extent along the edge ("size") and its
// outer padding and border overrides of that edge (none where it has none).
struct VXEdgeOverride {
    int64_t size = 0;
    pf::Ref<pf::Object> outerPadding;
    pf::Ref<pf::Object> border;
};
using VXEdgeOverrideList = std::vector<VXEdgeOverride>;

// Where a cell stands, independent of how many rows and columns there are:
// per direction a zone (0 header rows or leading columns, 1 body, 2 footer
// rows or trailing columns) and an index in it (counted from the end, the
// last line being 1, in zone 2).
struct VXCellDescription {
    uint32_t verticalZone = 0;
    uint64_t verticalIndex = 0;
    uint32_t horizontalZone = 0;
    uint64_t horizontalIndex = 0;
};

// The largest grid a resize may ask for: the cell grid's own bound.
inline constexpr int64_t VXEditableTableMaximumPositions = VXCellGridMaximumPositions;

class VXEditableTable : public pf::Object {
public:
    VXEditableTable();
    explicit VXEditableTable(const VXTableRowGroupArray& rowGroups);
    // Adopts the grid and the cell grid, copies the cell list; no
    // definition (sub-tables).
    VXEditableTable(pf::Ref<VXTableGrid> grid, pf::Ref<VXCellGrid> cellGrid, const std::vector<pf::Ref<VXNewTableCell>>& cells);
    static pf::Ref<VXEditableTable> initWithRowGroups(const VXTableRowGroupArray& rowGroups)
    {
        return pf::make<VXEditableTable>(rowGroups);
    }

    // ---- construction and packing ----
    // Appends the row group's rows below those already present.
    void addRowGroup(const VXNewTableRowGroup* rowGroup);
    // New row groups equivalent to the grid, one per band.
    VXTableRowGroupArray rowGroups() const;
    // The same groups, but where the table's definition and columns are
    // those of `previous` (the groups the table was read from) its
    // definition and metrics are shared, and a group that equals the one
    // standing at its place, counted from the start or from the end, is that
    // very group. Writing back only the groups between keeps the text (and
    // the saved bytes) of the rest as it was.
    VXTableRowGroupArray rowGroupsKeeping(const VXTableRowGroupArray& previous) const;
    void rebuildCellList();
    void rebuildLineHeights();

    VXNewTableDefinition* tableDefinition() const { return tableDefinition_.get(); }
    VXTableGrid* grid() const { return grid_.get(); }
    VXCellGrid* cellGrid() const { return cellGrid_.get(); }
    VXGridSize gridSize() const { return grid_->gridSize(); }
    const std::vector<int64_t>& lineHeights() const { return lineHeights_; }
    const std::vector<pf::Ref<VXNewTableCell>>& cells() const { return cells_; }

    // ---- lookup ----
    // The point must lie inside the grid.
    VXNewTableCell* cellAtGridPoint(VXGridPoint point) const;
    VXNewTableCell* tableCellWithSpec(const VXCellSpec* spec) const;
    pf::Ref<VXCellSpec> cellSpecFromGridRect(VXGridRect rect) const;
    pf::Ref<VXCellSpec> cellSpecAtGridPoint(VXGridPoint point) const;
    VXGridRect gridRectFromCellSpec(const VXCellSpec* spec) const;
    VXGridRect gridRectFromCellSpecEnd(const VXCellSpec* spec, const VXCellSpec* end) const;
    VXGridRect gridRectFromCellIndexRange(pf::Range range) const;
    VXTableCellLocation cellLocationAtGridPoint(VXGridPoint point) const;
    // A zero rectangle (and a log line) for a band beyond the table.
    VXGridRect cellGridForTableCellLocation(VXTableCellLocation location) const;

    // The cell's place in the canonical order; none for a cell that is not in
    // the table (so that a caller never takes the first cell for it).
    std::optional<uint64_t> indexOfCell(const VXNewTableCell* cell) const;
    VXNewTableCell* cellAtIndex(uint64_t index) const;
    std::optional<uint64_t> indexOfCellSpec(const VXCellSpec* spec) const;
    pf::Ref<VXCellSpec> cellSpecForCellIndex(uint64_t index) const;
    // The canonical order: rows top to bottom, a cell counted in the row
    // where it starts, left to right. The block answers whether to go on.
    void cellIndexBottleneck(const std::function<bool(VXNewTableCell*, uint64_t)>& block) const;

    // ---- navigation ----
    pf::Ref<VXCellSpec> getNextCell(const VXCellSpec* spec) const;
    pf::Ref<VXCellSpec> getPrevCellRollOver(const VXCellSpec* spec, bool rollOver) const;
    pf::Ref<VXCellSpec> getNextCellWithDirection(const VXCellSpec* spec, int32_t direction) const;

    // ---- queries ----
    bool hasMultipleCellsInGridRect(VXGridRect rect) const;
    bool canMergeCellsInGridRect(VXGridRect rect) const;
    bool canDeleteCellsInGridRect(VXGridRect rect, bool* fullTable = nullptr) const;
    // The distinct cells, row by row, in order of first appearance.
    std::vector<VXNewTableCell*> cellsInGridRect(VXGridRect rect) const;
    std::vector<pf::Ref<VXCellSpec>> cellSpecsForGridRect(VXGridRect rect) const;
    std::vector<pf::Ref<VXCellSpec>> cellSpecsForStartRowEndRowTableOffset(uint64_t start, uint64_t end,
                                                                          uint64_t tableOffset) const;
    void scanCellsInGridRect(VXGridRect rect, const std::function<void(VXNewTableCell*)>& block) const;
    VXGridRect getMinDivisibleRowRectForLocation(uint64_t row) const;
    VXGridRect getMinDivisibleColumnRectForLocation(uint64_t column) const;

    // ---- rows, columns and grid size ----
    // The nearest grid line at or beyond (leanForward) or before the edge
    // that no cell crosses.
    uint64_t contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t edge, bool horizontal, bool leanForward) const;
    // Inserts `count` rows (horizontal) or columns at the edge, each new cell
    // taking the text attributes and overrides of the neighbour line. An
    // edge that a cell crosses is first moved to the nearest contiguous one
    // in the direction of the lean. False (nothing changed) when the edge is
    // beyond the table or the grid would grow past its bound.
    bool insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t edge, uint64_t count, bool horizontal,
                                                           bool leanForward);
    // False (nothing changed) for a range beyond the table or one that would
    // leave it without rows or columns.
    bool removeRowOrColumnInRangeHorizontal(pf::Range range, bool horizontal);
    bool deleteRowsInRange(pf::Range rows);
    bool deleteColumnsInRange(pf::Range columns);
    // Resizes by inserting before the trailing columns and footer rows and
    // removing after the leading columns and header rows. False (nothing
    // changed) for a size without positions or past the bound.
    bool setGridSize(VXGridSize size);

    // Removes the rectangle's whole rows (columns) and answers the new
    // selection; a zero rectangle (nothing changed) when the rectangle is
    // neither, cuts a cell or is the whole table (the caller then removes
    // the table).
    VXGridRect deleteCellsInGridRect(VXGridRect rect);
    // Columns of the rectangle share their width equally; its rows take
    // the height.
    void equalizeCellsInGridRectRowHeight(VXGridRect rect, double rowHeight);
    // "header-row-count", "footer-row-count", "leading-column-count",
    // "trailing-column-count": rows and columns are added or removed so the
    // blocks have the counts, then the definition takes them.
    void addTableConfigurationAttributes(const pf::Dictionary* attributes);
    VXCellDescription cellDescriptionForCellGridRect(VXGridRect rect) const;
    // A zero rectangle when no cell is found there.
    VXGridRect cellGridRectForCellDescription(const VXCellDescription& description) const;

    // ---- merge, split ----
    // Merges the cells of the rectangle into its top-left cell (their texts
    // joined by carriage returns when `withContents`); answers the merged
    // cell's rectangle, or a zero rectangle (nothing changed) when the
    // rectangle cannot be merged.
    VXGridRect mergeCellsInGridRectWithContents(VXGridRect rect, bool withContents);
    // Splits every cell of the rectangle in two, into an upper and a lower
    // cell (horizontally) or a leading and a trailing one; a one-row
    // (one-column) cell first gets a new grid line. Answers the rectangle of
    // all halves; a zero rectangle (nothing changed) for a rectangle that is
    // not inside the table.
    VXGridRect splitCellsInGridRectHorizontally(VXGridRect rect, bool horizontally);
    // Removes the grid lines no cell has an edge on, merging their sizes.
    void optimizeGrid();

    // ---- sub-tables and rearrangement ----
    // A table of copies of the cells of whole rows or whole columns, without
    // a definition. Throws std::logic_error for any other rectangle.
    pf::Ref<VXEditableTable> subtableWithGridRect(VXGridRect rect) const;
    // Throws std::logic_error when the sub-table's width (height) differs.
    void insertEditableTableAtRow(const VXEditableTable* table, uint64_t row);
    void insertEditableTableAtColumn(const VXEditableTable* table, uint64_t column);
    // Puts the blocks of whole rows (columns), given in their new order, in
    // place of the block they cover together, keeping the table's outer
    // borders where they were; answers that block, or a zero rectangle
    // (nothing changed) when the blocks do not tile one block of whole lines.
    VXGridRect rearrangeTableWithGridRectsUseRows(const std::vector<VXGridRect>& rects, bool useRows);

    // ---- borders and edges ----
    pf::Ref<VXResolvedTableCellAttributes> resolvedAttributesForCell(const VXNewTableCell* cell) const;
    // The distinct borders of the selection's sides in the set.
    std::vector<pf::Ref<VXCellBorder>> bordersInGridRectBorderSet(VXGridRect rect, VXTableBorderSet set) const;
    // Sets each side in the set, on the selection's cells and on the cells
    // facing it from outside, to the block's answer for its current border.
    void applyBordersInGridRectBorderSet(VXGridRect rect, VXTableBorderSet set,
                                         const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification);
    void hasInnerBordersInGridRect(VXGridRect rect, bool* vertical, bool* horizontal) const;
    // A cell that may carry a former outer edge's overrides takes the facing
    // sides of its neighbours.
    void fitCellBordersAfterInsertionHorizontal(VXNewTableCell* cell, bool horizontal);
    void stitchBordersAtRowOrColumnIndexHorizontalLeanForward(int64_t index, bool horizontal, bool leanForward);
    void setEndBorderFromStartHorizontal(bool horizontal);
    void scanEdgeForStartHorizontal(bool start, bool horizontal, const std::function<void(VXNewTableCell*)>& block) const;
    VXEdgeOverrideList collectEdgeOverridesForStartHorizontal(bool start, bool horizontal) const;
    void applyEdgeOverridesForStartHorizontal(const VXEdgeOverrideList& list, bool start, bool horizontal);
    double calculateLeadingOverrideBleed() const;
    double calculateTrailingOverrideBleed() const;
    double effectiveLeadingBleed() const;
    double effectiveTrailingBleed() const;

    // ---- style overrides and multi-cell attributes ----
    // The cell's overrides as a style would say them: its four borders
    // under the kind of line each side is (inner, outer or intertype; a
    // null where the cell has none), with the text attributes that hold
    // over all of its contents.
    pf::Ref<pf::Dictionary> styleOverridesForCellCellTypeRecord(const VXNewTableCell* cell,
                                                               const VXTableCellTypeRecord& record) const;
    // Per cell-type key, what all cells of the type agree on (a more
    // specific type leaving out what its general type holds), with the
    // definition's own overrides on top. Empty for a sub-table.
    pf::Ref<pf::Dictionary> tableStyleOverrides() const;
    // Every cell drops its overrides and, with a dictionary, the text
    // attributes its type's entry names.
    void clearAllCellOverrides(const pf::Dictionary* textOverridesByType);
    void applyTableStyleOverrides(const pf::Dictionary* overrides);
    void applyTableStyle(VXTableStyle* style);
    // Per attribute key, the distinct resolved values of the rectangle's
    // cells; with `excludeInnerEdges` a cell's outer paddings count only on
    // the selection's edges.
    pf::Ref<pf::Dictionary> multicellAttributesInGridRectExcludeInnerEdges(VXGridRect rect, bool excludeInnerEdges) const;
    void addMulticellAttributesInGridRectExcludeInnerEdges(const pf::Dictionary* attributes, VXGridRect rect,
                                                           bool excludeInnerEdges);

    const char* className() const override { return "VXEditableTable"; }

private:
    VXTableRowGroupArray packRowGroups(const pf::Ref<VXNewTableDefinition>& definition,
                                       const pf::Ref<VXNewTableHorizontalMetrics>& metrics) const;
    // A band of rows no cell crosses, [start, end), with the cells that
    // start in it in packing order.
    struct PackedBand {
        int64_t start = 0, end = 0;
        std::vector<VXNewTableCell*> cells;
    };
    std::vector<PackedBand> packedBands() const;
    pf::Ref<VXNewTableRowGroup> groupOfBand(const PackedBand& band, const pf::Ref<VXNewTableDefinition>& definition,
                                            const pf::Ref<VXNewTableHorizontalMetrics>& metrics) const;
    bool bandHasCellsOfGroup(const PackedBand& band, const VXNewTableRowGroup* group) const;
    bool hasCellsWithOuterPadding() const;
    // The line heights after `count` rows of their own were put in at a
    // row where a band started; false, with nothing changed, when no band
    // started there.
    bool insertOneRowBandsAtRowCount(int64_t row, uint64_t count);
    void keepGroupsThatEqualPrevious(VXTableRowGroupArray& groups, const VXTableRowGroupArray& previous,
                                     const std::vector<const VXNewTableRowGroup*>& matched) const;
    pf::Ref<VXNewTableHorizontalMetrics> horizontalMetrics() const;
    // (band index, first row of the band); (band count, row count) beyond.
    std::pair<uint64_t, int64_t> bandOfRow(int64_t row) const;
    int64_t rowsBeforeBand(uint64_t band) const;
    VXNewTableCell* cellOrNull(VXGridPoint point) const;
    pf::Ref<VXNewTableCell> newCellLike(const VXNewTableCell* model, VXGridRect rect) const;
    void adoptCell(const pf::Ref<VXNewTableCell>& cell);

    // The cells in canonical order, worked out again once the cell grid
    // (or the grid's size) is no longer the one they were read from.
    const std::vector<VXNewTableCell*>& canonicalCells() const;

    pf::Ref<VXNewTableDefinition> tableDefinition_;
    std::vector<pf::Ref<VXNewTableCell>> cells_;
    mutable std::vector<VXNewTableCell*> canonicalCells_;
    mutable const VXCellGrid* canonicalCellsGrid_ = nullptr;
    mutable uint64_t canonicalCellsVersion_ = 0;
    mutable VXGridSize canonicalCellsSize_{};
    std::vector<int64_t> lineHeights_;
    pf::Ref<VXCellGrid> cellGrid_;
    pf::Ref<VXTableGrid> grid_;
};
