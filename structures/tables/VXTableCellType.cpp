/*
 * Sorts the rectangles of a table grid into body, header, footer, leading, trailing and corner
 * types, and maps types back to rectangles and to style keys. Both directions limit the counts
 * with clampedTableCount in the same order, header before footer and leading before trailing, so
 * they agree on where each area begins. A record classifies a rectangle and the strips beside it
 * from a single set of bounds. The functions keep no state between calls.
 */
#include "structures/tables/VXTableCellType.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include <algorithm>

namespace {

// A count limited to what the grid holds (never below zero).
int64_t clampedTableCount(uint64_t count, int64_t limit)
{
    // A negative limit is raised to 0 first, because the cast to unsigned below would turn it into
    // a huge number and let any count through.
    limit = std::max<int64_t>(limit, 0);
    return count > uint64_t(limit) ? limit : int64_t(count);
}

// Where the kinds of rows and columns of a grid begin, with the counts
// limited to what it holds.
struct TableCellTypeBounds {
    // The declaration order matters: members are initialised in it, and footerStart reads header
    // while trailingStart reads leading. With height 5, 2 header rows and 9 footer rows, the
    // footer gets the 3 rows left and footerStart is 2.
    int64_t leading, header, footerStart, trailingStart;

    TableCellTypeBounds(int64_t width, int64_t height, uint64_t headerRows, uint64_t footerRows, uint64_t leadingColumns,
                        uint64_t trailingColumns)
        : leading(clampedTableCount(leadingColumns, width)), header(clampedTableCount(headerRows, height)),
          footerStart(height - clampedTableCount(footerRows, height - header)),
          trailingStart(width - clampedTableCount(trailingColumns, width - leading))
    {
    }

    // The type of the rectangle at (x, y) of that size. Its origin decides
    // whether it is in the leading columns or the header rows; its far
    // sides, whether it reaches the trailing columns or the footer rows.
    VXTableCellType typeOf(int64_t x, int64_t y, int64_t w, int64_t h) const
    {
        // The far side is exclusive. With footerStart 8, a rectangle at y 6 of height 3 ends at 9
        // and reaches the footer, one of height 2 ends at 8 and does not.
        const bool reachesFooter = y + h > footerStart;
        const bool inHeader = y < header;
        // Leading is tested before trailing and header before footer, so a rectangle that spans
        // the whole table counts as a leading column header when both exist.
        if (x < leading)
            return inHeader ? VXTableCellTypeLeadingColumnHeader
                            : reachesFooter ? VXTableCellTypeLeadingColumnFooter : VXTableCellTypeLeadingColumn;
        if (x + w > trailingStart)
            return inHeader ? VXTableCellTypeTrailingColumnHeader
                            : reachesFooter ? VXTableCellTypeTrailingColumnFooter : VXTableCellTypeTrailingColumn;
        return inHeader ? VXTableCellTypeHeaderRow : reachesFooter ? VXTableCellTypeFooterRow : VXTableCellTypeBody;
    }
};

} // namespace

VXTableCellType VXTableCellTypeForGridRectInGridSize(int64_t width, int64_t height, uint64_t headerRows,
                                                     uint64_t footerRows, uint64_t leadingColumns,
                                                     uint64_t trailingColumns, VXGridRect rect)
{
    return TableCellTypeBounds(width, height, headerRows, footerRows, leadingColumns, trailingColumns)
        .typeOf(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

VXTableCellTypeRecord VXTableCellTypeRecordForGridRectInGridSize(VXTableCellTypeCounts counts, VXGridRect rect,
                                                                 VXGridSize tableSize)
{
    // Worked out once for the cell and its four neighbours: a table read
    // asks for every cell's record.
    const TableCellTypeBounds bounds(tableSize.width, tableSize.height, counts.headerRows, counts.footerRows,
                                     counts.leadingColumns, counts.trailingColumns);
    const int64_t x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    VXTableCellTypeRecord record;
    record.row = y;
    record.type = bounds.typeOf(x, y, w, h);
    // Each neighbour is a strip one cell thick and as long as the side it touches. At an edge of
    // the table the strip is not asked for and the type stays VXTableCellTypeNone.
    if (x > 0)
        record.leadingType = bounds.typeOf(x - 1, y, 1, h);
    if (y > 0)
        record.topType = bounds.typeOf(x, y - 1, w, 1);
    if (x + w < tableSize.width)
        record.trailingType = bounds.typeOf(x + w, y, 1, h);
    if (y + h < tableSize.height)
        record.bottomType = bounds.typeOf(x, y + h, w, 1);
    return record;
}

VXGridRect VXGridRectForTableCellTypeInGridSize(VXTableCellTypeCounts counts, VXTableCellType type, VXGridSize tableSize)
{
    const int64_t W = std::max<int64_t>(tableSize.width, 0), R = std::max<int64_t>(tableSize.height, 0);
    const int64_t L = clampedTableCount(counts.leadingColumns, W);
    const int64_t H = clampedTableCount(counts.headerRows, R);
    // Only what the leading columns leave can be trailing, which keeps the body from a negative
    // width: 4 columns with 3 leading and 3 trailing give T = 1 and a body 0 wide.
    const int64_t T = clampedTableCount(counts.trailingColumns, W - L);
    const int64_t F = clampedTableCount(counts.footerRows, R - H);
    switch (type) {
    case VXTableCellTypeTable: return VXGridRectMake(0, 0, W, R);
    case VXTableCellTypeBody: return VXGridRectMake(L, H, W - L - T, R - H - F);
    case VXTableCellTypeHeaderRow: return VXGridRectMake(0, 0, W, H);
    case VXTableCellTypeFooterRow: return VXGridRectMake(0, R - F, W, F);
    case VXTableCellTypeLeadingColumn: return VXGridRectMake(0, 0, L, R);
    case VXTableCellTypeTrailingColumn: return VXGridRectMake(W - T, 0, T, R);
    case VXTableCellTypeLeadingColumnHeader: return VXGridRectMake(0, 0, L, H);
    case VXTableCellTypeTrailingColumnHeader: return VXGridRectMake(W - T, 0, T, H);
    case VXTableCellTypeLeadingColumnFooter: return VXGridRectMake(0, R - F, L, F);
    case VXTableCellTypeTrailingColumnFooter: return VXGridRectMake(W - T, R - F, T, F);
    default: return VXGridRectMake(0, 0, 0, 0);
    }
}

QString VXTableCellTypeKey(VXTableCellType type)
{
    // The style's keys stand in type order: 2, 4, 8, … 1024.
    const QStringList& keys = allCellTypeAttributeKeys();
    // Types are single bits from 2 upwards, so VXTableCellTypeNone (1) and sums of types match no
    // key.
    for (int i = 0; i < keys.size(); ++i)
        if (type == VXTableCellType(2u << i))
            return keys[i];
    return QString();
}

VXTableCellType VXTableCellTypeForKey(const QString& key)
{
    const qsizetype index = allCellTypeAttributeKeys().indexOf(key);
    // The test for a missing key must come before the shift, as a shift by -1 is undefined. The 0
    // returned is not VXTableCellTypeNone, which is 1.
    return index < 0 ? 0 : VXTableCellType(2u << index);
}
