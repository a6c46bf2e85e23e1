/*
 * Keeps a table's column widths and row heights as two plain lists, and turns points into grid
 * positions and back by summing along them. The list edits clamp or reject positions past the end,
 * so a range that reaches too far is cut instead of failing. The overall sizes are computed on
 * demand and cached, and a change to a width, a height or the leading space has to drop those
 * caches before the next size query. The larger resize operations are built from the smaller ones
 * and read the total size again between steps.
 */
#include "structures/tables/VXTableGrid.h"

#include "foundation/logging/VXLog.h"

#include "pf/Format.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Also the height of a newly inserted row. Split columns use a floor of 1 instead.
constexpr double kTableGridMinimum = 2;

// Only `end` is clamped; a `first` past the list fails the comparison and gives 0. With sizes 10,
// 20, 30, the span from 1 to 9 is cut to 1 to 3 and sums to 50.
double sumOfSizes(const std::vector<double>& sizes, size_t first, size_t end)
{
    end = std::min(end, sizes.size());
    return first < end ? std::accumulate(sizes.begin() + long(first), sizes.begin() + long(end), 0.0) : 0.0;
}

// Half a size, rounded to whole points (halves away from zero), at least `minimum`.
double halfOfSize(double size, double minimum)
{
    // Both halves get this value, so a split can grow the table: a height of 5 becomes 3 and 3.
    return std::max(std::round(size / 2), minimum);
}

QString tableGridSizesDescription(const std::vector<double>& sizes)
{
    // Sizes 2 and 10.5 give "(2, 10.5)"; an empty list gives "()".
    QStringList parts;
    for (double s : sizes)
        parts << QString::number(s);
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// A position past the end appends. `inserted` must not be the same vector as `sizes`, since a
// vector cannot insert a range of its own elements.
void insertTableGridSizes(std::vector<double>& sizes, const std::vector<double>& inserted, uint64_t at)
{
    sizes.insert(sizes.begin() + long(std::min<uint64_t>(at, sizes.size())), inserted.begin(), inserted.end());
}

void removeTableGridSizes(std::vector<double>& sizes, pf::Range range)
{
    // The length is cut to the list size before it is added, so a huge length cannot wrap around.
    // With 5 sizes, location 2 and the largest length, the end is 2 + 5, cut to 5, and three sizes
    // go.
    const uint64_t first = std::min<uint64_t>(range.location, sizes.size());
    const uint64_t end = std::min<uint64_t>(first + std::min<uint64_t>(range.length, sizes.size()), sizes.size());
    sizes.erase(sizes.begin() + long(first), sizes.begin() + long(end));
}

} // namespace

VXTableGrid::VXTableGrid(std::vector<double> columns, std::vector<double> rows, double leadingSpace, bool isRTL)
    : columns_(std::move(columns)), rows_(std::move(rows)), leadingSpace_(leadingSpace), isRTL_(isRTL)
{
}

pf::Ref<VXTableGrid> VXTableGrid::initWithTotalWidthNumOfColumnsIsRTL(double width, uint64_t columns, bool isRTL)
{
    // The test for zero columns avoids a division by zero and leaves the column list empty. A
    // width of 300 over 4 columns gives 75 each.
    return pf::make<VXTableGrid>(std::vector<double>(columns, columns ? width / double(columns) : 0),
                                 std::vector<double>{kTableGridMinimum}, 0, isRTL);
}

pf::Ref<VXTableGrid> VXTableGrid::copyGrid() const
{
    return pf::make<VXTableGrid>(columns_, rows_, leadingSpace_, isRTL_);
}

void VXTableGrid::setLeadingSpace(double space)
{
    leadingSpace_ = space;
    invalidateSizeCaches();
}

// Must follow each change to the columns, the rows or the leading space, or the size queries keep
// answering with old values. The direction enters neither size, so changing it needs no call.
void VXTableGrid::invalidateSizeCaches()
{
    gridSizeCache_.reset();
    pixelSizeCache_.reset();
}

VXGridSize VXTableGrid::gridSize() const
{
    if (!gridSizeCache_)
        gridSizeCache_ = VXGridSize{int64_t(columns_.size()), int64_t(rows_.size())};
    return *gridSizeCache_;
}

pf::Size VXTableGrid::pixelSize() const
{
    // Filled from a const method, so even reading the size may write to the grid.
    if (!pixelSizeCache_)
        pixelSizeCache_ = pf::Size{leadingSpace_ + sumOfSizes(columns_, 0, columns_.size()),
                                   sumOfSizes(rows_, 0, rows_.size())};
    return *pixelSizeCache_;
}

VXGridPoint VXTableGrid::gridPointFromPoint(pf::Point point) const
{
    const pf::Size size = pixelSize();
    VXGridPoint grid;
    // With fewer than two columns there is nothing to search, and x keeps the initial value of the
    // record. The same goes for rows below.
    if (columns_.size() >= 2) {
        const double x = isRTL_ ? size.width - point.x : point.x;
        double edge = leadingSpace_;
        grid.x = int64_t(columns_.size()) - 1;
        for (size_t c = 0; c < columns_.size(); ++c) {
            edge += columns_[c];
            // The comparison is strict, so a point on a line belongs to the column after it. With
            // leading space 10 and widths 50 and 30, x = 5 gives column 0, x = 60 gives column 1,
            // and x = 200 keeps the last column set beforehand.
            if (edge > x) {
                grid.x = int64_t(c);
                break;
            }
        }
    }
    if (rows_.size() >= 2) {
        // Points count upwards but rows count from the top, so y is turned into a distance from
        // the top edge.
        const double fromTop = size.height - point.y;
        double edge = 0;
        grid.y = int64_t(rows_.size()) - 1;
        for (size_t r = 0; r < rows_.size(); ++r) {
            edge += rows_[r];
            if (edge > fromTop) {
                grid.y = int64_t(r);
                break;
            }
        }
    }
    return grid;
}

pf::Point VXTableGrid::pointFromGridPoint(VXGridPoint point) const
{
    const pf::Size size = pixelSize();
    // Negative positions count as 0 and positions past the end stop at the far edge, because the
    // sum stops at the last size. With leading space 10 and widths 50 and 30, column 1 starts at x
    // = 60, or at 90 - 10 - 50 = 30 when mirrored.
    const double before = sumOfSizes(columns_, 0, size_t(std::max<int64_t>(point.x, 0)));
    const double above = sumOfSizes(rows_, 0, size_t(std::max<int64_t>(point.y, 0)));
    return {isRTL_ ? size.width - leadingSpace_ - before : leadingSpace_ + before, size.height - above};
}

pf::Rect VXTableGrid::rectFromGridRect(VXGridRect rect) const
{
    // Takes two opposite corners. In a mirrored table the second lies to the left of the first,
    // and it is the lower one in both directions, hence the minimum and the absolute differences.
    const pf::Point first = pointFromGridPoint(rect.origin);
    const pf::Point second = pointFromGridPoint({VXGridRectMaxX(rect), VXGridRectMaxY(rect)});
    return {{std::min(first.x, second.x), std::min(first.y, second.y)},
            {std::fabs(second.x - first.x), std::fabs(first.y - second.y)}};
}

void VXTableGrid::setRowToHeight(uint64_t row, double height)
{
    // A row outside the grid is ignored, and the height is stored as given, without the 2 point
    // floor.
    if (row < rows_.size()) {
        rows_[row] = height;
        invalidateSizeCaches();
    }
}

void VXTableGrid::setColumnToWidth(uint64_t column, double width)
{
    if (column < columns_.size()) {
        columns_[column] = width;
        invalidateSizeCaches();
    }
}

void VXTableGrid::addRows(const std::vector<double>& heights)
{
    rows_.insert(rows_.end(), heights.begin(), heights.end());
    invalidateSizeCaches();
}

void VXTableGrid::addGrid(const VXTableGrid* grid)
{
    // The copy lets a grid be added to itself, where the inserted range would otherwise lie in the
    // vector that is growing.
    if (grid)
        addRows(std::vector<double>(grid->rows_));
}

void VXTableGrid::setGrid(const VXTableGrid* grid)
{
    if (!grid || grid == this)
        return;
    rows_ = grid->rows_;
    columns_ = grid->columns_;
    isRTL_ = grid->isRTL_;
    leadingSpace_ = grid->leadingSpace_;
    invalidateSizeCaches();
}

pf::Ref<VXTableGrid> VXTableGrid::subgridWithRowRange(pf::Range range) const
{
    std::vector<double> rows(rows_);
    // The leading rows go first, so the length is then cut to what remains and the resize can
    // never add zero heights. Heights 10, 20, 30 with location 1 and length 5 leave 20 and 30.
    rows.erase(rows.begin(), rows.begin() + long(std::min<uint64_t>(range.location, rows.size())));
    rows.resize(std::min<uint64_t>(range.length, rows.size()));
    return pf::make<VXTableGrid>(columns_, std::move(rows), leadingSpace_, isRTL_);
}

pf::Ref<VXTableGrid> VXTableGrid::subgridWithColumnRange(pf::Range range) const
{
    std::vector<double> columns(columns_);
    columns.erase(columns.begin(), columns.begin() + long(std::min<uint64_t>(range.location, columns.size())));
    columns.resize(std::min<uint64_t>(range.length, columns.size()));
    return pf::make<VXTableGrid>(std::move(columns), rows_, range.location == 0 ? leadingSpace_ : 0, isRTL_);
}

void VXTableGrid::insertRowAtIndex(uint64_t index)
{
    insertRowsAtRow({kTableGridMinimum}, index);
}

void VXTableGrid::insertColumnAtIndex(uint64_t index)
{
    // The mean is taken before the insertion, over the old column count. Leading space 20 with
    // widths 100 and 60 gives 180 / 2 = 90.
    const double width = columns_.empty() ? 10 : std::max(pixelSize().width / double(columns_.size()), 10.0);
    insertColumnsAtColumn({width}, index);
}

void VXTableGrid::insertRowsAtRow(const std::vector<double>& heights, uint64_t row)
{
    insertTableGridSizes(rows_, heights, row);
    invalidateSizeCaches();
}

void VXTableGrid::insertColumnsAtColumn(const std::vector<double>& widths, uint64_t column)
{
    insertTableGridSizes(columns_, widths, column);
    invalidateSizeCaches();
}

void VXTableGrid::removeRowsInRange(pf::Range rows)
{
    removeTableGridSizes(rows_, rows);
    invalidateSizeCaches();
}

void VXTableGrid::removeColumnsInRange(pf::Range columns)
{
    removeTableGridSizes(columns_, columns);
    invalidateSizeCaches();
}

void VXTableGrid::splitRowAtIndex(uint64_t row)
{
    if (row >= rows_.size())
        return;
    const double half = halfOfSize(rows_[row], kTableGridMinimum);
    rows_[row] = half;
    rows_.insert(rows_.begin() + long(row) + 1, half);
    invalidateSizeCaches();
}

void VXTableGrid::splitColumnAtIndex(uint64_t column)
{
    if (column >= columns_.size())
        return;
    const double half = halfOfSize(columns_[column], 1);
    columns_[column] = half;
    columns_.insert(columns_.begin() + long(column) + 1, half);
    invalidateSizeCaches();
}

void VXTableGrid::mergeRow(uint64_t row)
{
    // Row 0 has no row above to take its height, so it cannot be merged.
    if (row == 0 || row >= rows_.size())
        return;
    rows_[row - 1] += rows_[row];
    rows_.erase(rows_.begin() + long(row));
    invalidateSizeCaches();
}

void VXTableGrid::mergeColumn(uint64_t column)
{
    if (column == 0 || column >= columns_.size())
        return;
    columns_[column - 1] += columns_[column];
    columns_.erase(columns_.begin() + long(column));
    invalidateSizeCaches();
}

void VXTableGrid::equalizeColumnsInGridRect(VXGridRect rect)
{
    // The end is clamped to no less than `first`, so a rectangle outside the grid becomes an empty
    // span and returns before the division. Widths 10, 20, 60 with columns 1 and 2 selected become
    // 10, 40, 40, and the total stays the same.
    const size_t first = size_t(std::clamp<int64_t>(rect.origin.x, 0, int64_t(columns_.size())));
    const size_t end = size_t(std::clamp<int64_t>(VXGridRectMaxX(rect), int64_t(first), int64_t(columns_.size())));
    if (first == end)
        return;
    const double mean = sumOfSizes(columns_, first, end) / double(end - first);
    std::fill(columns_.begin() + long(first), columns_.begin() + long(end), mean);
    invalidateSizeCaches();
}

void VXTableGrid::equalizeRowsFromToRowHeight(uint64_t first, uint64_t end, double height)
{
    // `end` is exclusive; a `first` at or past it changes no row.
    end = std::min<uint64_t>(end, rows_.size());
    for (uint64_t r = first; r < end; ++r)
        rows_[r] = height;
    invalidateSizeCaches();
}

void VXTableGrid::adjustGridMinimums()
{
    bool changed = false;
    for (auto* sizes : {&columns_, &rows_})
        for (double& s : *sizes)
            if (s < kTableGridMinimum) {
                s = kTableGridMinimum;
                changed = true;
            }
    if (changed)
        invalidateSizeCaches();
}

void VXTableGrid::adjustGridRectForHeight(VXGridRect rect, double height)
{
    // Rows are never shrunk, and nothing happens if the rectangle's last row is outside the grid.
    // With heights 20, 30, 40, a rectangle over the first two rows and a height of 70, the
    // shortfall is 20 and row 1 becomes 50.
    const double shortfall = height - rectFromGridRect(rect).size.height;
    const int64_t last = VXGridRectMaxY(rect) - 1;
    if (shortfall > 0 && last >= 0 && last < int64_t(rows_.size())) {
        rows_[size_t(last)] += shortfall;
        invalidateSizeCaches();
    }
}

void VXTableGrid::scaleColums(double factor)
{
    // The leading space is not scaled.
    for (double& w : columns_)
        w *= factor;
    invalidateSizeCaches();
}

void VXTableGrid::setTotalWidth(double width)
{
    if (columns_.empty())
        return;
    // The width here is that of the columns alone, without the leading space. Widths 30 and 10 set
    // to 80 become 60 and 20; columns that sum to nothing share the target equally.
    const double target = std::max(width, kTableGridMinimum * double(columns_.size()));
    const double total = sumOfSizes(columns_, 0, columns_.size());
    for (double& w : columns_)
        w = std::max(total > 0 ? w * target / total : target / double(columns_.size()), kTableGridMinimum);
    invalidateSizeCaches();
}

void VXTableGrid::fitToPointWidth(double width)
{
    const double excess = pixelSize().width - width;
    if (excess <= 0)
        return;
    // The size is read again after this call because the leading space has changed. If columns
    // still have to shrink, the leading space is already 0, so one factor reaches the width: space
    // 10 with widths 60 and 40, fitted to 90, drops the space and scales by 0.9 to 54 and 36.
    setLeadingSpace(std::max(leadingSpace_ - excess, 0.0));
    const double pixelWidth = pixelSize().width;
    if (pixelWidth > width && pixelWidth > 0)
        scaleColums(width / pixelWidth);
}

void VXTableGrid::setWidthAsFractionColumnIndexColumnCount(double value, bool fraction, uint64_t first, uint64_t count)
{
    first = std::min<uint64_t>(first, columns_.size());
    const uint64_t end = std::min<uint64_t>(first + std::min<uint64_t>(count, columns_.size()), columns_.size());
    if (first == end)
        return;
    // Sums are taken before the loops, which overwrite the widths they are computed from.
    const double spanWidth = sumOfSizes(columns_, first, end);
    if (fraction) {
        const double total = sumOfSizes(columns_, 0, columns_.size());
        if (total <= 0)
            return;
        // Widths 50, 30, 20 with the first column set to 0.6 give it 60, and the others are scaled
        // by 40 / 50 to 24 and 16, so the total stays 100.
        const double wanted = value * total;
        const double rest = total - spanWidth;
        for (uint64_t c = 0; c < columns_.size(); ++c) {
            const bool inSpan = c >= first && c < end;
            if (inSpan)
                columns_[c] = spanWidth > 0 ? columns_[c] * wanted / spanWidth : wanted / double(end - first);
            else if (rest > 0)   // no other column: nothing to keep the total with
                columns_[c] *= (total - wanted) / rest;
        }
    } else {
        // Here the value is in points and columns outside the span keep their widths, so the
        // table's width changes. A span of 30 and 10 set to 80 becomes 60 and 20.
        for (uint64_t c = first; c < end; ++c)
            columns_[c] = std::max(spanWidth > 0 ? columns_[c] * value / spanWidth : value / double(end - first),
                                   kTableGridMinimum);
    }
    invalidateSizeCaches();
}

void VXTableGrid::resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(uint64_t index, bool horizontal,
                                                                              double value, int32_t mode,
                                                                              double maxTableWidth)
{
    // Fitting comes first so that the limits below start from a table within the maximum. It also
    // happens for row lines, and before the index is checked.
    if (maxTableWidth > 0)
        fitToPointWidth(maxTableWidth);
    if (!horizontal && index == 0) {
        double space = std::max(value, 0.0);
        // The space may take only what the columns leave free: with a maximum of 200 and columns
        // of 150 together, at most 50.
        if (maxTableWidth > 0)
            space = std::min(space, std::max(maxTableWidth - (pixelSize().width - leadingSpace_), 0.0));
        setLeadingSpace(space);
        return;
    }
    std::vector<double>& sizes = horizontal ? rows_ : columns_;
    const uint64_t n = sizes.size();
    if (index == 0 || index > n) {
        VXLog_imp(1, "%s, index out of bounds",
                  "-[VXTableGrid resizeComponentAtIndex:horizontal:value:resizeMode:maxTableWidth:]");
        return;
    }
    double v = std::max(value, kTableGridMinimum);
    // Moving a line also reads the component after it, and line n has none.
    if (mode == VXTableGridResizeMoveLine && index == n)
        mode = VXTableGridResizeOne;   // the last line moves only the last component
    if (mode == VXTableGridResizeAllEqual) {
        // With leading space 10, a maximum of 110 and 4 columns, each gets at most 25.
        if (!horizontal && maxTableWidth > 0)
            v = std::min(v, (maxTableWidth - leadingSpace_) / double(n));
        std::fill(sizes.begin(), sizes.end(), v);
    } else if (mode == VXTableGridResizeMoveLine) {
        // The two sizes keep their sum, so the table's width needs no check. For 50 and 30, a
        // value of 70 gives 70 and 10, while 90 is cut to 78 and leaves 2.
        const double a = sizes[index - 1], b = sizes[index];
        sizes[index - 1] = std::min(v, a + b - kTableGridMinimum);
        sizes[index] = a + b - sizes[index - 1];
    } else if (mode == VXTableGridResizeOne) {
        // The column may grow only by the room left: at 50 wide in a table of 180 with a maximum
        // of 200, it stops at 70.
        if (!horizontal && maxTableWidth > 0)
            v = std::min(v, sizes[index - 1] + std::max(0.0, maxTableWidth - pixelSize().width));
        sizes[index - 1] = v;
    } else {
        return;
    }
    invalidateSizeCaches();
}

bool VXTableGrid::isEqualToTableGrid(const VXTableGrid* other) const
{
    // Sizes are compared exactly, without tolerance; the caches take no part.
    return other == this
           || (other && other->leadingSpace_ == leadingSpace_ && other->isRTL_ == isRTL_ && other->columns_ == columns_
               && other->rows_ == rows_);
}

size_t VXTableGrid::hash() const
{
    // Built from the counts alone, so equal grids hash alike and changing a width keeps the hash,
    // while inserting a row generally changes it.
    return pf::hashCombine(columns_.size(), rows_.size());
}

QString VXTableGrid::description() const
{
    const VXGridSize grid = gridSize();
    const pf::Size pixels = pixelSize();
    return pf::stringWithFormat("%@: isRTL:%@ columns:%@ rows:%@ gridSize:%@ pixelSize:%@/n", pf::Object::description(),
                                isRTL_ ? QStringLiteral("yes") : QStringLiteral("no"), tableGridSizesDescription(columns_),
                                tableGridSizesDescription(rows_), describeGridSize(grid),
                                pf::stringWithFormat("{%g, %g}", pixels.width, pixels.height));
}
