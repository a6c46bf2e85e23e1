// Stand-in until the font objects arrive: the six metrics of a font in em
// units (or points once scaled).
#pragma once

struct VXFontMetrics {
    double ascent;
    double descent;
    double leading;
    double underlinePosition;
    double underlineThickness;
    double xHeight;
};

inline bool EqualFontMetrics(const VXFontMetrics& a, const VXFontMetrics& b)
{
    return a.ascent == b.ascent && a.descent == b.descent && a.leading == b.leading
        && a.underlinePosition == b.underlinePosition && a.underlineThickness == b.underlineThickness
        && a.xHeight == b.xHeight;
}
