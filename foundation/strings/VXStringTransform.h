#pragma once
// Turning text (style names, bookmark and heading titles) into identifiers
// that CSS class names and link targets accept.

#include <QString>

#include <cstdint>

enum VXStringTransformKind : int {
    VXStringTransformCSS = 0,                          // CSS class names
    VXStringTransformURLFragmentPercentEscaped = 1,    // link targets, escaping
    VXStringTransformURLFragment = 2,                  // link targets, underscores
};

// Romanises the text and drops its combining marks; for the three kinds above
// then maps every unit to one the identifier accepts. Any other kind stops
// after the romanisation.
QString stringByApplyingVXStringTransform(const QString& s, int kind);

// The mapping of one unit. The answer is the unit itself to keep it, another
// character to replace it, VXInsertBeforeMarker + c to put c before it (the
// unit itself is then kept), or VXPercentEscapeMarker + unit to write it as
// "%XX".
inline constexpr uint16_t VXInsertBeforeMarker = 0xFE00;
inline constexpr uint16_t VXPercentEscapeMarker = 0xFF00;
uint16_t map_char_to_valid_css(uint16_t unit, bool atStart);
uint16_t map_char_to_valid_url_fragment(uint16_t unit, bool underscoreInsteadOfEscape);
