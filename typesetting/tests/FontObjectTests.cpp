// The font object: advance tables and their Hebrew repair, kerning and
// tracking in both positioning paths, kashida and leader glyphs, glyph
// placement for drawing, and a line of Latin, Hebrew and Arabic drawn into
// a PDF that outside tools read back.
#include "typesetting/tests/FontTestSupport.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXKern.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A glyph record with the glyph generator's field names, as positioning reads them.
union GlyphValue {
    // Both members share storage, so a test must read the one that the called path fills: the
    // double after positionGlyphs, the integer after positionOTGlyphs.
    double fFloat;
    int64_t fInt;
};
struct TestGlyph {
    uint16_t fGlyphGID = 0;
    // At scale 10 and 1000 units per em, an advance of 500 comes out as 5.0, the figure the
    // kerning and tracking tests work from.
    double fGlyphScale = 10;
    int16_t fGlyphDirLevel = 0;
    // Zero for a glyph that starts its cluster. The tests pass 1 for a mark that follows its base,
    // which makes positioning carry the tracking over instead of adding it.
    uint64_t fOffsetInsideCluster = 0;
    GlyphValue fGlyphX{0.0};
    GlyphValue fGlyphY{0.0};
    GlyphValue fGlyphTrackingExtra{0.0};
    double fGlyphYExtra = 0;
};

TestGlyph glyph(uint16_t gid, int16_t level = 0, uint64_t inside = 0)
{
    TestGlyph g;
    g.fGlyphGID = gid;
    g.fGlyphDirLevel = level;
    g.fOffsetInsideCluster = inside;
    return g;
}

// Glyphs: 1 A (500), 2 B (600), 3 qamats, 4 hiriq, 5 alef (550), 6 tatweel
// (300), 7 kashidaautoarabic (200), 8 afii57440 (250), 9 period (100);
// units per em 1000; kern A-B -50.
QJsonObject specWith(int qamatsAdvance, bool namedKashidas)
{
    QJsonObject spec;
    QJsonArray glyphs = {"A", "B", "qamats", "hiriq", "alef", "uni0640", namedKashidas ? "kashidaautoarabic" : "x1",
                         namedKashidas ? "afii57440" : "x2", "period"};
    spec["glyphs"] = glyphs;
    // One entry more than the names, since the first belongs to glyph 0. Index 3 is qamats, the
    // only advance that varies; hiriq at index 4 stays 120 in both fonts.
    spec["advances"] = QJsonArray({500, 500, 600, qamatsAdvance, 120, 550, 300, 200, 250, 100});
    // Keys are decimal code points. The two kashida glyphs have no entry, so they can be found
    // only by name, and "*" is left out for the leader test.
    spec["cmap"] = QJsonObject{{"65", "A"}, {"66", "B"}, {"1464", "qamats"}, {"1460", "hiriq"}, {"1488", "alef"},
                               {"1600", "uni0640"}, {"46", "period"}};
    BigEndian kern;
    // A version 0 kern table with one format 0 subtable. Its length of 20 is 6 bytes of header, 8
    // of pair count and search fields, and 6 for the single pair; change it when adding pairs. The
    // cast stores -50 as two's complement.
    kern.u16(0).u16(1).u16(0).u16(20).u16(1).u16(1).u16(0).u16(0).u16(0).u16(1).u16(2).u16(uint16_t(-50));
    spec["raw"] = QJsonObject{{"kern", QString::fromLatin1(kern.hex())}};
    return spec;
}

class FontObject : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once and shared by the suite's tests. This font has a wide qamats and named
        // kashidas; the plain one has neither, so each repair or lookup can be checked against its
        // opposite.
        fixture_ = new TestFont(specWith(300, true));
        plain_ = new TestFont(specWith(0, false));
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        delete plain_;
    }
    pf::Ref<VXFont> font(bool plain = false)
    {
        auto platformFont = (plain ? plain_ : fixture_)->platformFont();
        EXPECT_TRUE(platformFont);
        return platformFont ? VXFont::initWithPlatformFont(platformFont, "TarsinTest-Regular") : nullptr;
    }
    static TestFont* fixture_;
    static TestFont* plain_;
};
TestFont* FontObject::fixture_ = nullptr;
TestFont* FontObject::plain_ = nullptr;

// The advance of qamats decides for the other points too. With 300 there, hiriq also drops from
// 120 to 0, while alef, a base letter, keeps 550. With qamats at 0 the table stays as the font
// gives it.
TEST_F(FontObject, HebrewPointsLoseTheirWidthWhenQamatsHasOne)
{
    auto repaired = font();
    EXPECT_EQ(repaired->getGlyphWidth(3), 0);   // qamats
    EXPECT_EQ(repaired->getGlyphWidth(4), 0);   // hiriq
    EXPECT_DOUBLE_EQ(repaired->getGlyphWidth(5), 0.55);
    // The design unit table must show the same repair as the per-em widths, or the two positioning
    // paths would disagree about marks.
    EXPECT_EQ(repaired->designUnitsWidths()[4], 0);
    auto untouched = font(true);
    EXPECT_DOUBLE_EQ(untouched->getGlyphWidth(4), 0.12);
    EXPECT_EQ(untouched->designUnitsWidths()[4], 120);
}

TEST_F(FontObject, SpecialCodesHaveFixedWidths)
{
    auto f = font();
    // These codes lie far above the font's ten glyphs, so their widths cannot come from its
    // advance table. They are fractions of the em: 0.5 becomes 500 design units at 1000 units per
    // em.
    EXPECT_EQ(f->getGlyphWidth(0xFFF8), 1.0);
    EXPECT_EQ(f->getGlyphWidth(0xFFF9), 0.5);
    EXPECT_EQ(f->getGlyphWidth(0xFFE6), 0.25);
    EXPECT_EQ(f->getGlyphWidth(0xFFEE), 0);
    EXPECT_EQ(f->getDesignGlyphWidth(0xFFF9), 500);
}

TEST_F(FontObject, KerningUsesThePairInReadingOrder)
{
    auto f = font();
    TestGlyph ltr[] = {glyph(1), glyph(2)};
    f->positionGlyphs(ltr, 2, 0);
    // In this path fGlyphX holds the glyph's own advance, not a pen position. The kern of -50
    // units is -0.5 at size 10 and is taken from the first glyph of the pair, leaving 4.5.
    EXPECT_DOUBLE_EQ(ltr[0].fGlyphX.fFloat, 5.0 - 0.5);
    EXPECT_DOUBLE_EQ(ltr[0].fGlyphTrackingExtra.fFloat, -0.5);
    // The last glyph has no neighbour to kern with, so its 600 units stay 6.0.
    EXPECT_DOUBLE_EQ(ltr[1].fGlyphX.fFloat, 6.0);
    // Right to left the next glyph stands to the left: B then A kerns as A-B.
    TestGlyph rtl[] = {glyph(2, 1), glyph(1, 1)};
    // The pair is looked up with its glyphs swapped, but the kern still goes to the glyph stored
    // first, here B.
    f->positionGlyphs(rtl, 2, 0);
    EXPECT_DOUBLE_EQ(rtl[0].fGlyphX.fFloat, 6.0 - 0.5);
    TestGlyph mixed[] = {glyph(1, 0), glyph(2, 1)};   // different levels do not kern
    f->positionGlyphs(mixed, 2, 0);
    EXPECT_DOUBLE_EQ(mixed[0].fGlyphX.fFloat, 5.0);
}

TEST_F(FontObject, TrackingNeverMakesAnAdvanceNegativeAndMarksCarryIt)
{
    auto f = font();
    TestGlyph narrow[] = {glyph(9)};   // period: 1 point at size 10
    // Tracking counts thousandths of the em, so -1000 means -10 at this size. Added to an advance
    // of 1 it would give -9; the result stops at 0.
    f->positionGlyphs(narrow, 1, -1000);
    EXPECT_DOUBLE_EQ(narrow[0].fGlyphX.fFloat, 0);
    // Alef, a hiriq inside its cluster, then A. Tracking of 100 adds 1.0 once for the cluster, on
    // the base. The mark records that extra but keeps a zero advance, so the cluster does not
    // widen twice.
    TestGlyph cluster[] = {glyph(5), glyph(4, 0, 1), glyph(1)};
    f->positionGlyphs(cluster, 3, 100);
    EXPECT_DOUBLE_EQ(cluster[0].fGlyphX.fFloat, 5.5 + 1.0);
    EXPECT_DOUBLE_EQ(cluster[1].fGlyphTrackingExtra.fFloat, 1.0);   // carried from its base
    EXPECT_DOUBLE_EQ(cluster[1].fGlyphX.fFloat, 0);
    EXPECT_DOUBLE_EQ(cluster[2].fGlyphX.fFloat, 6.0);
}

TEST_F(FontObject, OpenTypePositioningSumsDesignUnits)
{
    auto f = font();
    TestGlyph ltr[] = {glyph(1), glyph(2), glyph(0xFFF9)};
    // Here fGlyphX is a running pen position in whole design units and the return value is the
    // total. The A-B kern of -50 is not applied: the sum is a plain 1600, with the special code
    // adding its 500.
    EXPECT_EQ(f->positionOTGlyphs(ltr, 3, 0, false), 500 + 600 + 500);
    EXPECT_EQ(ltr[1].fGlyphX.fInt, 500);
    EXPECT_EQ(ltr[2].fGlyphX.fInt, 1100);
    TestGlyph rtl[] = {glyph(1), glyph(2)};
    // Right to left the advance is subtracted before the position is stored, so each glyph gets
    // its left edge: -500, then -1100, which is also the total.
    EXPECT_EQ(f->positionOTGlyphs(rtl, 2, 0, true), -1100);
    EXPECT_EQ(rtl[0].fGlyphX.fInt, -500);
    EXPECT_EQ(rtl[1].fGlyphX.fInt, -1100);
    TestGlyph tracked[] = {glyph(1), glyph(4, 0, 1), glyph(9)};
    // A moves the pen 500 - 200 = 300. The mark adds nothing. The period is only 100 wide, so its
    // tracking is cut from -200 to -100 and it adds 0, leaving 300.
    EXPECT_EQ(f->positionOTGlyphs(tracked, 3, -200, false), (500 - 200) + (100 - 100));
    EXPECT_EQ(tracked[0].fGlyphTrackingExtra.fInt, -200);
    EXPECT_EQ(tracked[1].fGlyphX.fInt, 300);                  // a mark keeps the sum
    EXPECT_EQ(tracked[1].fGlyphTrackingExtra.fInt, -200);     // and the extra before it
    EXPECT_EQ(tracked[2].fGlyphTrackingExtra.fInt, -100);     // never below its own width
}

TEST_F(FontObject, KashidaTakesTheNarrowestNamedGlyphElseTheTatweel)
{
    auto named = font();
    EXPECT_EQ(named->glyphWithName("afii57440"), 8);
    EXPECT_EQ(named->glyphWithName("nonexistent"), VXNoGlyph);
    // Both named candidates exist, 200 and 250 wide, and the narrower wins. Without them the
    // cmap's tatweel is used, glyph 6 with 300 units.
    EXPECT_EQ(named->kashidaGlyphID(), 7);
    EXPECT_DOUBLE_EQ(named->kashidaAdvance(), 0.2);
    auto plain = font(true);
    EXPECT_EQ(plain->kashidaGlyphID(), 6);
    EXPECT_DOUBLE_EQ(plain->kashidaAdvance(), 0.3);
}

TEST_F(FontObject, LeadersFillWholeStepsFlushWithTheTabStop)
{
    auto f = font();
    uint16_t dot = 0;
    double advance = 0;
    f->leaderGlyph(VXDotLeaderGlyph, &dot, &advance);
    EXPECT_EQ(dot, 9);
    EXPECT_DOUBLE_EQ(advance, 0.1);
    // The fallback must write both outputs, since they still hold 9 and 0.1 from the period.
    f->leaderGlyph(VXStarLeaderGlyph, &dot, &advance);   // no "*": glyph 0, advance 1
    EXPECT_EQ(dot, 0);
    EXPECT_DOUBLE_EQ(advance, 1.0);
    // A tab of 2.5 steps holds two leaders.
    EXPECT_EQ(VXFont::tabLeaderPositions(100, 25, 10, false), (std::vector<double>{105, 115}));
    // Two steps of 10 leave 5 of the 25 unused. Left to right that gap comes first, so the leaders
    // end at 125; right to left they start at 100 and the gap is at the far end.
    EXPECT_EQ(VXFont::tabLeaderPositions(100, 25, 10, true), (std::vector<double>{100, 110}));
    EXPECT_TRUE(VXFont::tabLeaderPositions(100, 9, 10, false).empty());
    // A zero step must give an empty list, because the number of steps comes from dividing by it.
    EXPECT_TRUE(VXFont::tabLeaderPositions(100, 25, 0, false).empty());
}

TEST(GlyphPlacement, RunsStartingWithAMarkSitOnThePreviousBase)
{
    // The second field is a base's advance, but for a mark it is an offset from its base. The
    // third raises the glyph, and the fourth is subtracted from a mark's x left to right and added
    // right to left.
    const VXFontDrawnGlyph ltr[] = {{10, 2, 1, 0, true}, {11, 6, 0, 0, false}, {12, 1, 3, 0.5, true}, {13, 5, 0, 0, false}};
    // The 8 is the advance of the base before this run, so that base stands at 100 - 8 = 92 and
    // the leading mark lands at 94.
    const auto placed = VXFont::placeGlyphs(ltr, 4, {100, 50}, false, 8, 0);
    EXPECT_DOUBLE_EQ(placed[0].x, 92 + 2);   // on the base of the run before
    EXPECT_DOUBLE_EQ(placed[0].y, 51);
    EXPECT_DOUBLE_EQ(placed[1].x, 100);
    EXPECT_DOUBLE_EQ(placed[2].x, 100 + 1 - 0.5);
    EXPECT_DOUBLE_EQ(placed[2].y, 53);
    // Marks do not move the pen: only the 6 of the first base counts.
    EXPECT_DOUBLE_EQ(placed[3].x, 106);

    const VXFontDrawnGlyph rtl[] = {{11, 6, 0, 0, false}, {12, 1, 0, 0.5, true}, {13, 5, 0, 0, false}};
    // The pen starts from the base advances alone, 6 + 5, leaving out the mark's 1. It steps back
    // before each base: 115 - 6 = 109, then 109 - 5 = 104.
    const auto mirrored = VXFont::placeGlyphs(rtl, 3, {100, 0}, true, 0, 4);
    // Stored in reverse: the last glyph first. Pen starts at 100 + 4 + 11.
    EXPECT_DOUBLE_EQ(mirrored[2].x, 109);        // the first glyph, rightmost
    EXPECT_DOUBLE_EQ(mirrored[1].x, 109 + 1 + 0.5);
    EXPECT_DOUBLE_EQ(mirrored[0].x, 104);
}

TEST(FontMetricsOfATestFont, ComeFromHheaOS2AndPost)
{
    TestFont fixture(specWith(0, false));
    ASSERT_TRUE(fixture.platformFont());
    auto f = VXFont::initWithPlatformFont(fixture.platformFont(), "TarsinTest-Regular");
    const VXFontMetrics& m = f->metrics();
    EXPECT_DOUBLE_EQ(m.ascent, 0.8);
    EXPECT_DOUBLE_EQ(m.descent, 0.2);
    EXPECT_DOUBLE_EQ(m.leading, 0);
    EXPECT_DOUBLE_EQ(m.underlinePosition, 0.075);
    EXPECT_DOUBLE_EQ(m.underlineThickness, 0.05);
    EXPECT_DOUBLE_EQ(m.xHeight, 0.48);
    // Equality is checked both ways: two copies at the same scale match, and a doubled one must
    // differ.
    EXPECT_TRUE(EqualFontMetrics(ScaleMetrics(m, 2), ScaleMetrics(m, 2)));
    EXPECT_FALSE(EqualFontMetrics(m, ScaleMetrics(m, 2)));
    EXPECT_EQ(f->glypherFlags(nullptr), 0u);   // no GSUB or GPOS
}


// Draws one line per script, glyphs from each font's own cmap, right-to-left
// runs placed right to left as a line would.
TEST(FontDrawing, LatinHebrewAndArabicLinesInAPDFReadBack)
{
    struct Line {
        QString font;
        QString text;
        bool rtl;
    };
    const Line lines[] = {
        {"NotoSans-Regular", "Tarsin typesets", false},
        {"NotoSansHebrew-Regular", QString::fromUtf8("שלום"), true},
        {"NotoNaskhArabic-Regular", QString::fromUtf8("ب ت ث"), true},
    };
    // The directory is removed with this object, so it has to outlive the calls to the outside
    // tools below.
    QTemporaryDir dir;
    const QString path = dir.filePath("line.pdf");
    {
        // The context lives in an inner scope, so it is finished and destroyed before the tools
        // open the file.
        auto context = pf::GraphicsContext::createPDF(path, 400, 300);
        ASSERT_TRUE(context);
        double y = 250;
        for (const Line& line : lines) {
            auto font = VXFont::initWithPostscriptName(line.font);
            ASSERT_TRUE(font) << line.font.toStdString();
            std::vector<VXFontDrawnGlyph> glyphs;
            for (char32_t c : line.text.toUcs4()) {
                const uint16_t gid = font->getGlyphID(c);
                ASSERT_LT(gid, font->numOfGlyphs()) << line.font.toStdString();
                // Widths are per em, so they are multiplied by the same 24 that goes in as the
                // scale; change both together or the spacing will not fit the glyphs. No shaping
                // takes place, and no glyph is flagged as a mark.
                glyphs.push_back({gid, font->getGlyphWidth(gid) * 24, 0, 0, false});
            }
            font->drawGlyphs(glyphs.data(), VXGlyphDrawing{.count = glyphs.size(),
                                                           .atPoint = {40, y},
                                                           .context = context.get(),
                                                           .rtl = line.rtl,
                                                           .scale = 24,
                                                           .renderOptions = VXRenderOptionDrawGlyphs});
            // Without the drawing option nothing is drawn.
            font->drawGlyphs(glyphs.data(), VXGlyphDrawing{.count = glyphs.size(),
                                                           .atPoint = {40, y - 30},
                                                           .context = context.get(),
                                                           .rtl = line.rtl,
                                                           .scale = 24});
            y -= 80;
        }
        EXPECT_TRUE(context->finish());
    }
    const QString fonts = runTool("pdffonts", {path});
    // A subset font carries a prefix before its name in a PDF, so the name is searched for, not
    // compared whole.
    for (const Line& line : lines)
        EXPECT_TRUE(fonts.contains(line.font)) << fonts.toStdString();
    // Three columns for each of three fonts. Neighbouring columns share a space, which works
    // because QString::count also counts overlapping matches.
    EXPECT_EQ(fonts.count(" yes "), 3 * 3) << fonts.toStdString();   // embedded, subset, with a Unicode map
    const QString text = runTool("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(text.contains("Tarsin typesets")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("שלום"))) << text.toStdString();
    // The Arabic letters are looked for one by one, so their order and spacing in the extracted
    // text are not checked.
    EXPECT_TRUE(text.contains(QString::fromUtf8("ث")) && text.contains(QString::fromUtf8("ب"))) << text.toStdString();
}

} // namespace
