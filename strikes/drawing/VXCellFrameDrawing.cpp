/*
 * Draws a table cell's background and its borders through a graphics context. SetupCorners turns
 * the rectangle, inset, radii and side borders into four corner records, and the border drawing
 * reads its geometry from these. DrawCellBordersInContext counts the rounded corners and splits
 * the four sides between two routines: one strokes sides singly as straight lines, the other
 * builds a clockwise path that can run through arcs. Both number sides like corners and accept
 * indices outside 0 to 3, which are wrapped. Pen settings are made between a save and a restore of
 * the graphics state, so they do not leak from one stroke into the next.
 */
#include "strikes/drawing/VXCellFrameDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/strokes/VXStrokeDashes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kShowInvisibleTableLines = 0x40000000;
constexpr double kInvisibleLineWidth = 0.2;
constexpr double kPi = std::numbers::pi;

// A missing border and a border of type 0 both read as 0, so callers need no null check before
// asking whether there is a line.
int32_t borderType(const VXCellBorder* border) { return border ? border->type() : 0; }

// Tells whether two neighbouring sides can share one stroke. Two sides without a line count as
// equal, even if one is null and the other has type 0; a null border never equals one with a line.
bool sameBorder(const VXCellBorder* a, const VXCellBorder* b)
{
    if (!a || !b)
        return borderType(a) == 0 && borderType(b) == 0;
    return a == b || a->isEqual(b);
}

bool isRounded(const VXCornerDataRecord& corner) { return corner.radius > 0; }

// The angle at which corner k's arc begins; it runs a quarter turn clockwise.
double arcStartAngle(int k) { return kPi - k * kPi / 2; }

// The double remainder is needed because % keeps the sign in C++: -1 % 4 is -1, and adding 4 gives
// side 3. Callers do pass -1, for the side before corner 0.
int wrapped(int k) { return ((k % 4) + 4) % 4; }

// Where a diagonal meets the corner: the arc's middle when rounded.
pf::Point diagonalEnd(const VXCornerDataRecord& corner, int k)
{
    return isRounded(corner) ? VXCornerDataRecordGetCornerCenterpoint(corner, k) : corner.innerCorner;
}

// Each side drawn on its own runs towards growing coordinates, so that
// the shared borders of neighbouring cells start their dashes at one end.
std::pair<int, int> plainEnds(int side)
{
    switch (side) {
    case 0: return {0, 1};
    case 1: return {2, 1};
    case 2: return {3, 2};
    default: return {3, 0};
    }
}

// Both flags must be set: the view asks for the guides, and the rendering must be for the screen.
bool showsInvisibleLines(uint32_t renderOptions, uint32_t viewOptions)
{
    return (viewOptions & kShowInvisibleTableLines) && (renderOptions & VXRenderOptionOnScreen);
}

// A side without a line is only a thin guide on screen, along the box edge.
void drawInvisibleLine(pf::GraphicsContext* context, pf::Point from, pf::Point to, uint32_t renderOptions)
{
    context->saveGState();
    VXFColorSetStrokeIn(context, VXFColor_InvisibleTableLineColor(renderOptions));
    context->setLineCapButt();
    // Clears any dash pattern in the current state, which the guide would otherwise inherit.
    context->setLineDash(nullptr, 0, 0);
    context->setLineWidth(kInvisibleLineWidth);
    context->strokeLineSegment(from, to);
    context->restoreGState();
}

void strokeSegmentWithBorder(pf::GraphicsContext* context, const VXCellBorder* border, pf::Point from, pf::Point to,
                             uint32_t renderOptions)
{
    context->saveGState();
    VXCellBorderSetInContext(border, context, renderOptions);
    context->strokeLineSegment(from, to);
    context->restoreGState();
}

} // namespace

// Changes the current graphics state and does not restore it, so callers save before and restore
// after stroking. Types outside 1 to 9 leave colour, width, cap and dash as they were.
void VXCellBorderSetInContext(const VXCellBorder* border, pf::GraphicsContext* context, uint32_t renderOptions)
{
    const int32_t type = borderType(border);
    if (type < 1 || type > 9)
        return;
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    const VXFColor color =
        border->color() ? border->color()->fColorForDarkModeForForeground(dark, true) : VXFColorBlack();
    VXFColorSetStrokeIn(context, color);
    context->setLineWidth(border->width());
    if (type == 1) {
        // A square cap reaches half the line width past each end, so two solid sides stroked
        // separately still fill the corner where they meet. At width 2, each line extends by 1.
        context->setLineCapSquare();
        context->setLineDash(nullptr, 0, 0);
        return;
    }
    // Butt caps keep the dashes at their own length; square caps would lengthen each one and eat
    // into the gaps.
    context->setLineCapButt();
    int count = 0;
    const double* dashes = DashBufferForType(type, &count, border->width());
    context->setLineDash(dashes, count, 0);
}

// The radius applies to the inset corner, not to the box corner. For a box of 100 by 50 at the
// origin, insets of 2 and a top left radius of 10, the outer corner is (0, 50), the inner one (2,
// 48) and the arc centre (12, 38). With radius 0 the arc centre falls on the inner corner.
void SetupCorners(VXCornerDataRecords& corners, const std::array<const VXCellBorder*, 4>& borders,
                  const pf::Rect& rect, VXCornerRadius radius, VXInset inset)
{
    const double minX = rect.origin.x, minY = rect.origin.y;
    const double maxX = minX + rect.size.width, maxY = minY + rect.size.height;
    const double innerMinX = minX + inset.leading, innerMaxX = maxX - inset.trailing;
    const double innerMinY = minY + inset.bottom, innerMaxY = maxY - inset.top;
    const pf::Point outer[4] = {{minX, maxY}, {maxX, maxY}, {maxX, minY}, {minX, minY}};
    const pf::Point inner[4] = {{innerMinX, innerMaxY}, {innerMaxX, innerMaxY}, {innerMaxX, innerMinY},
                                {innerMinX, innerMinY}};
    const double radii[4] = {radius.topLeading, radius.topTrailing, radius.bottomTrailing, radius.bottomLeading};
    // Towards the inside on both axes, per corner.
    const double inwardX[4] = {1, -1, -1, 1}, inwardY[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        VXCornerDataRecord& corner = corners[k];
        corner.outerCorner = outer[k];
        corner.innerCorner = inner[k];
        corner.radius = radii[k];
        corner.arcCenter = {inner[k].x + inwardX[k] * radii[k], inner[k].y + inwardY[k] * radii[k]};
        corner.border = borders[k];
    }
}

// Going clockwise, corners 0 and 2 are entered along a vertical side, so the arc starts at the
// inner x and the centre's y. Corners 1 and 3 are entered along a horizontal side. With inner
// corner (2, 48) and centre (12, 38), corner 0 starts at (2, 38).
pf::Point VXCornerDataRecordGetCornerStartpoint(const VXCornerDataRecord& corner, int index)
{
    if (wrapped(index) % 2 == 0)
        return {corner.innerCorner.x, corner.arcCenter.y};
    return {corner.arcCenter.x, corner.innerCorner.y};
}

// The mirror case of the start point: corners 0 and 2 are left along a horizontal side. In the
// same example corner 0 ends at (12, 48).
pf::Point VXCornerDataRecordGetCornerEndpoint(const VXCornerDataRecord& corner, int index)
{
    if (wrapped(index) % 2 == 0)
        return {corner.arcCenter.x, corner.innerCorner.y};
    return {corner.innerCorner.x, corner.arcCenter.y};
}

// Moves from the arc centre by radius / √2 on both axes, towards the inner corner. The direction
// comes from comparing the two points, so the index is not used. For inner corner (2, 48), centre
// (12, 38) and radius 10, the step is about 7.07 and the result about (4.93, 45.07).
pf::Point VXCornerDataRecordGetCornerCenterpoint(const VXCornerDataRecord& corner, int)
{
    const double step = corner.radius / std::sqrt(2.0);
    const double towardsX = corner.innerCorner.x < corner.arcCenter.x ? -1 : 1;
    const double towardsY = corner.innerCorner.y < corner.arcCenter.y ? -1 : 1;
    return {corner.arcCenter.x + towardsX * step, corner.arcCenter.y + towardsY * step};
}

void DrawCellBackgroundInContext(pf::GraphicsContext* context, const pf::Rect& rect, VXInset inset,
                                 VXCornerRadius radius)
{
    const double minX = rect.origin.x + inset.leading, minY = rect.origin.y + inset.bottom;
    const double maxX = rect.origin.x + rect.size.width - inset.trailing;
    const double maxY = rect.origin.y + rect.size.height - inset.top;
    // Insets that use up the whole width or height leave nothing to fill.
    if (maxX <= minX || maxY <= minY)
        return;
    if (radius.topLeading <= 0 && radius.topTrailing <= 0 && radius.bottomTrailing <= 0 && radius.bottomLeading <= 0) {
        context->fillRect({{minX, minY}, {maxX - minX, maxY - minY}});
        return;
    }
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    auto cornerTo = [context](pf::Point corner, pf::Point next, double r) {
        if (r > 0)
            context->addArcToPoint(corner, next, r);
        else
            context->lineTo(corner);
    };
    context->beginPath();
    // A rounded top left corner is drawn last, so the path starts at the middle of the top edge;
    // starting at the corner itself would leave a sharp tip outside the arc. A square one can be
    // the starting point, and closing the path supplies the left edge.
    context->moveTo(radius.topLeading > 0 ? pf::Point{midX, maxY} : pf::Point{minX, maxY});
    cornerTo({maxX, maxY}, {maxX, midY}, radius.topTrailing);
    cornerTo({maxX, minY}, {midX, minY}, radius.bottomTrailing);
    cornerTo({minX, minY}, {minX, midY}, radius.bottomLeading);
    if (radius.topLeading > 0)
        context->addArcToPoint({minX, maxY}, {midX, maxY}, radius.topLeading);
    context->closePath();
    context->fillPath();
}

void DrawBordersPlainWithCornerRange(pf::GraphicsContext* context, const VXCornerDataRecords& corners, int first,
                                     int end, uint32_t renderOptions, uint32_t viewOptions)
{
    for (int k = first; k < end; ++k) {
        const int side = wrapped(k);
        const auto [from, to] = plainEnds(side);
        const VXCellBorder* border = corners[side].border;
        if (borderType(border) == 0) {
            // Guides join the outer corners, while real borders join the inset ones.
            if (showsInvisibleLines(renderOptions, viewOptions))
                drawInvisibleLine(context, corners[from].outerCorner, corners[to].outerCorner, renderOptions);
            continue;
        }
        strokeSegmentWithBorder(context, border, corners[from].innerCorner, corners[to].innerCorner, renderOptions);
    }
}

// Collects consecutive sides into one path and strokes it once the border changes or the range
// ends. A path is open only while the next side has an equal border, so a side without a line
// never finds one pending and its guide cannot disturb a half-built path.
void DrawBordersClockwizeWithCornerRange(pf::GraphicsContext* context, const VXCornerDataRecords& corners, int first,
                                         int end, uint32_t renderOptions, uint32_t viewOptions)
{
    context->beginPath();
    bool pathOpen = false;
    const VXCellBorder* lastBorder = nullptr;
    for (int k = first; k < end; ++k) {
        const int side = wrapped(k), nextIndex = wrapped(k + 1);
        const VXCornerDataRecord& cur = corners[side];
        const VXCornerDataRecord& next = corners[nextIndex];
        const VXCellBorder* border = cur.border;
        if (borderType(border) == 0) {
            if (showsInvisibleLines(renderOptions, viewOptions))
                drawInvisibleLine(context, cur.outerCorner, next.outerCorner, renderOptions);
            continue;
        }
        if (!pathOpen) {
            const VXCellBorder* previous = corners[wrapped(k - 1)].border;
            // This case arises only at the first side of a full round, where the last side has the
            // same border. The path starts after the arc, because that last side will draw the
            // whole arc when it comes back to this corner.
            if (isRounded(cur) && sameBorder(previous, border)) {
                context->moveTo(VXCornerDataRecordGetCornerEndpoint(cur, side));
            } else if (isRounded(cur)) {
                const double start = arcStartAngle(side);
                context->moveTo(VXCornerDataRecordGetCornerCenterpoint(cur, side));
                // Draws the second half of the arc; the side before has a different border and
                // drew the first half. For corner 0 this runs from 135 to 90 degrees.
                context->addArc(cur.arcCenter, cur.radius, start - kPi / 4, start - kPi / 2, true);
            } else {
                context->moveTo(cur.innerCorner);
            }
        }
        if (isRounded(next) && sameBorder(border, next.border)) {
            // Adds the straight side up to the arc as well as the arc itself, and leaves the
            // current point where the next side begins.
            context->addArcToPoint(next.innerCorner, VXCornerDataRecordGetCornerEndpoint(next, nextIndex), next.radius);
        } else if (isRounded(next)) {
            const double start = arcStartAngle(nextIndex);
            // Draws only the first half of the arc, reached by a straight line from the current
            // point. For corner 1 it runs from 90 to 45 degrees; the next side, if it has a line,
            // takes the rest.
            context->addArc(next.arcCenter, next.radius, start, start - kPi / 4, true);
        } else {
            context->lineTo(next.innerCorner);
        }
        pathOpen = true;
        lastBorder = border;
        // The pen holds one border at a time, so the path must be stroked before a different
        // border is set.
        if (!sameBorder(border, next.border)) {
            context->saveGState();
            VXCellBorderSetInContext(border, context, renderOptions);
            context->strokePath();
            context->restoreGState();
            context->beginPath();
            pathOpen = false;
        }
    }
    // Reached when the last side's border equals that of the side after the range, as when all
    // four sides are alike: then the whole frame is this single stroke.
    if (pathOpen) {
        context->saveGState();
        VXCellBorderSetInContext(lastBorder, context, renderOptions);
        context->strokePath();
        context->restoreGState();
    }
    context->beginPath();
}

// Sides near rounded corners take the clockwise path, the others are drawn plainly, and together
// the ranges cover each side once. Opposite rounded corners, or three or four of them, leave no
// side free of an arc, so the full round is used. The diagonals come last and lie over the sides;
// a missing one gets no guide.
void DrawCellBordersInContext(pf::GraphicsContext* context, uint32_t renderOptions, uint32_t viewOptions,
                              const std::array<const VXCellBorder*, 6>& borders, const pf::Rect& rect, VXInset inset,
                              VXCornerRadius radius)
{
    VXCornerDataRecords corners;
    SetupCorners(corners, {borders[0], borders[1], borders[2], borders[3]}, rect, radius, inset);
    int rounded = 0, firstRounded = -1;
    for (int k = 0; k < 4; ++k)
        if (isRounded(corners[k])) {
            ++rounded;
            if (firstRounded < 0)
                firstRounded = k;
        }
    if (rounded == 0) {
        DrawBordersPlainWithCornerRange(context, corners, 0, 4, renderOptions, viewOptions);
    } else if (rounded == 1) {
        // The two sides meeting at the rounded corner go through its arc.
        DrawBordersClockwizeWithCornerRange(context, corners, firstRounded - 1, firstRounded + 1, renderOptions,
                                            viewOptions);
        // With only corner 0 rounded, the clockwise range -1 to 1 covers left and top, and this
        // range 1 to 3 covers right and bottom.
        DrawBordersPlainWithCornerRange(context, corners, firstRounded + 1, firstRounded + 3, renderOptions,
                                        viewOptions);
    } else if (rounded == 2 && (isRounded(corners[wrapped(firstRounded + 1)]) || (firstRounded == 0 && isRounded(corners[3])))) {
        // Two neighbouring corners: the pair's first corner clockwise (3
        // before 0 when the pair wraps) leads the three sides touching them.
        const int w = (firstRounded == 0 && isRounded(corners[3])) ? 3 : firstRounded;
        // For corners 3 and 0, w is 3: the range 2 to 5 draws bottom, left and top, and the plain
        // range 5 to 6 wraps to side 1, the right. For corners 1 and 2, w is 1 and the left side
        // remains.
        DrawBordersClockwizeWithCornerRange(context, corners, w - 1, w + 2, renderOptions, viewOptions);
        DrawBordersPlainWithCornerRange(context, corners, w + 2, w + 3, renderOptions, viewOptions);
    } else {
        DrawBordersClockwizeWithCornerRange(context, corners, 0, 4, renderOptions, viewOptions);
    }
    if (borderType(borders[4]) != 0)
        strokeSegmentWithBorder(context, borders[4], diagonalEnd(corners[0], 0), diagonalEnd(corners[2], 2),
                                renderOptions);
    if (borderType(borders[5]) != 0)
        strokeSegmentWithBorder(context, borders[5], diagonalEnd(corners[3], 3), diagonalEnd(corners[1], 1),
                                renderOptions);
}
