/*
 * Draws small shapes on a graphics context that the caller owns. The drawing functions return at
 * once on a null context and wrap their work in a save and a restore of the graphics state, so
 * colours and clips end with the call. Both gradient entry points first set a clip and then share
 * one helper, which works out the axis and has the two end colours turned into gradient stops. The
 * rounded-rectangle function is the exception: it appends to whatever path is current, so its
 * caller begins the path and decides what to do with it.
 */
#include "paragraph/drawing/VXDrawingHelpers.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include <vector>

// With ascent 10, x-height 5, scale 1 and the foot at (100, 0), the height is 10 and the diameter
// 5, and the rectangle is 9 by 9 with its origin at (93, 3). Either pointer may be null when that
// result is not wanted.
double Lollypop_GetHeightAndCircleDiameter(double* diameter, pf::Rect* rect, double scale, double x, double y,
                                           const VXFontMetrics& metrics)
{
    const double height = metrics.ascent * scale;
    const double d = height - metrics.xHeight * scale;
    if (diameter)
        *diameter = d;
    // Grown from the ball's square as it stands left of x, not around the
    // drawn ball: the zones of markers have always been placed this way.
    if (rect)
        *rect = {{x - d - 2, y + height - d - 2}, {d + 4, d + 4}};
    return height;
}

void Lollypop_DrawInContext(pf::GraphicsContext* context, VXFColor color, double x, double y, double scale,
                            const VXFontMetrics& metrics)
{
    if (!context)
        return;
    double d = 0;
    const double height = Lollypop_GetHeightAndCircleDiameter(&d, nullptr, scale, x, y, metrics);
    context->saveGState();
    context->beginPath();
    context->moveTo({x, y});
    // The stick ends at the ball's bottom, which lies at y plus the scaled x-height, because the
    // diameter is the height less that amount.
    context->lineTo({x, y + height - d});
    // Almost a whole circle, beginning and ending at its bottom where the
    // stick meets it, so the path has no seam across the ball.
    context->addArc({x, y + height - d / 2}, d / 2, 4.71, 4.7096860000000005, false);
    // Closing runs back down to the stick's foot. The stick encloses next to no area, so the
    // stroke makes it visible while the fill covers the ball.
    context->closePath();
    VXFColorSetFillIn(context, color);
    VXFColorSetStrokeIn(context, color);
    context->fillAndStrokePath();
    context->restoreGState();
}

// The doubles are uninitialised until filled, and the caller owns them until it hands them to
// ReleaseInterpolationInfo, which matches this new[] with delete[].
double* VXMakeInterpolationInfo() { return new double[8]; }

void FillInterpolationInfoWithStartAndEndColors(VXFColor start, VXFColor end, double* info)
{
    const VXFColor ends[2] = {start, end};
    for (int i = 0; i < 2; ++i) {
        VXFColor color = ends[i];
        // The replacement is opaque, so the alpha of a colour in another space is lost along with
        // its hue.
        if (VXFColorColorSpace(color) != VXColorSpaceTypeSRGB) {
            VXLog_imp(1, "%s can't handle non rgb colors, sorry",
                      "void FillInterpolationInfoWithStartAndEndColors(VXFColor, VXFColor, CGFloat *)");
            color = VXFColorMakeSRGB(0.5, 0.5, 0.5, 1.0);
        }
        // The start colour fills elements 0 to 3 and the end colour 4 to 7, the layout
        // InterpolateWithAlpha reads.
        VXFColorWriteComponents(color, info + 4 * i);
    }
}

// Alpha is blended like the other components: at t = 0.25, ends of 0.2 and 0.6 give 0.2 × 0.75 +
// 0.6 × 0.25 = 0.3. The input is not clamped, so results stay between the ends for t from 0 to 1.
void InterpolateWithAlpha(void* info, const double* input, double* output)
{
    const double* colors = static_cast<const double*>(info);
    const double t = input[0];
    for (int i = 0; i < 4; ++i)
        output[i] = colors[i] * (1 - t) + colors[4 + i] * t;
}

void ReleaseInterpolationInfo(void* info) { delete[] static_cast<double*>(info); }

namespace {

// The blend is linear, so its two ends give the gradient exactly.
std::vector<pf::GraphicsContext::GradientStop> gradientStops(VXFColor start, VXFColor end)
{
    double* info = VXMakeInterpolationInfo();
    FillInterpolationInfoWithStartAndEndColors(start, end, info);
    std::vector<pf::GraphicsContext::GradientStop> stops(2);
    for (int i = 0; i < 2; ++i) {
        const double t = i;
        stops[i].offset = t;
        InterpolateWithAlpha(info, &t, stops[i].rgba);
    }
    ReleaseInterpolationInfo(info);
    return stops;
}

void drawGradientInClip(pf::GraphicsContext* context, VXFColor start, VXFColor end, bool horizontal,
                        const pf::Rect& rect)
{
    const double minX = rect.origin.x, minY = rect.origin.y;
    const double maxX = minX + rect.size.width, maxY = minY + rect.size.height;
    const double midY = minY + rect.size.height / 2;
    // As y grows upwards, the vertical axis starts at maxY to put the start colour on top. For
    // origin (10, 20) and size 100 × 40 it runs from (10, 60) to (10, 20), and the horizontal one
    // from (10, 40) to (110, 40).
    const pf::Point from = horizontal ? pf::Point{minX, midY} : pf::Point{minX, maxY};
    const pf::Point to = horizontal ? pf::Point{maxX, midY} : pf::Point{minX, minY};
    context->drawLinearGradient(from, to, gradientStops(start, end));
}

} // namespace

void MYCGContextDrawGradientInRect(pf::GraphicsContext* context, VXFColor start, VXFColor end, bool horizontal,
                                   const pf::Rect& rect)
{
    if (!context)
        return;
    context->saveGState();
    context->clipToRect(rect);
    drawGradientInClip(context, start, end, horizontal, rect);
    context->restoreGState();
}

void MYCGContextDrawGradientInRoundRect(pf::GraphicsContext* context, VXFColor start, VXFColor end, bool horizontal,
                                        double radius, const pf::Rect& rect)
{
    if (!context)
        return;
    context->saveGState();
    // The path function does not begin a path itself; without this call, an earlier path would
    // become part of the clip.
    context->beginPath();
    VXContextSetPathToRoundRect(context, radius, rect);
    context->clipToPath();
    drawGradientInClip(context, start, end, horizontal, rect);
    context->restoreGState();
}

void VXContextSetPathToRoundRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect)
{
    if (!context)
        return;
    const double x = rect.origin.x, y = rect.origin.y;
    const double maxX = x + rect.size.width, maxY = y + rect.size.height;
    // Starts on the left edge just above the bottom-left corner and goes round anticlockwise. Each
    // arc call also adds the straight edge leading up to it. The radius is used as given, and the
    // corners fit while it is at most half the shorter side.
    context->moveTo({x, y + radius});
    context->addArcToPoint({x, y}, {x + radius, y}, radius);
    context->addArcToPoint({maxX, y}, {maxX, y + radius}, radius);
    context->addArcToPoint({maxX, maxY}, {maxX - radius, maxY}, radius);
    // The last point only gives the direction of the left edge; closing the path then draws that
    // edge down to the start.
    context->addArcToPoint({x, maxY}, {x, y}, radius);
    context->closePath();
}

void DrawOverflowIndicatorAroundPoint(pf::GraphicsContext* context, bool dark, pf::Point point)
{
    if (!context)
        return;
    // 0x400 is the bit the colour functions test for the dark form.
    const VXFColor color = VXFColor_HooterOverflowIndicator(dark ? 0x400 : 0);
    context->saveGState();
    VXFColorSetFillIn(context, color);
    VXFColorSetStrokeIn(context, color);
    const double x = point.x, y = point.y;
    // The 11 × 11 square around the point, its line on the half pixels.
    context->beginPath();
    context->addRect({{x - 5, y - 5}, {10, 10}});
    context->strokePath();
    // The arms reach 3.5 from the centre, which leaves a gap of 1.5 to the square's line at 5.
    context->strokeLineSegment({x - 3.5, y}, {x + 3.5, y});
    context->strokeLineSegment({x, y - 3.5}, {x, y + 3.5});
    context->restoreGState();
}
