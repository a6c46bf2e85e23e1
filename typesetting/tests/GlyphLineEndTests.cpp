// What the line setter does with the glyph array: runs, ligature and strike
// tests between glyphs, packed ranges, and the glyphs made and squeezed at
// line ends.

#include "typesetting/tests/GlyphFixture.h"

#include "typesetting/glyphs/VXBlankGlypher.h"
#include "typesetting/glyphs/VXGlypherList.h"
#include "unicode/database/VXUDB.h"

#include "pf/Dictionary.h"

#include <gtest/gtest.h>

namespace {

// Ligatures are switched on so that a refusal in a test comes from the difference the test sets
// up, not from the run itself. The metrics equal those of MapGlypher.
VXGlyphRunAttributes defaultRun()
{
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, VXFontMetrics{0.8, 0.2, 0, 0.1, 0.05, 0.5});
    run.ligatures = 1;
    return run;
}

}   // namespace

TEST(GlyphArray, LigatureAndStrikeBoundaries)
{
    // The character maps are empty because no glyph is looked up here; only which glypher a glyph
    // points to matters.
    pf::Ref<MapGlypher> font = pf::make<MapGlypher>(std::map<uint32_t, uint16_t>{});
    pf::Ref<MapGlypher> substitute = pf::make<MapGlypher>(std::map<uint32_t, uint16_t>{});
    GlyphArray gg = makeGlyphs({1, 2, 3, 4, 5, 6});
    VXGlyphRunAttributes run = defaultRun();
    const uint64_t plain = GG_StartNewRun(gg.get(), run);
    run.baselineShift = 2;
    const uint64_t raised = GG_StartNewRun(gg.get(), run);
    for (uint64_t i = 0; i < gg->count; ++i) {
        gg->glyphs[i].fGlyphGlypher = font.get();
        gg->glyphs[i].fGlyphRunIndex = plain;
    }
    gg->glyphs[2].fGlyphGlypher = substitute.get();   // a mark in a substitute font
    gg->glyphs[2].fGlyphUsingSubstituteFont = 1;
    gg->glyphs[2].fGlyphDirection = VXDirNSM;
    gg->glyphs[3].fGlyphGlypher = substitute.get();   // a letter in it
    gg->glyphs[3].fGlyphUsingSubstituteFont = 1;
    gg->glyphs[4].fGlyphRunIndex = raised;
    gg->glyphs[5].fGlyphScale = 2.0;
    // Each entry compares a glyph with the one before it. Glyph 0 has none, so it cannot ligate
    // and always starts a style. Glyph 2 changes font, which breaks the style, but as a mark in a
    // substitute font it may still ligate. Glyph 3 shares that font with the mark and passes both
    // tests. Glyph 4 changes font and run, glyph 5 run and scale.
    const bool canLigate[] = {false, true, true, true, false, false};
    const bool breakStyle[] = {true, false, true, false, true, true};
    for (uint64_t i = 0; i < gg->count; ++i) {
        EXPECT_EQ(GG_CanLigateGlyph(gg.get(), i), canLigate[i]) << i;
        EXPECT_EQ(GG_ShouldBreakStyleBeforeGlyph(gg.get(), i), breakStyle[i]) << i;
    }
    // Done after the loop, which expects equal levels. Glyph 1 passed both tests there; a
    // different direction level alone turns both answers round.
    gg->glyphs[1].fGlyphDirLevel = 1;
    EXPECT_FALSE(GG_CanLigateGlyph(gg.get(), 1));
    EXPECT_TRUE(GG_ShouldBreakStyleBeforeGlyph(gg.get(), 1));
}

TEST(GlyphArray, GlyphsAskedOfTheGlypher)
{
    pf::Ref<MapGlypher> font = pf::make<MapGlypher>(std::map<uint32_t, uint16_t>{{'(', 11}, {')', 12}});
    GlyphArray gg = makeGlyphs({5, 6});
    gg->glyphs[0].fGlyphGlypher = font.get();
    gg->glyphs[1].fGlyphGlypher = font.get();
    // This call replaces the character and looks up its glyph. The next one takes only the glyph
    // of the given character, so glyph 1 shows ID 11 while its character is still 'a'.
    GG_SetGlyphUnicode(gg.get(), 0, ')');
    GG_OverrideGIDWithGIDOfUnicode(gg.get(), 1, '(');
    EXPECT_EQ(gg->glyphs[0].fGlyphUnicode, uint32_t(')'));
    EXPECT_EQ(gg->glyphs[0].fGlyphGID, 12);
    EXPECT_EQ(gg->glyphs[1].fGlyphUnicode, uint32_t('a'));
    EXPECT_EQ(gg->glyphs[1].fGlyphGID, 11);
    GG_SetGlyphUnicode(gg.get(), 1, 'x');   // a character the font lacks gives glyph 0
    // MapGlypher answers 0xFFFF for an unmapped character; that value must not end up as the glyph
    // ID.
    EXPECT_EQ(gg->glyphs[1].fGlyphGID, 0);
}

TEST(GlyphArray, PackingARange)
{
    pf::Ref<MapGlypher> a = pf::make<MapGlypher>(std::map<uint32_t, uint16_t>{});
    pf::Ref<MapGlypher> b = pf::make<MapGlypher>(std::map<uint32_t, uint16_t>{});
    GlyphArray gg = makeGlyphs({1, 2, 3, 4, 5});
    pf::Ref<pf::MutableDictionary> dict = pf::MutableDictionary::create();
    VXGlyphRunAttributes run = defaultRun();
    GG_StartNewRun(gg.get(), run);
    run.tracking = 5;
    GG_StartNewRun(gg.get(), run);
    run.tracking = 9;
    run.objectDict = dict.get();
    GG_StartNewRun(gg.get(), run);
    // The packed range, glyphs 1 to 3, uses runs 2, 1, 2. Run 0 occurs only outside it, so it must
    // not be carried over.
    const uint64_t runs[] = {0, 2, 1, 2, 0};
    VXGlypher* glyphers[] = {a.get(), b.get(), a.get(), b.get(), a.get()};
    for (uint64_t i = 0; i < 5; ++i) {
        gg->glyphs[i].fGlyphRunIndex = runs[i];
        gg->glyphs[i].fGlyphGlypher = glyphers[i];
    }
    GG_SetHasAnnotations(gg.get(), true);
    for (bool drop : {false, true}) {
        // Start and end, the end not included. The result is a separate array the caller must
        // dispose of, which the GlyphArray wrapper does at the end of each pass.
        GlyphArray packed(GG_PackRangeWithAttributes(gg.get(), 1, 4, drop));
        EXPECT_EQ(gidsOf(packed.get()), (std::vector<uint16_t>{2, 3, 4}));
        // Room for exactly the three glyphs, not a step of 256, and the buffer is marked as not
        // belonging to the pool.
        EXPECT_EQ(packed->capacity, 3u);
        EXPECT_TRUE(packed->notPooled);
        EXPECT_TRUE(packed->hasAnnotations);
        // Runs in the order of first use, indices rewritten.
        ASSERT_EQ(packed->runs->items.size(), 2u);
        // Old run 2 is met first and becomes run 0, old run 1 becomes run 1. The last packed glyph
        // pointed to run 2 and must now say 0, or it would index past the two runs.
        EXPECT_EQ(packed->runs->items[0].tracking, 9);
        EXPECT_EQ(packed->runs->items[1].tracking, 5);
        EXPECT_EQ(packed->glyphs[2].fGlyphRunIndex, 0u);
        // Only the old run 2 had a dictionary; the last argument decides whether the packed run
        // keeps it.
        EXPECT_EQ(packed->runs->items[0].objectDict, drop ? nullptr : dict.get());
        ASSERT_TRUE(packed->glyphers);
        // The range uses b, a, b, and each glypher is listed once.
        EXPECT_EQ(packed->glyphers->glyphers.size(), 2u);
    }
}

TEST(GlyphArray, SpacersAndSqueezing)
{
    VXGGGlyph spacer;
    VXGGMakeSpacer(&spacer, 7, 1, 12.5);
    EXPECT_EQ(spacer.fGlyphUnicode, VXGGSpacerCharacter);
    EXPECT_EQ(spacer.fGlyphGID, VXGGSpacerGlyph);
    EXPECT_EQ(spacer.fGlyphGlypher, VXBlankGlypher::sharedBlankGlypher());
    // A spacer stands for no character, so putting one into a line leaves the character total
    // unchanged.
    EXPECT_EQ(spacer.fGlyphCharacterCount, 0u);
    EXPECT_DOUBLE_EQ(spacer.fGlyphX.fFloat, 12.5);
    VXGGGlyph slop;
    VXGGMakeSlop(&slop, 7, 0, 3);
    EXPECT_EQ(slop.fGlyphGID, VXGGSlopGlyph);

    struct Case {
        uint32_t c;
        uint16_t gid;
    };
    // Each of these characters has its own replacement glyph when squeezed. The spacer is the
    // exception: it loses its width but keeps the ID it had, here 77.
    const Case cases[] = {{' ', VXGGSqueezedSpaceGlyph}, {0x2028, VXGGLineSeparatorGlyph},
                          {0x0D, VXGGParagraphEndGlyph}, {0x0C, VXGGFormFeedGlyph},
                          {0xF501, VXGGPageStyleBreakGlyph}, {0xF502, VXGGSectionBreakGlyph},
                          {0xF503, VXGGColumnBreakGlyph}, {0x0003, VXGGHiddenGlyph},
                          {VXGGSpacerCharacter, 77}};
    for (const Case& c : cases) {
        VXGGGlyph g = plainGlyph(77, 0);
        g.fGlyphUnicode = c.c;
        g.fGlyphX.fFloat = 4;
        g.fGlyphTrackingExtra.fFloat = 1;
        // The result is the width taken away, 4; the tracking extra of 1 is not added to it.
        EXPECT_DOUBLE_EQ(VXGGSqweeze(&g), 4);
        EXPECT_EQ(g.fGlyphGID, c.gid) << c.c;
        EXPECT_EQ(g.fGlyphX.fFloat, 0);
    }
    VXGGGlyph tab = plainGlyph(1, 0);
    VXGGSetTabWidth(&tab, 2, 0xFFF0, 30);
    EXPECT_TRUE(VXGGIsActiveTab(&tab));
    // Stretching gives the tab another glyph ID, after which it no longer counts as an active tab.
    VXGGStreachGlyph(&tab, 5);
    EXPECT_EQ(tab.fGlyphGID, VXGGStretchedGlyph);
    EXPECT_FALSE(VXGGIsActiveTab(&tab));
    VXGGStreachLineBreak(&tab, 6);
    // A glyph already stretched as a line break keeps its separator ID when stretched again, so
    // the line break is not lost.
    VXGGStreachGlyph(&tab, 7);
    EXPECT_EQ(tab.fGlyphGID, VXGGLineSeparatorGlyph);
}

TEST(GlyphArray, SqueezingALineSegmentEnd)
{
    VXUDB_Initialize();
    // "ab- ", the hyphen and letters tracked by 0.5, the space 3 wide; a mark on the b.
    auto segment = [] {
        GlyphArray gg = makeGlyphs({1, 2, 3, 4, 5});
        const uint32_t chars[] = {'a', 'b', 0x05B8, '-', ' '};
        // The mark has its own 0.25 and the hyphen none, so each amount shows up separately in the
        // sums below.
        const double tracking[] = {0.5, 0.5, 0.25, 0, 0};
        for (uint64_t i = 0; i < 5; ++i) {
            gg->glyphs[i].fGlyphUnicode = chars[i];
            gg->glyphs[i].fGlyphX.fFloat = 3;
            gg->glyphs[i].fGlyphTrackingExtra.fFloat = tracking[i];
            // Starts at 1, unlike the paragraph level 0 passed below, so that a reset level can be
            // seen.
            gg->glyphs[i].fGlyphDirLevel = 1;
        }
        gg->glyphs[2].fOffsetInsideCluster = 1;
        return gg;
    };
    GlyphArray gg = segment();
    // 99 lies outside the five glyphs, so the 4 checked below can only have been written by the
    // call. The last argument of -1 sets no limit on the squeezing.
    uint64_t firstSqueezed = 99;
    // The space (3), then past the hyphen the mark's and the b's tracking.
    EXPECT_DOUBLE_EQ(GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(gg.get(), 0, 5, 0, &firstSqueezed, -1), 3.75);
    EXPECT_EQ(firstSqueezed, 4u);
    EXPECT_EQ(gg->glyphs[4].fGlyphDirLevel, 0);
    // Tracking is removed only back to the b, the base that carries the mark; the a before it
    // keeps its 0.5.
    EXPECT_DOUBLE_EQ(gg->glyphs[0].fGlyphTrackingExtra.fFloat, 0.5);
    // The width includes the tracking, so it drops by the same amount: 3 - 0.5 = 2.5.
    EXPECT_DOUBLE_EQ(gg->glyphs[1].fGlyphX.fFloat, 2.5);

    // A limit of 0 squeezes nothing but still sets the paragraph level.
    gg = segment();
    // The first call altered its array, hence the new segment. With the space left at 3, only the
    // tracking is taken off, 0.25 + 0.5 = 0.75. The index of the first squeezed glyph is optional
    // and may be null.
    EXPECT_DOUBLE_EQ(GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(gg.get(), 0, 5, 0, nullptr, 0), 0.75);
    EXPECT_DOUBLE_EQ(gg->glyphs[4].fGlyphX.fFloat, 3);
    EXPECT_EQ(gg->glyphs[4].fGlyphDirLevel, 0);
}
