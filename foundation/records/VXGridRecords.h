#pragma once
// Cell positions, spans and blocks of a table grid (columns x, rows y).

#include "pf/Object.h"

#include <QString>

#include <cstdint>

namespace pf {
class ArchiveDecoder;
}

struct VXGridPoint {
    int64_t x = 0;
    int64_t y = 0;
};

struct VXGridSize {
    int64_t width = 0;
    int64_t height = 0;
};

// A block of cells; its far edges x + width and y + height are exclusive.
struct VXGridRect {
    VXGridPoint origin;
    VXGridSize size;
};

// The edges two overlapping blocks share (see VXGridRectsIntersectingEdges).
enum VXGridEdge : uint32_t {
    VXGridEdgeFirstRow = 1,
    VXGridEdgeLastRow = 2,
    VXGridEdgeFirstColumn = 4,
    VXGridEdgeLastColumn = 8,
};

VXGridPoint VXGridPointMake(int64_t x, int64_t y);
VXGridSize VXGridSizeMake(int64_t width, int64_t height);
VXGridRect VXGridRectMake(int64_t x, int64_t y, int64_t width, int64_t height);
bool VXGridPointsEqual(VXGridPoint a, VXGridPoint b);
bool VXGridSizesEqual(VXGridSize a, VXGridSize b);
bool VXGridRectsEqual(VXGridRect a, VXGridRect b);
int64_t VXGridRectMaxX(VXGridRect r);
int64_t VXGridRectMaxY(VXGridRect r);
int64_t VXGridRectMidX(VXGridRect r);
int64_t VXGridRectMidY(VXGridRect r);
VXGridRect VXGridRectOffset(VXGridRect r, int64_t dx, int64_t dy);
// The smallest block holding both; a block without width or height is
// left out (two such give the all-zero block).
VXGridRect VXGridRectUnion(VXGridRect a, VXGridRect b);
// 0 when the blocks do not overlap; otherwise the VXGridEdge bits of the
// first and last rows and columns they share.
uint32_t VXGridRectsIntersectingEdges(VXGridRect a, VXGridRect b);
bool VXGridPointInRect(VXGridPoint p, VXGridRect r);
// Whether a lies within b (an empty a is never inside).
bool VXGridRectInRect(VXGridRect a, VXGridRect b);

QString NSStringFromVXGridRect(VXGridRect r);                 // "{{x, y}, {w, h}}"
// "_x_y": the key under which a table template stores a cell.
QString VXGridPointToKey(VXGridPoint p);
// The point of such a key; any other text gives the largest signed value
// for both coordinates.
VXGridPoint VXGridPointFromKey(const QString& key);

QString describeGridPoint(VXGridPoint p);   // "x: 1, y:2"
QString describeGridSize(VXGridSize s);     // "width: 1, height:2"
QString describeGridRect(VXGridRect r);     // "origin: …, size:…"

// A block boxed for heterogeneous containers, and read back (all zero for
// anything that is not a boxed block).
pf::Ref<pf::Object> valueWithGridRect(VXGridRect r);
VXGridRect gridRectValue(const pf::Object* value);

// Grid records as the oldest documents stored them (older archives, either
// form): a point is two 32-bit integers ("i"), x then y; a size width then
// height; a rect a point then a size. Failures throw pf::ArchiveException.
VXGridPoint decodeTableGridPoint(pf::ArchiveDecoder& coder);
VXGridSize decodeTableGridSize(pf::ArchiveDecoder& coder);
VXGridRect decodeTableGridRect(pf::ArchiveDecoder& coder);
