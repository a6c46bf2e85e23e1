#pragma once
// The kinds of cells of a table: body cells, header and footer rows, leading
// and trailing columns and the four corners where they meet. A cell's type
// chooses which of its table style's attribute dictionaries it takes, and the
// types of its four neighbours decide which borders meet between them.
//
// Grid columns count from the table's leading edge, whatever its direction;
// rows count from the top of the whole table.

#include "foundation/records/VXGridRecords.h"

#include <QString>

#include <cstdint>

using VXTableCellType = uint32_t;
enum : VXTableCellType {
    VXTableCellTypeNone = 1,   // outside the table: a missing neighbour
    VXTableCellTypeTable = 2,
    VXTableCellTypeBody = 4,
    VXTableCellTypeHeaderRow = 8,
    VXTableCellTypeFooterRow = 16,
    VXTableCellTypeLeadingColumn = 32,
    VXTableCellTypeTrailingColumn = 64,
    VXTableCellTypeLeadingColumnHeader = 128,
    VXTableCellTypeTrailingColumnHeader = 256,
    VXTableCellTypeLeadingColumnFooter = 512,
    VXTableCellTypeTrailingColumnFooter = 1024,
};

// A rectangle's type with the types of the strips just outside each side.
struct VXTableCellTypeRecord {
    int64_t row = 0;   // the table row of the rectangle's top
    VXTableCellType type = VXTableCellTypeNone;
    VXTableCellType leadingType = VXTableCellTypeNone;
    VXTableCellType trailingType = VXTableCellTypeNone;
    VXTableCellType topType = VXTableCellTypeNone;
    VXTableCellType bottomType = VXTableCellTypeNone;
};

// The header, footer, leading and trailing counts of a table.
struct VXTableCellTypeCounts {
    uint64_t headerRows = 0;
    uint64_t footerRows = 0;
    uint64_t leadingColumns = 0;
    uint64_t trailingColumns = 0;
};

// The type of a rectangle in a grid of width × height. The rectangle's origin
// decides whether it is in the leading columns or the header rows; its far
// edge decides whether it reaches the trailing columns or the footer rows.
// Counts larger than the grid are clamped.
VXTableCellType VXTableCellTypeForGridRectInGridSize(int64_t width, int64_t height, uint64_t headerRows,
                                                     uint64_t footerRows, uint64_t leadingColumns,
                                                     uint64_t trailingColumns, VXGridRect rect);
VXTableCellTypeRecord VXTableCellTypeRecordForGridRectInGridSize(VXTableCellTypeCounts counts, VXGridRect rect,
                                                                 VXGridSize tableSize);
// The part of the table a type covers: header and footer rows span the full
// width, leading and trailing columns the full height, the corners are their
// intersections. All zero for a value that is no type of the table.
VXGridRect VXGridRectForTableCellTypeInGridSize(VXTableCellTypeCounts counts, VXTableCellType type,
                                                VXGridSize tableSize);

// The key under which a table style keeps a type's cell attributes
// ("xml-normal-cell-attributes" for body cells); empty for 1 and for values
// that are no type.
QString VXTableCellTypeKey(VXTableCellType type);
// The inverse: 0 for a key that names no type.
VXTableCellType VXTableCellTypeForKey(const QString& key);
