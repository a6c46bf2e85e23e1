// Shaping compared with hb-shape (a separate program, used only as a test
// oracle) on installed fonts, for a corpus of words and sentences in every
// script the built-in shaping knows. hb-shape is told to apply only the
// features our run shaping applies for the script, with clusters per
// character (--cluster-level=2), the default language and the run's script
// and direction. Glyphs, clusters and absolute positions must be equal,
// except in cases where our shaping decides otherwise on purpose; each such
// case names the rule (ShapingDifferenceRules.h), which checks that the
// difference is exactly the one the rule makes. The rules themselves are
// shown to refuse results that differ in anything else.

#include "typesetting/testing/HbShapeOracle.h"
#include "typesetting/testing/ShapingDifferenceRules.h"
#include "typesetting/tests/FontTestSupport.h"
#include "typesetting/tests/ShapingHarness.h"

#include "typesetting/fonts/VXSystemFontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

struct Sample {
    const char* text;
    ShapingDifference rule = ShapingDifference::None;
};

struct Corpus {
    const char* font;
    const char* script;   // ISO 15924, for hb-shape
    bool rtl;
    uint32_t featureBits; // optional features of the run (0x1: standard ligatures)
    std::vector<Sample> samples;
};

// The features our run shaping does not apply, by script (hb-shape applies them by default).
QString hbFeaturesFor(const QString& script, uint32_t featureBits)
{
    QString off = "-rclt,-dist,-abvm,-blwm,-mset,-stch,-rtlm,-ltra,-ltrm,-rtla";
    if (!(featureBits & 0x1))
        off += ",-liga,-clig";
    if (script == "Arab" || script == "Syrc" || script == "Mand")
        off += ",-locl";
    else
        off += ",-rlig,-calt";
    if (script != "Arab")
        off += ",-curs";
    if (script == "Hebr" || script == "Mand")
        off += ",-mkmk";
    return off;
}

// One sample shaped by us and by hb-shape.
struct ShapedSample {
    pf::Ref<VXFont> font;
    QString text;
    bool rtl;
    ShapingDifference rule;
    ShapedText ours, theirs;
    std::string description;

    ShapingComparison comparison() const { return {font.get(), text, rtl, ours, theirs}; }
};

// Shapes every sample of the corpus both ways; false when hb-shape did not run.
bool shapeCorpus(const Corpus& set, std::vector<ShapedSample>* out)
{
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName(set.font);
    const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(set.font);
    if (!font || !entry)
        return false;
    QStringList lines;
    for (const Sample& s : set.samples)
        lines << QString::fromUtf8(s.text);
    const auto hb = hbShape({QString::fromUtf8(entry->file), set.script, set.rtl,
                             hbFeaturesFor(set.script, set.featureBits)}, lines);
    if (!hb)
        return false;
    for (size_t i = 0; i < set.samples.size(); ++i) {
        ShapedSample shaped{font, lines[int(i)], set.rtl, set.samples[i].rule,
                            shapeText(font.get(), lines[int(i)], set.rtl ? 3 : 0, set.featureBits), (*hb)[i], {}};
        shaped.description = std::string(set.font) + " \"" + set.samples[i].text + "\"\n ours: " + describe(shaped.ours)
            + "\n hb:   " + describe(shaped.theirs);
        out->push_back(std::move(shaped));
    }
    return true;
}

struct OracleCounts {
    std::map<ShapingDifference, int> byRule;
    int unexplained = 0;

    void print(const char* what) const
    {
        int explained = 0;
        std::string rules;
        for (auto [rule, n] : byRule) {
            if (rule == ShapingDifference::None)
                continue;
            explained += n;
            rules += std::string(rules.empty() ? "" : ", ") + shapingDifferenceName(rule) + " " + std::to_string(n);
        }
        const auto equal = byRule.find(ShapingDifference::None);
        std::cout << what << ": " << (equal == byRule.end() ? 0 : equal->second) << " equal, " << explained
                  << " explained (" << rules << "), " << unexplained << " unexplained\n";
    }
};

void expectExplained(const std::vector<ShapedSample>& samples, OracleCounts* counts)
{
    for (const ShapedSample& s : samples) {
        ASSERT_TRUE(s.ours.oneLevel) << s.description;
        std::string why;
        const bool explained = shapingDifferenceExplained(s.rule, s.comparison(), &why);
        EXPECT_TRUE(explained) << s.description << "\n " << shapingDifferenceName(s.rule) << ": " << why;
        if (explained)
            ++counts->byRule[s.rule];
        else
            ++counts->unexplained;
    }
}

const std::vector<Corpus>& corpus()
{
    static const std::vector<Corpus> c = {
        {"NotoSerif-Regular", "Latn", false, 0, {
            {"The quick brown fox jumps over the lazy dog."},
            {"AVAWAY Tokyo LTA TAV VAT WAVE To Yes."},
            {"Lyon, Paris; Zürich! façade rôle Ærø"},
            {"Ţara ǅemal Ŀa naïve coöperation"},
            {"office affluent fjord"},
            {"x\u0302 q\u0323\u0307 g\u0330"},
            {"y\u0308\u0301 b\u0331", ShapingDifference::Composition},
            {"e\u0301a\u0308\u0304 n\u0303", ShapingDifference::Composition},
        }},
        {"NotoSerif-Regular", "Latn", false, 0x1, {
            {"office affluent fjord"},
            {"Waffle efficient ff fi fl ffi ffl"},
            {"flag fluffy shuffle afflict"},
        }},
        {"DejaVuSans", "Latn", false, 0, {
            {"Vacation office AVA Tokyo"},
            {"Ǆ ǅ ǆ Ĳ ĳ Ŀ ŀ"},
            {"q\u0323\u0307 x\u0302"},
            {"e\u0301 o\u0308\u0304", ShapingDifference::Composition},
        }},
        {"DejaVuSans", "Arab", true, 0, {
            {"السلام عليكم"},
            {"لا إله إلا"},
            {"كـــتب الطالب"},
        }},
        {"NotoSansHebrew-Regular", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"שָׁלוֹם עוֹלָם", ShapingDifference::MarkOrder},
            {"הַיְּלָדִים הוֹלְכִים", ShapingDifference::MarkOrder},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", ShapingDifference::MarkOrder},
            {"מָ֣ה טֹּ֔בוּ", ShapingDifference::MarkOrder},
        }},
        {"NotoSerifHebrew-Regular", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"שָׁלוֹם עוֹלָם", ShapingDifference::MarkOrder},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", ShapingDifference::MarkOrder},
            {"קָרָ֣א סֵ֔פֶר"},
        }},
        {"EzraSIL", "Hebr", true, 0, {
            {"הילדים הולכים לבית הספר"},
            {"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים"},
            {"קָרָ֣א סֵ֔פֶר"},
            {"שָׁלוֹם עוֹלָם", ShapingDifference::Composition},
            {"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃", ShapingDifference::Composition},
            {"בְּבֵית הַסֵּפֶר", ShapingDifference::Composition},
        }},
        {"NotoNaskhArabic-Regular", "Arab", true, 0, {
            {"بسم الله الرحمن الرحيم"},
            {"لا إله إلا لأ لإ لآ"},
            {"كـــتب الطالبُ الدرسَ"},
            {"مَرْحَبًا بِكُمْ فِي الْمَدِينَةِ"},
            {"كِتَابٌ ۖ عِلْمٌ ۗ نُورٌ ۚ"},
            {"هَٰذَا مِنۡ ٱسۡمِهِۦ لَهُۥ آمَنُوا"},
            {"ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ"},
            {"السَّلَامُ عَلَيْكُمْ", ShapingDifference::MarkOrder},
            {"لِّلۡمُتَّقِينَ ۖ", ShapingDifference::MarkOrder},
        }},
        {"NotoSansSyriac-Regular", "Syrc", true, 0, {
            {"ܫܠܡܐ ܥܠܡܐ"},
            {"ܒܐ ܕܐ ܘܐ ܪܐ ܒܐܒ"},
            {"ܡܫܺܝܚܳܐ ܟܬܒܐ ܕܚܝܐ"},
            {"ܐܰܒ݂ܳܐ ܘܰܒ݂ܪܳܐ"},
            {"ܐ", ShapingDifference::SyriacAlaphFinal2},
            {"ܠܐ ܐ ܒܝܬܐ", ShapingDifference::SyriacAlaphFinal2},
        }},
        {"NotoSansMandaic-Regular", "Mand", true, 0, {
            {"ࡌࡀࡍࡃࡀ ࡄࡉࡉࡀ"},
            {"ࡀࡁࡀࡂ ࡃࡄࡅ ࡆࡇࡈ"},
            {"ࡊࡋࡌࡍࡎࡏࡐࡑࡒࡓࡔࡕ"},
            {"ࡁ࡙ࡀ ࡃ࡚ࡀ"},
        }},
    };
    return c;
}


// The fonts of the packages the build installs, shaped once for the tests below.
const std::vector<ShapedSample>& shapedCorpus()
{
    static const std::vector<ShapedSample> shaped = [] {
        std::vector<ShapedSample> all;
        for (const Corpus& set : corpus())
            if (!shapeCorpus(set, &all))
                ADD_FAILURE() << set.font << " is not installed (scripts/packages.txt) or hb-shape did not run";
        return all;
    }();
    return shaped;
}

}   // namespace

TEST(ShapingOracle, CorpusAgreesWithHbShape)
{
    OracleCounts counts;
    expectExplained(shapedCorpus(), &counts);
    EXPECT_EQ(counts.unexplained, 0);
    counts.print("hb-shape corpus");
}

// Noto Nastaliq Urdu joins its letters with cursive attachment flagged right
// to left: a word hangs from its last letter, which sits on the baseline, and
// the letters before it climb. Positioned from the first letter instead,
// words dropped far below the baseline.
TEST(ShapingOracle, NastaliqWordsEndOnTheBaseline)
{
    if (!installedFont("NotoNastaliqUrdu-Regular"))
        GTEST_SKIP() << "Noto Nastaliq Urdu is not installed (fonts-noto-core)";
    const Corpus nastaliq = {"NotoNastaliqUrdu-Regular", "Arab", true, 0, {
        {"تی"},
        {"بصور"},
        {"نستعلیق"},
        {"پاکستان"},
        {"اردو زبان"},
        {"میں کیا بہت"},
        {"سیکھنا چاہتے ہیں"},
    }};
    std::vector<ShapedSample> shaped;
    ASSERT_TRUE(shapeCorpus(nastaliq, &shaped)) << "hb-shape did not run";
    OracleCounts counts;
    expectExplained(shaped, &counts);
    counts.print("hb-shape Nastaliq");
    // The line's last letter stands on the baseline: the first glyph of its
    // cluster (the letter's body; dots and marks follow it).
    for (const ShapedSample& s : shaped) {
        const ShapedGlyph* body = nullptr;
        for (const ShapedGlyph& g : s.ours.glyphs)
            if ((!body || g.cluster > body->cluster)
                && !shaping_difference_detail::isMarkCharacter(s.text.at(qsizetype(g.cluster)).unicode()))
                body = &g;
        ASSERT_TRUE(body);
        EXPECT_EQ(body->y, 0) << s.description;
    }
}

namespace {

// A result changed in one way the rule does not explain.
struct Mutation {
    const char* what;
    std::function<void(ShapedText&, bool rtl)> apply;
};

// The first glyph of a space: a place no rule explains.
size_t spaceGlyph(const ShapedSample& s)
{
    for (size_t i = 0; i < s.theirs.glyphs.size(); ++i)
        if (s.text.at(qsizetype(s.theirs.glyphs[i].cluster)) == QChar(' '))
            return i;
    return SIZE_MAX;
}

std::vector<Mutation> unrelatedMutations(size_t space)
{
    return {
        {"a shifted unrelated glyph", [=](ShapedText& t, bool) { t.glyphs[space].x += 7; }},
        {"a raised unrelated glyph", [=](ShapedText& t, bool) { t.glyphs[space].y += 7; }},
        {"another unrelated glyph", [=](ShapedText& t, bool) { t.glyphs[space].gid += 1; }},
        {"another cluster of an unrelated glyph", [=](ShapedText& t, bool) { t.glyphs[space].cluster += 1; }},
        {"a changed advance of the line", [](ShapedText& t, bool) { t.advance += 5; }},
        // The space 9 units wider, the line consistent with it.
        {"a changed unrelated advance", [=](ShapedText& t, bool rtl) {
             for (size_t i = rtl ? 0 : space + 1; i < (rtl ? space : t.glyphs.size()); ++i)
                 t.glyphs[i].x += 9;
             t.advance += 9;
         }},
        {"a glyph dropped", [=](ShapedText& t, bool) { t.glyphs.erase(t.glyphs.begin() + long(space)); }},
    };
}

const ShapedSample& sampleWithRule(ShapingDifference rule, const char* text)
{
    for (const ShapedSample& s : shapedCorpus())
        if (s.rule == rule && s.text == QString::fromUtf8(text))
            return s;
    static const ShapedSample none{};
    ADD_FAILURE() << "no sample " << text;
    return none;
}

}   // namespace

// Each rule accepts the real difference it explains and refuses the same
// result with anything else changed: an unrelated glyph moved, replaced or
// taken away, an unrelated advance, or the very glyphs it explains put
// elsewhere.
TEST(ShapingOracleRules, RefuseWhatTheyDoNotExplain)
{
    struct Case {
        ShapingDifference rule;
        const char* text;
        std::function<void(ShapedText&)> explainedGlyphMoved;
    };
    auto clusterGlyph = [](ShapedText& t, uint64_t cluster) -> ShapedGlyph& {
        const auto found =
            std::find_if(t.glyphs.begin(), t.glyphs.end(), [&](const ShapedGlyph& g) { return g.cluster == cluster; });
        if (found != t.glyphs.end())
            return *found;
        ADD_FAILURE() << "no glyph of character " << cluster;
        static ShapedGlyph nowhere{};
        return nowhere;
    };
    const Case cases[] = {
        {ShapingDifference::MarkOrder, "שָׁלוֹם עוֹלָם", [&](ShapedText& t) { clusterGlyph(t, 2).y += 3; }},
        {ShapingDifference::MarkOrder, "السَّلَامُ عَلَيْكُمْ", [&](ShapedText& t) { clusterGlyph(t, 4).x += 3; }},
        {ShapingDifference::Composition, "e\u0301a\u0308\u0304 n\u0303", [&](ShapedText& t) { clusterGlyph(t, 2).x += 3; }},
        {ShapingDifference::Composition, "בְּבֵית הַסֵּפֶר", [&](ShapedText& t) { clusterGlyph(t, 10).y += 3; }},
        {ShapingDifference::SyriacAlaphFinal2, "ܠܐ ܐ ܒܝܬܐ", [&](ShapedText& t) { clusterGlyph(t, 3).x += 3; }},
    };
    for (const Case& c : cases) {
        const ShapedSample& sample = sampleWithRule(c.rule, c.text);
        if (sample.text.isEmpty())
            continue;
        SCOPED_TRACE(sample.description);
        std::string why;
        ASSERT_TRUE(shapingDifferenceExplained(c.rule, sample.comparison(), &why)) << why;
        const size_t space = spaceGlyph(sample);
        ASSERT_NE(space, SIZE_MAX);
        std::vector<Mutation> mutations = unrelatedMutations(space);
        mutations.push_back({"an explained glyph moved", [&](ShapedText& t, bool) { c.explainedGlyphMoved(t); }});
        for (const Mutation& m : mutations) {
            ShapedText wrong = sample.theirs;
            m.apply(wrong, sample.rtl);
            const ShapingComparison comparison{sample.font.get(), sample.text, sample.rtl, sample.ours, wrong};
            EXPECT_FALSE(shapingDifferenceExplained(c.rule, comparison)) << shapingDifferenceName(c.rule) << " accepted "
                                                                           << m.what << ": " << describe(wrong);
        }
    }
}

// No rule explains another rule's difference, an equal result, or an equal
// result with one glyph moved.
TEST(ShapingOracleRules, RefuseEveryOtherLineOfTheCorpus)
{
    const ShapingDifference rules[] = {ShapingDifference::MarkOrder, ShapingDifference::Composition,
                                       ShapingDifference::SyriacAlaphFinal2};
    int tried = 0;
    for (const ShapedSample& s : shapedCorpus()) {
        std::vector<ShapedText> others = {s.theirs};
        if (s.rule == ShapingDifference::None && !s.theirs.glyphs.empty()) {
            ShapedText moved = s.theirs;
            moved.glyphs[moved.glyphs.size() / 2].x += 4;
            others.push_back(moved);
        }
        for (ShapingDifference rule : rules) {
            if (rule == s.rule)
                continue;
            for (const ShapedText& theirs : others) {
                ++tried;
                EXPECT_FALSE(shapingDifferenceExplained(rule, {s.font.get(), s.text, s.rtl, s.ours, theirs}))
                    << shapingDifferenceName(rule) << " accepted " << s.description << "\n as " << describe(theirs);
            }
        }
    }
    EXPECT_GT(tried, 100);
}
