#pragma once
// What a point of a drawn table row group lies on: a cell, a column edge or
// a row edge, with the grid rectangle it stands for.

#include "foundation/records/VXGridRecords.h"

#include <cstdint>

// What a point of a row group lies on.
enum : int32_t {
    VXTableHitNone = 0,
    VXTableHitCell = 1,
    VXTableHitColumnEdge = 2,
    VXTableHitRowEdge = 3,
};

constexpr uint64_t VXTableHitNoCell = 0x7FFFFFFFFFFFFFFF;

struct VXTableHitTestResult {
    int32_t part = VXTableHitNone;
    VXGridRect gridRect{};
    uint64_t cellIndex = 0;
    // At a column edge: whether it is the cell's leading edge.
    bool leadingEdge = true;
};
