#pragma once
// CSS values as the book's style sheet writes them: lengths rounded to a
// number of decimals (whole numbers without any), colours, borders, list
// symbol types and quoted strings. A string is escaped so that nothing in
// it can end the string, a comment or the style element it may stand in.

#include <QString>

#include <cstdint>

class VXColor;

namespace VXCSSValues {

// Rounded half away from zero; "12px" for 12.0, "12.3px" for 12.26.
QString roundedValue(double value, int precision, const QString& suffix);
inline QString pixels(double value, int precision = 1) { return roundedValue(value, precision, QStringLiteral("px")); }
inline QString ems(double value, int precision) { return roundedValue(value, precision, QStringLiteral("em")); }

// "black" for sRGB 0, 0, 0; otherwise "#rrggbb".
QString color(const VXColor* color);
// "none" for stroke type 0; otherwise solid or dashed, the width (none
// below 0) and the colour, when there is one.
QString border(int32_t strokeType, double width, const QString& color);
// The list-style-type of a numbering notation.
QString listStyleType(int32_t notation);
// The CSS weight (0 to 1000) of a font weight on the platform's scale from
// -1 to 1 (0 regular, 0.4 bold): linear between the named weights, which
// stand at 100 to 900; rounded half away from zero.
int fontWeight(double platformWeight);
// A fontconfig weight (0 thin, 80 regular, 200 bold, 215 extra black) on
// the platform's scale: each named weight at its place there, linear
// between them.
double platformFontWeight(int fontconfigWeight);
// In double quotes; quotes, backslashes, controls, "<", ">", "&" and "*"
// as hexadecimal escapes.
QString quotedString(const QString& text);

} // namespace VXCSSValues
