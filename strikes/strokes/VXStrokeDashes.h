#pragma once
// Stroke types (none, solid, eight dash patterns) as dash patterns scaled by
// the line width, and the drawing of one stroked segment. Patterns start
// with a drawn stretch, have phase 0 and butt caps.

#include "attributes/colors/VXFColor.h"
#include "attributes/colors/VXFColorGraphics.h"

#include "pf/BezierPath.h"
#include "pf/GraphicsContext.h"

#include <cstdint>
#include <memory>

// The pattern of the type, each length times the width, and its count. The
// result is overwritten by the next call. Types above 9 give count 0; none
// and solid (no pattern) are logged and give the "dash-1" pattern.
const double* DashBufferForType(int64_t type, int* count, double width);
// Butt caps, the width and the type's dash (no dash for solid); other types
// change nothing.
void VXCGContextSetStrokeType(pf::GraphicsContext* context, int64_t type, double width);
// The same settings kept by a path for its own strokes; other types leave
// the path unchanged.
void VXBezierPathSetStrokeType(pf::BezierPath& path, int64_t type, double width);
// One straight segment in the colour, for types 1 to 9; other types draw nothing.
void VXDrawStroke(pf::GraphicsContext* context, int64_t type, VXFColor color, double width, double x1, double y1,
                  double x2, double y2);
// A small image that shows the type: a line 2 wide across it at half its
// height, in black (white under the dark appearance); none for type 0.
std::unique_ptr<pf::GraphicsContext> VXMenuImageForStrokeType(int64_t type, int width, int height, bool darkAppearance);
