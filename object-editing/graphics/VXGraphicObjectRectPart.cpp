/*
 * Does the arithmetic of a frame's nine parts with free functions that keep no state. The part
 * points feed both the handle list and the hit test, so a press is measured against the same
 * places. The four edge predicates steer the resize twice: first to hold the dragged point at the
 * minimum size, then to decide which edge stays put when a size snaps. Drawing goes to device
 * space and back, so that handles keep their pixel size at any zoom.
 */
#include "object-editing/graphics/VXGraphicObjectRectPart.h"

#include "text-editing/accessors/VXTransformFunctions.h"

#include "paragraph/drawing/VXRenderingColors.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"

#include <algorithm>
#include <cmath>

// A corner answers true to two of these predicates and an edge handle to one; the centre and none
// answer to none. Y grows upward, so the top parts 2, 3 and 4 move the maximum Y.
bool VXRectPartMovesMinX(VXGraphicObjectRectPart p) { return p == 2 || p == 8 || p == 9; }
bool VXRectPartMovesMaxX(VXGraphicObjectRectPart p) { return p == 4 || p == 5 || p == 6; }
bool VXRectPartMovesMaxY(VXGraphicObjectRectPart p) { return p == 2 || p == 3 || p == 4; }
bool VXRectPartMovesMinY(VXGraphicObjectRectPart p) { return p == 6 || p == 7 || p == 8; }

int32_t VXRectPartCursorType(VXGraphicObjectRectPart part)
{
    switch (part) {
    case 2: case 6: return 7;
    case 4: case 8: return 8;
    case 3: case 7: return 9;
    case 5: case 9: return 10;
    default: return 0;
    }
}

pf::Point VXRectPartPoint(VXGraphicObjectRectPart part, pf::Rect r)
{
    const double x0 = pf::minX(r), x1 = pf::midX(r), x2 = pf::maxX(r);
    const double y0 = pf::minY(r), y1 = pf::midY(r), y2 = pf::maxY(r);
    switch (part) {
    case 1: return {x1, y1};
    case 2: return {x0, y2};
    case 3: return {x1, y2};
    case 4: return {x2, y2};
    case 5: return {x2, y1};
    case 6: return {x2, y0};
    case 7: return {x1, y0};
    case 8: return {x0, y0};
    case 9: return {x0, y1};
    default: return {0, 0};
    }
}

VXRectHandlePoint* VXRectHandlePoints(pf::Rect rect)
{
    // Part p sits at index p - 2. The array comes from new[], so it must be released with
    // delete[].
    auto* points = new VXRectHandlePoint[8];
    for (int32_t part = 2; part <= 9; ++part) {
        const pf::Point p = VXRectPartPoint(part, rect);
        points[part - 2] = {p.x, p.y, part};
    }
    return points;
}

VXGraphicObjectRectPart VXHitTestRectHandles(pf::Point* delta, pf::Point point, double tolerance, pf::Rect rect)
{
    VXGraphicObjectRectPart best = 0;
    double bestDistance = tolerance;
    pf::Point bestPoint{};
    for (int32_t part = 2; part <= 9; ++part) {
        const pf::Point h = VXRectPartPoint(part, rect);
        const double distance = std::hypot(h.x - point.x, h.y - point.y);
        // Strictly closer than both the tolerance and every earlier handle,
        // so the lower part keeps a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = part;
            bestPoint = h;
        }
    }
    // Adding this offset to later mouse points keeps the handle from jumping to the mouse: a press
    // at (103, 48) near a handle at (100, 50) gives (-3, 2).
    if (delta)
        *delta = best ? pf::makePoint(bestPoint.x - point.x, bestPoint.y - point.y) : pf::ZeroPoint;
    return best;
}

pf::Rect VXResizeRectByRectPart(VXGraphicObjectRectPart part, bool c, bool* snapped, pf::Point p, double m,
                                pf::Size snapSize, double t, pf::Rect rect)
{
    if (snapped)
        *snapped = false;
    const double x = pf::minX(rect), y = pf::minY(rect), w = pf::width(rect), h = pf::height(rect);
    const double maxX = x + w, maxY = y + h;
    const double a = h != 0 ? w / h : 1;
    // With proportions kept, the minimum is raised on the longer side so that the shorter one does
    // not fall below it. For 200 x 100 and a minimum of 2, the width stops at 4 and the height at
    // 2.
    const double mw = c ? std::max(m, m * a) : m;
    const double mh = c ? std::max(m, a != 0 ? m / a : m) : m;
    // Holding the point short of the opposite edge keeps the frame from turning inside out when
    // the mouse crosses it.
    if (VXRectPartMovesMinX(part))
        p.x = std::min(p.x, maxX - mw);
    if (VXRectPartMovesMaxX(part))
        p.x = std::max(p.x, x + mw);
    if (VXRectPartMovesMaxY(part))
        p.y = std::max(p.y, y + mh);
    if (VXRectPartMovesMinY(part))
        p.y = std::min(p.y, maxY - mh);
    // A zero-size frame has no proportions to scale: the ratios stay 1.
    const double J = w != 0 ? (maxX - p.x) / w : 1, M = w != 0 ? (p.x - x) / w : 1;
    const double I = h != 0 ? (p.y - y) / h : 1, N = h != 0 ? (maxY - p.y) / h : 1;
    pf::Rect r = rect;
    auto corner = [&](double fx, double fy, double anchorX, double anchorY, bool keepMaxX, bool keepMaxY) {
        // The smaller ratio wins when proportions are kept: 200 x 100 at the origin with its top
        // right corner dragged to (300, 120) has ratios 1.5 and 1.2 and becomes 240 x 120. The
        // opposite corner is the anchor.
        const double k = std::min(fx, fy);
        const double nw = w * (c ? k : fx), nh = h * (c ? k : fy);
        r = pf::makeRect(keepMaxX ? anchorX - nw : anchorX, keepMaxY ? anchorY - nh : anchorY, nw, nh);
    };
    switch (part) {
    case 2: corner(J, I, maxX, y, true, false); break;
    case 4: corner(M, I, x, y, false, false); break;
    case 6: corner(M, N, x, maxY, false, true); break;
    case 8: corner(J, N, maxX, maxY, true, true); break;
    // An edge handle with proportions kept scales the other side about its middle: raising the top
    // of 200 x 100 at the origin to 150 gives width 300 and x = -50.
    case 3: {
        const double nw = w * (c ? I : 1);
        r = pf::makeRect(x + w / 2 - nw / 2, y, nw, h * I);
        break;
    }
    case 7: {
        const double nw = w * (c ? N : 1), nh = h * N;
        r = pf::makeRect(x + w / 2 - nw / 2, maxY - nh, nw, nh);
        break;
    }
    case 5: {
        const double nh = h * (c ? M : 1);
        r = pf::makeRect(x, y + h / 2 - nh / 2, w * M, nh);
        break;
    }
    case 9: {
        const double nh = h * (c ? J : 1), nw = w * J;
        r = pf::makeRect(maxX - nw, y + h / 2 - nh / 2, nw, nh);
        break;
    }
    default: return rect;
    }
    if (snapSize.width != 0 && std::fabs(r.size.width - snapSize.width) <= t) {
        // A moving left edge takes up the difference so that the right edge stays: x = 3 and width
        // 97 snapped to 100 give x = 0.
        if (VXRectPartMovesMinX(part))
            r.origin.x = r.origin.x + r.size.width - snapSize.width;
        r.size.width = snapSize.width;
        if (snapped)
            *snapped = true;
    }
    if (snapSize.height != 0 && std::fabs(r.size.height - snapSize.height) <= t) {
        if (VXRectPartMovesMinY(part))
            r.origin.y = r.origin.y + r.size.height - snapSize.height;
        r.size.height = snapSize.height;
        if (snapped)
            *snapped = true;
    }
    return r;
}

void VXDrawObjectHandle(pf::GraphicsContext* context, uint32_t renderOptions, double x, double y,
                        const VXAffineTransform& ctm)
{
    const pf::Point device = VXAffineTransformApplyToPoint(ctm, pf::makePoint(x, y));
    // Whole device pixels, rounded in single precision, halves away from 0.
    const double dx = std::round(static_cast<float>(device.x));
    const double dy = std::round(static_cast<float>(device.y));
    const VXAffineTransform inverse = VXAffineTransformInvert(ctm);
    const pf::Rect square =
        VXAffineTransformApplyToRect(inverse, pf::makeRect(dx - 3.5, dy - 3.5, 7, 7));
    context->saveGState();
    // The inverse turns device pixels into user units. At a plain scale of 2 its a is 0.5 and its
    // c is 0, so the width is 1 unit, or 2 device pixels.
    context->setLineWidth(2 * (inverse.a + inverse.c));
    VXFColorSetFillIn(context, VXFColor_ResizeHandleFill(renderOptions));
    VXFColorSetStrokeIn(context, VXFColor_ResizeStroke(renderOptions));
    context->beginPath();
    context->addRect(square);
    context->fillAndStrokePath();
    context->restoreGState();
}

pf::Rect VXRectIntegralInDeviceSpace(pf::Rect rect, const VXAffineTransform& ctm)
{
    // Rounding has to happen in device space: at scale 2 a user coordinate of 10.5 is already the
    // whole pixel 21.
    const pf::Rect device = pf::integralRect(VXAffineTransformApplyToRect(ctm, rect));
    return VXAffineTransformApplyToRect(VXAffineTransformInvert(ctm), device);
}
