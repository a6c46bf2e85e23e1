/*
 * Provides drawing that controls share: rounding to pixels, a ruler's ticks and numbers, rounded
 * shapes, and a badge with text, icon and arrow. VXRulerDrawTicks walks outwards from the ruler's
 * zero and calls VXRulerDrawNumber for its labels. The VXAdd functions only set the context's
 * current path; the stroke and fill functions paint it with the colours and line width already set
 * on the context. VXDrawTagBadge lays itself out in multiples of the font size and takes its width
 * from VXTagBadgeWidth, so the two must agree on the margins.
 */
#include "controls/drawing/VXControlDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "typesetting/fonts/VXFont.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXImageTint.h"

#include "attributes/colors/VXColor.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

double roundHalfAway(double x) { return std::round(x); }

// The digit buffers live across calls and only grow.
std::vector<uint16_t>& digitGlyphs()
{
    // Shared by all calls without a lock, so numbers are to be drawn from one thread at a time.
    static std::vector<uint16_t> glyphs;
    return glyphs;
}
std::vector<pf::Point>& digitPositions()
{
    static std::vector<pf::Point> positions;
    return positions;
}

void strokeTick(pf::GraphicsContext* context, double t, double top, double length)
{
    // The tick hangs down from top, as y grows upwards.
    context->strokeLineSegment({t, top}, {t, top - length});
}

} // namespace

double VXGetContextDeviceScale(pf::GraphicsContext* context) { return context ? context->deviceScale().height : 1; }

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Narrowing to float first lets a
// value a hair below a half, such as 2.4999999999, round as the half it was meant to be.
double VXRoundToPixel(double x) { return roundHalfAway(static_cast<double>(static_cast<float>(x))); }

// Rounds to steps of 0.5: 3.3 is doubled to 6.6, rounded to 7 and halved to 3.5.
double VXRoundToHalfPixel(double x) { return VXRoundToPixel(2 * x) / 2; }

void VXRulerDrawNumber(uint64_t value, pf::GraphicsContext* context, VXFont* glypher, bool rightAligned, double x,
                       double y, double availableWidth, double size)
{
    if (!context || !glypher)
        return;
    const QString digits = QString::number(value);
    auto& glyphs = digitGlyphs();
    auto& positions = digitPositions();
    // Both buffers are resized together, so one check covers both. They may be longer than this
    // number, which is why showGlyphs is given the digit count.
    if (glyphs.size() < static_cast<size_t>(digits.size())) {
        glyphs.resize(digits.size());
        positions.resize(digits.size());
    }
    double sum = 0;
    std::vector<double> widths(digits.size());
    for (int i = 0; i < digits.size(); ++i) {
        glyphs[i] = glypher->getGlyphID(digits[i].unicode());
        widths[i] = glypher->getGlyphWidth(glyphs[i]) * size;
        sum += widths[i];
    }
    // A number that does not fit is left out whole. Three digits of 5.5 make 16.5: an available
    // width of 16.5 draws nothing, 17 draws them. Right-aligned at x 100, they start at 83.5.
    if (availableWidth <= sum)
        return;
    double pen = rightAligned ? x - sum : x;
    for (int i = 0; i < digits.size(); ++i) {
        positions[i] = {pen, y};
        pen += widths[i];
    }
    if (pf::FontFace* face = glypher->getCGFont())
        context->showGlyphs(*face, size, glyphs.data(), positions.data(), static_cast<size_t>(digits.size()));
}

// Strokes two runs of ticks from zero, one towards each end, and labels only the forward run. step
// must be above zero, since nothing else moves the runs towards the ends.
void VXRulerDrawTicks(const VXRulerTickParameters& p)
{
    auto round = p.screenScale == 2.0 ? VXRoundToHalfPixel : VXRoundToPixel;
    const bool rtl = p.reversed;
    const double zero = rtl ? p.zeroRTL : p.zeroLTR;
    // Left to right the forward run grows from zero; right to left it shrinks.
    double forward = rtl ? zero - p.firstOffset : zero + p.firstOffset;
    double backward = rtl ? zero + p.firstOffset : zero - p.firstOffset;
    const double forwardStep = rtl ? -p.step : p.step;
    int skip = 0;
    int labelCounter = 0;
    uint64_t label = 0;
    bool first = true;
    // The loop goes on until both runs have left the range, so one run may already be outside. Its
    // labels then drop out by themselves, because the width passed to VXRulerDrawNumber is
    // negative.
    auto inside = [&] {
        return rtl ? (backward < p.maxX || forward > p.minX) : (forward < p.maxX || backward > p.minX);
    };
    while (inside()) {
        // Only copies are rounded, so rounding errors do not add up: a step of 7.2 from 0 gives 7,
        // 14 and 22 from 7.2, 14.4 and 21.6.
        const double f = round(forward);
        const double b = round(backward);
        // With a skipPeriod of 4, passes 0 to 3 are stroked and pass 4 is left out, then 9, 14 and
        // so on; a period of 0 leaves none out.
        if (!(p.skipPeriod != 0 && skip == p.skipPeriod)) {
            strokeTick(p.context, rtl ? f - 0.5 : f + 0.5, p.tickTopY, p.tickLength);
            // With no first offset both runs start at zero, and a second tick there would lie
            // right beside the first and make it look twice as thick.
            if (!(first && p.firstOffset == 0))
                strokeTick(p.context, rtl ? b + 0.5 : b - 0.5, p.tickTopY, p.tickLength);
        }
        if (p.labelStep > 0 && labelCounter == 0) {
            if (rtl) {
                const double x = f - 3.5;
                VXRulerDrawNumber(label, p.context, p.glypher, true, x, p.labelBaselineY, x - p.minX, p.labelSize);
            } else {
                const double x = f + 2.5;
                VXRulerDrawNumber(label, p.context, p.glypher, false, x, p.labelBaselineY, p.maxX - x, p.labelSize);
            }
        }
        // The value grows on each pass, labelled or not: a labelStep of 2 with a labelPeriod of 5
        // writes 0, 10, 20. The floor of 0 keeps a negative step from becoming a huge unsigned
        // number.
        label += static_cast<uint64_t>(std::max(0, p.labelStep));
        labelCounter = p.labelPeriod > 0 ? (labelCounter + 1) % p.labelPeriod : 0;
        skip = p.skipPeriod > 0 ? (skip == p.skipPeriod ? 0 : skip + 1) : 0;
        forward += forwardStep;
        backward -= forwardStep;
        first = false;
    }
}

// The half circles are centred on the rectangle's left and right sides, so the shape is wider than
// rect by half its height at each end: 40 by 10 at x 0 covers -5 to 45.
void VXAddStadiumPath(pf::GraphicsContext* context, const pf::Rect& rect)
{
    const double r = rect.size.height / 2;
    const double midY = rect.origin.y + r;
    context->beginPath();
    context->addArc({rect.origin.x, midY}, r, 4.71, 1.57, true);
    context->addArc({rect.origin.x + rect.size.width, midY}, r, 1.57, 4.71, true);
    context->closePath();
}

void VXAddRoundedRectPath(pf::GraphicsContext* context, double radius, const pf::Rect& rect)
{
    const double x0 = pf::minX(rect), y0 = pf::minY(rect), x1 = pf::maxX(rect), y1 = pf::maxY(rect);
    context->beginPath();
    // Starting one radius above the corner leaves room for the first arc; closePath then draws the
    // rest of the left side. The radius should be at most half the shorter side.
    context->moveTo({x0, y0 + radius});
    context->addArcToPoint({x0, y0}, {x1, y0}, radius);
    context->addArcToPoint({x1, y0}, {x1, y1}, radius);
    context->addArcToPoint({x1, y1}, {x0, y1}, radius);
    context->addArcToPoint({x0, y1}, {x0, y0}, radius);
    context->closePath();
}

void VXStrokeRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect)
{
    VXAddRoundedRectPath(context, radius, rect);
    context->strokePath();
}

void VXFillRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect)
{
    VXAddRoundedRectPath(context, radius, rect);
    context->fillPath();
}

void VXFillAndStrokeRoundedRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect)
{
    VXAddRoundedRectPath(context, radius, rect);
    // Painting uses up the current path, so fill and stroke are done in one call.
    context->fillAndStrokePath();
}

// Edge 1 rounds the top corners, 2 the bottom, 3 the left and 4 the right; any other value throws.
// The remaining corners stay square.
pf::BezierPath bezierPathWithPartiallyRoundedRect(const pf::Rect& rect, int edge, double radius)
{
    if (edge < 1 || edge > 4)
        throw std::invalid_argument("bezierPathWithPartiallyRoundedRect edge value not implemented");
    const double x0 = pf::minX(rect), y0 = pf::minY(rect), x1 = pf::maxX(rect), y1 = pf::maxY(rect);
    // Corners counter-clockwise from the bottom left; a corner is rounded
    // when it lies on the edge.
    const pf::Point corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    auto rounded = [&](int i) {
        switch (edge) {
        case 1: return i == 2 || i == 3;
        case 2: return i == 0 || i == 1;
        case 3: return i == 0 || i == 3;
        default: return i == 1 || i == 2;
        }
    };
    // A cubic quarter circle: control points 0.5523 of the radius along the sides.
    constexpr double k = 0.5522847498;
    pf::BezierPath path;
    for (int i = 0; i < 4; ++i) {
        const pf::Point c = corners[i];
        const pf::Point before = corners[(i + 3) % 4];
        const pf::Point after = corners[(i + 1) % 4];
        // Gives the point at distance d from the corner along a side. A side of length zero yields
        // the corner itself, which avoids a division by zero.
        auto toward = [&](pf::Point target, double d) {
            const double len = std::hypot(target.x - c.x, target.y - c.y);
            return len > 0 ? pf::Point{c.x + (target.x - c.x) / len * d, c.y + (target.y - c.y) / len * d} : c;
        };
        if (!rounded(i)) {
            if (i == 0)
                path.moveTo(c);
            else
                path.lineTo(c);
            continue;
        }
        const pf::Point start = toward(before, radius);
        const pf::Point end = toward(after, radius);
        if (i == 0)
            path.moveTo(start);
        else
            path.lineTo(start);
        // For a rectangle 100 by 20 at the origin with edge 4 and radius 4, the bottom right
        // corner curves from (96, 0) to (100, 4), with control points about 1.79 from the corner.
        path.curveTo(toward(before, radius * (1 - k)), toward(after, radius * (1 - k)), end);
    }
    path.closePath();
    return path;
}

void VXTagBadgeFontMetrics(VXFontMetrics* metrics)
{
    if (!metrics)
        return;
    // Metrics for a font size of 1. Ascent and descent add up to the 1.2 that VXDrawTagBadge uses
    // as its height, and the descent is the 0.3 it goes below the baseline.
    metrics->ascent = 0.9;
    metrics->descent = 0.3;
    metrics->leading = 0.25;
    metrics->underlinePosition = -0.1;
    metrics->underlineThickness = 0.05;
    metrics->xHeight = 0.9;
}

// The width is in multiples of the font size, so the text is measured at 100 and divided by 100.
// Text 240 wide there gives 2.4 + 0.52 + 0.45 = 3.37, or 3.77 with an arrow; an icon adds 1.07.
double VXTagBadgeWidth(const QString& text, bool hasArrow, const pf::GraphicsContext* icon)
{
    double width = sizeWithSystemFontSizeRtlBold(text, 100, false, false).width / 100 + 0.52;
    width += hasArrow ? 0.85 : 0.45;
    if (icon)
        width += 1.07;
    return width;
}

void VXDrawTagBadge(pf::GraphicsContext* context, const QString& text, bool hasArrow, const pf::GraphicsContext* icon,
                    bool rtl, bool dark, double fontSize, double x, double baselineY)
{
    const double s = fontSize;
    const double w = VXTagBadgeWidth(text, hasArrow, icon);
    const VXFColor top = dark ? VXFColorMakeSRGB(0.3, 0.3, 0.3, 1) : VXFColorMakeSRGB(1, 1, 1, 1);
    const VXFColor bottom = dark ? VXFColorMakeSRGB(0.176, 0.176, 0.176, 1) : VXFColorMakeSRGB(0.9, 0.9, 0.9, 1);
    const VXFColor frame = VXFColorMakeGray(dark ? 0.5 : 0.3, 1);
    const VXFColor iconTint = dark ? VXFColorWhite() : VXFColorBlack();
    const VXFColor textColor = VXFColorMakeGray(dark ? 0 : 0.12549, 1);

    // Position and size are made whole so that the edges stay sharp. With font size 10, x 10.3 and
    // a width of 3.37, the badge is 34 wide at 10, then 32 wide at 11 after the inset below.
    pf::Rect badge = pf::makeRect(std::round(x), std::round(baselineY - 0.3 * s), std::ceil(w * s), std::ceil(1.2 * s));
    badge = pf::makeRect(badge.origin.x + 1, badge.origin.y, badge.size.width - 2, badge.size.height);
    // The gradient runs from the top down; our y grows upwards.
    MYCGContextDrawGradientInRoundRect(context, top, bottom, false, 4.0, badge);
    // Half a unit inside the filled shape, so that the one-unit frame covers whole units.
    VXContextSetPathToRoundRect(context, 4.0,
                                pf::makeRect(badge.origin.x + 0.5, badge.origin.y + 0.5, badge.size.width - 1,
                                             badge.size.height - 1));
    VXFColorSetStrokeIn(context, frame);
    context->setLineWidth(1);
    context->strokePath();

    double contentStart = 0.45 * s;
    if (icon) {
        const double side = std::round(s);
        const double ix = std::round(x + 0.45 * s - 0.07 * s);
        const double iy = std::round(pf::midY(badge) - side / 2);
        VXDrawTintedImage(context, *icon, pf::makeRect(ix, iy, side, side), iconTint);
        // The same 1.07 that VXTagBadgeWidth adds for an icon; if the two differ, the text no
        // longer fits the badge.
        contentStart += 1.07 * s;
    }
    // Held in a local because the label style takes only a bare pointer, which has to stay valid
    // through the call.
    pf::Ref<VXColor> colour = VXColor::colorWithFColor(textColor);
    drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
        text, {x + contentStart, baselineY}, s, context,
        VXPointLabelStyle{.rtl = rtl, .color = colour.get(), .pointIsBaseline = true, .darkMode = dark});
    if (hasArrow) {
        // The arrow is an open chevron pointing down. At font size 10 it is 4 wide and 2 high and
        // ends 3.2 before the unrounded right end of the badge.
        const double left = x + w * s - 0.72 * s;
        const double mid = pf::midY(badge);
        const double halfHeight = 0.1 * s;
        VXFColorSetStrokeIn(context, VXFColor_InterfaceColor(34, dark ? uint32_t(VXInterfaceColorDark) : 0u));
        context->setLineWidth(2);
        context->beginPath();
        context->moveTo({left, mid + halfHeight});
        context->lineTo({left + 0.2 * s, mid - halfHeight});
        context->lineTo({left + 0.4 * s, mid + halfHeight});
        context->strokePath();
    }
}
