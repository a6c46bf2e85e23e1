/*
 * Turns a font's cmap into a table that maps code points to glyph numbers, and answers lookups in
 * it. Creation picks one subtable, reads it into the form suited to its format, repairs certain
 * Hebrew fonts, and finally stores ready answers for the lowest code points. A lookup tries those
 * stored answers, then fixed codes for control characters, then the subtable data, then a few
 * substitute characters. Repairs work on flat lists of pairs, so a format 4 table is flattened
 * before one is applied, and the stored answers must come last.
 */
#include "typesetting/fonts/VXUnicodeTable.h"

#include "typesetting/fonts/VXPlatformFont.h"
#include "foundation/logging/VXLog.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <algorithm>

namespace {

constexpr uint16_t kSpecialNone = VXNoGlyph;

// --- the blocked private range and the Hebrew byte table ----------------------

constexpr uint16_t kBlockedPrivateRange[] = {
    0xE802, 0xE803, 0xE804, 0xE805, 0xE810, 0xE811, 0xE812, 0xE814, 0xE815, 0xE816, 0xE817, 0xE818,
    0xE819, 0xE81B, 0xE820, 0xE821, 0xE822, 0xE824, 0xE825, 0xE826, 0xE827, 0xE828, 0xE829, 0xE82B,
    0xE830, 0xE831, 0xE832, 0xE834, 0xE835, 0xE836, 0xE837, 0xE838, 0xE839, 0xE83B,
};

// Runs of consecutive bytes that map to consecutive code points.
struct ByteRun {
    uint8_t firstByte;
    // Inclusive, so a run of one byte has the same first and last value.
    uint8_t lastByte;
    uint16_t firstCodePoint;
};

// A run expands by counting both sides up together: {0xE0, 0xFA, 0x05D0} gives 0xE0 the code point
// 0x05D0 and 0xFA the code point 0x05EA. Bytes in no run have no entry.
constexpr ByteRun kHebrewByteRuns[] = {
    {0x40, 0x40, 0xE818}, {0x41, 0x41, 0xE817}, {0x42, 0x43, 0xE815}, {0x44, 0x44, 0xE814}, {0x45, 0x45, 0xE810},
    {0x46, 0x46, 0xE812}, {0x47, 0x47, 0xE811}, {0x48, 0x48, 0xE81B}, {0x49, 0x49, 0xE819},
    {0x4A, 0x4A, 0xE828}, {0x4B, 0x4B, 0xE827}, {0x4C, 0x4D, 0xE825}, {0x4E, 0x4E, 0xE824}, {0x4F, 0x4F, 0xE820},
    {0x50, 0x50, 0xE822}, {0x51, 0x51, 0xE821}, {0x52, 0x52, 0xE82B}, {0x53, 0x53, 0xE829},
    {0x54, 0x54, 0xE838}, {0x55, 0x55, 0xE837}, {0x56, 0x57, 0xE835}, {0x58, 0x58, 0xE834}, {0x59, 0x59, 0xE830},
    {0x5A, 0x5A, 0xE832}, {0x5B, 0x5B, 0xE831}, {0x5C, 0x5C, 0xE83B}, {0x5D, 0x5D, 0xE839},
    {0x5E, 0x5E, 0xE803}, {0x5F, 0x5F, 0xE802}, {0x60, 0x60, 0xE805},
    {0x61, 0x66, 0xFB31}, {0x67, 0x67, 0xFB2C}, {0x68, 0x6C, 0xFB38}, {0x6E, 0x6E, 0xFB3E}, {0x70, 0x71, 0xFB40},
    {0x72, 0x72, 0xFB2D}, {0x74, 0x74, 0xFB44}, {0x76, 0x77, 0xFB46}, {0x79, 0x7A, 0xFB49},
    {0xA0, 0xA5, 0x0020}, {0xA6, 0xA6, 0x20AA}, {0xA7, 0xBF, 0x0027},
    {0xC0, 0xC0, 0xE804}, {0xC1, 0xC1, 0x201E}, {0xC2, 0xC5, 0xF89B}, {0xC6, 0xC6, 0x05BC}, {0xC7, 0xC7, 0xFB4B},
    {0xC9, 0xC9, 0x2026}, {0xCA, 0xCA, 0x00A0},
    {0xCB, 0xCB, 0x05B8}, {0xCC, 0xCC, 0x05B7}, {0xCD, 0xCE, 0x05B5}, {0xCF, 0xCF, 0x05B4}, {0xD0, 0xD0, 0x05BE},
    {0xD1, 0xD1, 0x2014}, {0xD2, 0xD3, 0x201C}, {0xD4, 0xD5, 0x2018}, {0xD6, 0xD7, 0xFB2A},
    {0xD8, 0xD8, 0x05BF}, {0xD9, 0xD9, 0x05B0}, {0xDA, 0xDA, 0x05B2}, {0xDB, 0xDB, 0x05B1}, {0xDC, 0xDC, 0x05BB},
    {0xDD, 0xDD, 0x05B9}, {0xDF, 0xDF, 0x05B3},
    {0xE0, 0xFA, 0x05D0}, {0xFB, 0xFB, 0x007D}, {0xFC, 0xFC, 0x005D}, {0xFD, 0xFD, 0x007B}, {0xFE, 0xFE, 0x005B},
    {0xFF, 0xFF, 0x007C},
};

// --- fixed answers before any table --------------------------------------------

// The answer for a control or placeholder character: a special code, the
// glyph of the space (asked for with kUseSpace), or none (kNoFixedAnswer).
constexpr uint32_t kNoFixedAnswer = 0x10000;
// Like the value above it, this lies beyond 16 bits, so it cannot be mistaken for a glyph code.
constexpr uint32_t kUseSpace = 0x10001;

// These answers take precedence over the font: a character listed here gets the same result
// whatever the cmap says about it. UnicodeTableLookupGlyphID asks here before it reads any
// subtable.
uint32_t fixedAnswer(uint32_t c)
{
    if (c == 0x0003 || c == 0xF41B || (c >= 0xF300 && c <= 0xF32F))
        return 0xFFFD;
    if (c == 0x0009 || c == 0xF400 || c == 0xF401 || c == 0xF40E || c == 0xF600 || (c >= 0xF6FB && c <= 0xF706) ||
        (c >= 0xF7EC && c <= 0xF800) || c == 0xFFFC)
        return 1;
    switch (c) {
    case 0x000C: return 0xFFEB;
    case 0x000D: return 0xFFEC;
    case 0x00A0:
    case 0xF500:
    case 0xF504: return kUseSpace;
    case 0x00AD: return 0xFFEA;
    case 0x2002: return 0xFFF9;
    case 0x2003: return 0xFFF8;
    case 0x2009: return 0xFFF7;
    case 0x200A: return 0xFFF6;
    case 0x200B:
    case 0xFEFF: return 0xFFFC;
    case 0x2028: return 0xFFED;
    case 0x202F: return 0xFFF5;
    case 0xF40F: return 0xFFE3;
    case 0xF410: return 0xFFE4;
    case 0xF41A: return 0xFFE6;
    case 0xF501: return 0xFFE9;
    case 0xF502: return 0xFFE8;
    case 0xF503: return 0xFFE7;
    default: return kNoFixedAnswer;
    }
}

// --- reading subtables -------------------------------------------------------------

std::vector<uint16_t> readU16Array(VXFontTableSpan span, size_t offset, size_t count)
{
    // Does not check the range itself; the callers first make sure that the span holds the whole
    // array.
    std::vector<uint16_t> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = span.u16(offset + 2 * i);
    return values;
}

// The bytes a subtable says it has, limited to what the cmap holds. A
// length field that is too small to hold even the header is ignored (some
// fonts store nonsense there), and the rest of the cmap is taken.
VXFontTableSpan boundedSubtable(VXFontTableSpan subtable, size_t declaredLength, size_t minimum)
{
    if (declaredLength < minimum)
        return subtable;
    return subtable.clampedSub(0, declaredLength);
}

// The code must lie between the segment's start and end, since the subtraction below relies on it.
// Sums are cut to 16 bits, as the format's arithmetic is modulo 65536.
uint16_t format4Glyph(const VXCmapFormat4& f, uint16_t segment, uint32_t code)
{
    const uint16_t rangeOffset = f.rangeOffsetsAndGlyphs[segment];
    // No glyph array for this segment: the delta alone gives the glyph. With delta 0xFFC8, which
    // acts as -56, code 0x41 (65) gives glyph 9.
    if (rangeOffset == 0)
        return uint16_t(code + f.idDelta[segment]);
    // The offset counts bytes from its own slot, and the glyph array follows the offsets in the
    // same vector, so halving it and adding the slot number gives an index. With three segments,
    // slot 1 and offset 4 lead to 1 + 2 = 3, the first glyph after the offsets.
    const size_t index = size_t(segment) + rangeOffset / 2 + (code - f.startCode[segment]);
    if (index >= f.rangeOffsetsAndGlyphs.size())
        return kSpecialNone;
    const uint16_t entry = f.rangeOffsetsAndGlyphs[index];
    // A zero in the glyph array means the character is missing. The delta must not be added to it,
    // or it would turn into some other glyph.
    if (entry == 0)
        return kSpecialNone;
    return uint16_t(entry + f.idDelta[segment]);
}

// Remembers the segment of the last successful search, because text tends to stay within one
// range. A lookup may therefore write to the table, which is why it is not const.
uint16_t lookupFormat4(VXCmapFormat4& f, uint32_t code)
{
    if (f.segCount == 0 || code > 0xFFFF)
        return kSpecialNone;
    if (code < f.cacheFirst || code > f.cacheLast) {
        uint16_t segment = f.segCount;
        // Both branches look for the first segment whose end reaches the code. Binary search needs
        // ascending ends, so a table without them is scanned from the start.
        if (f.endCodesSorted) {
            const auto found = std::lower_bound(f.endCode.begin(), f.endCode.end(), uint16_t(code));
            segment = uint16_t(found - f.endCode.begin());
        } else {
            for (uint16_t i = 0; i < f.segCount; ++i) {
                if (f.endCode[i] >= code) {
                    segment = i;
                    break;
                }
            }
        }
        // Either the code lies beyond the last segment or it falls in the gap before the one
        // found. The cached segment is left as it was.
        if (segment >= f.segCount || f.startCode[segment] > code)
            return kSpecialNone;
        f.cacheFirst = f.startCode[segment];
        f.cacheLast = f.endCode[segment];
        f.cacheSegment = segment;
    }
    return format4Glyph(f, f.cacheSegment, code);
}

// The pairs must be sorted by code. Where a code occurs twice the first pair answers, which after
// the stable sort is the one that was added first.
uint16_t lookupPairs(const std::vector<VXCodeGlyphPair>& pairs, uint32_t code)
{
    // Pairs store 16-bit codes, so nothing above 0xFFFF can be among them.
    if (code > 0xFFFF)
        return kSpecialNone;
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), code,
                                        [](const VXCodeGlyphPair& p, uint32_t c) { return p.code < c; });
    return found != pairs.end() && found->code == code ? found->glyph : kSpecialNone;
}

uint16_t lookupGroups(const std::vector<VXCmapGroup>& groups, uint32_t code)
{
    // Finds the first group that ends at or after the code; this needs the ascending, separate
    // groups that UnicodeTableAllocateFormat12 leaves.
    const auto found = std::lower_bound(groups.begin(), groups.end(), code,
                                        [](const VXCmapGroup& g, uint32_t c) { return g.lastCode < c; });
    if (found == groups.end() || found->firstCode > code)
        return kSpecialNone;
    // Glyphs run in step with the codes: in a group from 0x1F600 whose first glyph is 500, code
    // 0x1F602 gives 502.
    return uint16_t(found->firstGlyph + (code - found->firstCode));
}

// Reads the subtable data alone, without fixed answers, stored answers or substitute characters.
uint16_t lookupInTable(VXUnicodeTable* table, uint32_t code)
{
    switch (table->kind) {
    case VXUnicodeTableFlatMac:
    case VXUnicodeTableFlatFormat4:
        return lookupPairs(table->pairs, code);
    case VXUnicodeTableFormat12:
        return lookupGroups(table->groups, code);
    case VXUnicodeTableFormat4:
        return lookupFormat4(table->format4, code);
    case VXUnicodeTableFormat4Blocked:
        // The font does map these codes, but this kind of table hides them, so they look missing.
        if (VXIsBlockedPrivateRangeCharacter(code))
            return kSpecialNone;
        return lookupFormat4(table->format4, code);
    case VXUnicodeTableFormat4Symbol:
        return lookupFormat4(table->format4, VXConvertToSymbolEncoding(code));
    case VXUnicodeTableSingleGlyph:
        return table->singleGlyph;
    case VXUnicodeTableFormat10:
        // The first test also keeps the unsigned subtraction from wrapping round for codes below
        // the start.
        if (code < table->format10FirstCode || code - table->format10FirstCode >= table->format10Glyphs.size())
            return kSpecialNone;
        return table->format10Glyphs[code - table->format10FirstCode];
    }
    return kSpecialNone;
}

// Goes through the public lookup, so a glyph reached by a fixed answer or a substitute character
// counts as present.
bool hasGlyph(VXUnicodeTable* table, uint32_t code)
{
    return UnicodeTableLookupGlyphID(table, code) != kSpecialNone;
}

// --- Macintosh subtables ----------------------------------------------------------

struct ByteGlyphs {
    // Stays false when the subtable cannot supply all 256 bytes; the glyphs are then zeros and
    // must not be used.
    bool valid = false;
    uint16_t glyphs[256] = {};
};

// The glyph of every byte of a Macintosh subtable that maps all 256 bytes:
// format 0, or format 6 starting at 0 with 256 entries.
ByteGlyphs byteGlyphsOfSubtable(VXFontTableSpan subtable, bool allowFormat6)
{
    ByteGlyphs result;
    const uint16_t format = subtable.u16(0);
    // Format 0 has a 6-byte header followed by one glyph byte per character, so 256 bytes must
    // follow offset 6.
    if (format == 0 && subtable.contains(6, 256)) {
        for (int b = 0; b < 256; ++b)
            result.glyphs[b] = subtable.u8(6 + b);
        result.valid = true;
    } else if (allowFormat6 && format == 6 && subtable.u16(6) == 0 && subtable.u16(8) == 256 &&
               subtable.contains(10, 512)) {
        // Format 6 keeps its first code at offset 6, its count at 8 and 16-bit glyphs from 10,
        // hence the 512 bytes required above.
        for (int b = 0; b < 256; ++b)
            result.glyphs[b] = subtable.u16(10 + 2 * b);
        result.valid = true;
    }
    return result;
}

// Translates each Macintosh byte to Unicode through the script's table. The pairs come out in byte
// order, so the caller must sort them before any lookup.
VXUnicodeTable* flatTableFromMacSubtable(VXFontTableSpan subtable, uint16_t format, uint16_t script)
{
    auto* table = allocateFlatCmap(256);
    table->kind = VXUnicodeTableFlatMac;
    const uint16_t* toUnicode = GetMacScriptToUnicodeTable(script);
    // A script without a byte table gives an empty table, not null, so that callers have an object
    // to work with.
    if (!toUnicode)
        return table;
    if (format == 0) {
        if (!subtable.contains(6, 256))
            return table;
        for (int b = 0; b < 256; ++b)
            table->pairs.push_back({toUnicode[b], subtable.u8(6 + b)});
    } else {
        const uint16_t firstCode = subtable.u16(6);
        const uint16_t entryCount = subtable.u16(8);
        // The count comes from the font, so reading also stops where the data ends.
        for (uint32_t i = 0; i < entryCount && subtable.contains(10 + 2 * i, 2); ++i) {
            const uint32_t byte = firstCode + i;
            // The conversion tables have 256 entries. With a first code of 0xF0 and 32 entries,
            // the 16 up to 0xFF are used and the rest dropped.
            if (byte > 0xFF)
                break;
            table->pairs.push_back({toUnicode[byte], subtable.u16(10 + 2 * i)});
        }
    }
    return table;
}

// --- choosing the subtable ------------------------------------------------------

struct EncodingRecord {
    uint16_t platform;
    uint16_t encoding;
    uint16_t format;   // 0xFFFF when the subtable lies outside the cmap
};

std::vector<EncodingRecord> encodingRecords(VXFontTableSpan cmap)
{
    std::vector<EncodingRecord> records;
    const uint16_t count = cmap.u16(2);
    // A directory that claims more records than the cmap has room for is read only as far as
    // complete 8-byte records go.
    for (size_t i = 0; i < count && cmap.contains(4 + 8 * i, 8); ++i) {
        const size_t at = 4 + 8 * i;
        const uint32_t offset = cmap.u32(at + 4);
        const uint16_t format = cmap.contains(offset, 2) ? cmap.u16(offset) : 0xFFFF;
        records.push_back({cmap.u16(at), cmap.u16(at + 2), format});
    }
    return records;
}

bool hasRecord(VXFontTableSpan cmap, uint16_t platform, uint16_t encoding)
{
    // Tells only that the directory names such a subtable, not that the subtable can be read.
    for (const EncodingRecord& r : encodingRecords(cmap)) {
        if (r.platform == platform && r.encoding == encoding)
            return true;
    }
    return false;
}

// --- repairs ----------------------------------------------------------------------------

std::vector<VXCodeGlyphPair> pairsFromBytes(const std::vector<VXHebrewBytePair>& bytes, const ByteGlyphs& glyphs,
                                            bool skipZeroGlyphs)
{
    std::vector<VXCodeGlyphPair> pairs;
    for (const VXHebrewBytePair& entry : bytes) {
        const uint16_t glyph = glyphs.glyphs[entry.byte];
        // Skipped characters are later reported as missing; kept ones map to glyph 0.
        if (skipZeroGlyphs && glyph == 0)
            continue;
        pairs.push_back({entry.codePoint, glyph});
    }
    return pairs;
}

// The table must already be flat: the sort passes over other kinds, and their lookups do not use
// the pairs.
void replacePairs(VXUnicodeTable* table, std::vector<VXCodeGlyphPair> pairs)
{
    table->pairs = std::move(pairs);
    UnicodeTableSort(table);
}

// Not the opposite of hasHebrewLetters: a font with one or two of the three letters fails both
// tests.
bool lacksHebrewLetters(VXUnicodeTable* table)
{
    return !hasGlyph(table, 0x05D0) && !hasGlyph(table, 0x05E9) && !hasGlyph(table, 0x05EA);
}

bool hasHebrewLetters(VXUnicodeTable* table)
{
    return hasGlyph(table, 0x05D0) && hasGlyph(table, 0x05E9) && hasGlyph(table, 0x05EA);
}

// The blocked code points are a problem only in a font that also maps the Hebrew letters properly.
bool CheckForIlegalPrivateRangeFont(VXUnicodeTable* table)
{
    return hasHebrewLetters(table) && UTContainsBlockedPrivateRangeCharacters(table);
}

// The font has a Macintosh Hebrew subtable, yet the chosen table reaches none of the sample
// letters, so the Hebrew can be taken from there.
bool CheckForOS7HebrewTrueType(VXUnicodeTable* table, VXFontTableSpan cmap)
{
    return hasRecord(cmap, 1, 5) && lacksHebrewLetters(table);
}

bool UnicodeTableCheckForHebrewTypeOneProblem(VXUnicodeTable* table)
{
    if (!hasHebrewLetters(table))
        return false;
    const auto glyph = [table](uint32_t c) { return UnicodeTableLookupGlyphID(table, c); };
    // Recognizes the fault by shared glyphs: three Hebrew letters draw the same glyphs as three
    // characters outside the Hebrew block. All three pairs have to agree.
    return glyph(0x05DC) == glyph(0x00CF) && glyph(0x05D7) == glyph(0x00C1) && glyph(0x05EA) == glyph(0x02D9);
}

bool CheckForUnknownType1Hebrew(VXUnicodeTable* table, VXFontTableSpan cmap, uint16_t familyResourceID)
{
    // No Hebrew can be seen in the tables here, so the family's resource number, 0x4800 to 0x49FF,
    // has to reveal it.
    return !hasGlyph(table, 0x05D0) && !hasRecord(cmap, 1, 5) && hasRecord(cmap, 1, 0) &&
           familyResourceID >= 0x4800 && familyResourceID <= 0x49FF;
}

void HackUnicodeTableForOS7HebrewTrueType(VXUnicodeTable* table, VXFontTableSpan cmap)
{
    // The Macintosh Hebrew subtable supplies the entire new mapping; whatever the table held
    // before is replaced. If that subtable cannot be used, the table stays as it was.
    const ByteGlyphs glyphs = byteGlyphsOfSubtable(GetCmapSubtable(cmap, 1, 5), true);
    if (glyphs.valid)
        replacePairs(table, pairsFromBytes(VXHebrewByteTable(), glyphs, true));
}

void HackUnicodeTableForTypeMissingGimel(VXUnicodeTable* table, VXFontTableSpan cmap)
{
    const ByteGlyphs glyphs = byteGlyphsOfSubtable(GetCmapSubtable(cmap, 1, 0), true);
    if (!glyphs.valid)
        return;
    // These two glyphs come from the existing table and overrule the byte table's values below.
    // They must be read before replacePairs discards the old mapping.
    const uint16_t dalet = UnicodeTableLookupGlyphID(table, 0x05D3);
    const uint16_t nun = UnicodeTableLookupGlyphID(table, 0x05E0);
    std::vector<VXCodeGlyphPair> pairs =
        pairsFromBytes(VXHebrewByteTableVariant(VXHebrewTableVariant::MissingGimel), glyphs, false);
    for (VXCodeGlyphPair& pair : pairs) {
        if (pair.code == 0x05D3)
            pair.glyph = dalet;
        else if (pair.code == 0x05E0)
            pair.glyph = nun;
    }
    replacePairs(table, std::move(pairs));
}

void HackUnicodeTableForPrivateHebrewLigatures(VXUnicodeTable* table, VXFontTableSpan cmap)
{
    const ByteGlyphs glyphs = byteGlyphsOfSubtable(GetCmapSubtable(cmap, 1, 5), false);
    if (!glyphs.valid)
        return;
    // These pairs are added to the mapping, not put in its place. Flattening a format 4 table has
    // already removed the blocked private codes, so the glyphs for them now come from the
    // Macintosh subtable.
    for (const VXCodeGlyphPair& pair :
         pairsFromBytes(VXHebrewByteTableVariant(VXHebrewTableVariant::Ligatures), glyphs, false))
        table->pairs.push_back(pair);
    UnicodeTableSort(table);
}

void HackUnicodeTableForUnknownType1(VXUnicodeTable* table, VXFontTableSpan cmap)
{
    // Reads the Roman subtable, since this repair is chosen only for fonts without a Hebrew one,
    // and interprets its bytes as Hebrew.
    const ByteGlyphs glyphs = byteGlyphsOfSubtable(GetCmapSubtable(cmap, 1, 0), true);
    if (glyphs.valid)
        replacePairs(table, pairsFromBytes(VXHebrewByteTableVariant(VXHebrewTableVariant::TypeOne), glyphs, true));
}

} // namespace

// --- public functions ---------------------------------------------------------------

bool VXIsBlockedPrivateRangeCharacter(uint32_t codePoint)
{
    // Binary search needs the list in ascending order, so a new code must be inserted in its
    // place. Codes in the gaps, such as 0xE813, are not blocked.
    return std::binary_search(std::begin(kBlockedPrivateRange), std::end(kBlockedPrivateRange), codePoint);
}

const std::vector<VXHebrewBytePair>& VXHebrewByteTable()
{
    // Expanded from the runs once, on first use, and shared afterwards; the entries are in
    // ascending byte order.
    static const std::vector<VXHebrewBytePair> table = [] {
        std::vector<VXHebrewBytePair> built;
        for (const ByteRun& run : kHebrewByteRuns) {
            for (int b = run.firstByte; b <= run.lastByte; ++b)
                built.push_back({uint8_t(b), uint16_t(run.firstCodePoint + (b - run.firstByte))});
        }
        return built;
    }();
    return table;
}

std::vector<VXHebrewBytePair> VXHebrewByteTableVariant(VXHebrewTableVariant variant)
{
    std::vector<VXHebrewBytePair> result;
    // Variants differ only in which bytes they leave out, so a change to the runs reaches all of
    // them. The result is a fresh copy that the caller may alter.
    for (const VXHebrewBytePair& entry : VXHebrewByteTable()) {
        bool keep = true;
        switch (variant) {
        case VXHebrewTableVariant::Full: break;
        case VXHebrewTableVariant::TypeOne: keep = entry.byte != 0x46 && entry.byte != 0x47; break;
        case VXHebrewTableVariant::MissingGimel: keep = entry.byte != 0x5B && entry.byte != 0x5C; break;
        case VXHebrewTableVariant::Ligatures: keep = (entry.byte >= 0x40 && entry.byte <= 0x60) || entry.byte == 0xC0; break;
        }
        if (keep)
            result.push_back(entry);
    }
    return result;
}

// Also serves as the answer for unreadable subtables: with no pairs it maps nothing, yet callers
// can use it like any other. The caller owns the table and releases it with UnicodeTableDispose.
VXUnicodeTable* allocateFlatCmap(size_t pairCapacity)
{
    auto* table = new VXUnicodeTable;
    table->kind = VXUnicodeTableFlatMac;
    // Reserves at most 65536 pairs, one for each 16-bit code, however large the request.
    table->pairs.reserve(std::min<size_t>(pairCapacity, 0x10000));
    return table;
}

VXUnicodeTable* UTAllocateSingleGIDTable(uint16_t glyph)
{
    auto* table = new VXUnicodeTable;
    table->kind = VXUnicodeTableSingleGlyph;
    // Subtable lookups return this glyph for every code, though control characters still get their
    // fixed answers first.
    table->singleGlyph = glyph;
    return table;
}

void UnicodeTableDispose(VXUnicodeTable* table)
{
    delete table;
}

VXUnicodeTable* UnicodeTableAllocateFormat4(VXFontTableSpan subtable, bool symbol)
{
    constexpr size_t kHeader = 14;
    if (subtable.u16(0) != 4 || !subtable.contains(0, kHeader)) {
        VXLog_imp(1, "UnicodeTableAllocateFormat4: unreadable format 4 subtable");
        return allocateFlatCmap(0);
    }
    const VXFontTableSpan body = boundedSubtable(subtable, subtable.u16(2), kHeader);
    // The field stores twice the number of segments.
    const size_t segCount = body.u16(6) / 2;
    // endCode[segCount], reservedPad, startCode, idDelta, idRangeOffset.
    const size_t endAt = kHeader;
    // The extra 2 steps over the padding word. With two segments the arrays start at 14, 20, 24
    // and 28.
    const size_t startAt = endAt + 2 * segCount + 2;
    const size_t deltaAt = startAt + 2 * segCount;
    const size_t rangeAt = deltaAt + 2 * segCount;
    // The range offsets are the last of the four arrays, so if they fit, the three before them do
    // too.
    if (!body.contains(rangeAt, 2 * segCount)) {
        VXLog_imp(1, "UnicodeTableAllocateFormat4: segments run past the subtable");
        return allocateFlatCmap(0);
    }
    auto* table = new VXUnicodeTable;
    table->kind = symbol ? VXUnicodeTableFormat4Symbol : VXUnicodeTableFormat4;
    VXCmapFormat4& f = table->format4;
    f.segCount = uint16_t(segCount);
    f.endCode = readU16Array(body, endAt, segCount);
    f.startCode = readU16Array(body, startAt, segCount);
    f.idDelta = readU16Array(body, deltaAt, segCount);
    // Reads on to the end of the subtable, so the glyph array lies directly behind the range
    // offsets. format4Glyph depends on this layout when it follows an offset.
    f.rangeOffsetsAndGlyphs = readU16Array(body, rangeAt, (body.size() - rangeAt) / 2);
    // Recorded once here so that a lookup knows whether binary search will work.
    f.endCodesSorted = std::is_sorted(f.endCode.begin(), f.endCode.end());
    if (segCount > 0) {
        // Starts the cache on the first segment, so it describes a real range before any lookup
        // has run.
        f.cacheFirst = f.startCode[0];
        f.cacheLast = f.endCode[0];
    } else {
        // An empty cache range, so that no code is taken for cached.
        f.cacheFirst = 1;
        f.cacheLast = 0;
    }
    return table;
}

VXUnicodeTable* UnicodeTableAllocateWithFormat10(VXFontTableSpan subtable)
{
    constexpr size_t kHeader = 20;
    if (subtable.u16(0) != 10 || !subtable.contains(0, kHeader))
        return allocateFlatCmap(0);
    const VXFontTableSpan body = boundedSubtable(subtable, subtable.u32(4), kHeader);
    const uint32_t count = body.u32(16);
    // The count in the font is not relied on alone: no more glyphs are read than the bytes after
    // the header hold.
    const size_t fitting = (body.size() - kHeader) / 2;
    auto* table = new VXUnicodeTable;
    table->kind = VXUnicodeTableFormat10;
    table->format10FirstCode = body.u32(12);
    table->format10Glyphs = readU16Array(body, kHeader, std::min<size_t>(count, fitting));
    return table;
}

VXUnicodeTable* UnicodeTableAllocateFormat12(VXFontTableSpan subtable)
{
    constexpr size_t kHeader = 16;
    if (subtable.u16(0) != 12 || !subtable.contains(0, kHeader))
        return allocateFlatCmap(0);
    const VXFontTableSpan body = boundedSubtable(subtable, subtable.u32(4), kHeader);
    const uint32_t count = body.u32(12);
    // A group takes 12 bytes: first code, last code and first glyph.
    const size_t fitting = (body.size() - kHeader) / 12;
    auto* table = new VXUnicodeTable;
    table->kind = VXUnicodeTableFormat12;
    std::vector<VXCmapGroup> groups;
    groups.reserve(std::min<size_t>(count, fitting));
    for (size_t i = 0; i < std::min<size_t>(count, fitting); ++i) {
        const size_t at = kHeader + 12 * i;
        const VXCmapGroup group{body.u32(at), body.u32(at + 4), body.u32(at + 8)};
        // Reversed groups and those ending beyond the last Unicode code point are left out; the
        // search could not work with them.
        if (group.firstCode <= group.lastCode && group.lastCode <= 0x10FFFF)
            groups.push_back(group);
    }
    // Groups must ascend without overlapping; a group that overlaps the one
    // before it is dropped, so that each code point has one answer.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const VXCmapGroup& a, const VXCmapGroup& b) { return a.firstCode < b.firstCode; });
    for (const VXCmapGroup& group : groups) {
        // An overlapping group goes as a whole: after 0x20 to 0x7F, a group from 0x70 to 0x90 is
        // dropped, so 0x80 to 0x90 get nothing from it.
        if (table->groups.empty() || group.firstCode > table->groups.back().lastCode)
            table->groups.push_back(group);
    }
    return table;
}

// Called twice by the flattening code: without a vector to count the pairs, then with one to store
// them. Both passes go through the same tests, so the count fits the reserved space exactly.
size_t BuildGlyphIDMappingTable_NE(const VXCmapFormat4& f, std::vector<VXCodeGlyphPair>* pairs, bool blockPrivateRange)
{
    size_t count = 0;
    // Segments ascend without overlapping in a valid table. A damaged one
    // may repeat the whole range in every segment; each code is taken from
    // the first segment that reaches it, so the pairs never outnumber the
    // code points.
    uint32_t nextCode = 0;
    for (uint16_t segment = 0; segment < f.segCount; ++segment) {
        // A segment starting at 0xFFFF is the end mark that format 4 requires, not a character.
        if (f.startCode[segment] == 0xFFFF)
            continue;
        // Example: after a segment from 0x20 to 0x40, one from 0x30 to 0x50 starts at 0x41.
        const uint32_t start = std::max<uint32_t>(f.startCode[segment], nextCode);
        const uint32_t end = std::min<uint32_t>(f.endCode[segment], 0xFFFE);
        if (start > end)
            continue;
        nextCode = end + 1;
        for (uint32_t k = start; k <= end; ++k) {
            if (blockPrivateRange && VXIsBlockedPrivateRangeCharacter(k))
                continue;
            const uint16_t glyph = format4Glyph(f, segment, k);
            // A segment that uses the glyph array may have holes; no pair is made for them, so
            // they remain missing in the flat table.
            if (f.rangeOffsetsAndGlyphs[segment] != 0 && glyph == kSpecialNone)
                continue;
            ++count;
            if (pairs)
                pairs->push_back({uint16_t(k), glyph});
        }
    }
    return count;
}

void UnicodeTableSort(VXUnicodeTable* table)
{
    // Only flat kinds answer from pairs, so there is nothing to sort in the others.
    if (!table || (table->kind != VXUnicodeTableFlatMac && table->kind != VXUnicodeTableFlatFormat4))
        return;
    // Stability matters for duplicates: the pair added first stays first, and lookupPairs returns
    // that one.
    std::stable_sort(table->pairs.begin(), table->pairs.end(),
                     [](const VXCodeGlyphPair& a, const VXCodeGlyphPair& b) { return a.code < b.code; });
}

void UnicodeTableConvertToFlatSortedFormat(VXUnicodeTable* table, bool blockPrivateRange)
{
    // Tables that are already flat pass through unchanged, and so do symbol tables, whose codes
    // are translated at lookup.
    if (!table || (table->kind != VXUnicodeTableFormat4 && table->kind != VXUnicodeTableFormat4Blocked))
        return;
    std::vector<VXCodeGlyphPair> pairs;
    pairs.reserve(BuildGlyphIDMappingTable_NE(table->format4, nullptr, blockPrivateRange));
    BuildGlyphIDMappingTable_NE(table->format4, &pairs, blockPrivateRange);
    table->kind = VXUnicodeTableFlatFormat4;
    // The segments are cleared only after the pairs have been built from them.
    table->format4 = VXCmapFormat4();
    table->pairs = std::move(pairs);
    UnicodeTableSort(table);
}

bool UTContainsBlockedPrivateRangeCharacters(VXUnicodeTable* table)
{
    for (uint16_t c : kBlockedPrivateRange) {
        // Looks directly in the subtable data, so that substitutes cannot make a blocked code seem
        // present.
        if (table && lookupInTable(table, c) != kSpecialNone)
            return true;
    }
    return false;
}

uint16_t UnicodeTableLookupGlyphID(VXUnicodeTable* table, uint32_t codePoint)
{
    if (!table)
        return kSpecialNone;
    // Stored answers already include the fixed codes and substitutes. While the list is empty, as
    // during creation, each lookup takes the long way below.
    if (codePoint < table->directGlyphs.size())
        return table->directGlyphs[codePoint];
    for (;;) {
        const uint32_t fixed = fixedAnswer(codePoint);
        if (fixed == kUseSpace) {
            // The no-break space thus gets the font's ordinary space glyph, even if the font maps
            // the no-break space to something else.
            codePoint = 0x0020;
            continue;
        }
        if (fixed != kNoFixedAnswer)
            return uint16_t(fixed);
        const uint16_t glyph = lookupInTable(table, codePoint);
        if (glyph != kSpecialNone)
            return glyph;
        // Substitutes are tried only after the font has failed to supply the character: a font
        // with its own glyph for 0x2011 keeps it, while others show the hyphen-minus.
        switch (codePoint) {
        case 0x05BE: codePoint = 0x2013; continue;   // maqaf shown as an en dash
        case 0x2010:
        case 0x2011:
        case 0x2012: codePoint = 0x002D; continue;
        case 0xFBE8: codePoint = 0xFEF3; continue;
        case 0xFBE9: codePoint = 0xFEF4; continue;
        case 0x200C:
        // The joiners use the font's glyph if there is one, and otherwise the same special code as
        // the zero-width space.
        case 0x200D: return 0xFFFC;
        default: return kSpecialNone;
        }
    }
}

// Returns false only when the directory has no readable record. Otherwise some record is chosen,
// even one whose format no reader here handles.
bool ChooseBestTable(VXFontTableSpan cmap, uint16_t* platform, uint16_t* encoding, uint16_t* format)
{
    const std::vector<EncodingRecord> records = encodingRecords(cmap);
    if (records.empty())
        return false;
    const EncodingRecord* symbol = nullptr;
    const EncodingRecord* format12 = nullptr;
    const EncodingRecord* unicode4 = nullptr;
    const EncodingRecord* windows4 = nullptr;
    const EncodingRecord* unicode10 = nullptr;
    const EncodingRecord* macOther = nullptr;
    const EncodingRecord* macRoman = nullptr;
    for (const EncodingRecord& r : records) {
        const bool macFormat = r.format == 0 || r.format == 6;
        // The first symbol record is kept, whereas for the other kinds below a later record
        // replaces an earlier one.
        if (r.platform == 3 && r.encoding == 0 && r.format == 4 && !symbol)
            symbol = &r;
        if (r.format == 12)
            format12 = &r;
        if (r.platform == 0 && r.format == 4)
            unicode4 = &r;
        if (r.platform == 3 && r.encoding == 1 && r.format == 4)
            windows4 = &r;
        if (r.platform == 0 && r.format == 10)
            unicode10 = &r;
        if (r.platform == 1 && r.encoding != 0 && macFormat)
            macOther = &r;
        if (r.platform == 1 && r.encoding == 0 && macFormat)
            macRoman = &r;
    }
    const EncodingRecord* chosen = nullptr;
    // A symbol subtable goes before all others unless the font also has a Macintosh subtable for a
    // script other than Roman; then the ranking below decides.
    if (symbol && !macOther)
        chosen = symbol;
    // The order of this list is the ranking, and the first entry that is not null wins. The first
    // record closes the list, so the choice can never end up null.
    for (const EncodingRecord* candidate : {format12, unicode4, windows4, unicode10, macOther, macRoman, &records.front()}) {
        if (!chosen)
            chosen = candidate;
    }
    *platform = chosen->platform;
    *encoding = chosen->encoding;
    *format = chosen->format;
    return true;
}

VXFontTableSpan GetCmapSubtable(VXFontTableSpan cmap, uint16_t platform, uint16_t encoding)
{
    const uint16_t count = cmap.u16(2);
    for (size_t i = 0; i < count && cmap.contains(4 + 8 * i, 8); ++i) {
        const size_t at = 4 + 8 * i;
        // The first record with this pair of numbers is used. Without one the result is an empty
        // span, which the readers reject by their length checks.
        if (cmap.u16(at) == platform && cmap.u16(at + 2) == encoding)
            return cmap.from(cmap.u32(at + 4));
    }
    return {};
}

// Null means that the script's bytes cannot be translated here; flatTableFromMacSubtable then
// returns a table without pairs.
const uint16_t* GetMacScriptToUnicodeTable(uint16_t macScript)
{
    // Macintosh script codes with a single-byte table of ours.
    switch (macScript) {
    case 0: return VXEncodingTableForValue(VXEncodingMacRoman);
    case 4: return VXEncodingTableForValue(VXEncodingMacArabic);
    case 5: return VXEncodingTableForValue(VXEncodingMacHebrew);
    case 6: return VXEncodingTableForValue(VXEncodingMacGreek);
    case 7: return VXEncodingTableForValue(VXEncodingMacCyrillic);
    case 29: return VXEncodingTableForValue(VXEncodingMacCentralEuropean);
    default: return nullptr;
    }
}

void HackUnicodeTableIfNeeded(VXUnicodeTable* table, VXFontTableSpan cmap, uint16_t familyResourceID)
{
    if (!table)
        return;
    const VXUnicodeTableKind kind = table->kind;
    // Format 10, format 12, symbol and single-glyph tables are left as they are.
    if (kind != VXUnicodeTableFlatMac && kind != VXUnicodeTableFlatFormat4 && kind != VXUnicodeTableFormat4 &&
        kind != VXUnicodeTableFormat4Blocked)
        return;
    // Comes before the other checks so that they, and all later lookups, no longer see the blocked
    // codes.
    if (table->kind == VXUnicodeTableFormat4 && CheckForIlegalPrivateRangeFont(table))
        table->kind = VXUnicodeTableFormat4Blocked;

    enum class Repair { None, OS7Hebrew, TypeOne, Ligatures, UnknownType1 };
    Repair repair = Repair::None;
    // The order of these tests matters. The first and third both need a Macintosh Hebrew subtable,
    // and only the missing letters tell them apart. A Type 1 problem without a Roman subtable ends
    // the search with no repair.
    if (CheckForOS7HebrewTrueType(table, cmap))
        repair = Repair::OS7Hebrew;
    else if (UnicodeTableCheckForHebrewTypeOneProblem(table))
        repair = hasRecord(cmap, 1, 0) ? Repair::TypeOne : Repair::None;
    else if (hasRecord(cmap, 1, 5))   // a regular TrueType font with Hebrew
        repair = Repair::Ligatures;
    else if (CheckForUnknownType1Hebrew(table, cmap, familyResourceID))
        repair = Repair::UnknownType1;
    if (repair == Repair::None)
        return;

    // The repairs edit the list of pairs, so the table has to be flat first.
    UnicodeTableConvertToFlatSortedFormat(table, true);
    switch (repair) {
    case Repair::OS7Hebrew: HackUnicodeTableForOS7HebrewTrueType(table, cmap); break;
    case Repair::TypeOne: HackUnicodeTableForTypeMissingGimel(table, cmap); break;
    case Repair::Ligatures: HackUnicodeTableForPrivateHebrewLigatures(table, cmap); break;
    case Repair::UnknownType1: HackUnicodeTableForUnknownType1(table, cmap); break;
    case Repair::None: break;
    }
}

VXUnicodeTable* UnicodeTableCreateFromCmap(VXFontTableSpan cmap, uint16_t familyResourceID)
{
    uint16_t platform = 0, encoding = 0, chosenFormat = 0;
    // An empty cmap gives null, but one without usable records gives an empty table.
    if (cmap.empty() || !ChooseBestTable(cmap, &platform, &encoding, &chosenFormat))
        return cmap.empty() ? nullptr : allocateFlatCmap(0);
    const VXFontTableSpan subtable = GetCmapSubtable(cmap, platform, encoding);
    VXUnicodeTable* table = nullptr;
    // The format is read again from the subtable found; one too short to hold it becomes 0xFFFF
    // and takes the default branch.
    switch (subtable.contains(0, 2) ? subtable.u16(0) : 0xFFFF) {
    case 4: table = UnicodeTableAllocateFormat4(subtable, platform == 3 && encoding == 0); break;
    case 10: table = UnicodeTableAllocateWithFormat10(subtable); break;
    case 12: table = UnicodeTableAllocateFormat12(subtable); break;
    case 0:
    case 6:
        // Only Macintosh subtables have the byte tables needed for these formats; under other
        // platforms they give an empty table.
        if (platform == 1) {
            table = flatTableFromMacSubtable(subtable, subtable.u16(0), encoding);
            UnicodeTableSort(table);
            break;
        }
        [[fallthrough]];
    default:
        table = allocateFlatCmap(0);
        break;
    }
    // Must run before the stored answers are computed, or the low codes would keep the glyphs from
    // before the repair.
    HackUnicodeTableIfNeeded(table, cmap, familyResourceID);
    // The table no longer changes: the direct answers can be worked out.
    std::vector<uint16_t> direct(VXUnicodeTableDirectCount);
    // The table's own list is still empty here, so these lookups do the full search. The results
    // go in with one move afterwards; filling the list in place would make lookups read unfinished
    // entries.
    for (uint32_t c = 0; c < VXUnicodeTableDirectCount; ++c)
        direct[c] = UnicodeTableLookupGlyphID(table, c);
    table->directGlyphs = std::move(direct);
    return table;
}

// Null means no font or no cmap. The table copies the values it needs, so it does not depend on
// the span afterwards, and the caller owns it.
VXUnicodeTable* UnicodeTableCreate(const VXPlatformFont* font)
{
    if (!font)
        return nullptr;
    const VXFontTableSpan cmap = font->tableSpan(VXFontTag("cmap"));
    if (cmap.empty())
        return nullptr;
    return UnicodeTableCreateFromCmap(cmap, font->getFontFamilyResourceID());
}
