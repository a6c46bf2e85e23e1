/*
 * Scales and compares font measures field by field, so a new struct field must be added to both
 * functions: ScaleMetrics would otherwise leave it 0 and EqualFontMetrics ignore it.
 */
#include "typesetting/fonts/VXFontMetrics.h"

VXFontMetrics ScaleMetrics(const VXFontMetrics& m, double factor)
{
    return {m.ascent * factor,           m.descent * factor,           m.leading * factor,
            m.underlinePosition * factor, m.underlineThickness * factor, m.xHeight * factor};
}

bool EqualFontMetrics(const VXFontMetrics& a, const VXFontMetrics& b)
{
    return a.ascent == b.ascent && a.descent == b.descent && a.leading == b.leading &&
           a.underlinePosition == b.underlinePosition && a.underlineThickness == b.underlineThickness &&
           a.xHeight == b.xHeight;
}
