#pragma once
// Which part of a graphic object's frame a point designates, and the
// arithmetic of dragging one: the eight handles run clockwise from the
// top-left corner in the page's upward-growing coordinates, part 1 is the
// centre. Also the drawing of one handle square, shared by the object and
// table-object handles.

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"

#include <cstdint>

namespace pf { class GraphicsContext; }

enum : int32_t {
    VXGraphicObjectRectPartNone = 0,
    VXGraphicObjectRectPartCenter = 1,
    VXGraphicObjectRectPartTopLeft = 2,
    VXGraphicObjectRectPartTop = 3,
    VXGraphicObjectRectPartTopRight = 4,
    VXGraphicObjectRectPartRight = 5,
    VXGraphicObjectRectPartBottomRight = 6,
    VXGraphicObjectRectPartBottom = 7,
    VXGraphicObjectRectPartBottomLeft = 8,
    VXGraphicObjectRectPartLeft = 9,
};
using VXGraphicObjectRectPart = int32_t;

struct VXRectHandlePoint {
    double x;
    double y;
    VXGraphicObjectRectPart part;
};

inline bool VXGraphicObjectRectPartIsHandle(VXGraphicObjectRectPart part) { return part >= 2 && part <= 9; }
bool VXRectPartMovesMinX(VXGraphicObjectRectPart part);
bool VXRectPartMovesMaxX(VXGraphicObjectRectPart part);
bool VXRectPartMovesMinY(VXGraphicObjectRectPart part);
bool VXRectPartMovesMaxY(VXGraphicObjectRectPart part);
// The cursor type of a handle's zone (VXCursorRect): 7 and 8 the diagonal
// resize cursors, 9 vertical, 10 horizontal; 0 for the centre and none.
int32_t VXRectPartCursorType(VXGraphicObjectRectPart part);

// The part's point; (0, 0) for parts outside 1..9.
pf::Point VXRectPartPoint(VXGraphicObjectRectPart part, pf::Rect rect);
// Parts 2..9 in order, with their points; the caller frees the array.
VXRectHandlePoint* VXRectHandlePoints(pf::Rect rect);
// The handle strictly closer than the tolerance to the point, the closest
// and the lower part on a tie; 0 for none. `delta` (may be null) gets the
// handle point minus the point.
VXGraphicObjectRectPart VXHitTestRectHandles(pf::Point* delta, pf::Point point, double tolerance, pf::Rect rect);
// The frame after dragging the part to the point, held at the minimum size
// and, within the tolerance, snapped to the snap size (0 in a dimension:
// none); `snapped` (may be null) tells whether a dimension snapped.
pf::Rect VXResizeRectByRectPart(VXGraphicObjectRectPart part, bool constrain, bool* snapped, pf::Point point,
                                double minimumSize, pf::Size snapSize, double snapTolerance, pf::Rect rect);
// One handle square, 7 device pixels on whole device pixels, centred on
// (x, y) of the user space that `ctm` maps to the device.
void VXDrawObjectHandle(pf::GraphicsContext* context, uint32_t renderOptions, double x, double y,
                        const VXAffineTransform& ctm);
// The rectangle made integral in device space.
pf::Rect VXRectIntegralInDeviceSpace(pf::Rect rect, const VXAffineTransform& ctm);
