/*
 * Romanises the text first, then maps the result unit by unit for one of three kinds of
 * identifier. The two map functions pack their decision into a single 16-bit value, and the loop
 * in stringByApplyingVXStringTransform unpacks it by range. A kind outside the three leaves after
 * the romanisation.
 */
#include "foundation/strings/VXStringTransform.h"

#include "foundation/strings/VXLatinTransliteration.h"

namespace {

bool isAsciiLetter(uint16_t u) { return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }
bool isAsciiDigit(uint16_t u) { return u >= '0' && u <= '9'; }

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

} // namespace

uint16_t map_char_to_valid_css(uint16_t unit, bool atStart)
{
    if (isAsciiLetter(unit) || unit == '-' || unit == '_')
        return unit;
    // A digit may not open the identifier, so "7a" becomes "_7a": the answer for "7" is 0xFE00 +
    // 0x5F = 0xFE5F.
    if (isAsciiDigit(unit))
        return atStart ? static_cast<uint16_t>(VXInsertBeforeMarker + '_') : unit;
    return '_';
}

uint16_t map_char_to_valid_url_fragment(uint16_t unit, bool underscoreInsteadOfEscape)
{
    static const QString allowed = QStringLiteral("?/:@-._~!$()*+,;=");
    if (unit > 0x7F)
        return '_';
    if (isAsciiLetter(unit) || isAsciiDigit(unit) || allowed.contains(QChar(unit)))
        return unit;
    if (underscoreInsteadOfEscape)
        return '_';
    // Reached only when escaping; with underscores asked for, both characters have already become
    // "_" above.
    if (unit == '\'' || unit == '&')
        return unit;
    return static_cast<uint16_t>(VXPercentEscapeMarker + unit);
}

QString stringByApplyingVXStringTransform(const QString& s, int kind)
{
    QString latin = VXTransliterateToLatinStrippingMarks(s);
    if (kind != VXStringTransformCSS && kind != VXStringTransformURLFragmentPercentEscaped
        && kind != VXStringTransformURLFragment)
        return latin;

    QString out;
    out.reserve(latin.size() + 8);
    for (qsizetype i = 0; i < latin.size(); ++i) {
        uint16_t unit = latin.at(i).unicode();
        uint16_t mapped = kind == VXStringTransformCSS
                              ? map_char_to_valid_css(unit, i == 0)
                              : map_char_to_valid_url_fragment(unit, kind == VXStringTransformURLFragment);
        // The higher marker is tested first, since its values also pass the lower test. Only ASCII
        // units are escaped, so the sum stays at or below 0xFF7F: a space travels as 0xFF20 and is
        // written "%20".
        if (mapped >= VXPercentEscapeMarker) {
            uint16_t escaped = mapped - VXPercentEscapeMarker;
            out += QLatin1Char('%');
            out += QChar(HexDigits[(escaped >> 4) & 0xF]);
            out += QChar(HexDigits[escaped & 0xF]);
        } else if (mapped >= VXInsertBeforeMarker) {
            out += QChar(static_cast<char16_t>(mapped - VXInsertBeforeMarker));
            out += QChar(unit);
        } else {
            out += QChar(mapped);
        }
    }
    return out;
}
