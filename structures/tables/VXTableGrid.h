#pragma once
// The geometry of a table: column widths (leading column first), row heights
// (top row first), the space before the first column and the direction.
// Table editing works on it while rows and columns are inserted, split,
// merged, removed and resized; layout and rendering convert between points
// and grid positions with it; the widths and heights then go back into the
// table's horizontal metrics and row groups.
//
// Points: x from the table's left edge (mirrored for right-to-left tables,
// so that column 0 is always the leading one), y upwards from the bottom
// edge; grid row 0 is the top row. Widths and heights that the resizing,
// splitting and fitting operations produce are at least 2 points (split
// columns at least 1).

#include "foundation/records/VXGridRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <optional>
#include <vector>

// How a dragged grid line resizes: 0 only the component before the line,
// 1 the line moves between its two components, 2 all components equal.
enum : int32_t {
    VXTableGridResizeOne = 0,
    VXTableGridResizeMoveLine = 1,
    VXTableGridResizeAllEqual = 2,
};

class VXTableGrid : public pf::Object {
public:
    VXTableGrid() = default;
    VXTableGrid(std::vector<double> columns, std::vector<double> rows, double leadingSpace, bool isRTL);
    static pf::Ref<VXTableGrid> create() { return pf::make<VXTableGrid>(); }
    static pf::Ref<VXTableGrid> initWithColumnsRowsLeadingSpaceIsRTL(std::vector<double> columns, std::vector<double> rows,
                                                                    double leadingSpace, bool isRTL)
    {
        return pf::make<VXTableGrid>(std::move(columns), std::move(rows), leadingSpace, isRTL);
    }
    // n columns sharing the width, one row of 2 points.
    static pf::Ref<VXTableGrid> initWithTotalWidthNumOfColumnsIsRTL(double width, uint64_t columns, bool isRTL);
    pf::Ref<VXTableGrid> copyGrid() const;
    pf::Ref<pf::Object> copy() const override { return copyGrid(); }

    const std::vector<double>& columns() const { return columns_; }
    const std::vector<double>& rows() const { return rows_; }
    bool isRTL() const { return isRTL_; }
    void setIsRTL(bool isRTL) { isRTL_ = isRTL; }
    double leadingSpace() const { return leadingSpace_; }
    void setLeadingSpace(double space);
    void invalidateSizeCaches();

    // (columns, rows).
    VXGridSize gridSize() const;
    // (leading space + widths, heights).
    pf::Size pixelSize() const;
    double totalColumnsWidth() const { return pixelSize().width - leadingSpace_; }

    VXGridPoint gridPointFromPoint(pf::Point point) const;
    // The top leading corner of the position.
    pf::Point pointFromGridPoint(VXGridPoint point) const;
    pf::Rect rectFromGridRect(VXGridRect rect) const;

    void setRowToHeight(uint64_t row, double height);
    void setColumnToWidth(uint64_t column, double width);
    void addRows(const std::vector<double>& heights);
    void addGrid(const VXTableGrid* grid);
    void setGrid(const VXTableGrid* grid);
    pf::Ref<VXTableGrid> subgridWithRowRange(pf::Range rows) const;
    // The leading space only when the range starts at the first column.
    pf::Ref<VXTableGrid> subgridWithColumnRange(pf::Range columns) const;

    // A row of 2 points.
    void insertRowAtIndex(uint64_t index);
    // A column of the mean width of the table (leading space included), at
    // least 10 points.
    void insertColumnAtIndex(uint64_t index);
    void insertRowsAtRow(const std::vector<double>& heights, uint64_t row);
    void insertColumnsAtColumn(const std::vector<double>& widths, uint64_t column);
    void removeRowsInRange(pf::Range rows);
    void removeColumnsInRange(pf::Range columns);
    // Both halves take half the height, rounded to whole points, at least 2.
    void splitRowAtIndex(uint64_t row);
    // The same with at least 1 point.
    void splitColumnAtIndex(uint64_t column);
    // Component i − 1 takes component i's size too, and i goes.
    void mergeRow(uint64_t row);
    void mergeColumn(uint64_t column);
    void equalizeColumnsInGridRect(VXGridRect rect);
    void equalizeRowsFromToRowHeight(uint64_t first, uint64_t end, double height);
    // Sizes below 2 points become 2.
    void adjustGridMinimums();
    // Grows the rectangle's last row until the rectangle is that high.
    void adjustGridRectForHeight(VXGridRect rect, double height);
    void scaleColums(double factor);
    // Scales the widths to sum to the width (at least 2 per column), each at
    // least 2.
    void setTotalWidth(double width);
    // A table wider than the width first loses leading space, then all its
    // columns shrink alike.
    void fitToPointWidth(double width);
    // With `fraction`, the span takes that share of the columns' width and
    // the other columns share the rest in proportion; otherwise the span's
    // columns are scaled to sum to the value.
    void setWidthAsFractionColumnIndexColumnCount(double value, bool fraction, uint64_t first, uint64_t count);
    // After grid line `index` was dragged to `value` (line 0 is the leading
    // edge; `horizontal` means a line between rows).
    void resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(uint64_t index, bool horizontal, double value,
                                                                      int32_t mode, double maxTableWidth);

    bool isEqualToTableGrid(const VXTableGrid* other) const;
    bool isEqual(const pf::Object* other) const override { return isEqualToTableGrid(dynamic_cast<const VXTableGrid*>(other)); }
    size_t hash() const override;
    const char* className() const override { return "VXTableGrid"; }
    QString description() const override;

private:
    std::vector<double> columns_;
    std::vector<double> rows_;
    double leadingSpace_ = 0;
    bool isRTL_ = false;
    mutable std::optional<VXGridSize> gridSizeCache_;
    mutable std::optional<pf::Size> pixelSizeCache_;
};
