/*
 * Turns a stroke type into line settings for a context or a path, and draws single segments and
 * menu samples with them. Both setters take their dash lengths from DashBufferForType, which fills
 * one shared buffer, so the lengths must be used before the next call and not from two threads at
 * once.
 */
#include "strikes/strokes/VXStrokeDashes.h"

#include "foundation/logging/VXLog.h"

#include <cmath>

namespace {

struct DashPattern {
    int count;
    double lengths[6];
};

// Patterns of "dash-1" to "dash-8" in multiples of the line width.
constexpr DashPattern kPatterns[8] = {
    {2, {0.5, 0.5}},
    {2, {1, 1}},
    {2, {2, 1}},
    {2, {1, 2}},
    {2, {4, 1}},
    {4, {4, 1, 1, 1}},
    {6, {4, 1, 1, 1, 1, 1}},
    {2, {8, 1}},
};

// Six entries fit the longest pattern; a longer one needs this array and DashPattern::lengths to
// grow together.
double dashBuffer[6];

} // namespace

const double* DashBufferForType(int64_t type, int* count, double width)
{
    // Negative types end here too. The pointer is valid but holds what the last call left, so
    // callers must go by the count.
    if (type > 9 || type < 0) {
        *count = 0;
        return dashBuffer;
    }
    if (type < 2) {
        VXLog_imp(1, "DashBufferForType: bad type");
        type = 2;
    }
    // Type 2 is row 0. Type 7 at width 2 takes row 5, {4, 1, 1, 1}, and gives 8, 2, 2, 2 with
    // count 4.
    const DashPattern& pattern = kPatterns[type - 2];
    for (int i = 0; i < pattern.count; ++i)
        dashBuffer[i] = pattern.lengths[i] * width;
    *count = pattern.count;
    return dashBuffer;
}

void VXCGContextSetStrokeType(pf::GraphicsContext* context, int64_t type, double width)
{
    if (!context || type < 1 || type > 9)
        return;
    context->setLineCapButt();
    context->setLineWidth(width);
    // Solid has to leave before DashBufferForType, which would log it and return a dashed pattern.
    // The empty dash clears one set earlier.
    if (type == 1) {
        context->setLineDash(nullptr, 0, 0);
        return;
    }
    int count = 0;
    const double* lengths = DashBufferForType(type, &count, width);
    context->setLineDash(lengths, count, 0);
}

void VXBezierPathSetStrokeType(pf::BezierPath& path, int64_t type, double width)
{
    if (type < 1 || type > 9)
        return;
    path.setLineCap(pf::BezierPath::LineCap::Butt);
    path.setLineWidth(width);
    if (type == 1) {
        path.setLineDash(nullptr, 0, 0);
        return;
    }
    int count = 0;
    const double* lengths = DashBufferForType(type, &count, width);
    path.setLineDash(lengths, count, 0);
}

void VXDrawStroke(pf::GraphicsContext* context, int64_t type, VXFColor color, double width, double x1, double y1,
                  double x2, double y2)
{
    if (!context || type < 1 || type > 9)
        return;
    VXFColorSetStrokeIn(context, color);
    VXCGContextSetStrokeType(context, type, width);
    context->strokeLineSegment({x1, y1}, {x2, y2});
}

std::unique_ptr<pf::GraphicsContext> VXMenuImageForStrokeType(int64_t type, int width, int height, bool darkAppearance)
{
    // Only type 0 is turned away here; type 12 still gets an image, with no line on it.
    if (type == 0)
        return nullptr;
    std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(width, height);
    if (!image)
        return nullptr;
    // Height 15 gives 8, and width 40 gives a line from x 2 to x 38.
    const double h = std::round(height / 2.0);   // halves away from zero
    VXDrawStroke(image.get(), type, darkAppearance ? VXFColorWhite() : VXFColorBlack(), 2, 2, h, width - 2, h);
    return image;
}
