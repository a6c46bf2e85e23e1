// Run shaping decisions that hb-shape cannot show: colour runs and optional
// features per run, script tags, language runs and clusters.

#include "typesetting/tests/OTFixture.h"
#include "typesetting/tests/ShapingHarness.h"

#include "typesetting/opentype/GG_OpenTypeRun.h"
#include "typesetting/opentype/VXFontOpenTypeTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Gives glyphs [from, to) a copy of run 0 changed by `change`.
template <class F> void restyle(VXGlyphGenerator* gg, uint64_t from, uint64_t to, F change)
{
    VXGlyphRunAttributes run = gg->runs->items[0];
    change(run);
    const uint64_t index = GG_StartNewRun(gg, run);
    for (uint64_t i = from; i < to; ++i)
        gg->glyphs[i].fGlyphRunIndex = index;
}

uint64_t shapeAll(VXGlyphGenerator* gg, int32_t direction)
{
    GG_ResolveDirectionsAndRemoveMarkers(gg, direction, true);
    GG_ShapeOpenTypeRun(gg, 0, gg->count);
    return gg->count;
}

}   // namespace

TEST(OpenTypeRun, ColourChangesAndOptionalFeaturesCutSubstitution)
{
    pf::Ref<VXFont> dejaVu = VXFont::initWithPostscriptName("DejaVuSans");
    pf::Ref<VXFont> serif = VXFont::initWithPostscriptName("NotoSerif-Regular");
    ASSERT_TRUE(dejaVu && serif);
    // Lam-alef forms in one colour, not across a change of colour.
    GlyphArray same = pushText(dejaVu.get(), "\u0644\u0627", 0, VXOTDefaultLanguage);
    EXPECT_EQ(shapeAll(same.get(), 3), 1u);
    GlyphArray red = pushText(dejaVu.get(), "\u0644\u0627", 0, VXOTDefaultLanguage);
    restyle(red.get(), 1, 2, [](VXGlyphRunAttributes& r) { r.fillColor = VXFColorMakeSRGB(1, 0, 0, 1); });
    EXPECT_EQ(shapeAll(red.get(), 3), 2u);

    // Standard ligatures only where the run asks for them.
    GlyphArray latin = pushText(serif.get(), "fi fi", 0, VXOTDefaultLanguage);
    restyle(latin.get(), 0, 2, [](VXGlyphRunAttributes& r) { r.opentypeFeatures = 0x1; });
    EXPECT_EQ(shapeAll(latin.get(), 0), 4u);
    EXPECT_EQ(latin->glyphs[0].fGlyphGID, serif->getGlyphID(0xFB01));
    EXPECT_EQ(latin->glyphs[0].fGlyphCharacterCount, 2u);
    EXPECT_EQ(latin->glyphs[2].fGlyphGID, serif->getGlyphID('f'));
}

TEST(OpenTypeRun, ScriptTags)
{
    pf::Ref<VXFont> serif = VXFont::initWithPostscriptName("NotoSerif-Regular");
    pf::Ref<VXFont> hebrew = VXFont::initWithPostscriptName("NotoSansHebrew-Regular");
    ASSERT_TRUE(serif && hebrew);
    uint32_t fixed = 1;
    serif->glypherFlags(&fixed);
    EXPECT_EQ(fixed, 0u);   // it lists Latin, Greek and Cyrillic

    struct Case {
        VXFont* font;
        const char* text;
        std::vector<const char*> tags;
    };
    const Case cases[] = {
        {serif.get(), "12.", {"latn", "latn", "latn"}},
        {serif.get(), "(\u03B1) 1", {"grek", "grek", "grek", "grek", "grek"}},
        {serif.get(), "a \u03B1 b", {"latn", "latn", "grek", "grek", "latn"}},
        {serif.get(), "\u0430,", {"cyrl", "cyrl"}},
    };
    for (const Case& c : cases) {
        GlyphArray gg = pushText(c.font, QString::fromUtf8(c.text), 0, VXOTDefaultLanguage);
        GG_ResolveScripts(gg.get());
        ASSERT_EQ(gg->count, c.tags.size()) << c.text;
        for (uint64_t i = 0; i < gg->count; ++i)
            EXPECT_EQ(gg->glyphs[i].fGlyphScript, ot::tag(c.tags[i])) << c.text << " " << i;
    }
    // Only once per paragraph.
    GlyphArray gg = pushText(serif.get(), "a", 0, VXOTDefaultLanguage);
    GG_ResolveScripts(gg.get());
    gg->glyphs[0].fGlyphScript = ot::tag("zzzz");
    GG_ResolveScripts(gg.get());
    EXPECT_EQ(gg->glyphs[0].fGlyphScript, ot::tag("zzzz"));
}

TEST(OpenTypeRun, LanguageRuns)
{
    const ot::Node table = ot::layoutTable({{"latn", true, {0}, {{"TRK ", {0}}}}}, {{"test", {0}}},
                                           {ot::lookup(1, 0, {sub::single1({1}, 1)})});
    GSUBHandle gsub = makeGSUB(table);
    GlyphArray gg = makeGlyphs({1, 1, 1, 1, 1, 1});
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, VXFontMetrics{});
    const uint32_t languages[] = {ot::tag("DEU "), VXOTDefaultLanguage, ot::tag("TRK "), ot::tag("TRK ")};
    for (uint32_t language : languages) {
        run.openTypeLanguage = language;
        GG_StartNewRun(gg.get(), run);
    }
    const uint64_t runs[] = {0, 1, 1, 2, 3, 0};
    for (uint64_t i = 0; i < gg->count; ++i) {
        gg->glyphs[i].fGlyphRunIndex = runs[i];
        gg->glyphs[i].fGlyphScript = kLatn;
    }
    gg->glyphs[5].fGlyphScript = ot::tag("grek");
    struct Expected {
        uint64_t end;
        const char* script;
        uint32_t language;
    };
    // A language the font lacks is the default and runs on into default text;
    // a listed one starts a run; so does a change of script.
    const Expected runsFound[] = {{3, "latn", VXOTDefaultLanguage}, {5, "latn", ot::tag("TRK ")},
                                  {6, "grek", VXOTDefaultLanguage}};
    uint64_t at = 0;
    for (const Expected& e : runsFound) {
        uint32_t script = 0, language = 0;
        at = GG_FindNextScriptAndLanguageRun(gg.get(), gsub.get(), at, gg->count, &script, &language);
        EXPECT_EQ(at, e.end);
        EXPECT_EQ(script, ot::tag(e.script));
        EXPECT_EQ(language, e.language);
    }
}

TEST(OpenTypeRun, Clusters)
{
    // base, mark, mark | a one-to-many group with a mark | a lone base | a ligature with a mark
    GlyphArray gg = makeGlyphs({1, 50, 51, 2, 2, 52, 3, 4, 53});
    const uint16_t classes[] = {2, 8, 8, 2, 2, 8, 2, 4, 8};
    for (uint64_t i = 0; i < gg->count; ++i)
        gg->glyphs[i].fGlyphDefinition = classes[i];
    gg->glyphs[3].fGlyphIsPartial = gg->glyphs[4].fGlyphIsPartial = 1;
    gg->glyphs[3].fGlyphCharacterCount = gg->glyphs[4].fGlyphCharacterCount = 2;
    gg->glyphs[7].fGlyphCharacterCount = 2;
    GG_MarkClustersOpenType(gg.get(), 0, gg->count);
    const uint64_t inside[] = {0, 1, 2, 0, 0, 1, 0, 0, 2};
    const uint64_t sizes[] = {3, 3, 3, 2, 2, 2, 1, 3, 3};
    for (uint64_t i = 0; i < gg->count; ++i) {
        EXPECT_EQ(gg->glyphs[i].fOffsetInsideCluster, inside[i]) << i;
        EXPECT_EQ(gg->glyphs[i].fClusterSize, sizes[i]) << i;
    }
}

namespace {

// A glyph of a cluster test: its character count (negative for a partial
// glyph of a one-to-many group of that many) and whether it is a mark.
struct ClusterGlyph {
    int count;
    bool mark = false;
};

GlyphArray clusterGlyphs(const std::vector<ClusterGlyph>& glyphs)
{
    GlyphArray gg = makeGlyphs(std::vector<uint16_t>(glyphs.size(), 1));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        g.fGlyphIsPartial = glyphs[i].count < 0;
        g.fGlyphCharacterCount = uint32_t(std::abs(glyphs[i].count));
        g.fGlyphDefinition = glyphs[i].mark ? 8 : 2;
    }
    return gg;
}

// Cluster sizes and offsets worked out glyph by glyph from the groups that
// GG_FindComponantStart gives.
void expectClustersOfGroups(VXGlyphGenerator* gg, uint64_t first)
{
    auto isMark = [gg](uint64_t k) { return (gg->glyphs[k].fGlyphDefinition & 8) != 0; };
    auto characters = [gg](uint64_t k) -> uint64_t {
        if (!gg->glyphs[k].fGlyphIsPartial)
            return gg->glyphs[k].fGlyphCharacterCount;
        return GG_FindComponantStart(gg, k) == k ? 1 : 0;
    };
    for (uint64_t i = first; i < gg->count;) {
        const uint64_t start = i;
        const uint64_t group = GG_FindComponantStart(gg, i);
        uint64_t total = characters(i);
        std::vector<uint64_t> inside{0};
        for (++i; i < gg->count && gg->glyphs[i].fGlyphIsPartial && !isMark(i) && GG_FindComponantStart(gg, i) == group; ++i) {
            total += characters(i);
            inside.push_back(0);
        }
        const uint64_t marks = i;
        for (; i < gg->count && isMark(i); ++i) {
            inside.push_back(total);
            total += characters(i);
        }
        const uint64_t size = i > marks ? total : 1;
        for (uint64_t k = start; k < i; ++k) {
            EXPECT_EQ(gg->glyphs[k].fOffsetInsideCluster, inside[k - start]) << "glyph " << k;
            EXPECT_EQ(gg->glyphs[k].fClusterSize, size) << "glyph " << k;
        }
    }
}

}   // namespace

TEST(OpenTypeRun, ClustersFollowTheOneToManyGroups)
{
    struct Case {
        const char* what;
        std::vector<ClusterGlyph> glyphs;
        uint64_t first;
    };
    std::vector<ClusterGlyph> longStretch;
    for (int k = 0; k < 3000; ++k)
        longStretch.push_back({-3, k % 7 == 6});
    const Case cases[] = {
        {"groups of one size side by side, marks after them",
         {{-2}, {-2}, {-2}, {-2}, {1, true}, {-3}, {-3}, {-3}, {-2, true}, {-2, true}, {1}},
         0},
        {"a partial mark inside a stretch of one size", {{-2}, {-2, true}, {-2}, {-2}, {1}}, 0},
        {"starting in the middle of a group", {{-3}, {-3}, {-3}, {-3}, {-3}, {-3}, {1, true}}, 4},
        {"sizes changing without a whole glyph between", {{-2}, {-2}, {-3}, {-3}, {-3}, {-2}, {-2}, {2, true}}, 0},
        {"partial glyphs of no characters", {{0}, {-0}, {-0}, {1}, {-0, true}}, 0},
        {"a stretch of thousands with marks in it", longStretch, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlyphArray gg = clusterGlyphs(c.glyphs);
        GG_MarkClustersOpenType(gg.get(), c.first, gg->count);
        expectClustersOfGroups(gg.get(), c.first);
    }
}

TEST(OpenTypeRun, SuccessiveFeaturesCannotMultiplyTheRunWithoutEnd)
{
    // A damaged font whose features double every glyph, many times over. The
    // run may grow, but by one limit for all its features: a limit per
    // feature, one feature after another, multiplies the array past any
    // memory (the second feature alone may grow it 64-fold again).
    const ot::Node doubling = ot::lookup(2, 0, {sub::multiple({1}, {{1, 1}})});
    const ot::Node table = ot::layoutTable({{"latn", true, {0, 1}, {}}},
                                           {{"ccmp", std::vector<uint16_t>(16, 0)}, {"locl", {0}}}, {doubling});
    GSUBHandle gsub = makeGSUB(table);
    GlyphArray gg = makeGlyphs(std::vector<uint16_t>(8, 1));
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, VXFontMetrics{});
    GG_StartNewRun(gg.get(), run);
    const int64_t change = GG_ApplyGSUBTables(gg.get(), 0, gg->count, gsub.get(), kLatn, kDefaultLanguage);
    EXPECT_EQ(int64_t(gg->count), 8 + change);
    EXPECT_GT(gg->count, 8u);
    EXPECT_LE(gg->count, 8u + 4096u);
    EXPECT_EQ(GG_CharacterCount(gg.get()), 8u);
}
