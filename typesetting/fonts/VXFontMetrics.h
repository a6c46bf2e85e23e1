#pragma once
// The vertical measures of a font in em units (multiplied by the point size
// where a size is known): ascent and descent (positive, below the baseline),
// leading, underline position (positive depth) and thickness, x-height.

struct VXFontMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double underlinePosition = 0;
    double underlineThickness = 0;
    double xHeight = 0;
};

VXFontMetrics ScaleMetrics(const VXFontMetrics& metrics, double factor);
// All six equal; a NaN is never equal.
bool EqualFontMetrics(const VXFontMetrics& a, const VXFontMetrics& b);
