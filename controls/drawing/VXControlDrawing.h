#pragma once
// Drawing helpers of self-drawn controls: device scale and pixel rounding,
// ruler ticks and numbers, rounded and stadium-shaped paths, partially
// rounded rectangles, and the badges that show tags and format elements.

#include "attributes/colors/VXFColor.h"
#include "pf/BezierPath.h"
#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "typesetting/fonts/VXFontMetrics.h"

#include <QString>

#include <cstdint>

class VXFont;

// Device pixels a unit of the context's space (the backing scale).
double VXGetContextDeviceScale(pf::GraphicsContext* context);

// To the nearest whole number (halves away from zero), through single
// precision; and to the nearest half.
double VXRoundToPixel(double x);
double VXRoundToHalfPixel(double x);

// The decimal digits of the value as the font's glyphs from x (or ending at
// x when right aligned) on the baseline y; nothing when they need the whole
// available width or more.
void VXRulerDrawNumber(uint64_t value, pf::GraphicsContext* context, VXFont* glypher, bool rightAligned, double x,
                       double y, double availableWidth, double size);

struct VXRulerTickParameters {
    pf::GraphicsContext* context = nullptr;
    int skipPeriod = 0;
    int labelStep = 0;
    int labelPeriod = 1;
    bool reversed = false;          // a right-to-left ruler
    VXFont* glypher = nullptr;
    double zeroLTR = 0;
    double zeroRTL = 0;
    double tickLength = 0;
    double firstOffset = 0;
    double step = 1;
    double labelSize = 0;
    double tickTopY = 0;
    double labelBaselineY = 0;
    double minX = 0;
    double maxX = 0;
    double screenScale = 1;
};
// Ticks both ways from the ruler's zero, with a number every label period.
void VXRulerDrawTicks(const VXRulerTickParameters& parameters);

// Closed paths added to the context's path (begun anew).
void VXAddStadiumPath(pf::GraphicsContext* context, const pf::Rect& rect);
void VXAddRoundedRectPath(pf::GraphicsContext* context, double radius, const pf::Rect& rect);
void VXStrokeRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect);
void VXFillRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect);
void VXFillAndStrokeRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect);

// A closed rectangle whose two corners on the edge (1 maximum y, 2 minimum
// y, 3 minimum x, 4 maximum x) are rounded. Another edge throws
// std::invalid_argument.
pf::BezierPath bezierPathWithPartiallyRoundedRect(const pf::Rect& rect, int edge, double radius);

// Tag badges: metrics and width in units of the font size.
void VXTagBadgeFontMetrics(VXFontMetrics* metrics);
double VXTagBadgeWidth(const QString& text, bool hasArrow, const pf::GraphicsContext* icon);
void VXDrawTagBadge(pf::GraphicsContext* context, const QString& text, bool hasArrow, const pf::GraphicsContext* icon,
                    bool rtl, bool dark, double fontSize, double x, double baselineY);
