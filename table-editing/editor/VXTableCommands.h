#pragma once
// The numbers of the table commands that the table palette, the table
// attributes and the context menu send to the table editors, and the cell
// index that stands for no cell.

#include <cstdint>

// Largest signed 64-bit value: no cell.
inline constexpr uint64_t VXTableEditorNotFound = 0x7FFFFFFFFFFFFFFFull;

// The sixteen table commands.
enum : int32_t {
    VXTableCommandSelectRow = 1,
    VXTableCommandSelectColumn = 2,
    VXTableCommandSelectAllCells = 3,
    VXTableCommandCenterHorizontally = 4,
    VXTableCommandMergeCells = 5,
    VXTableCommandSplitHorizontally = 6,
    VXTableCommandSplitVertically = 7,
    VXTableCommandDeleteCells = 8,
    VXTableCommandEqualizeColumnWidths = 9,
    VXTableCommandEqualizeRowHeights = 10,
    VXTableCommandAddRowAbove = 11,
    VXTableCommandAddRowBelow = 12,
    VXTableCommandAddColumnBefore = 13,
    VXTableCommandAddColumnAfter = 14,
    VXTableCommandAddRowsOrColumns = 15,
    VXTableCommandRemoveTextFormatting = 16,
};

