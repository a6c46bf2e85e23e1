// The stages of the shaping pipeline on glyph arrays made by hand: what the
// scan asks for, superscripts with small capitals, element glyphers, how the
// array is cut into shaping runs, regular positioning of marks, and break
// opportunities.

#include "paragraph/tests/InlineTestGlyphers.h"
#include "paragraph/tests/ParagraphTestSupport.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXInlineImage.h"
#include "typesetting/fonts/VXFont.h"
#include "paragraph/shaping/GG_ShapeGlyphs.h"

#include "foundation/testing/LogCapture.h"
#include "typesetting/fonts/VXPlatformFont.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"

#include "pf/FontFace.h"
#include "pf/MutableAttributedString.h"
#include "unicode/database/VXOTScript.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a glyph array without a text or paragraph generation, so a test can hand one stage
// exactly the input it wants. A run has to be started before glyphs are added to it.
struct HandGlyphs {
    ParagraphGlyphArray gg{GG_Alloc()};
    // Returns the index that add takes as runIndex.
    uint64_t run(const VXGlyphRunAttributes& attributes) { return GG_StartNewRun(gg.get(), attributes); }
    // One glyph for one character. Fields not set here are zero, among them the direction level
    // and the positions. The default glyph ID is a mere filler for tests that do not look at it.
    void add(uint32_t c, VXGlypher* glypher, uint64_t runIndex, double scale = 12, uint16_t gid = 5)
    {
        VXGGGlyph g{};
        g.fGlyphUnicode = c;
        // The characters counted so far give the offset, so the offsets run 0, 1, 2 and on in the
        // order of adding. It must be read before the glyph is appended.
        g.fGlyphOffset = GG_CharacterCount(gg.get());
        g.fGlyphScript = VXOTScriptDefault;
        g.fGlyphGlypher = glypher;
        g.fGlyphScale = scale;
        g.fGlyphRunIndex = runIndex;
        g.fClusterSize = 1;
        // Both classes come from the Unicode database, which prepareParagraphTests must have
        // initialised.
        g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(c));
        g.fGlyphJoiningClass = int16_t(VXUDBGetArabicJoiningClass(c));
        g.fGlyphCharacterCount = 1;
        // Letters start out isolated; joining them is left to the shaping stages.
        g.fGlyphContextualFormType = VXContextualFormIsolated;
        g.fGlyphGID = gid;
        GG_AppendGlyph(gg.get(), g);
    }
};

// Zero in every attribute but the language: no case change, superscript, tracking or optional
// features. Tests change single fields of the copy they get.
VXGlyphRunAttributes plainRun()
{
    VXGlyphRunAttributes run{};
    run.openTypeLanguage = VXOTDefaultLanguage;
    return run;
}

// Prepares the Unicode database and the fonts before each test, since adding a hand-made glyph
// already needs the database.
class ShapingPipeline : public ::testing::Test {
protected:
    void SetUp() override { prepareParagraphTests(); }
};

}   // namespace

// The flags are compared as a whole, so a stage asked for without need fails the test just as a
// missing one does.
TEST_F(ShapingPipeline, ScanAsksOnlyForTheStagesAParagraphNeeds)
{
    struct Case {
        const char* what;
        std::u32string text;
        int32_t direction;
        int32_t caseType, supersub;
        bool marker;
        uint32_t flags;
    };
    // Each case departs from plain Latin in one respect. Some triggers lie outside the characters:
    // "abc" needs the bidi stage for its paragraph direction alone. Arabic letters raise two
    // flags, Hebrew ones just the first.
    const std::vector<Case> cases = {
        {"plain Latin", U"plain text.", 0, 0, 0, false, 0},
        {"a soft hyphen", U"soft\u00ADhyphen", 0, 0, 0, false, VXShapingNeedsBidi},
        {"a right-to-left paragraph", U"abc", 3, 0, 0, false, VXShapingNeedsBidi},
        {"Hebrew", U"\u05D0\u05D1", 0, 0, 0, false, VXShapingNeedsBidi},
        {"Arabic", U"\u0627\u0644", 0, 0, 0, false, VXShapingNeedsBidi | VXShapingNeedsArabic},
        {"an embedding marker", U"a", 0, 0, 0, true, VXShapingNeedsMarkerRemoval},
        {"variables, dates, bookmarks, index marks", U"\uF7EC\uF6FC\uF6FB\uF703", 0, 0, 0, false,
         VXShapingNeedsVariables},
        {"a custom inline element", U"\uF701", 0, 0, 0, false, VXShapingNeedsCustomInlines},
        {"capitals", U"a", 0, 1, 0, false, VXShapingNeedsCaseMapping},
        {"a subscript", U"a", 0, 0, 2, false, VXShapingNeedsSupersub},
        {"an inline object", U"\uFFFC", 0, 0, 0, false, VXShapingNeedsInlineObjects},
        {"hidden text", U"\uF40E", 0, 0, 0, false, VXShapingNeedsHiddenText},
    };
    for (const Case& c : cases) {
        // A new array for each case, so that no run, marker or direction carries over to the next.
        HandGlyphs h;
        VXGlyphRunAttributes run = plainRun();
        run.caseType = c.caseType;
        run.supersubType = c.supersub;
        const uint64_t index = h.run(run);
        h.gg->baseDirection = c.direction;
        if (c.marker)
            GG_PushMarker(h.gg.get(), 0x202B);
        // The glyphs have no glypher: the scan has to decide from characters, run attributes, base
        // direction and markers.
        for (char32_t ch : c.text)
            h.add(ch, nullptr, index);
        EXPECT_EQ(GG_ScanForShapingNeeds(h.gg.get()), c.flags) << c.what;
    }
}

// The two reductions multiply. At 10 points the superscript takes 'B' to 5.8, and 'a', which
// becomes a small 'A', goes on to 5.8 * 0.7 = 4.06.
TEST_F(ShapingPipeline, SmallCapitalsInASuperscriptTakeBothReductions)
{
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName("NotoSerif-Regular");
    // Checked with ASSERT because the lines below use the font's pointer.
    ASSERT_TRUE(font);
    HandGlyphs h;
    VXGlyphRunAttributes run = plainRun();
    run.caseType = 2;
    run.supersubType = 1;
    const uint64_t index = h.run(run);
    h.add('a', font.get(), index, 10, font->getGlyphID('a'));
    h.add('B', font.get(), index, 10, font->getGlyphID('B'));
    // Neither case mapping nor superscripts need the string or the providers, so they are null.
    GG_ShapeGlyphs(h.gg.get(), nullptr, nullptr, nullptr);
    ASSERT_EQ(h.gg->count, 2u);
    EXPECT_EQ(h.gg->glyphs[0].fGlyphUnicode, U'A');
    EXPECT_DOUBLE_EQ(h.gg->glyphs[0].fGlyphScale, 10 * 0.58 * 0.7);
    EXPECT_DOUBLE_EQ(h.gg->glyphs[1].fGlyphScale, 10 * 0.58);
    // Both glyphs are raised by 0.42 * 10 = 4.2 points. The lift follows from the superscript
    // alone, so the further reduction of the small capital must not change it.
    for (uint64_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(h.gg->glyphs[i].fGlyphYExtra, (1 - 0.58) * 10);
        EXPECT_DOUBLE_EQ(h.gg->glyphs[i].fGlyphY.fFloat, (1 - 0.58) * 10);
    }
}

TEST_F(ShapingPipeline, ElementGlyphersComeFromTheMakerOrTheGlyphStays)
{
    // A variable the provider does not know keeps its placeholder glyph.
    ScopedGlypherMaker glyphers;
    TestVariables variables;
    VXInlineImage::ImageValues image;
    const auto picture =
        VXInlineImage::initWithImageValuesFrameValuesRuntimeID(image, VXInlineImage::defaultFrameValues({30, 20}, 0), 0);
    // The string holds the same four characters, in the same order, as the glyphs added below.
    // Their offsets 0 to 3 are what leads from a glyph to the attributes set here.
    const auto text = pf::MutableAttributedString::create(QString::fromUtf16(u"\uF7FE\uF7FF\uFFFC\uF6FB"));
    // The range is a start and a length: the picture belongs to character 2 alone, and the
    // bookmark and its marker type to character 3.
    text->addAttributeValueRange(kInlineElementObjectKey, picture, pf::Range{2, 1});
    text->addAttributeValueRange(kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID("b"), pf::Range{3, 1});
    text->addAttributeValueRange(kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3)), pf::Range{3, 1});
    HandGlyphs h;
    const uint64_t index = h.run(plainRun());
    h.add(0xF7FE, nullptr, index);
    h.add(0xF7FF, nullptr, index);
    // The glyph ID 9 stands in until the inline object stage replaces it with
    // VXGGInlineObjectGlyph.
    h.add(0xFFFC, nullptr, index, 12, 9);
    h.add(0xF6FB, nullptr, index);
    GG_ShapeGlyphs(h.gg.get(), text.get(), &variables, nullptr);
    EXPECT_EQ(whatOf(h.gg->glyphs[3]), "bookmark:3");
    // The variable the provider does not know is left without a glypher, while the next one gets
    // the string "Title".
    EXPECT_EQ(h.gg->glyphs[0].fGlyphGlypher, nullptr);
    EXPECT_EQ(whatOf(h.gg->glyphs[1]), "string:Title");
    const VXGGGlyph& object = h.gg->glyphs[2];
    EXPECT_EQ(whatOf(object), "image");
    EXPECT_EQ(object.fGlyphGID, VXGGInlineObjectGlyph);
    EXPECT_EQ(object.fGlyphScale, 1.0);   // the image does not scale with the text
    // The object is moved to another run record. The other three glyphs were added with the same
    // one, and metrics written into it would have applied to them as well.
    EXPECT_NE(object.fGlyphRunIndex, index);
    EXPECT_EQ(GRA_RunAtIndex(h.gg->runs, object.fGlyphRunIndex).fontMetrics.ascent, 9);
    EXPECT_DOUBLE_EQ(object.fGlyphX.fFloat, 20);

    // Without a string the stages that need one are left out.
    HandGlyphs bare;
    // The same character got a glypher above. Here the provider is given too, but the string is
    // null, so the variable must stay as it was added.
    bare.add(0xF7FF, nullptr, bare.run(plainRun()));
    GG_ShapeGlyphs(bare.gg.get(), nullptr, &variables, nullptr);
    EXPECT_EQ(bare.gg->glyphs[0].fGlyphGlypher, nullptr);
}

// GG_FindNextShapingRun returns the index after the last glyph of the run, so the result of one
// call is the start of the next. The six glyphs are cut into 0 to 2, 2 to 3, 3 to 5 and 5 to 6.
TEST_F(ShapingPipeline, ShapingRunsFollowGlypherSizeLevelAndTracking)
{
    pf::Ref<VXFont> openType = VXFont::initWithPostscriptName("NotoSerif-Regular");
    ASSERT_TRUE(openType && openType->isOpenType());
    FixedWidthGlypher a("a", 5), b("b", 6);
    VXGlyphRunAttributes tracked = plainRun();
    tracked.tracking = 50;
    HandGlyphs h;
    // The first two runs have equal attributes but different indices, which shows that a new run
    // record alone does not end a shaping run.
    const uint64_t plain = h.run(plainRun()), plain2 = h.run(plainRun()), other = h.run(tracked);
    h.add('x', &a, plain);      // 0: regular, two glyphers with the same tracking...
    h.add('y', &b, plain2);     // 1
    h.add('z', &b, other);      // 2: ...until the tracking changes
    h.add('o', openType.get(), plain, 12);   // 3: OpenType at 12 points
    h.add('o', openType.get(), plain, 12);   // 4
    h.add('o', openType.get(), plain, 14);   // 5: another size
    // Set by each call to tell whether the run found is to be shaped through OpenType tables or
    // regularly.
    bool isOpenType = false;
    EXPECT_EQ(GG_FindNextShapingRun(h.gg.get(), 0, &isOpenType), 2u);
    EXPECT_FALSE(isOpenType);
    // The run of 'z' ends at 3 because the next glyph has an OpenType font.
    EXPECT_EQ(GG_FindNextShapingRun(h.gg.get(), 2, &isOpenType), 3u);
    EXPECT_EQ(GG_FindNextShapingRun(h.gg.get(), 3, &isOpenType), 5u);
    EXPECT_TRUE(isOpenType);
    // The last run ends at the glyph count.
    EXPECT_EQ(GG_FindNextShapingRun(h.gg.get(), 5, &isOpenType), 6u);
}

// Joining has to look beyond the shaping run. If each of the three runs were joined by itself,
// every letter would see no neighbour and stay isolated.
TEST_F(ShapingPipeline, RegularArabicJoinsAcrossAChangeOfTracking)
{
    // beh yeh teh, the yeh letter-spaced: three regular runs, one word.
    FixedWidthGlypher glypher("g", 7);
    VXGlyphRunAttributes tracked = plainRun();
    // The tracking is what separates the yeh from its neighbours, since all three letters share
    // one glypher and size.
    tracked.tracking = 50;
    HandGlyphs h;
    const uint64_t plain = h.run(plainRun()), spaced = h.run(tracked);
    h.add(0x0628, &glypher, plain);
    h.add(0x064A, &glypher, spaced);
    h.add(0x062A, &glypher, plain);
    h.gg->baseDirection = 3;
    GG_ShapeGlyphs(h.gg.get(), nullptr, nullptr, nullptr);
    ASSERT_EQ(h.gg->count, 3u);
    // The presentation forms show which neighbours were seen: initial joins to the following
    // letter, medial to both sides, final to the preceding one. The array is still in text order,
    // with the beh at index 0.
    EXPECT_EQ(h.gg->glyphs[0].fGlyphUnicode, 0xFE91u);   // initial beh
    EXPECT_EQ(h.gg->glyphs[1].fGlyphUnicode, 0xFEF4u);   // medial yeh
    EXPECT_EQ(h.gg->glyphs[2].fGlyphUnicode, 0xFE96u);   // final teh
}

// Calls the positioning stage directly on a base with two marks and a second base, once for each
// direction.
TEST_F(ShapingPipeline, RegularMarksSitAfterTheirBaseInLeftToRightText)
{
    FixedWidthGlypher glypher("g", 7);
    for (const bool rtl : {false, true}) {
        HandGlyphs h;
        const uint64_t index = h.run(plainRun());
        h.add('a', &glypher, index);
        h.add(0x0301, &glypher, index);
        h.add(0x0308, &glypher, index);
        h.add('b', &glypher, index);
        // The stage that resolves levels is not run here, so they are set by hand; an odd level
        // means right to left.
        for (uint64_t i = 0; i < h.gg->count; ++i)
            h.gg->glyphs[i].fGlyphDirLevel = rtl ? 1 : 0;
        GG_PositionRegularRun(h.gg.get(), 0, h.gg->count);
        const VXGGGlyph* g = h.gg->glyphs;
        // The marks are numbered from 1 within the cluster of 'a', and all three glyphs carry its
        // size. The 'b' begins a cluster of its own.
        EXPECT_EQ(g[1].fOffsetInsideCluster, 1u);
        EXPECT_EQ(g[2].fOffsetInsideCluster, 2u);
        for (uint64_t i = 0; i < 3; ++i)
            EXPECT_EQ(g[i].fClusterSize, 3u);
        EXPECT_EQ(g[3].fClusterSize, 1u);
        // The glypher is 7 wide, and its own value for a mark comes to 7 as well, so one set of
        // numbers serves both directions.
        EXPECT_DOUBLE_EQ(g[0].fGlyphX.fFloat, 7);
        // A mark of left-to-right text stands at its base's advance; in
        // right-to-left text it keeps what its glypher gave it.
        EXPECT_DOUBLE_EQ(g[1].fGlyphX.fFloat, 7);
        EXPECT_DOUBLE_EQ(g[2].fGlyphX.fFloat, 7);
    }
}

// The nine characters are a, b, space, c, d, joiner, e, hyphen and f, at indices 0 to 8. The
// escape ends after four digits, so the e behind it is a letter.
TEST_F(ShapingPipeline, BreakOpportunitiesAndInvisibleJoiners)
{
    HandGlyphs h;
    const uint64_t index = h.run(plainRun());
    for (char32_t c : std::u32string(U"ab cd\u200De-f"))
        h.add(c, nullptr, index);
    GG_MarkLineBreaksAndHideInvisibles(h.gg.get(), 0, h.gg->count);
    std::string breaks;
    for (uint64_t i = 0; i < h.gg->count; ++i)
        breaks += h.gg->glyphs[i].fGlyphCanBreakLineBefore ? '|' : '.';
    // One sign per glyph, so the bars at 3 and 8 stand for c and f. The joiner at 5 allows no
    // break before itself or before the e.
    EXPECT_EQ(breaks, "...|....|");   // before "cd" and after the hyphen
    // The joiner keeps its place in the array and just changes to the invisible glyph, so the
    // indices of the other characters hold.
    EXPECT_EQ(h.gg->glyphs[5].fGlyphGID, VXGGInvisibleJoinerGlyph);
}

namespace {

// A copy of an installed font whose layout tables are overwritten with
// noise: offsets, counts and formats point anywhere.
pf::Ref<VXFont> fontWithNoisyLayoutTables(const QString& postscriptName, const QString& path)
{
    // Null is returned when the font is not in the catalogue, when a file cannot be read or
    // written, or when the copy cannot be made into a platform font. The caller checks for it.
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName);
    if (!entry)
        return nullptr;
    QFile in(QString::fromUtf8(entry->file));
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = in.readAll();
    // Font files are big-endian. The cast to uint8_t keeps bytes from 0x80 up from being extended
    // as negative numbers where char is signed.
    const auto u16 = [&](int at) { return (uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]); };
    const auto u32 = [&](int at) { return (uint32_t(u16(at)) << 16) | u16(at + 2); };
    // A fixed start gives the same noise in every run, so a failure can be repeated. It must not
    // be zero, because the shifts and XORs below would then yield zeros for ever.
    uint32_t noise = 0x9E3779B9;
    // Walks the table directory: the number of tables is at byte 4, and records of 16 bytes follow
    // from byte 12, so record 2 starts at 44. Within a record the tag comes first, the table's
    // offset at 8 and its length at 12.
    for (int i = 0, n = u16(4); i < n; ++i) {
        const int record = 12 + 16 * i;
        const QByteArray tag = bytes.mid(record, 4);
        // The other tables stay as they are, so the copy still opens and still maps characters to
        // glyphs.
        if (tag != "GSUB" && tag != "GPOS" && tag != "GDEF")
            continue;
        // Keep each table's header so that its lists are followed into the noise.
        for (uint32_t k = u32(record + 8) + 10; k < u32(record + 8) + u32(record + 12); ++k) {
            // One step of a xorshift generator, whose low byte goes into the table.
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            bytes[int(k)] = char(noise);
        }
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return nullptr;
    // Writes out what QFile still holds in its buffer; the font is opened by path next and must
    // find the whole file.
    out.close();
    pf::Ref<VXPlatformFont> platform = VXPlatformFont::initWithFace(pf::FontFace::open(path.toUtf8(), 0), "Noisy");
    return platform ? VXFont::initWithPlatformFont(platform, "Noisy") : nullptr;
}

}   // namespace

// Shapes mixed Latin and Arabic with layout tables full of noise. What the glyphs look like is
// left open: the characters must all be accounted for and the positions must be finite numbers.
TEST_F(ShapingPipeline, DamagedLayoutTablesKeepEveryCharacter)
{
    // Declared first and so destroyed last: the directory with the copied fonts outlasts every
    // font opened from it.
    QTemporaryDir dir;
    // Stands before the loop so that it catches the messages of both fonts.
    LogCapture log;
    for (const char* name : {"NotoNaskhArabic-Regular", "NotoSerif-Regular"}) {
        const pf::Ref<VXFont> font = fontWithNoisyLayoutTables(name, dir.filePath(QString(name) + ".ttf"));
        ASSERT_TRUE(font) << name;
        HandGlyphs h;
        VXGlyphRunAttributes run = plainRun();
        run.opentypeFeatures = 0x7FFFFF;   // every optional feature too
        const uint64_t index = h.run(run);
        for (char32_t c : std::u32string(U"office \u0645\u064E\u0631\u0652\u062D\u064E\u0628 fi"))
            h.add(c, font.get(), index, 12, font->getGlyphID(c));
        h.gg->baseDirection = 3;
        GG_ShapeGlyphs(h.gg.get(), nullptr, nullptr, nullptr);
        // Characters are counted rather than glyphs, because a ligature is one glyph for several
        // characters. "office " gives 7, the Arabic letters and marks 7 and " fi" 3, together 17.
        EXPECT_EQ(GG_CharacterCount(h.gg.get()), 17u) << name;
        // Loops over the glyphs left after shaping, whose number may differ from 17.
        for (uint64_t i = 0; i < h.gg->count; ++i)
            EXPECT_TRUE(std::isfinite(h.gg->glyphs[i].fGlyphX.fFloat)) << name << " glyph " << i;
    }
    // The damage was met and reported, not passed over in silence.
    EXPECT_FALSE(log.lines().isEmpty());
}
