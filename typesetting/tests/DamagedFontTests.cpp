// Damaged font tables: every reader checks each offset, count and length
// against the bytes it was given, so damage gives an empty or repaired
// answer, never a read outside the table (this suite runs under the address
// sanitizer, which turns such a read into a failure).
#include "typesetting/tests/FontTestSupport.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontTables.h"
#include "typesetting/fonts/VXKern.h"
#include "typesetting/testing/SFNTFile.h"
#include "typesetting/fonts/VXUnicodeTable.h"
#include "typesetting/opentype/VXOTLayoutTable.h"

#include <functional>

namespace {

// Every damaged byte string is handed over in a buffer of exactly its size.
struct Exact {
    // A copied vector is normally allocated without the spare capacity of one that grew, so a read
    // one byte past the end leaves the allocation instead of landing in unused room.
    explicit Exact(const BigEndian& b) : bytes(b.bytes) {}
    std::vector<uint8_t> bytes;
    // The span borrows the bytes. An Exact made inside a call lives until the end of that
    // statement, so what is built from it may be used later only if it keeps its own copy.
    VXFontTableSpan span() const { return VXFontTableSpan(bytes.data(), bytes.size()); }
};

uint16_t glyphOf(const BigEndian& cmap, uint32_t c)
{
    const Exact exact(cmap);
    VXUnicodeTable* table = UnicodeTableCreateFromCmap(exact.span(), 0x4801);
    // Lookup takes a null table as well and answers VXNoGlyph, so a cmap that was rejected
    // outright needs no branch here.
    const uint16_t glyph = UnicodeTableLookupGlyphID(table, c);
    UnicodeTableDispose(table);
    return glyph;
}

struct DamagedCmap {
    const char* what;
    // A function and not ready bytes, so that a case can build a good table, overwrite one field
    // in it and hand over the result.
    std::function<BigEndian()> bytes;
    uint32_t codePoint;
    uint16_t expected;
};

// Works on a copy and only shortens: without the minimum, a larger size would pad the table with
// zeros.
BigEndian truncated(BigEndian b, size_t keep)
{
    b.bytes.resize(std::min(keep, b.bytes.size()));
    return b;
}

// The expected glyph tells rejection from repair. VXNoGlyph means that nothing usable was found
// for the character; any other value is what the bytes really present still give.
TEST(DamagedFonts, CmapsAreRejectedOrRepaired)
{
    const DamagedCmap cases[] = {
        {"header only, records missing", [] { return BigEndian().u16(0).u16(40); }, 'A', VXNoGlyph},
        {"subtable offset past the end", [] { return BigEndian().u16(0).u16(1).u16(3).u16(1).u32(0xFFFFFF00); }, 'A', VXNoGlyph},
        {"subtable offset overflowing", [] { return BigEndian().u16(0).u16(1).u16(3).u16(1).u32(0xFFFFFFFF); }, 'A', VXNoGlyph},
        {"format 4 cut inside its segments",
         [] { return truncated(cmapTable({{3, 1, format4({{0x41, 0x5A, 1}})}}), 30); }, 'A', VXNoGlyph},
        {"format 4 segment count far beyond its bytes",
         [] {
             BigEndian t = format4({{0x41, 0x5A, uint16_t(1 - 0x41)}});
             // Offset 6 holds twice the segment count, so this claims 32,767 segments, whose
             // arrays would run far past the table. The next case puts 3 there, which is twice no
             // whole number.
             t.setU16(6, 0xFFFE);
             return cmapTable({{3, 1, t}});
         },
         'A', VXNoGlyph},
        {"format 4 odd segment count",
         [] {
             BigEndian t = format4({{0x41, 0x5A, uint16_t(1 - 0x41)}});
             t.setU16(6, 3);
             return cmapTable({{3, 1, t}});
         },
         'A', VXNoGlyph},
        {"format 4 length larger than the table",
         [] {
             BigEndian t = format4({{0x41, 0x5A, uint16_t(1 - 0x41)}});
             // Offset 2 is the subtable's length. Whether it is far too large, as here, or smaller
             // than the header, as in the next case, the segments are still read: the delta 1 -
             // 0x41 takes B, 0x42, to glyph 2.
             t.setU16(2, 0xFFF0);
             return cmapTable({{3, 1, t}});
         },
         'B', 2},
        {"format 4 length smaller than its header",
         [] {
             BigEndian t = format4({{0x41, 0x5A, uint16_t(1 - 0x41)}});
             t.setU16(2, 4);
             return cmapTable({{3, 1, t}});
         },
         'B', 2},
        {"format 4 range offset past the glyph array",
         [] {
             BigEndian t = format4({{0x41, 0x5A, 0}});
             t.setU16(t.size() - 4, 0xFFF0);   // idRangeOffset of the first segment
             return cmapTable({{3, 1, t}});
         },
         'Z', VXNoGlyph},
        {"format 4 end codes out of order",
         [] {
             // The first end code not below 0x25 is 0x5A, and its segment starts at 0x41, so the
             // answer is no glyph, although the second segment covers 0x20 to 0x30.
             BigEndian t;
             t.u16(4).u16(0).u16(0).u16(6).u16(0).u16(0).u16(0);
             t.u16(0x5A).u16(0x30).u16(0xFFFF).u16(0);
             t.u16(0x41).u16(0x20).u16(0xFFFF);
             t.u16(uint16_t(1 - 0x41)).u16(uint16_t(40 - 0x20)).u16(1);
             t.u16(0).u16(0).u16(0);
             t.setU16(2, uint16_t(t.size()));
             return cmapTable({{3, 1, t}});
         },
         0x25, VXNoGlyph},
        {"format 12 group count beyond its bytes",
         [] {
             BigEndian t = format12({{0x41, 0x5A, 1}});
             // These four bytes are the group count. At 12 bytes a group, 0xFFFFFFFF groups do not
             // fit in 32 bits, so the count has to be limited by the bytes at hand. The one real
             // group still gives C, two after A, glyph 3.
             t.bytes[12] = 0xFF; t.bytes[13] = 0xFF; t.bytes[14] = 0xFF; t.bytes[15] = 0xFF;
             return cmapTable({{3, 10, t}});
         },
         'C', 3},
        {"format 12 overlapping groups: the later one is dropped",
         [] { return cmapTable({{3, 10, format12({{0x41, 0x50, 10}, {0x45, 0x60, 100}})}}); }, 0x46, 15},
        {"format 12 overlapping groups: codes only the dropped group had",
         [] { return cmapTable({{3, 10, format12({{0x41, 0x50, 10}, {0x45, 0x60, 100}})}}); }, 0x55, VXNoGlyph},
        {"format 12 group with first above last",
         [] { return cmapTable({{3, 10, format12({{0x50, 0x41, 10}, {0x61, 0x61, 5}})}}); }, 0x61, 5},
        {"format 12 groups out of order",
         [] { return cmapTable({{3, 10, format12({{0x61, 0x62, 5}, {0x41, 0x42, 9}})}}); }, 0x42, 10},
        {"format 12 codes beyond Unicode",
         [] { return cmapTable({{3, 10, format12({{0x110000, 0xFFFFFFFF, 5}})}}); }, 0x110001, VXNoGlyph},
        {"format 10 count beyond its bytes",
         [] {
             BigEndian t;
             // The 20-byte header is followed by two glyphs, for A and B, whatever the count says.
             // B is answered with 8, and the next case asks the same table for C, the first code
             // past the end.
             t.u16(10).u16(0).u32(24).u32(0).u32(0x41).u32(0x7FFFFFFF).u16(7).u16(8);
             return cmapTable({{0, 3, t}});
         },
         'B', 8},
        {"format 10 past its glyphs",
         [] {
             BigEndian t;
             t.u16(10).u16(0).u32(24).u32(0).u32(0x41).u32(0x7FFFFFFF).u16(7).u16(8);
             return cmapTable({{0, 3, t}});
         },
         'C', VXNoGlyph},
        {"Macintosh format 6 entry count beyond its bytes",
         [] {
             BigEndian t;
             // The count of 0xFFFF is cut down to the two glyphs that follow, so B, the second
             // code from 0x41, gives 4.
             t.u16(6).u16(14).u16(0).u16(0x41).u16(0xFFFF).u16(3).u16(4);
             return cmapTable({{1, 0, t}});
         },
         'B', 4},
        {"Macintosh format 6 running past byte 0xFF",
         [] {
             BigEndian t;
             // Four entries starting at byte 0xFE would reach 0x101, but byte codes end at 0xFF.
             // The second entry, 4, belongs to byte 0xFF and the last two have no byte.
             t.u16(6).u16(0).u16(0).u16(0xFE).u16(4).u16(3).u16(4).u16(5).u16(6);
             return cmapTable({{1, 0, t}});
         },
         0x02C7, 4},   // byte 0xFF of Mac Roman
        {"Macintosh format 0 cut short", [] { return truncated(cmapTable({{1, 0, format0({{0x41, 3}})}}), 40); }, 'A', VXNoGlyph},
        {"Hebrew repair with a cut Macintosh Hebrew subtable",
         [] { return truncated(cmapTable({{3, 1, format4({{0x41, 0x5A, uint16_t(1 - 0x41)}})}, {1, 5, format0({{0xE0, 7}})}}), 0); }, 0x05D0,
         VXNoGlyph},
    };
    for (const DamagedCmap& c : cases)
        EXPECT_EQ(glyphOf(c.bytes(), c.codePoint), c.expected) << c.what;
}

TEST(DamagedFonts, HebrewRepairsReadOnlyWhatTheMacintoshSubtablesHold)
{
    // The Macintosh Hebrew subtable stops after its header: the repairs
    // leave the table as it was.
    BigEndian cmap = cmapTable({{3, 1, format4({{0x41, 0x5A, uint16_t(1 - 0x41)}})}, {1, 5, format0({{0xE0, 7}})}});
    // A format 0 subtable is a 6-byte header and 256 glyph bytes. Taking 250 away leaves glyphs
    // for bytes 0 to 5, so 0xE0, the alef, is out of reach.
    cmap.bytes.resize(cmap.size() - 250);
    // A repair that finds nothing must not replace the table: the Latin letters are still there.
    EXPECT_EQ(glyphOf(cmap, 'A'), 1);
    EXPECT_EQ(glyphOf(cmap, 0x05D0), VXNoGlyph);
}

// Flattening (done by the Hebrew repairs) takes each code point once, from
// the first segment that reaches it, however often a damaged table repeats
// the whole range.
TEST(DamagedFonts, FormatFourSegmentsRepeatingTheWholeRangeFlattenOnce)
{
    // Taken segment by segment, 4,000 copies of nearly the whole range would come to some 262
    // million pairs.
    std::vector<Segment> segments(4000, Segment{0x0000, 0xFFFE, 5});
    // This segment stands first so that it, and not the wide ones behind it, answers for the codes
    // up to U+05EA.
    segments.insert(segments.begin(), Segment{0x05D0, 0x05EA, uint16_t(50 - 0x05D0)});
    const BigEndian cmap = cmapTable({{3, 1, format4(segments)}, {1, 5, format0({{0x40, 21}})}});
    VXUnicodeTable* table = UnicodeTableCreateFromCmap(Exact(cmap).span(), 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, VXUnicodeTableFlatFormat4);
    EXPECT_LE(table->pairs.size(), 0x10000u);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table, 0x05D0), 50);
    // Below the first segment's end only that segment counts, as in the lookup.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table, 'A'), VXNoGlyph);
    // U+0600 lies past the end of the first segment, so the first wide one answers and adds its
    // delta of 5.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table, 0x0600), 0x0600 + 5);
    // The wide segment also reaches U+E818 and would give 0xE818 + 5, but the glyph of the
    // Macintosh byte 0x40 takes precedence.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table, 0xE818), 21);
    UnicodeTableDispose(table);
}

struct DamagedKern {
    const char* what;
    std::function<BigEndian()> bytes;
    uint16_t left, right;
    int16_t expected;
};

// The length and the pair count are written as given, not computed, so that a case can misstate
// them. The true length is 14 bytes of header plus 6 per pair: 20 for one pair and 26 for two.
BigEndian oldKernSubtable(uint16_t length, uint16_t coverage, uint16_t pairCount,
                          std::vector<std::tuple<uint16_t, uint16_t, int16_t>> pairs)
{
    BigEndian t;
    t.u16(0).u16(length).u16(coverage).u16(pairCount).u16(0).u16(0).u16(0);
    for (auto [l, r, v] : pairs) t.u16(l).u16(r).u16(uint16_t(v));
    return t;
}

TEST(DamagedFonts, KernTablesAreRejectedOrRepaired)
{
    const DamagedKern cases[] = {
        {"three bytes", [] { return BigEndian().u16(0).u8(1); }, 1, 2, 0},
        {"table count beyond its subtables",
         [] { return BigEndian().u16(0).u16(500).append(oldKernSubtable(20, 1, 1, {{1, 2, -30}})); }, 1, 2, -30},
        {"pair count beyond the table",
         [] { return BigEndian().u16(0).u16(1).append(oldKernSubtable(20, 1, 0xFFFF, {{1, 2, -30}})); }, 1, 2, -30},
        {"subtable length 0 has no pairs and ends the list",
         [] {
             // A length of 0 gives no way to reach the next subtable, as stepping by it would stay
             // in place. Neither the -30 here nor the -5 behind it may show up.
             return BigEndian().u16(0).u16(2).append(oldKernSubtable(0, 1, 1, {{1, 2, -30}}))
                 .append(oldKernSubtable(20, 1, 1, {{1, 2, -5}}));
         },
         1, 2, 0},
        {"subtable length past the end",
         [] { return BigEndian().u16(0).u16(2).append(oldKernSubtable(0xFFF0, 1, 1, {{1, 2, -30}})); }, 1, 2, -30},
        {"wrapped 16-bit length of a large last subtable",
         [] {
             // The subtable really takes 26 bytes. One larger than 65,535 bytes cannot state its
             // length in 16 bits, so in the last subtable a length that is too small is not
             // believed and the pairs are read on: 3, 4 gives 12.
             return BigEndian().u16(0).u16(1).append(oldKernSubtable(6, 1, 2, {{1, 2, -30}, {3, 4, 12}}));
         },
         3, 4, 12},
        {"pairs out of order are sorted",
         [] { return BigEndian().u16(0).u16(1).append(oldKernSubtable(26, 1, 2, {{5, 6, 7}, {1, 2, -30}})); }, 5, 6, 7},
        {"pair found in two subtables adds both",
         [] {
             // Both lengths are correct, so the second subtable is found and its value is added:
             // -30 and -5 make -35.
             return BigEndian().u16(0).u16(2).append(oldKernSubtable(20, 1, 1, {{1, 2, -30}}))
                 .append(oldKernSubtable(20, 1, 1, {{1, 2, -5}}));
         },
         1, 2, -35},
        {"vertical subtable does not count",
         [] { return BigEndian().u16(0).u16(1).append(oldKernSubtable(20, 0, 1, {{1, 2, -30}})); }, 1, 2, 0},
        {"coverage 0x8000 reads as horizontal format 0",
         [] { return BigEndian().u16(0).u16(1).append(oldKernSubtable(20, 0x8000, 1, {{1, 2, -30}})); }, 1, 2, -30},
        {"new format with a huge length",
         [] {
             BigEndian t;
             // This format has 32-bit lengths, and its coverage of 0 counts as horizontal, whereas
             // 0 in the old format is the vertical case above.
             t.u32(0x00010000).u32(1).u32(0xFFFFFFFF).u16(0).u16(0).u16(1).u16(0).u16(0).u16(0).u16(1).u16(2).u16(uint16_t(-9));
             return t;
         },
         1, 2, -9},
        {"new format with a length shorter than its header",
         [] {
             BigEndian t;
             // A length of 2 is less than the subtable's own 8-byte header, and three subtables
             // are claimed, so the walk must stop instead of creeping on two bytes at a time.
             t.u32(0x00010000).u32(3).u32(2).u16(0).u16(0);
             return t;
         },
         1, 2, 0},
    };
    for (const DamagedKern& c : cases) {
        // Named and not a temporary, so that the bytes outlast the kern table, which is disposed
        // of before the end of the loop body.
        const Exact exact(c.bytes());
        VXKern* kern = VXKern_New(exact.span());
        EXPECT_EQ(VXKern_Kern(kern, c.left, c.right), c.expected) << c.what;
        EXPECT_FALSE(VXKern_Description(kern).isEmpty());
        VXKern_Dispose(kern);
    }
}

TEST(DamagedFonts, NameRecordsOutsideTheTableHaveNoString)
{
    BigEndian name;
    // The strings start at 42, after the 6-byte header and three records of 12 bytes. They hold
    // four bytes, which the third record describes correctly, so one bad record does not spoil the
    // others.
    name.u16(0).u16(3).u16(42);
    name.u16(3).u16(1).u16(0x409).u16(1).u16(8).u16(0);        // "Ab" fits, 8 bytes claimed
    name.u16(3).u16(1).u16(0x409).u16(2).u16(4).u16(0xFFF0);   // offset far past the end
    name.u16(3).u16(1).u16(0x409).u16(4).u16(4).u16(0);
    name.u16('A').u16('b');
    EXPECT_TRUE(VXNameTableString(Exact(name).span(), 3, 1, 0x409, 1).isNull());
    EXPECT_TRUE(VXNameTableString(Exact(name).span(), 3, 1, 0x409, 2).isNull());
    EXPECT_EQ(VXNameTableString(Exact(name).span(), 3, 1, 0x409, 4), QStringLiteral("Ab"));
    BigEndian many;
    // None of the 65,535 records claimed is there, and the search has to end with the table, not
    // with the count.
    many.u16(0).u16(0xFFFF).u16(6);
    EXPECT_TRUE(VXNameTableString(Exact(many).span(), 3, 1, 0x409, 4).isNull());
}

TEST(DamagedFonts, PostNamesPastTheTableAreEmpty)
{
    BigEndian post;
    post.u32(0x00020000).u32(0).u16(uint16_t(-100)).u16(50).u32(0).zeros(16);
    // Indices below 258 stand for the standard Macintosh names, so 0 is .notdef. Higher ones count
    // the table's own strings from 258, which makes glyph 1 foo.
    post.u16(3).u16(0).u16(258).u16(259);   // glyph 2 names the second string, which is missing
    post.u8(3).u8('f').u8('o').u8('o');
    post.u8(200).u8('x');                   // a string longer than the table
    const auto table = VXReadPostTable(Exact(post).span());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->glyphNames.size(), 3u);
    EXPECT_EQ(table->glyphNames[0], ".notdef");
    EXPECT_EQ(table->glyphNames[1], "foo");
    EXPECT_TRUE(table->glyphNames[2].isEmpty());
    EXPECT_EQ(table->underlinePosition, -100);

    BigEndian counted;
    // The 32-byte header is whole but holds one index for 65,535 glyphs. The table is still
    // returned, without names; cut to 20 bytes, as below, it loses its header and gives no table.
    counted.u32(0x00020000).zeros(28).u16(0xFFFF).u16(1);
    const auto countedTable = VXReadPostTable(Exact(counted).span());
    ASSERT_TRUE(countedTable);
    EXPECT_TRUE(countedTable->glyphNames.empty());
    EXPECT_FALSE(VXReadPostTable(Exact(truncated(counted, 20)).span()));
}

TEST(DamagedFonts, HorizontalMetricsShorterThanTheirCountAreIgnored)
{
    BigEndian hhea;
    // Offset 34 of hhea is the number of full entries in hmtx. Each takes four bytes, an advance
    // and a side bearing, so 10 would need 40 bytes where there are 8.
    hhea.zeros(34).u16(10);
    BigEndian hmtx;
    hmtx.u16(500).u16(0).u16(600).u16(0);   // 2 entries where hhea claims 10
    EXPECT_TRUE(VXReadDesignAdvances(Exact(hhea).span(), Exact(hmtx).span(), 20).empty());
    hhea.setU16(34, 2);
    // Glyphs beyond the last entry repeat its advance: two entries for five glyphs give 500 and
    // then 600 four times. A count of 0, tried next, leaves no advance to repeat.
    const auto advances = VXReadDesignAdvances(Exact(hhea).span(), Exact(hmtx).span(), 5);
    EXPECT_EQ(advances, (std::vector<uint16_t>{500, 600, 600, 600, 600}));
    hhea.setU16(34, 0);
    EXPECT_TRUE(VXReadDesignAdvances(Exact(hhea).span(), Exact(hmtx).span(), 5).empty());
    // 35 bytes cut the entry count in half, so it cannot be read.
    EXPECT_TRUE(VXReadDesignAdvances(Exact(truncated(hhea, 35)).span(), Exact(hmtx).span(), 5).empty());
    // Twenty bytes just reach the units per em at offset 18. The value there is 0, which could not
    // be divided by, and 2048 takes its place.
    EXPECT_EQ(VXHeadUnitsPerEm(Exact(BigEndian().zeros(20)).span()), 2048);
}

TEST(DamagedFonts, FontFileDirectoryRecordsOutsideTheFileAreAbsent)
{
    BigEndian file;
    file.u32(0x00010000).u16(0xFFFF).u16(0).u16(0).u16(0);
    // The 12-byte header, three full records and the 12 bytes of the fourth end at 72. The filler
    // then supplies that record's length, 0xABABABAB, and the four bytes of cmap at 76 to 79.
    file.u32(VXFontTag("cmap")).u32(0).u32(76).u32(4);            // fits
    // In 32 bits this offset plus 2 wraps round to 1, which would look like a place inside the
    // file. The name record below wraps in the same way, to 60.
    file.u32(VXFontTag("kern")).u32(0).u32(0xFFFFFFFF).u32(2);    // offset overflows
    file.u32(VXFontTag("name")).u32(0).u32(76).u32(0xFFFFFFF0);   // length past the end
    file.u32(VXFontTag("post")).u32(0).u32(10);                   // its length is the filler below
    while (file.size() < 80) file.u8(0xAB);
    const auto sfnt = VXSFNTFile::initWithFileData(QByteArray(reinterpret_cast<const char*>(file.bytes.data()), qsizetype(file.size())));
    EXPECT_EQ(sfnt->getTableBuffer(VXFontTag("cmap"), nullptr), 4u);
    EXPECT_EQ(sfnt->getTableBuffer(VXFontTag("kern"), nullptr), 0u);
    EXPECT_EQ(sfnt->getTableBuffer(VXFontTag("name"), nullptr), 0u);
    EXPECT_EQ(sfnt->getTableBuffer(VXFontTag("post"), nullptr), 0u);
    EXPECT_EQ(sfnt->copyTableAsData(VXFontTag("cmap")), QByteArray(4, char(0xAB)));
}

TEST(DamagedFonts, OpenTypeScriptListOutsideTheTableGivesNoScripts)
{
    BigEndian gsub;
    gsub.u16(1).u16(0).u16(0xFFF0).u16(0).u16(0);
    EXPECT_TRUE(VXOpenTypeScriptTags(Exact(gsub).span()).empty());
    BigEndian counted;
    // The script list at 10 claims 65,535 records and holds one, which is still reported.
    counted.u16(1).u16(0).u16(10).u16(0).u16(0).u16(0xFFFF).u32(VXFontTag("hebr")).u16(0);
    EXPECT_EQ(VXOpenTypeScriptTags(Exact(counted).span()), (std::vector<uint32_t>{VXFontTag("hebr")}));
}

// A whole damaged font, loaded by FreeType and read by our tables: a kern
// table whose pair count runs past the end and a cmap whose subtable offset
// points outside it.
TEST(DamagedFonts, WholeFontWithDamagedTablesLoadsAndAnswersNeutrally)
{
    BigEndian kern = BigEndian().u16(0).u16(1).append(oldKernSubtable(20, 1, 0x7FFF, {{1, 2, -40}}));
    // The first record points far outside the table. The second, at 20, right after the 4-byte
    // header and two 8-byte records, is sound, so the bad one has to be passed over and not end
    // the search.
    BigEndian cmap = BigEndian().u16(0).u16(2).u16(3).u16(1).u32(0x7FFFFFFF).u16(3).u16(10).u32(20);
    cmap.append(format12({{0x41, 0x42, 1}}));
    QJsonObject raw;
    raw["kern"] = QString::fromLatin1(kern.hex());
    raw["cmap"] = QString::fromLatin1(cmap.hex());
    QJsonObject spec;
    spec["glyphs"] = QJsonArray({"A", "B"});
    spec["advances"] = QJsonArray({500, 600, 700});
    spec["raw"] = raw;
    TestFont font(spec);
    ASSERT_TRUE(font.platformFont());
    auto vxFont = VXFont::initWithPlatformFont(font.platformFont(), "TarsinTest-Regular");
    EXPECT_EQ(vxFont->getGlyphID('A'), 1);
    EXPECT_EQ(vxFont->getGlyphID('C'), VXNoGlyph);
    EXPECT_EQ(VXKern_Kern(vxFont->kernTable(), 1, 2), -40);
    // Glyph 2 has the third advance, 700, and the width comes back as a fraction of the em.
    EXPECT_DOUBLE_EQ(vxFont->getGlyphWidth(2), 0.7);
}

} // namespace

// A LangSys that declares 65,535 feature indices but holds one: the records
// past the table's end are not read as index 0 (feature 0, which the LangSys
// does not list), nor walked one by one.
TEST(DamagedFonts, LayoutCountsReachNoFurtherThanTheTable)
{
    BigEndian gsub;
    gsub.u32(0x00010000).u16(46).u16(10).u16(36);   // script, feature and lookup lists
    gsub.u16(2).u32(VXFontTag("liga")).u16(14).u32(VXFontTag("smcp")).u16(20);   // FeatureList at 10
    gsub.u16(0).u16(1).u16(0).u16(0).u16(1).u16(0);   // two features, each with lookup 0
    gsub.u16(1).u16(4).u16(1).u16(0).u16(0);   // LookupList at 36: one lookup without subtables
    // The script list comes last so that its LangSys ends with the table: the feature indices it
    // declares beyond the first have no bytes behind them.
    gsub.u16(1).u32(VXFontTag("latn")).u16(8);   // ScriptList at 46
    gsub.u16(4).u16(0);   // Script: its default LangSys
    // The first 0xFFFF means that there is no required feature; the second is the count. The one
    // index held is 1, which is smcp.
    gsub.u16(0).u16(0xFFFF).u16(0xFFFF).u16(1);   // LangSys: 65,535 feature indices declared, one held
    const Exact exact(gsub);
    const VXOTBytes t{exact.span()};
    const uint32_t latn = VXFontTag("latn");
    const uint32_t anyLanguage = VXFontTag("ENG ");

    // The script lists no languages of its own, so the lookup for this language falls back to the
    // default LangSys.
    VXTA* features = VXOTGetFeatureArray(t, latn, anyLanguage);
    EXPECT_EQ(features->tags, (std::vector<uint32_t>{VXFontTag("smcp")}));
    VXTA_Dispose(features);
    EXPECT_FALSE(VXOTHasFeature(t, latn, anyLanguage, VXFontTag("liga")));
    EXPECT_TRUE(VXOTHasFeature(t, latn, anyLanguage, VXFontTag("smcp")));
}
