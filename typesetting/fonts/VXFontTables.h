#pragma once
// Readers of the small fixed tables of a font: advance widths from
// hhea/hmtx/head, strings of the name table, the post table (underline,
// glyph names) and the vertical metrics of hhea, OS/2 and post. Each reader
// takes the table bytes as spans and checks every offset and count against
// them; a table that is missing or too short gives the documented neutral
// answer.

#include "typesetting/fonts/VXFontMetrics.h"
#include "typesetting/fonts/VXFontTableSpan.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class VXPlatformFont;

// unitsPerEm of the head table; 2048 without a head table (or with 0 there).
uint16_t VXHeadUnitsPerEm(VXFontTableSpan head);

// Design-unit advances of glyphCount glyphs: glyph i takes the advance of
// hmtx entry min(i, numberOfHMetrics - 1). Empty when hhea or hmtx is
// missing, numberOfHMetrics is 0 or hmtx is shorter than its entries.
std::vector<uint16_t> VXReadDesignAdvances(VXFontTableSpan hhea, VXFontTableSpan hmtx, uint32_t glyphCount);

// The same as em advances (divided by unitsPerEm); needs head as well.
std::vector<double> GetWidthsTable(const VXPlatformFont* font);
std::vector<uint16_t> GetDesignUnitsWidthTable(const VXPlatformFont* font);

// The string of the first name record with the four IDs; a null string when
// there is none. Windows and Unicode platform strings are UTF-16, Macintosh
// Roman strings Mac OS Roman, anything else is taken byte by byte.
QString VXNameTableString(VXFontTableSpan name, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                          uint16_t nameID);
QString GetNameTableString(const VXPlatformFont* font, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                           uint16_t nameID);

struct VXPostTable {
    uint32_t version = 0;
    double italicAngle = 0;
    int16_t underlinePosition = 0;
    int16_t underlineThickness = 0;
    bool isFixedPitch = false;
    // One name per glyph for versions 1 and 2 (empty names where a format-2
    // index points nowhere); empty for versions without names.
    std::vector<QByteArray> glyphNames;
};
std::optional<VXPostTable> VXReadPostTable(VXFontTableSpan post);
// The 258 standard Macintosh glyph names that post tables refer to by index.
const char* VXStandardMacGlyphName(uint16_t index);

// Vertical metrics in em units: ascent, descent and leading of hhea;
// underline of post (0.1 and 0.05 em when absent or 0); x-height of OS/2
// (version 2 and later), else the given fallback in design units.
VXFontMetrics VXReadFontMetrics(VXFontTableSpan hhea, VXFontTableSpan os2, VXFontTableSpan post, uint16_t unitsPerEm,
                                int32_t xHeightFallback);
