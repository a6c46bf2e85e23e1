// Our readings of real fonts against outside readers: FreeType for the
// character map and the advances, fontTools for kerning, names and the post
// table. The fonts are Debian's, read where the packages install them.
#include "typesetting/tests/FontTestSupport.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXFontTables.h"
#include "typesetting/fonts/VXKern.h"
#include "typesetting/fonts/VXUnicodeTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QSet>

namespace {

// Runs the script with one command and returns its output split into lines. On failure it records
// a test failure and returns an empty list. The text after the last newline is an empty item, so
// callers skip lines by their number of fields.
QList<QByteArray> oracleLines(const QString& command, const QByteArray& fontFile)
{
    const QString script = qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/typesetting/tests/font_oracle.py";
    QProcess process;
    process.start("/usr/bin/python3", {script, command, QString::fromUtf8(fontFile)});
    // Waits up to two minutes. A process that never started also ends up here, because
    // waitForFinished then returns false.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << "font_oracle.py " << command.toStdString() << " failed: "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().split('\n');
}

// Characters that always take the glyph of the space.
bool isSpaceAlias(uint32_t c)
{
    // The comparison with FreeType skips these, since a font may map them to a glyph of its own
    // while our table still answers with the space.
    return c == 0x00A0 || c == 0xF500 || c == 0xF504;
}

struct LoadedFont {
    const VXSystemFontEntry* entry = nullptr;
    pf::Ref<VXPlatformFont> platformFont;
};

LoadedFont load(const QString& postscriptName)
{
    LoadedFont loaded;
    loaded.entry = installedFont(postscriptName);
    // A font that is not installed leaves both members null, so SetUp can tell a missing package
    // from a font that fails to load.
    if (loaded.entry)
        loaded.platformFont = VXPlatformFont::initWithPostscriptName(postscriptName);
    return loaded;
}

class ReferenceFontTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        font_ = load(GetParam());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both
        // members without checking them again.
        ASSERT_TRUE(font_.entry) << GetParam().toStdString() << " is not installed (scripts/packages.txt)";
        ASSERT_TRUE(font_.platformFont);
    }
    LoadedFont font_;
};

// Every code point of the subtable we chose gets the glyph FreeType reads
// from the same subtable; FreeType answers 0 where we answer "no glyph".
TEST_P(ReferenceFontTest, CmapLookupAgreesWithFreeTypeOnTheChosenSubtable)
{
    const VXFontTableSpan cmap = font_.platformFont->tableSpan(VXFontTag("cmap"));
    uint16_t platform = 0, encoding = 0, format = 0;
    // The three values identify the chosen subtable, so that the same one can be selected in
    // FreeType below. Comparing different subtables would report false differences.
    ASSERT_TRUE(ChooseBestTable(cmap, &platform, &encoding, &format));
    VXUnicodeTable* table = UnicodeTableCreate(font_.platformFont.get());
    ASSERT_TRUE(table);
    // This table gives 0x1234 for ordinary characters. Any other answer means the lookup decided
    // the code itself without reading a font's cmap, so there is nothing to compare.
    VXUnicodeTable* probe = UTAllocateSingleGIDTable(0x1234);   // tells fixed answers apart
    const uint16_t glyphCount = font_.platformFont->numberOfGlyphs();

    FT_Face face = font_.platformFont->copyCGFont()->ftFace();
    // Selecting a charmap changes the face, and the walk below depends on that choice, so the lock
    // is held from the selection to the last FT_Get_Next_Char.
    pf::FontFace::lockFreeType();
    bool selected = false;
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == platform && map->encoding_id == encoding && FT_Get_CMap_Format(map) == format) {
            selected = FT_Set_Charmap(face, map) == 0;
            break;
        }
    }
    ASSERT_TRUE(selected);
    size_t compared = 0;
    std::vector<std::pair<FT_ULong, FT_UInt>> mapped;
    FT_UInt glyph = 0;
    // FreeType signals the end with glyph 0, not with a special code, and an empty charmap gives 0
    // at once.
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
        mapped.emplace_back(c, glyph);
    pf::FontFace::unlockFreeType();

    QSet<uint32_t> mappedCodes;
    for (auto [code, freeTypeGlyph] : mapped) {
        // Recorded before the skip, so that the second loop also leaves out mapped codes whose
        // comparison was skipped.
        mappedCodes.insert(uint32_t(code));
        if (UnicodeTableLookupGlyphID(probe, uint32_t(code)) != 0x1234 || isSpaceAlias(uint32_t(code)))
            continue;   // a control or placeholder character with a fixed answer
        EXPECT_EQ(UnicodeTableLookupGlyphID(table, uint32_t(code)), freeTypeGlyph)
            << GetParam().toStdString() << " U+" << std::hex << code;
        ++compared;
    }
    // Guards against a pass in which nearly every code was skipped. The other tests in this file
    // that count comparisons do so for the same reason.
    EXPECT_GT(compared, 20u);
    // Code points FreeType does not map have no glyph here either (apart
    // from our fallbacks to other characters).
    for (uint32_t c = 0x20; c < 0x3000; ++c) {
        if (mappedCodes.contains(c) || UnicodeTableLookupGlyphID(probe, c) != 0x1234)
            continue;
        const uint16_t ours = UnicodeTableLookupGlyphID(table, c);
        // These may borrow another character's glyph when the font lacks them, so a real glyph
        // here is no error. For the rest, VXNoGlyph, 0 and an ID past the last glyph all count as
        // having none.
        const bool fallback = c == 0x05BE || (c >= 0x2010 && c <= 0x2012) || c == 0x200C || c == 0x200D;
        if (!fallback) {
            EXPECT_TRUE(ours == VXNoGlyph || ours == 0 || ours >= glyphCount) << "U+" << std::hex << c;
        }
    }
    UnicodeTableDispose(probe);
    UnicodeTableDispose(table);
}

TEST_P(ReferenceFontTest, AdvancesAgreeWithFreeTypeUnhinted)
{
    const std::vector<uint16_t> advances = GetDesignUnitsWidthTable(font_.platformFont.get());
    ASSERT_EQ(advances.size(), font_.platformFont->numberOfGlyphs());
    const std::vector<double> widths = GetWidthsTable(font_.platformFont.get());
    const double unitsPerEm = font_.platformFont->getUnitesPerEM();
    pf::FontFace* face = font_.platformFont->copyCGFont();
    for (size_t glyph = 0; glyph < advances.size(); ++glyph) {
        // Both sides are whole design units, so they must match exactly. ASSERT stops at the first
        // difference instead of reporting one for each glyph of a large font.
        ASSERT_EQ(advances[glyph], face->unscaledAdvance(uint16_t(glyph))) << "glyph " << glyph;
        ASSERT_DOUBLE_EQ(widths[glyph], advances[glyph] / unitsPerEm);
    }
    EXPECT_EQ(unitsPerEm, font_.platformFont->copyCGFont()->ftFace()->units_per_EM);
}

TEST_P(ReferenceFontTest, NameStringsAgreeWithFontTools)
{
    QSet<QString> seen;
    size_t compared = 0;
    for (const QByteArray& line : oracleLines("names", font_.entry->file)) {
        const QList<QByteArray> fields = line.split(' ');
        // Fields are platform, encoding, language, name ID and the string as UTF-16 in hex. An
        // empty string still gives five fields, because split keeps the empty last one.
        if (fields.size() != 5)
            continue;
        const uint16_t platform = fields[0].toUShort(), encoding = fields[1].toUShort();
        const uint16_t language = fields[2].toUShort(), nameID = fields[3].toUShort();
        if (platform == 1 && encoding != 0)
            continue;   // other Macintosh scripts are read byte by byte
        // The key is the line without its string: "3 1 1033 1 0041" gives "3 1 1033 1".
        const QString key = QString::fromLatin1(line.left(line.lastIndexOf(' ')));
        if (seen.contains(key))
            continue;   // we answer the first record of a kind
        seen.insert(key);
        const QByteArray utf16 = QByteArray::fromHex(fields[4]);
        QString expected;
        // Joins two bytes, high byte first, into one code unit: 00 41 becomes "A". Surrogate pairs
        // stay two units, just as QString stores them.
        for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
            expected.append(QChar(ushort((uchar(utf16[i]) << 8) | uchar(utf16[i + 1]))));
        EXPECT_EQ(GetNameTableString(font_.platformFont.get(), platform, encoding, language, nameID), expected)
            << key.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 3u);
}

TEST_P(ReferenceFontTest, PostTableAgreesWithFontTools)
{
    const std::optional<VXPostTable> post = VXReadPostTable(font_.platformFont->tableSpan(VXFontTag("post")));
    ASSERT_TRUE(post);
    const QList<QByteArray> lines = oracleLines("post", font_.entry->file);
    ASSERT_FALSE(lines.isEmpty());
    // The first line holds the table's header values, of which the first field is not used; the
    // lines after it hold a glyph ID and a name each.
    const QList<QByteArray> header = lines[0].split(' ');
    ASSERT_EQ(header.size(), 6);
    EXPECT_DOUBLE_EQ(post->italicAngle, header[2].toDouble());
    EXPECT_EQ(post->underlinePosition, header[3].toInt());
    EXPECT_EQ(post->underlineThickness, header[4].toInt());
    EXPECT_EQ(post->isFixedPitch, header[5].toInt() != 0);
    // Only formats 1 and 2 are compared by name. For another format, such as 3, which stores no
    // names, the test ends with the header values checked.
    if (header[1].toDouble() != 2.0 && header[1].toDouble() != 1.0)
        return;
    size_t compared = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 2 || fields[1].contains('#'))
            continue;   // fontTools renames duplicates with "#n"
        const size_t glyph = fields[0].toULong();
        // Checked before indexing, so a name list that is too short fails the test instead of
        // reading past its end.
        ASSERT_LT(glyph, post->glyphNames.size());
        EXPECT_EQ(post->glyphNames[glyph], fields[1]) << "glyph " << glyph;
        ++compared;
    }
    EXPECT_GT(compared, 100u);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, ReferenceFontTest, ::testing::ValuesIn(referenceFonts()),
                         [](const auto& info) {
                             QString name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "NotoSans-Regular" becomes "NotoSans_Regular". Two fonts
                             // must not end up with the same name.
                             return name.replace('-', '_').toStdString();
                         });

// The kern table pairs of DejaVu Sans: every pair fontTools reads has our
// value, and FreeType's own kern reading agrees.
TEST(KernOracle, DejaVuPairsAgreeWithFontToolsAndFreeType)
{
    const LoadedFont font = load("DejaVuSans");
    ASSERT_TRUE(font.platformFont);
    VXKern* kern = VXKern_New(font.platformFont->tableSpan(VXFontTag("kern")));
    ASSERT_TRUE(VXKern_Valid(kern));
    FT_Face face = font.platformFont->copyCGFont()->ftFace();
    size_t compared = 0;
    for (const QByteArray& line : oracleLines("kern", font.entry->file)) {
        const QList<QByteArray> fields = line.split(' ');
        // A pair line has the left glyph, the right glyph and a signed value in design units.
        if (fields.size() != 3)
            continue;
        const uint16_t left = fields[0].toUShort(), right = fields[1].toUShort();
        const int value = fields[2].toInt();
        ASSERT_EQ(VXKern_Kern(kern, left, right), value) << left << " " << right;
        pf::FontFace::lockFreeType();
        // Starts at zero, so a call that fails without writing it shows up as a difference for a
        // pair with a nonzero value.
        FT_Vector delta{};
        // The unscaled mode returns font units, so no size has to be set on the face and the
        // result compares directly with the table's value.
        FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &delta);
        pf::FontFace::unlockFreeType();
        EXPECT_EQ(delta.x, value);
        ++compared;
    }
    EXPECT_GT(compared, 1000u);
    // A pair the table does not list must give 0, not the value of a neighbouring entry.
    EXPECT_EQ(VXKern_Kern(kern, 0, 0), 0);
    EXPECT_TRUE(VXKern_CheckOrder(kern));
    VXKern_Dispose(kern);
}

} // namespace
