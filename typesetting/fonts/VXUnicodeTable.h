#pragma once
// The character-to-glyph table of a font, built by our own reading of its
// 'cmap' table: one subtable chosen by a fixed order of preference, turned
// into a compact native form, and repaired for several generations of Hebrew
// fonts whose tables are wrong. Lookups also turn the control and
// placeholder characters of the text model into the special glyph codes that
// shaping and drawing understand.
//
// Every subtable is read with its offsets, counts and lengths checked against
// the cmap's bytes when the table is built, so lookups never leave the data
// they own. A subtable that cannot be read gives an empty table.

#include "typesetting/fonts/VXFontTableSpan.h"

#include <cstdint>
#include <vector>

class VXPlatformFont;

// 0xFFFF: no glyph.
inline constexpr uint16_t VXNoGlyph = 0xFFFF;

enum VXUnicodeTableKind : int32_t {
    VXUnicodeTableFlatMac = 0,        // pairs from a Macintosh subtable
    VXUnicodeTableFlatFormat4 = 1,    // pairs flattened from a format-4 subtable
    VXUnicodeTableFormat12 = 2,
    VXUnicodeTableFormat4 = 3,
    VXUnicodeTableFormat4Blocked = 4, // as 3; the blocked private range has no glyph
    VXUnicodeTableFormat4Symbol = 5,  // as 3, for a symbol font (3, 0)
    VXUnicodeTableSingleGlyph = 6,
    VXUnicodeTableFormat10 = 7,
};

struct VXCodeGlyphPair {
    uint16_t code;
    uint16_t glyph;
};

struct VXCmapGroup {
    uint32_t firstCode;
    uint32_t lastCode;
    uint32_t firstGlyph;
};

// A format-4 subtable in native order, with the segment of the last lookup.
struct VXCmapFormat4 {
    std::vector<uint16_t> endCode;
    std::vector<uint16_t> startCode;
    std::vector<uint16_t> idDelta;
    // idRangeOffset followed by the glyph array, as one array: an
    // idRangeOffset counts from its own place, and some fonts point into the
    // offsets themselves.
    std::vector<uint16_t> rangeOffsetsAndGlyphs;
    uint16_t segCount = 0;
    bool endCodesSorted = true;
    uint16_t cacheFirst = 0;
    uint16_t cacheLast = 0;
    uint16_t cacheSegment = 0;
};

struct VXUnicodeTable {
    VXUnicodeTableKind kind = VXUnicodeTableFlatMac;
    std::vector<VXCodeGlyphPair> pairs;   // kinds 0 and 1, sorted by code point
    std::vector<VXCmapGroup> groups;      // kind 2, sorted, not overlapping
    VXCmapFormat4 format4;                // kinds 3 to 5
    uint16_t singleGlyph = VXNoGlyph;     // kind 6
    uint32_t format10FirstCode = 0;       // kind 7
    std::vector<uint16_t> format10Glyphs;
    // The answers of UnicodeTableLookupGlyphID for the code points below
    // VXUnicodeTableDirectCount (the alphabetic scripts up to Arabic and
    // Syriac), worked out once the table is complete: every character shaped
    // asks, and a search of the subtable per character was a tenth of shaping.
    std::vector<uint16_t> directGlyphs;
};

inline constexpr uint32_t VXUnicodeTableDirectCount = 0x0800;

// The table of a platform font; null when the font has no cmap table.
VXUnicodeTable* UnicodeTableCreate(const VXPlatformFont* font);
// The same from the bytes of a cmap table. The family resource ID takes part
// in one of the Hebrew repairs (0 when the platform has none).
VXUnicodeTable* UnicodeTableCreateFromCmap(VXFontTableSpan cmap, uint16_t familyResourceID);
// The glyph of a code point, a special code, or VXNoGlyph (also for a null table).
uint16_t UnicodeTableLookupGlyphID(VXUnicodeTable* table, uint32_t codePoint);
VXUnicodeTable* UTAllocateSingleGIDTable(uint16_t glyph);
void UnicodeTableDispose(VXUnicodeTable* table);

// Makers from one subtable (big-endian bytes from the subtable's start); each
// gives an empty flat table when the subtable cannot be read.
VXUnicodeTable* UnicodeTableAllocateFormat4(VXFontTableSpan subtable, bool symbol);
VXUnicodeTable* UnicodeTableAllocateWithFormat10(VXFontTableSpan subtable);
VXUnicodeTable* UnicodeTableAllocateFormat12(VXFontTableSpan subtable);
VXUnicodeTable* allocateFlatCmap(size_t pairCapacity);

// Turns kinds 3 and 4 into kind 1, optionally without the blocked range.
void UnicodeTableConvertToFlatSortedFormat(VXUnicodeTable* table, bool blockPrivateRange);
// The pairs of a format-4 table, appended to pairs when given; their number.
size_t BuildGlyphIDMappingTable_NE(const VXCmapFormat4& format4, std::vector<VXCodeGlyphPair>* pairs,
                                   bool blockPrivateRange);
// Sorts a kind-0 or kind-1 table by code point, keeping the order of equals.
void UnicodeTableSort(VXUnicodeTable* table);
bool UTContainsBlockedPrivateRangeCharacters(VXUnicodeTable* table);
bool VXIsBlockedPrivateRangeCharacter(uint32_t codePoint);

// The subtable the font's text is read through; false for a cmap without
// encoding records.
bool ChooseBestTable(VXFontTableSpan cmap, uint16_t* platform, uint16_t* encoding, uint16_t* format);
// The bytes from the subtable of the first record with this platform and
// encoding to the end of the cmap; empty when there is none.
VXFontTableSpan GetCmapSubtable(VXFontTableSpan cmap, uint16_t platform, uint16_t encoding);

// 256 code points, one per byte of a Macintosh script, or null for a script
// without a single-byte table here.
const uint16_t* GetMacScriptToUnicodeTable(uint16_t macScript);

// The repairs of Hebrew tables; see the source for the cases.
void HackUnicodeTableIfNeeded(VXUnicodeTable* table, VXFontTableSpan cmap, uint16_t familyResourceID);

// The fixed tables of the repairs, exposed for their tests: the old
// Macintosh Hebrew font layout as (byte, code point), in byte order.
struct VXHebrewBytePair {
    uint8_t byte;
    uint16_t codePoint;
};
const std::vector<VXHebrewBytePair>& VXHebrewByteTable();
// The byte table without some of its bytes: without 0x46 and 0x47 (the Type 1
// table), without 0x5B and 0x5C (the missing-gimel table), or only 0x40-0x60
// and 0xC0 (the ligature table).
enum class VXHebrewTableVariant { Full, TypeOne, MissingGimel, Ligatures };
std::vector<VXHebrewBytePair> VXHebrewByteTableVariant(VXHebrewTableVariant variant);
