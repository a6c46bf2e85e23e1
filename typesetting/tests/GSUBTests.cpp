// Glyph substitution on tables built for each behaviour: the lookup types,
// the order of lookups, the choice of script and language, the lookup-flag
// skip rule, the font repair, and tables that try to make the engine loop,
// recurse or read outside the table.

#include "typesetting/tests/OTFixture.h"

#include "foundation/logging/VXLog.h"

#include <QFile>
#include <QTemporaryDir>
#include "typesetting/opentype/VXOTLists.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace sub;
using ot::lookup;
using Glyphs = std::vector<uint16_t>;

namespace {

Glyphs applyTest(VXGSUB* gsub, const Glyphs& input, uint64_t first = 0, uint64_t end = ~0ull,
                 VXGDEF* gdef = nullptr, int64_t* change = nullptr)
{
    GlyphArray gg = makeGlyphs(input);
    VXGDEF_ProcessGlyphs(gdef, gg->glyphs, gg->count, true);
    if (end > gg->count)
        end = gg->count;
    const int64_t c = VXGSUB_ApplyFeatureWithRange(gsub, kTest, kLatn, kDefaultLanguage, gg.get(), first, end);
    if (change)
        *change = c;
    return gidsOf(gg.get());
}

}   // namespace

TEST(GSUB, SingleSubstitution)
{
    GSUBHandle gsub = makeGSUB(oneFeatureTable({lookup(1, 0, {single1({1, 5}, -1)}),
                                                lookup(1, 0, {single2({20, 21}, {30, 31})})}));
    EXPECT_EQ(applyTest(gsub.get(), {1, 5, 2, 20, 21, 22}), (Glyphs{0, 4, 2, 30, 31, 22}));
    // The delta wraps around 65536: 65535 added to glyph 1 gives glyph 0.
    GSUBHandle wrap = makeGSUB(oneFeatureTable({lookup(1, 0, {single1({1}, int16_t(0xFFFF))})}));
    EXPECT_EQ(applyTest(wrap.get(), {1}), (Glyphs{0}));
    // A substitute array shorter than the coverage: no substitution.
    GSUBHandle shortArray = makeGSUB(oneFeatureTable({lookup(1, 0, {single2({20, 21}, {30})})}));
    EXPECT_EQ(applyTest(shortArray.get(), {20, 21}), (Glyphs{30, 21}));
}

TEST(GSUB, FeatureLookupsRunInAscendingOrder)
{
    std::vector<ot::Node> lookups;
    for (int i = 0; i < 8; ++i)
        lookups.push_back(lookup(1, 0, {single1({999}, 1)}));
    lookups[3] = lookup(1, 0, {single1({10}, 1)});   // 10 -> 11
    lookups[5] = lookup(1, 0, {single1({11}, 1)});   // 11 -> 12
    lookups[7] = lookup(1, 0, {single1({12}, 1)});   // 12 -> 13
    GSUBHandle gsub = makeGSUB(oneFeatureTable(lookups, {7, 3, 5}));
    EXPECT_EQ(applyTest(gsub.get(), {10}), (Glyphs{13}));
    VXIA* order = VXGSUB_GetLookupArray(gsub.get(), kLatn, kDefaultLanguage, kTest);
    EXPECT_EQ(order->indices, (std::vector<uint16_t>{3, 5, 7}));
    VXIA_Dispose(order);
}

TEST(GSUB, ScriptAndLanguageChoice)
{
    // Three features named 'test': the Latin default's, the Turkish one's and DFLT's.
    const ot::Node table = ot::layoutTable(
        {{"DFLT", true, {2}, {}}, {"latn", true, {0}, {{"TRK ", {1}}}}},
        {{"test", {0}}, {"test", {1}}, {"test", {2}}},
        {lookup(1, 0, {single2({10}, {20})}), lookup(1, 0, {single2({10}, {30})}),
         lookup(1, 0, {single2({10}, {40})})});
    GSUBHandle gsub = makeGSUB(table);
    struct Case {
        const char* script;
        const char* language;
        uint16_t result;
    };
    const Case cases[] = {
        {"latn", "!!!!", 20}, {"latn", "TRK ", 30}, {"latn", "DEU ", 20},
        {"grek", "!!!!", 20},   // Greek takes the Latin features
        {"cyrl", "!!!!", 10},   // a script the table lacks gets nothing, DFLT or not
        {"DFLT", "!!!!", 40},
    };
    for (const Case& c : cases) {
        GlyphArray gg = makeGlyphs({10});
        VXGSUB_ApplyFeatureWithRange(gsub.get(), kTest, ot::tag(c.script), ot::tag(c.language), gg.get(), 0, 1);
        EXPECT_EQ(gg->glyphs[0].fGlyphGID, c.result) << c.script << " " << c.language;
    }
    EXPECT_TRUE(VXGSUB_SupportsLanguage(gsub.get(), kLatn, ot::tag("TRK ")));
    EXPECT_FALSE(VXGSUB_SupportsLanguage(gsub.get(), kLatn, ot::tag("DEU ")));
    EXPECT_FALSE(VXGSUB_SupportsLanguage(gsub.get(), kLatn, kDefaultLanguage));
    EXPECT_FALSE(VXGSUB_SupportsLanguage(nullptr, kLatn, ot::tag("TRK ")));

    VXTA* scripts = VXGSUB_GetScriptArray(gsub.get());
    EXPECT_EQ(scripts->tags, (std::vector<uint32_t>{ot::tag("DFLT"), kLatn}));
    VXTA* languages = VXGSUB_GetLanguageArray(gsub.get(), kLatn);
    EXPECT_EQ(languages->tags, (std::vector<uint32_t>{kDefaultLanguage, ot::tag("TRK ")}));
    VXTA_Dispose(scripts);
    VXTA_Dispose(languages);
}

TEST(GSUB, LigatureStepsOverMarksAndLeavesThemAfterIt)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    const ot::Node lamAlef = ligatures({{1, 2, 9}, {3, 4, 5, 8}});
    GSUBHandle ignoringMarks = makeGSUB(oneFeatureTable({lookup(4, 8, {lamAlef})}), gdef.get());
    GlyphArray gg = makeGlyphs({1, 50, 2, 1, 2, 3, 51, 4, 52, 5});
    VXGDEF_ProcessGlyphs(gdef.get(), gg->glyphs, gg->count, true);
    const int64_t change =
        VXGSUB_ApplyFeatureWithRange(ignoringMarks.get(), kTest, kLatn, kDefaultLanguage, gg.get(), 0, gg->count);
    EXPECT_EQ(change, -4);
    EXPECT_EQ(gidsOf(gg.get()), (Glyphs{9, 50, 9, 8, 51, 52}));
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{2, 1, 2, 3, 1, 1}));
    EXPECT_EQ(gg->glyphs[1].fGlyphOffset, 1u);   // the mark keeps its character
    EXPECT_EQ(gg->glyphs[0].fGlyphDefinition, VXGlyphClassBase);

    // Without the flag the mark breaks the ligature; components past the range are not looked at.
    GSUBHandle plain = makeGSUB(oneFeatureTable({lookup(4, 0, {lamAlef})}), gdef.get());
    EXPECT_EQ(applyTest(plain.get(), {1, 50, 2}, 0, 3, gdef.get()), (Glyphs{1, 50, 2}));
    EXPECT_EQ(applyTest(plain.get(), {1, 2}, 0, 1, gdef.get()), (Glyphs{1, 2}));
}

TEST(GSUB, MultipleSubstitution)
{
    GSUBHandle gsub = makeGSUB(oneFeatureTable(
        {lookup(2, 0, {multiple({5, 6, 9}, {{6, 7, 8}, {16}, {}})}), lookup(1, 0, {single1({7}, 100)})}));
    GlyphArray gg = makeGlyphs({5, 9, 6, 7});
    const int64_t change = VXGSUB_ApplyFeatureWithRange(gsub.get(), kTest, kLatn, kDefaultLanguage, gg.get(), 0, 4);
    EXPECT_EQ(change, 2);
    // The expansion is a group of three glyphs for one character; an empty
    // sequence is not applied; a sequence of one replaces in place; later
    // lookups see the whole grown range.
    EXPECT_EQ(gidsOf(gg.get()), (Glyphs{6, 107, 8, 9, 16, 107}));
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{-3, -3, -3, 1, 1, 1}));
}

TEST(GSUB, ContextRecordsApplyInSequenceOrder)
{
    // Input a b c; the rule stores a record for c (sequence index 2) before
    // one that expands a. Applied in sequence order, the expansion comes first
    // and the record of index 2 then falls on b.
    const std::vector<ot::Node> lookups = {
        lookup(5, 0, {context3({{1}, {2}, {3}}, {{2, 2}, {0, 1}})}),
        lookup(2, 0, {multiple({1}, {{11, 12}})}),
        lookup(1, 0, {single2({2, 3}, {22, 33})}),
    };
    GSUBHandle gsub = makeGSUB(oneFeatureTable(lookups, {0}));
    EXPECT_EQ(applyTest(gsub.get(), {1, 2, 3, 1, 2, 3}), (Glyphs{11, 12, 22, 3, 11, 12, 22, 3}));
}

TEST(GSUB, ContextRecordsOfOneGlyphApplyInLookupOrder)
{
    // Records at one sequence index apply in ascending lookup order whatever
    // order the rule stores them in: lookup k turns glyph k into k + 1, so
    // only that order carries glyph 1 through to the last lookup's output.
    // The rule stores them backwards, few enough to be kept on the stack and
    // more than that.
    for (const uint16_t count : {uint16_t(3), uint16_t(40)}) {
        std::vector<ot::Node> lookups = {lookup(5, 0, {})};
        std::vector<sub::Record> records;
        for (uint16_t k = 1; k <= count; ++k) {
            lookups.push_back(lookup(1, 0, {single2({k}, {uint16_t(k + 1)})}));
            records.insert(records.begin(), {0, k});
        }
        lookups[0] = lookup(5, 0, {context3({{1}}, records)});
        GSUBHandle gsub = makeGSUB(oneFeatureTable(lookups, {0}));
        EXPECT_EQ(applyTest(gsub.get(), {1, 7}), (Glyphs{uint16_t(count + 1), 7})) << count << " records";
    }
}

TEST(GSUB, ChainedContextStaysInsideTheRange)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    const std::vector<ot::Node> lookups = {
        lookup(6, 8, {chain3({{1}}, {{2}}, {{3}}, {{0, 1}})}),
        lookup(1, 0, {single2({2}, {22})}),
    };
    GSUBHandle gsub = makeGSUB(oneFeatureTable(lookups, {0}), gdef.get());
    struct Case {
        const char* what;
        Glyphs input;
        uint64_t first, end;
        Glyphs result;
    };
    const Case cases[] = {
        {"backtrack, input and lookahead", {1, 2, 3}, 0, 3, {1, 22, 3}},
        {"marks between are stepped over", {1, 50, 2, 51, 3}, 0, 5, {1, 50, 22, 51, 3}},
        {"the backtrack lies before the range", {1, 2, 3}, 1, 3, {1, 2, 3}},
        {"the lookahead lies after the range", {1, 2, 3}, 0, 2, {1, 2, 3}},
        {"the wrong lookahead", {1, 2, 2}, 0, 3, {1, 2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyTest(gsub.get(), c.input, c.first, c.end, gdef.get()), c.result) << c.what;
}

TEST(GSUB, ClassBasedContext)
{
    // Context format 2: class 1 (glyphs 1-2) followed by class 2 (glyph 3).
    ot::Node rule;
    rule.u16(2).u16(1).u16(2).u16(0).u16(1);   // glyphCount 2, one record, class 2, record (0, lookup 1)
    ot::Node set;
    set.u16(1).off(rule);
    ot::Node context;
    context.u16(2).off(ot::coverage({1, 2})).off(ot::classDef({{1, 2, 1}, {3, 3, 2}})).u16(2).null().off(set);
    GSUBHandle gsub = makeGSUB(oneFeatureTable({lookup(5, 0, {context}), lookup(1, 0, {single1({1, 2}, 10)})}, {0}));
    EXPECT_EQ(applyTest(gsub.get(), {1, 3, 2, 3, 2, 2}), (Glyphs{11, 3, 12, 3, 2, 2}));
}

TEST(GSUB, ReverseChainingWalksBackwards)
{
    // Glyph 1 becomes 2 before a 2: backwards, the change travels to the start.
    ot::Node reverse;
    reverse.u16(1).off(ot::coverage({1})).u16(0).u16(1).off(ot::coverage({2})).u16(1).u16(2);
    GSUBHandle gsub = makeGSUB(oneFeatureTable({lookup(8, 0, {reverse})}));
    EXPECT_EQ(applyTest(gsub.get(), {1, 1, 1, 2, 1}), (Glyphs{2, 2, 2, 2, 1}));
}

TEST(GSUB, ExtensionLookups)
{
    GSUBHandle gsub = makeGSUB(oneFeatureTable({lookup(7, 0, {extension(1, single1({4}, 1))}),
                                                lookup(7, 0, {extension(7, extension(1, single1({5}, 1)))})}));
    // An extension of an extension is refused.
    EXPECT_EQ(applyTest(gsub.get(), {4, 5}), (Glyphs{5, 5}));
    VXIA* types = VXGSUB_GetLookupAndSubtableTypes(gsub.get(), 0);
    EXPECT_EQ(types->indices, (std::vector<uint16_t>{7, 1}));
    VXIA_Dispose(types);
}

TEST(GSUB, VersionStringsOfTheBackwardsBacktrackTools)
{
    struct Case {
        const char* version;
        bool pattern1, pattern2;
    };
    const Case cases[] = {
        {"OTF 1.006;PS 001.000;Core 1.0.23;makeotf.lib1.5.4492", true, false},
        {"OTF 1.006;PS 001.000;Core 1.0.38;makeotf.lib1.6.5960", true, false},
        {"OTF 1.006;PS 001.000;Core 1.0.13;makeotf.lib1.5.4492", false, false},
        {"OTF 1.006;PS 001.000;Core 1.0.2", false, false},
        {"OTF;PS;Core 1.0.31", true, false},
        {"OTF 1.0;P 1;Core 1.0.23", false, false},
        {"Core 1.0.35;makeotf.lib1.5.4492", false, true},
        {"Core;makeotf.lib", false, true},
        {"Core 1.0.35;hotconv", false, false},
        {"Version 2.000", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesInDesign2Pattern1(QString::fromLatin1(c.version)), c.pattern1) << c.version;
        EXPECT_EQ(matchesInDesign2Pattern2(QString::fromLatin1(c.version)), c.pattern2) << c.version;
    }
}

TEST(GSUB, RepairReversesStoredBacktracks)
{
    // The backtrack is stored in reading order: "1 2" before the input 3.
    ot::Node glyphRule;
    glyphRule.u16(2).u16s({1, 2}).u16(1).u16(1).u16(0).u16(1).u16(4);   // backtrack 1 2, input 3, records
    ot::Node glyphSet;
    glyphSet.u16(1).off(glyphRule);
    ot::Node chain1;
    chain1.u16(1).off(ot::coverage({5})).u16(1).off(glyphSet);
    const std::vector<ot::Node> lookups = {
        lookup(6, 0, {chain3({{1}, {2}}, {{3}}, {}, {{0, 2}}), chain1}),
        lookup(1, 0, {single1({3}, 10)}),
        lookup(1, 0, {single1({3}, 20)}),
        lookup(7, 0, {extension(6, chain3({{1}, {2}}, {{3}}, {}, {{0, 1}}))}),
    };
    GSUBHandle asStored = makeGSUB(oneFeatureTable(lookups, {0}));
    GSUBHandle repaired = makeGSUB(oneFeatureTable(lookups, {0}), nullptr, true);
    EXPECT_EQ(applyTest(asStored.get(), {1, 2, 3}), (Glyphs{1, 2, 3}));
    EXPECT_EQ(applyTest(asStored.get(), {2, 1, 3}), (Glyphs{2, 1, 23}));
    EXPECT_EQ(applyTest(repaired.get(), {1, 2, 3}), (Glyphs{1, 2, 23}));
    // Extension lookups are not repaired.
    GSUBHandle repairedExtension = makeGSUB(oneFeatureTable(lookups, {3}), nullptr, true);
    EXPECT_EQ(applyTest(repairedExtension.get(), {2, 1, 3}), (Glyphs{2, 1, 13}));
}

TEST(GSUB, HostileTablesEndAndStayInside)
{
    // A rule that applies its own lookup, a rule that applies itself twice per
    // glyph, and a nested ligature that swallows more than the rule matched.
    const std::vector<ot::Node> lookups = {
        lookup(5, 0, {context3({{1, 2, 3}}, {{0, 0}})}),
        lookup(5, 0, {context3({{1, 2, 3}}, {{0, 1}, {0, 1}, {0, 2}})}),
        lookup(5, 0, {context3({{4}}, {{0, 3}})}),
        lookup(4, 0, {ligatures({{4, 5, 5, 5, 7}})}),
        lookup(2, 0, {multiple({1}, {{1, 1}})}),   // doubles itself every time it is applied
    };
    GSUBHandle gsub = makeGSUB(oneFeatureTable(lookups, {0, 1, 2, 4}));
    int64_t change = 0;
    const Glyphs result = applyTest(gsub.get(), {1, 2, 4, 5, 5, 5, 3}, 0, ~0ull, nullptr, &change);
    EXPECT_EQ(int64_t(result.size()), 7 + change);
    // The growth is bounded.
    EXPECT_LT(result.size(), 8000u);
    EXPECT_NE(std::find(result.begin(), result.end(), 7), result.end());

    // Every truncation of a table with every lookup type reads inside it.
    const std::vector<ot::Node> all = {
        lookup(1, 0, {single1({1}, 1), single2({2}, {3})}),
        lookup(2, 0, {multiple({3}, {{4, 5}})}),
        lookup(3, 0, {[] { ot::Node n; ot::Node set; set.u16(2).u16s({6, 7}); n.u16(1).off(ot::coverage({4})).u16(1).off(set); return n; }()}),
        lookup(4, 8, {ligatures({{5, 6, 8}})}),
        lookup(6, 0, {chain3({{1}}, {{2}}, {{3}}, {{0, 1}})}),
        lookup(8, 0, {[] { ot::Node n; n.u16(1).off(ot::coverage({6})).u16(1).off(ot::coverage({5})).u16(0).u16(1).u16(9); return n; }()}),
        lookup(7, 0, {extension(1, single1({9}, 1))}),
    };
    const std::vector<uint8_t> bytes = ot::serialize(oneFeatureTable(all));
    for (size_t length = 0; length <= bytes.size(); ++length) {
        GSUBHandle cut = makeGSUB(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        applyTest(cut.get(), {1, 2, 3, 4, 5, 6, 5, 6, 9});
    }
}

namespace {

// A lookup list of `lookups` entries naming one contextual (type 5) or chained
// (type 6) lookup whose `subtables` subtables are all one format-1 subtable:
// at glyph 1 its rule set holds `rules` times one rule of `length` glyphs,
// 1 ... 1 2, which a run of glyph 1 matches up to its last glyph. Laid out by
// hand so that every offset names the one copy.
ot::Node sharedRuleLookupList(uint16_t type, uint16_t lookups, uint16_t subtables, uint16_t rules, uint16_t length)
{
    ot::Node n;
    n.u16(lookups);
    for (uint16_t k = 0; k < lookups; ++k)
        n.u16(2 + 2 * uint32_t(lookups));
    n.u16(type).u16(0).u16(subtables);
    for (uint16_t k = 0; k < subtables; ++k)
        n.u16(6 + 2 * uint32_t(subtables));
    n.u16(1).u16(8).u16(1).u16(14);   // format 1, its coverage, one rule set
    n.u16(1).u16(1).u16(1);           // the coverage: glyph 1
    n.u16(rules);
    for (uint16_t k = 0; k < rules; ++k)
        n.u16(2 + 2 * uint32_t(rules));
    if (type == 5)
        n.u16(length).u16(0);
    else
        n.u16(0).u16(length);   // no backtrack
    for (uint16_t k = 2; k < length; ++k)
        n.u16(1);
    n.u16(2);
    if (type == 6)
        n.u16(0).u16(0);   // no lookahead, no records
    return n;
}

}   // namespace

TEST(GSUB, RulesAndTheGlyphsTheyCompareAreChargedToTheBudget)
{
    // Trying a subtable once may try every rule of a rule set, and each rule
    // compares glyphs as far as it matches: thousands of rules, or rules
    // hundreds of glyphs long, tried at every glyph held the shaper for
    // minutes when only the subtables tried were counted.
    struct Case {
        uint16_t type, rules, length, glyphs;
    };
    std::vector<uint16_t> featureLookups(16);
    std::iota(featureLookups.begin(), featureLookups.end(), uint16_t(0));
    for (const Case& c : {Case{5, 8000, 2, 16}, Case{6, 8000, 2, 16}, Case{5, 1, 256, 512}, Case{6, 1, 256, 512}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.rules << " rules of " << c.length);
        GSUBHandle gsub = makeGSUB(ot::layoutTableWithLookupList(
            {{"latn", true, {0}, {}}}, {{"test", featureLookups}},
            sharedRuleLookupList(c.type, uint16_t(featureLookups.size()), 1000, c.rules, c.length)));
        const Glyphs run(c.glyphs, 1);
        EXPECT_EQ(applyTest(gsub.get(), run), run);
    }
}

TEST(GSUB, DamageIsReportedOncePerTable)
{
    ot::Node badCoverage;
    badCoverage.u16(1).off([] { ot::Node c; c.u16(3).u16(1).u16(1); return c; }()).u16(1);
    ot::Node unknownFormat;
    unknownFormat.u16(7).u16(0);
    GSUBHandle gsub = makeGSUB(oneFeatureTable({lookup(1, 0, {badCoverage}), lookup(9, 0, {unknownFormat}),
                                                lookup(1, 0, {unknownFormat})}));
    // A log of this test's own (tests running beside it log too).
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    VXLogClear();
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(applyTest(gsub.get(), {1, 1, 1}), (Glyphs{1, 1, 1}));
    const QString path = VXLogFilePath();
    qputenv("XDG_DATA_HOME", previous);
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("Unknown coverage format"), 1);
    EXPECT_EQ(text.count("VXGSUB: Unknown lookup type or subtable format"), 1);
}

TEST(GDEF, ClassesAndBaseIndices)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {10, 10, 2}, {50, 59, 3}, {60, 60, 4}}, {{50, 54, 1}, {55, 59, 2}}));
    GlyphArray gg = makeGlyphs({1, 50, 55, 10, 60, 3, 99});
    gg->glyphs[5].fGlyphUnicode = 0x200D;   // a joiner of base class is not counted
    VXGDEF_ProcessGlyphs(gdef.get(), gg->glyphs, gg->count, true);
    const uint16_t definitions[] = {2, 8 | 0x100, 8 | 0x200, 4, 16, 2, 0};
    const uint64_t bases[] = {1, 1, 1, 2, 3, 3, 4};
    for (uint64_t i = 0; i < gg->count; ++i) {
        EXPECT_EQ(gg->glyphs[i].fGlyphDefinition, definitions[i]) << i;
        EXPECT_EQ(gg->glyphs[i].fBaseIndex, bases[i]) << i;
    }
    // Without a table every glyph is unclassified.
    VXGDEF_ProcessGlyphs(nullptr, gg->glyphs, gg->count, false);
    EXPECT_EQ(gg->glyphs[1].fGlyphDefinition, 0);
}

TEST(GDEF, LookupFlagSkipRule)
{
    struct Case {
        uint16_t flag, definition;
        bool skipped;
    };
    const Case cases[] = {
        {0, 8, false},           {8, 8, true},           {8, 8 | 0x100, true},  {2, 2, true},
        {4, 4, true},            {4, 2, false},          {1, 2, false},         {0x100, 8 | 0x100, false},
        {0x100, 8 | 0x200, true}, {0x100, 8, true},      {0x100, 2, false},     {16, 16, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXOTSkipsGlyph(c.flag, c.definition), c.skipped) << c.flag << " " << c.definition;
}
