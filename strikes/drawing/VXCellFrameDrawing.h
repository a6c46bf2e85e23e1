#pragma once
// The background and the borders of one table cell, in the cell's own
// coordinates (y up). The leading side is the left one: the cell makers
// have already mirrored insets and radii for right-to-left tables.
//
// Borders are drawn between the corners of the box shrunk by the border
// inset. Equal borders on consecutive sides that meet at a rounded corner
// form one stroke through the corner's arc; where the border changes at a
// rounded corner, each side takes half of the arc.

#include "foundation/records/VXInsetRecords.h"
#include "attributes/values/VXCellBorder.h"

#include "pf/GraphicsContext.h"

#include <array>
#include <cstdint>

// One corner of a cell's frame, numbered clockwise from the top left:
// 0 top left, 1 top right, 2 bottom right, 3 bottom left. The border is the
// one of the side that starts at this corner going clockwise (0 top,
// 1 right, 2 bottom, 3 left).
struct VXCornerDataRecord {
    pf::Point outerCorner{};
    pf::Point innerCorner{};
    double radius = 0;
    pf::Point arcCenter{};
    const VXCellBorder* border = nullptr;
};

using VXCornerDataRecords = std::array<VXCornerDataRecord, 4>;

// Borders in the order top, right, bottom, left.
void SetupCorners(VXCornerDataRecords& corners, const std::array<const VXCellBorder*, 4>& borders,
                  const pf::Rect& rect, VXCornerRadius radius, VXInset inset);

// Where a rounded corner's arc starts (on the side that ends at it), ends
// (on the side that begins at it), and its middle.
pf::Point VXCornerDataRecordGetCornerStartpoint(const VXCornerDataRecord& corner, int index);
pf::Point VXCornerDataRecordGetCornerEndpoint(const VXCornerDataRecord& corner, int index);
pf::Point VXCornerDataRecordGetCornerCenterpoint(const VXCornerDataRecord& corner, int index);

// Fills the inset rectangle, rounded at its corners, with the colour already set.
void DrawCellBackgroundInContext(pf::GraphicsContext* context, const pf::Rect& rect, VXInset inset,
                                 VXCornerRadius radius);

// Borders in the order top, right, bottom, left, then the diagonal from the
// top left to the bottom right and the one from the bottom left to the top
// right; any may be missing.
void DrawCellBordersInContext(pf::GraphicsContext* context, uint32_t renderOptions, uint32_t viewOptions,
                              const std::array<const VXCellBorder*, 6>& borders, const pf::Rect& rect, VXInset inset,
                              VXCornerRadius radius);

// Sides first to end (exclusive, may wrap past 3), each a straight line of its own.
void DrawBordersPlainWithCornerRange(pf::GraphicsContext* context, const VXCornerDataRecords& corners, int first,
                                     int end, uint32_t renderOptions, uint32_t viewOptions);
// Sides first to end, equal borders joined through their rounded corners.
void DrawBordersClockwizeWithCornerRange(pf::GraphicsContext* context, const VXCornerDataRecords& corners, int first,
                                         int end, uint32_t renderOptions, uint32_t viewOptions);

// The stroke of the border: colour (dark form under the dark appearance),
// width and dash; a border without a line sets nothing.
void VXCellBorderSetInContext(const VXCellBorder* border, pf::GraphicsContext* context, uint32_t renderOptions);
