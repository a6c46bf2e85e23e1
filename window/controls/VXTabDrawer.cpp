/*
 * Draws the ruler's markers as small filled triangles and diamonds, and its tab stops as stroked
 * lines with a foot. Each drawing function saves the graphics state, takes its colours from
 * setMarkerColors and restores the state, so nothing leaks into the caller's drawing. Offsets are
 * in points from the ruler line, with y growing upwards.
 */
#include "window/controls/VXTabDrawer.h"

namespace {

void setMarkerColors(pf::GraphicsContext& context, bool selected, double alpha, bool dark)
{
    // In light mode selection darkens the fill, from 0.45 to 0.25; in dark mode it brightens it,
    // from 0.55 to 0.85.
    const double fill = selected ? (dark ? 0.85 : 0.25) : (dark ? 0.55 : 0.45);
    context.setFillColor(fill, fill, fill, alpha);
    const double edge = dark ? 0.9 : 0.15;
    context.setStrokeColor(edge, edge, edge, alpha);
    context.setLineWidth(1);
}

void fillTriangle(pf::GraphicsContext& context, pf::Point a, pf::Point b, pf::Point c)
{
    context.beginPath();
    context.moveTo(a);
    context.lineTo(b);
    context.lineTo(c);
    context.closePath();
    context.fillAndStrokePath();
}

} // namespace

namespace VXTabDrawer {

void drawMarginMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha, bool dark)
{
    context.saveGState();
    setMarkerColors(context, selected, alpha, dark);
    // The tip crosses the line by 3 points: with the line at 20 it lies at 23 and the base at 14.
    fillTriangle(context, {x, rulerLine + 3}, {x - 4.5, rulerLine - 6}, {x + 4.5, rulerLine - 6});
    context.restoreGState();
}

void drawIndentMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha, bool dark)
{
    context.saveGState();
    setMarkerColors(context, selected, alpha, dark);
    fillTriangle(context, {x, rulerLine + 5}, {x - 4.5, rulerLine + 14}, {x + 4.5, rulerLine + 14});
    context.restoreGState();
}

void drawListSymbolMarker(pf::GraphicsContext& context, double x, double rulerLine, bool selected, double alpha,
                          bool dark)
{
    context.saveGState();
    setMarkerColors(context, selected, alpha, dark);
    context.beginPath();
    // The diamond is 5 points each way, from 1 to 6 below the line.
    context.moveTo({x, rulerLine - 1});
    context.lineTo({x + 2.5, rulerLine - 3.5});
    context.lineTo({x, rulerLine - 6});
    context.lineTo({x - 2.5, rulerLine - 3.5});
    context.closePath();
    context.fillAndStrokePath();
    context.restoreGState();
}

void drawTab(pf::GraphicsContext& context, int32_t typeValue, double x, double rulerLine, bool selected, bool rtl,
             double alpha, bool dark)
{
    context.saveGState();
    setMarkerColors(context, selected, alpha, dark);
    // This has to follow setMarkerColors, which sets the width to 1.
    context.setLineWidth(selected ? 2 : 1.5);
    const double top = rulerLine + 7;
    const double foot = rulerLine + 1;
    // Which way the foot points: a regular stop towards the line's end, a
    // reverse stop back towards its start.
    int side = 0;
    // Only types 2 and 4 heed rtl. For type 2 at x 100 the foot runs to 105, or to 95 when rtl is
    // set.
    switch (typeValue) {
    case 0: side = 1; break;           // combo margin half
    case 1: side = -1; break;          // combo indent half
    case 2: side = rtl ? -1 : 1; break;
    case 3: side = 1; break;
    case 4: side = rtl ? 1 : -1; break;
    default: side = 0; break;          // centre and decimal: both ways
    }
    context.strokeLineSegment({x, foot}, {x, top});
    if (side != 0) {
        context.strokeLineSegment({x, foot}, {x + side * 5, foot});
        if (typeValue == 3)
            context.strokeLineSegment({x, foot + 2}, {x + side * 5, foot + 2});
    } else {
        context.strokeLineSegment({x - 4, foot}, {x + 4, foot});
        // The decimal point is filled, so it takes the fill grey and not the edge colour of the
        // lines.
        if (typeValue == 6) {
            context.beginPath();
            context.addRect(pf::makeRect(x + 2, foot + 3, 1.5, 1.5));
            context.fillPath();
        }
    }
    context.restoreGState();
}

} // namespace VXTabDrawer
