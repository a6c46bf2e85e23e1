/*
 * Draws, hit tests and drags the handles that resize a table section. Drawing, cursor zones and
 * hit testing get their positions from one shared function, so they agree on where a handle is.
 * During a drag only handlePoint_ changes: each pointer position is clamped into it, and
 * trackingRect() derives the preview outline from it and the section's rectangle. The editor is
 * given the new size once, when tracking stops.
 */
#include "object-editing/tables/VXTableObjectTracker.h"

#include "object-editing/graphics/VXGraphicObjectRectPart.h"

#include "strikes/features/VXViewFeatureZone.h"

#include "pf/GraphicsContext.h"

#include <algorithm>
#include <cmath>

VXTableObjectTracker::VXTableObjectTracker(pf::Ref<VXTableSectionInfo> info, VXTableObjectHitTestResult hit,
                                           VXTableObjectEditor* editor)
    : editor_(editor), info_(std::move(info)), hit_(hit), extraDrawingHandler_(VXExtraDrawingViewOf(info_->view()))
{
}

// The y axis grows upwards, so minY is the bottom edge. For a rectangle at (100, 50) sized 200 by
// 80 the side handle is at (300, 90), the bottom one at (200, 50) and the corner at (300, 50);
// right-to-left moves the side and corner handles to x = 100.
pf::Point VXTableObjectTracker::handlePointForType(int32_t type, pf::Rect rect, bool isRTL)
{
    const double trailing = isRTL ? pf::minX(rect) : pf::maxX(rect);
    switch (type) {
    case VXTableObjectHandleSide: return {trailing, pf::midY(rect)};
    case VXTableObjectHandleBottom: return {pf::midX(rect), pf::minY(rect)};
    case VXTableObjectHandleCorner: return {trailing, pf::minY(rect)};
    default: return {0, 0};
    }
}

void VXTableObjectTracker::drawTableObjectHandlesInContextRectIsRTLIsFirstSectionIsLastSectionCtmRenderOptions(
    pf::GraphicsContext* context, pf::Rect rect, bool isRTL, bool, bool isLastSection, const VXAffineTransform& ctm,
    uint32_t renderOptions)
{
    // Aligns the rectangle with device pixels before the handle positions are taken from it.
    rect = VXRectIntegralInDeviceSpace(rect, ctm);
    context->saveGState();
    for (int32_t type = VXTableObjectHandleSide; type <= VXTableObjectHandleCorner; ++type) {
        // A section that is not the last shows only the side handle, because the table's bottom
        // edge lies in a later section. The break relies on the side handle being first in the
        // loop.
        if (type != VXTableObjectHandleSide && !isLastSection)
            break;
        const pf::Point p = handlePointForType(type, rect, isRTL);
        VXDrawObjectHandle(context, renderOptions, p.x, p.y, ctm);
    }
    context->restoreGState();
}

void VXTableObjectTracker::addViewFeatureZonesForTableSectionInRectIsRTLIsLastSection(pf::MutableArray* zones,
                                                                                      pf::Rect rect, bool isRTL,
                                                                                      bool isLastSection)
{
    for (int32_t type = VXTableObjectHandleSide; type <= VXTableObjectHandleCorner; ++type) {
        if (type != VXTableObjectHandleSide && !isLastSection)
            break;
        const pf::Point p = handlePointForType(type, rect, isRTL);
        // The corner needs its own cursor for each direction, since it sits at the bottom left in
        // a right-to-left table and at the bottom right otherwise.
        const int32_t cursor = type == VXTableObjectHandleSide     ? 10
                               : type == VXTableObjectHandleBottom ? 9
                               : isRTL                             ? 8
                                                                   : 7;
        zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(cursor, pf::makeRect(p.x - 5, p.y - 5, 10, 10)));
    }
}

VXTableObjectHitTestResult VXTableObjectTracker::hitTestTableObjectHandleWithPointTableSectionInfo(
    pf::Point point, const VXTableSectionInfo* info)
{
    VXTableObjectHitTestResult result;
    if (!info)
        return result;
    // Every section is tried for all three, the last one drawn or not; a
    // later handle in reach wins over an earlier one.
    for (int32_t type = VXTableObjectHandleSide; type <= VXTableObjectHandleCorner; ++type) {
        const pf::Point h = handlePointForType(type, info->rect(), info->isRTL());
        // Keeps the offset from the pointer to the handle, which pointToHandlePoint() adds back: a
        // press at x = 297 on a handle at 300 stores 3, so moving to 320 puts the handle at 323.
        if (std::hypot(h.x - point.x, h.y - point.y) < HitDistance)
            result = {type, pf::makePoint(h.x - point.x, h.y - point.y)};
    }
    return result;
}

pf::Point VXTableObjectTracker::pointToHandlePoint(pf::Point p) const
{
    const pf::Rect r = info_->rect();
    const pf::Point q = pf::makePoint(p.x + hit_.delta.x, p.y + hit_.delta.y);
    // The leading side stays fixed and the width limits are measured from it. With a left side at
    // 100 and widths from 50 to 400, x may run from 150 to 500; in a right-to-left table with its
    // right side at 300, from -100 to 250.
    const double lo = info_->isRTL() ? pf::maxX(r) - info_->maxTableWidth() : pf::minX(r) + info_->minTableWidth();
    const double hi = info_->isRTL() ? pf::maxX(r) - info_->minTableWidth() : pf::minX(r) + info_->maxTableWidth();
    // A section whose limits cross (no room at all) keeps the lower one.
    const double x = std::max(lo, std::min(q.x, hi));
    // The top is fixed, so the minimum height is an upper limit for y: a top at 130 and a minimum
    // of 20 hold y at 110 or below. Nothing limits the drag downwards.
    const double y = std::min(q.y, pf::maxY(r) - info_->minTableSectionHeight());
    switch (hit_.handleType) {
    case VXTableObjectHandleCorner: return {x, y};
    case VXTableObjectHandleBottom: return {pf::midX(r), y};
    case VXTableObjectHandleSide: return {x, pf::midY(r)};
    default: return q;
    }
}

pf::Rect VXTableObjectTracker::trackingRect() const
{
    const pf::Rect r = info_->rect();
    double x0 = pf::minX(r), x1 = pf::maxX(r), y0 = pf::minY(r);
    const double y1 = pf::maxY(r);
    // Moves just the trailing side: for a section from 100 to 300, a handle at 340 gives a width
    // of 240, as does a handle at 60 in a right-to-left table.
    if (hit_.handleType == VXTableObjectHandleSide || hit_.handleType == VXTableObjectHandleCorner)
        (info_->isRTL() ? x0 : x1) = handlePoint_.x;
    if (hit_.handleType == VXTableObjectHandleBottom || hit_.handleType == VXTableObjectHandleCorner)
        y0 = handlePoint_.y;
    return pf::makeRect(x0, y0, x1 - x0, y1 - y0);
}

void VXTableObjectTracker::refresh(pf::Rect rect)
{
    // The outline's stroke straddles the rectangle's edge, so the redrawn area has to be larger
    // than the rectangle.
    if (extraDrawingHandler_)
        extraDrawingHandler_->refreshExtraDrawingInRect(pf::insetRect(rect, -RefreshOutset, -RefreshOutset));
}

void VXTableObjectTracker::startTrackingWithViewPoint(pf::Point point)
{
    // Set first, because trackingRect() reads it for both the redraw and the drawing.
    handlePoint_ = pointToHandlePoint(point);
    if (extraDrawingHandler_)
        extraDrawingHandler_->setExtraDrawingHandler(this);
    refresh(trackingRect());
}

void VXTableObjectTracker::trackToViewPoint(pf::Point point)
{
    const pf::Point next = pointToHandlePoint(point);
    // Pointer moves beyond a limit clamp to the same point, and then there is nothing to redraw.
    if (next.x == handlePoint_.x && next.y == handlePoint_.y)
        return;
    const pf::Rect before = trackingRect();
    handlePoint_ = next;
    refresh(pf::rectUnion(before, trackingRect()));
}

void VXTableObjectTracker::stopTracking()
{
    // The final rectangle is taken before the editor is called, so the size passed on is the one
    // last previewed.
    const pf::Rect rect = trackingRect();
    refresh(rect);
    if (extraDrawingHandler_)
        extraDrawingHandler_->removeExtraDrwingHandler(this);
    if (!editor_)
        return;
    switch (hit_.handleType) {
    case VXTableObjectHandleCorner: editor_->setTableSizeInViewForSectionInfo(rect.size, info_.get()); break;
    case VXTableObjectHandleBottom:
        // A -1 marks the dimension this handle does not change; only the corner passes both.
        editor_->setTableSizeInViewForSectionInfo(pf::makeSize(-1, rect.size.height), info_.get());
        break;
    case VXTableObjectHandleSide:
        editor_->setTableSizeInViewForSectionInfo(pf::makeSize(rect.size.width, -1), info_.get());
        break;
    default: break;
    }
}

void VXTableObjectTracker::extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool)
{
    context->saveGState();
    context->setStrokeColor(99 / 255.0, 134 / 255.0, 139 / 255.0, 0.5);
    context->setLineWidth(2);
    context->beginPath();
    // The outline is worked out afresh from the current handle point at each draw, so no separate
    // preview shape has to be kept in step.
    context->addRect(trackingRect());
    context->strokePath();
    context->restoreGState();
}
