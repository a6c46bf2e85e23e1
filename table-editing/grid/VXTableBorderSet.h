#pragma once
// The sides of a table selection a border change applies to.

#include <cstdint>

// Sides of a selection as the user sees them: 1 top, 2 bottom, 4 left,
// 8 right, 16 inner horizontal lines, 32 inner vertical lines, 64 ascending
// diagonal, 128 descending diagonal. For one cell 4 and 8 are its leading
// and trailing sides; a right-to-left table exchanges 4 with 8 and 64 with
// 128 before the set reaches its cells.
using VXTableBorderSet = uint64_t;
enum : VXTableBorderSet {
    VXTableBorderTop = 1,
    VXTableBorderBottom = 2,
    VXTableBorderLeft = 4,
    VXTableBorderRight = 8,
    VXTableBorderInnerHorizontal = 16,
    VXTableBorderInnerVertical = 32,
    VXTableBorderAscendingDiagonal = 64,
    VXTableBorderDescendingDiagonal = 128,
};
