// The character-to-glyph table: which subtable is chosen, the fixed answers
// and fallbacks of the lookup, and the repairs of Hebrew tables, on cmaps
// written byte by byte.
#include "typesetting/tests/FontTestSupport.h"

#include "typesetting/fonts/VXUnicodeTable.h"

#include <memory>
#include <set>

namespace {

using TablePtr = std::unique_ptr<VXUnicodeTable, void (*)(VXUnicodeTable*)>;

TablePtr tableFromCmap(const BigEndian& cmap, uint16_t familyID = 0)
{
    return TablePtr(UnicodeTableCreateFromCmap(cmap.span(), familyID), UnicodeTableDispose);
}

uint16_t glyphIn(const TablePtr& table, uint32_t c)
{
    return UnicodeTableLookupGlyphID(table.get(), c);
}

// Latin letters A-Z at glyphs 1-26 and the space at 30.
BigEndian latinFormat4()
{
    return format4({{0x20, 0x20, uint16_t(30 - 0x20)}, {0x41, 0x5A, uint16_t(1 - 0x41)}});
}

TEST(CmapChoice, FormatTwelveWinsOverWindowsFormatFour)
{
    const auto table = tableFromCmap(cmapTable({{3, 1, latinFormat4()}, {3, 10, format12({{0x41, 0x5A, 100}, {0x1F600, 0x1F600, 7}})}}));
    EXPECT_EQ(table->kind, VXUnicodeTableFormat12);
    EXPECT_EQ(glyphIn(table, 'A'), 100);
    EXPECT_EQ(glyphIn(table, 0x1F600), 7);
    EXPECT_EQ(glyphIn(table, 0x1F601), VXNoGlyph);
}

TEST(CmapChoice, SymbolFontLooksUpThroughThePrivateArea)
{
    const auto table = tableFromCmap(cmapTable({{3, 0, format4({{0xF041, 0xF042, uint16_t(5 - 0xF041)}})}}));
    EXPECT_EQ(table->kind, VXUnicodeTableFormat4Symbol);
    EXPECT_EQ(glyphIn(table, 'A'), 5);
    EXPECT_EQ(glyphIn(table, 'B'), 6);
}

TEST(CmapChoice, SymbolSubtableGivesWayToAMacintoshScriptSubtable)
{
    const auto table = tableFromCmap(cmapTable({{3, 0, format4({{0xF041, 0xF041, 1}})}, {1, 5, format0({{0xE0, 9}})}}));
    EXPECT_EQ(table->kind, VXUnicodeTableFlatMac);
    EXPECT_EQ(glyphIn(table, 0x05D0), 9);   // byte 0xE0 of Mac Hebrew is alef
}

TEST(CmapChoice, MacintoshRomanTableIsSortedByCodePoint)
{
    // Byte order is not code point order above 0x7F: 0xA5 is U+2022, 0xA1 U+00B0.
    const auto table = tableFromCmap(cmapTable({{1, 0, format0({{0x41, 1}, {0xA5, 2}, {0xA1, 3}})}}));
    EXPECT_EQ(glyphIn(table, 'A'), 1);
    EXPECT_EQ(glyphIn(table, 0x2022), 2);
    EXPECT_EQ(glyphIn(table, 0x00B0), 3);
    EXPECT_TRUE(std::is_sorted(table->pairs.begin(), table->pairs.end(),
                               [](auto& a, auto& b) { return a.code < b.code; }));
}

TEST(CmapChoice, NoEncodingRecordsGiveAnEmptyTableAndNoCmapNone)
{
    const auto empty = tableFromCmap(BigEndian().u16(0).u16(0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(glyphIn(empty, 'A'), VXNoGlyph);
    EXPECT_EQ(UnicodeTableCreateFromCmap(VXFontTableSpan(), 0), nullptr);
    EXPECT_EQ(UnicodeTableLookupGlyphID(nullptr, 'A'), VXNoGlyph);
}

TEST(CmapLookup, FixedAnswersComeBeforeTheTable)
{
    // The font maps the em space to a glyph of its own; the lookup still
    // answers the generator's fixed em space.
    const auto table = tableFromCmap(cmapTable({{3, 1, format4({{0x20, 0x20, uint16_t(30 - 0x20)},
                                                       {0x2003, 0x2003, uint16_t(40 - 0x2003)}})}}));
    const std::pair<uint32_t, uint16_t> cases[] = {
        {0x00A0, 30}, {0xF500, 30}, {0x2003, 0xFFF8}, {0x2002, 0xFFF9}, {0x0009, 1},      {0xFFFC, 1},
        {0x0003, 0xFFFD}, {0xF310, 0xFFFD}, {0x000D, 0xFFEC}, {0x2028, 0xFFED}, {0x00AD, 0xFFEA}, {0xFEFF, 0xFFFC},
        {0xF40F, 0xFFE3}, {0xF41A, 0xFFE6}, {0xF503, 0xFFE7}, {0xF7FF, 1},
    };
    for (auto [code, expected] : cases)
        EXPECT_EQ(glyphIn(table, code), expected) << std::hex << code;
}

TEST(CmapLookup, MissingCharactersFallBackToTheirStandIns)
{
    const auto table = tableFromCmap(cmapTable({{3, 1, format4({{0x2D, 0x2D, uint16_t(3 - 0x2D)},
                                                       {0x2013, 0x2013, uint16_t(4 - 0x2013)},
                                                       {0xFEF3, 0xFEF4, uint16_t(5 - 0xFEF3)}})}}));
    EXPECT_EQ(glyphIn(table, 0x05BE), 4);   // maqaf as an en dash
    EXPECT_EQ(glyphIn(table, 0x2011), 3);
    EXPECT_EQ(glyphIn(table, 0xFBE9), 6);
    EXPECT_EQ(glyphIn(table, 0x200D), 0xFFFC);
    EXPECT_EQ(glyphIn(table, 0x2014), VXNoGlyph);
}

TEST(CmapLookup, FormatFourGlyphArrayAndCacheAcrossSegments)
{
    // Segment 0x61-0x63 through the glyph array (0x62 has entry 0: no glyph),
    // segment 0x41-0x42 by delta; lookups alternate so the cache moves.
    BigEndian t;
    const uint16_t segCount = 3;
    t.u16(4).u16(0).u16(0).u16(segCount * 2).u16(0).u16(0).u16(0);
    t.u16(0x42).u16(0x63).u16(0xFFFF).u16(0);
    t.u16(0x41).u16(0x61).u16(0xFFFF);
    t.u16(uint16_t(10 - 0x41)).u16(0).u16(1);
    t.u16(0).u16(4).u16(0);          // segment 1: its glyph array starts right after the offsets
    t.u16(20).u16(0).u16(22);        // glyphs of 0x61, 0x62, 0x63
    t.setU16(2, uint16_t(t.size()));
    const auto table = tableFromCmap(cmapTable({{3, 1, t}}));
    EXPECT_EQ(glyphIn(table, 0x61), 20);
    EXPECT_EQ(glyphIn(table, 0x41), 10);
    EXPECT_EQ(glyphIn(table, 0x63), 22);
    EXPECT_EQ(glyphIn(table, 0x62), VXNoGlyph);
    EXPECT_EQ(glyphIn(table, 0x42), 11);
    EXPECT_EQ(glyphIn(table, 0x50), VXNoGlyph);

    VXUnicodeTable* flat = UnicodeTableCreateFromCmap(cmapTable({{3, 1, t}}).span(), 0);
    UnicodeTableConvertToFlatSortedFormat(flat, false);
    EXPECT_EQ(flat->kind, VXUnicodeTableFlatFormat4);
    EXPECT_EQ(flat->pairs.size(), 4u);
    EXPECT_EQ(UnicodeTableLookupGlyphID(flat, 0x63), 22);
    UnicodeTableDispose(flat);
}

// Hebrew letters alef-tav at glyphs 50-76 and the space.
BigEndian hebrewFormat4(std::vector<Segment> extra = {})
{
    std::vector<Segment> segments = {{0x20, 0x20, uint16_t(30 - 0x20)}, {0x05D0, 0x05EA, uint16_t(50 - 0x05D0)}};
    segments.insert(segments.end(), extra.begin(), extra.end());
    return format4(segments);
}

TEST(CmapRepair, HebrewFontHidesItsPrivateLigatureCodes)
{
    const auto table = tableFromCmap(cmapTable({{3, 1, hebrewFormat4({{0xE802, 0xE805, uint16_t(90 - 0xE802)}})}}));
    EXPECT_EQ(table->kind, VXUnicodeTableFormat4Blocked);
    EXPECT_EQ(glyphIn(table, 0xE802), VXNoGlyph);
    EXPECT_EQ(glyphIn(table, 0x05D0), 50);
}

TEST(CmapRepair, OldHebrewTrueTypeTakesItsLettersFromTheByteTable)
{
    // The Unicode subtable has no Hebrew; the Macintosh Hebrew one has the
    // letters at the old layout's bytes (0xE0 alef, 0xF9 shin, 0xFA tav).
    const auto table = tableFromCmap(cmapTable({{3, 1, latinFormat4()}, {1, 5, format0({{0xE0, 7}, {0xF9, 8}, {0xFA, 9}, {0x40, 11}})}}));
    EXPECT_EQ(glyphIn(table, 0x05D0), 7);
    EXPECT_EQ(glyphIn(table, 0x05E9), 8);
    EXPECT_EQ(glyphIn(table, 0xE818), 11);
    EXPECT_EQ(glyphIn(table, 'A'), VXNoGlyph);    // the table is replaced, not extended
    EXPECT_EQ(glyphIn(table, 0x05D1), VXNoGlyph); // byte glyph 0 is left out
}

TEST(CmapRepair, HebrewTypeOneProblemTakesTheMissingGimelTable)
{
    // A table whose lamed, het and tav share glyphs with Latin letters, the
    // sign of the old Type 1 Hebrew fonts.
    const auto table = tableFromCmap(cmapTable(
        {{3, 1, format4({{0xC1, 0xC1, uint16_t(61 - 0xC1)}, {0xCF, 0xCF, uint16_t(62 - 0xCF)},
                         {0x02D9, 0x02D9, uint16_t(63 - 0x02D9)}, {0x05D0, 0x05D0, uint16_t(70 - 0x05D0)},
                         {0x05D3, 0x05D3, uint16_t(73 - 0x05D3)}, {0x05D7, 0x05D7, uint16_t(61 - 0x05D7)},
                         {0x05DC, 0x05DC, uint16_t(62 - 0x05DC)}, {0x05E0, 0x05E0, uint16_t(80 - 0x05E0)},
                         {0x05E9, 0x05E9, uint16_t(81 - 0x05E9)}, {0x05EA, 0x05EA, uint16_t(63 - 0x05EA)}})},
         {1, 0, format0({{0xE0, 100}, {0xE3, 103}, {0xF0, 110}, {0xE7, 107}, {0x5B, 99}})}}));
    EXPECT_EQ(glyphIn(table, 0x05D0), 100);
    EXPECT_EQ(glyphIn(table, 0x05D7), 107);
    EXPECT_EQ(glyphIn(table, 0x05D3), 73);   // dalet and nun keep what the old table gave
    EXPECT_EQ(glyphIn(table, 0x05E0), 80);
    EXPECT_EQ(glyphIn(table, 0xE831), VXNoGlyph);   // byte 0x5B is not in the missing-gimel table
}

TEST(CmapRepair, RegularHebrewTrueTypeGainsItsLigaturesFromTheMacintoshSubtable)
{
    const auto table = tableFromCmap(cmapTable({{3, 1, hebrewFormat4()}, {1, 5, format0({{0x40, 21}, {0x5E, 22}, {0xC0, 23}})}}));
    EXPECT_EQ(table->kind, VXUnicodeTableFlatFormat4);
    EXPECT_EQ(glyphIn(table, 0xE818), 21);
    EXPECT_EQ(glyphIn(table, 0xE803), 22);
    EXPECT_EQ(glyphIn(table, 0xE804), 23);
    EXPECT_EQ(glyphIn(table, 0x05D0), 50);
}

TEST(CmapRepair, UnknownTypeOneHebrewNeedsAHebrewFamilyID)
{
    const BigEndian cmap = cmapTable({{3, 1, latinFormat4()}, {1, 0, format0({{0xE0, 7}, {0x46, 8}})}});
    EXPECT_EQ(glyphIn(tableFromCmap(cmap, 0), 0x05D0), VXNoGlyph);   // our fonts have no family ID
    const auto repaired = tableFromCmap(cmap, 0x4810);
    EXPECT_EQ(glyphIn(repaired, 0x05D0), 7);
    EXPECT_EQ(glyphIn(repaired, 0xE812), VXNoGlyph);   // byte 0x46 is not in the Type 1 table
}

TEST(HebrewByteTable, HoldsTheOldLayoutAndItsVariants)
{
    const auto& full = VXHebrewByteTable();
    EXPECT_EQ(full.size(), 148u);
    EXPECT_EQ(VXHebrewByteTableVariant(VXHebrewTableVariant::TypeOne).size(), 146u);
    EXPECT_EQ(VXHebrewByteTableVariant(VXHebrewTableVariant::MissingGimel).size(), 146u);
    std::set<uint32_t> ligatureCodes;
    for (const auto& entry : VXHebrewByteTableVariant(VXHebrewTableVariant::Ligatures))
        ligatureCodes.insert(entry.codePoint);
    std::set<uint32_t> blocked;
    for (uint32_t c = 0xE800; c < 0xE840; ++c) {
        if (VXIsBlockedPrivateRangeCharacter(c))
            blocked.insert(c);
    }
    EXPECT_EQ(blocked.size(), 34u);
    EXPECT_EQ(ligatureCodes, blocked);
    std::set<uint8_t> bytes;
    for (const auto& entry : full)
        bytes.insert(entry.byte);
    EXPECT_EQ(bytes.size(), full.size());   // each byte once
    const std::pair<uint8_t, uint16_t> spotChecks[] = {{0xA6, 0x20AA}, {0xE0, 0x05D0}, {0xFA, 0x05EA}, {0xFF, 0x007C},
                                                       {0xC1, 0x201E}, {0x67, 0xFB2C}, {0xDF, 0x05B3}};
    for (auto [byte, code] : spotChecks) {
        const auto found = std::find_if(full.begin(), full.end(), [byte = byte](auto& e) { return e.byte == byte; });
        ASSERT_NE(found, full.end());
        EXPECT_EQ(found->codePoint, code);
    }
}

} // namespace
