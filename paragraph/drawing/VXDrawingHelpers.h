#pragma once
// Small shapes drawn by the rendering tree and by interface views: the
// bookmark marker (a stick with a ball on top), linear gradients clipped to
// a rectangle or a rounded rectangle, the rounded-rectangle path, and the
// mark of a header or footer whose text does not fit. They keep no state and
// leave the context's graphics state as they found it, except that the path
// function leaves its path in the context. Coordinates grow upwards.

#include "attributes/colors/VXFColor.h"
#include "typesetting/fonts/VXFontMetrics.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

// The marker's height (ascent × scale); its ball's diameter is the height
// less the x-height × scale. The rectangle, when asked, is the ball's square
// left of x, grown by 2 on every side (what hit tests and links cover).
double Lollypop_GetHeightAndCircleDiameter(double* diameter, pf::Rect* rect, double scale, double x, double y,
                                           const VXFontMetrics& metrics);
// The marker standing on (x, y), filled and stroked in the colour.
void Lollypop_DrawInContext(pf::GraphicsContext* context, VXFColor color, double x, double y, double scale,
                            const VXFontMetrics& metrics);

// Gradients from the start colour (left, or top when not horizontal) to the
// end colour over the rectangle. Only sRGB colours blend; any other is
// logged and drawn as mid gray.
void MYCGContextDrawGradientInRect(pf::GraphicsContext* context, VXFColor start, VXFColor end, bool horizontal,
                                   const pf::Rect& rect);
void MYCGContextDrawGradientInRoundRect(pf::GraphicsContext* context, VXFColor start, VXFColor end, bool horizontal,
                                        double radius, const pf::Rect& rect);
// Adds a closed rounded rectangle to the context's path; radius 0 gives the
// plain rectangle. The caller fills, strokes or clips.
void VXContextSetPathToRoundRect(pf::GraphicsContext* context, double radius, const pf::Rect& rect);

// A square with a plus sign around the point, in the overflow indicator's
// colour (its dark form when dark), at the context's line width.
void DrawOverflowIndicatorAroundPoint(pf::GraphicsContext* context, bool dark, pf::Point point);

// The parts of the gradients: eight doubles (the start colour's red, green,
// blue and alpha, then the end colour's), a linear blend of them at input t,
// and the release of the doubles made by VXMakeInterpolationInfo.
double* VXMakeInterpolationInfo();
void FillInterpolationInfoWithStartAndEndColors(VXFColor start, VXFColor end, double* info);
void InterpolateWithAlpha(void* info, const double* input, double* output);
void ReleaseInterpolationInfo(void* info);
