// Whole paragraphs built as styled text go through glyph generation and the
// shaping pipeline; every stretch of one font, size, level and feature set
// must be what hb-shape makes of that stretch's text. Where our shaping
// decides otherwise on purpose, the sample names the rule, and the check
// proves that the difference is exactly the rule's and that everything else
// (glyphs, clusters, positions, advance) is equal.

#include "typesetting/paragraph/tests/ParagraphHbShape.h"
#include "typesetting/paragraph/tests/ParagraphTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <tuple>

namespace {

enum class OracleRule {
    // Marks stay in the order of the text, where HarfBuzz sorts them by
    // combining class: the same glyphs stand at the same places, only their
    // order (and the cluster a mark is credited to) differs.
    MarkOrder,
    // A Syriac alaph at the end of a word after a letter that does not join
    // takes its second final form.
    SyriacAlaphFinal2,
};

const char* ruleName(OracleRule rule)
{
    return rule == OracleRule::MarkOrder ? "mark order" : "Syriac alaph";
}

std::vector<RunGlyph> byPlace(std::vector<RunGlyph> glyphs)
{
    for (RunGlyph& g : glyphs)
        g.cluster = 0;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const RunGlyph& a, const RunGlyph& b) { return std::tie(a.x, a.y, a.gid) < std::tie(b.x, b.y, b.gid); });
    return glyphs;
}

bool explainedBy(OracleRule rule, const QString& text, const RunShape& ours, const RunShape& theirs)
{
    if (ours.advance != theirs.advance || ours.glyphs.size() != theirs.glyphs.size())
        return false;
    if (rule == OracleRule::MarkOrder)
        return byPlace(ours.glyphs) == byPlace(theirs.glyphs);
    for (size_t k = 0; k < ours.glyphs.size(); ++k) {
        RunGlyph a = ours.glyphs[k];
        const RunGlyph& b = theirs.glyphs[k];
        if (a.gid != b.gid && a.cluster < uint64_t(text.size()) && text.at(qsizetype(a.cluster)) == QChar(0x0710))
            a.gid = b.gid;
        if (!(a == b))
            return false;
    }
    return true;
}

struct OracleRunSpec {
    const char* text;
    StyleSpec style;
};

struct OracleParagraph {
    const char* what;
    int32_t direction;   // 0 or 3
    std::vector<OracleRunSpec> runs;
    std::vector<OracleRule> rules = {};   // the rules a stretch of this paragraph may differ by
};

const std::vector<OracleParagraph>& oracleParagraphs()
{
    static const StyleSpec serif{"Noto Serif"}, serifNoLigatures{"Noto Serif", "Regular", 12, false},
        serifSmallCaps{"Noto Serif", "Regular", 12, true, 0x80}, dejaVu{"DejaVu Sans", "Book", 10.5},
        hebrew{"Noto Sans Hebrew", "Regular", 14}, hebrewSerif{"Noto Serif Hebrew", "Regular", 13},
        naskh{"Noto Naskh Arabic", "Regular", 16}, syriac{"Noto Sans Syriac", "Regular", 15},
        serifLarge{"Noto Serif", "Regular", 24};
    static const std::vector<OracleParagraph> paragraphs = {
        {"Latin with kerning and ligatures", 0,
         {{"AVAWAY Tokyo LTA office affluent fjord, Waffle efficient flag.", serif}}},
        {"ligatures switched off and small capitals on", 0,
         {{"office affluent ", serif}, {"office affluent ", serifNoLigatures}, {"Small Capitals fit", serifSmallCaps}}},
        {"several fonts and sizes", 0,
         {{"Vacation office ", dejaVu}, {"AVA Tokyo ", serifLarge}, {"To Yes.", serif}}},
        {"Hebrew with niqqud", 3, {{"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים", hebrew}}},
        {"Hebrew with niqqud and cantillation", 3,
         {{"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃ שָׁלוֹם", hebrewSerif}}, {OracleRule::MarkOrder}},
        {"Arabic with harakat and lam-alef", 3,
         {{"مَرْحَبًا بِكُمْ فِي الْمَدِينَةِ لا إله إلا لأ لإ لآ", naskh}}},
        {"Arabic with shadda", 3, {{"السَّلَامُ عَلَيْكُمْ", naskh}}, {OracleRule::MarkOrder}},
        {"Syriac", 3, {{"ܫܠܡܐ ܥܠܡܐ ܡܫܺܝܚܳܐ ܟܬܒܐ ܐܰܒ݂ܳܐ ܠܐ ܐ ܒܝܬܐ", syriac}}, {OracleRule::SyriacAlaphFinal2}},
        {"mixed directions with numbers, right to left", 3,
         {{"הספר עולה 120 שקלים ", hebrew}, {"and the office has 42 pages", serif}, {" בשנת 2024.", hebrew}}},
        {"mixed directions with numbers, left to right", 0,
         {{"The word ", serif}, {"שלום", hebrew}, {" and ", serif}, {"السلام 12", naskh}, {" mean peace (3).", serif}}},
    };
    return paragraphs;
}

}   // namespace

TEST(ParagraphGlyphsOracle, EveryRunAgreesWithHbShape)
{
    prepareParagraphTests();
    int equal = 0, unexplained = 0;
    std::map<OracleRule, int> explained;
    for (const OracleParagraph& paragraph : oracleParagraphs()) {
        std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>> runs;
        for (const OracleRunSpec& spec : paragraph.runs)
            runs.push_back({QString::fromUtf8(spec.text), styleAttributes(makeStyle(spec.style).get())});
        const pf::Ref<pf::MutableAttributedString> text = styledText(runs);
        const auto generated = generateParagraph(text.get(), 0, paragraph.direction);
        const VXGlyphGenerator* gg = generated->glyphs.get();
        ASSERT_EQ(generated->end, text->length()) << paragraph.what;
        ASSERT_GT(gg->count, 0u) << paragraph.what;
        for (const OracleRun& run : oracleRuns(gg)) {
            ASSERT_TRUE(run.font) << paragraph.what << ": a stretch without a font";
            const QString runText = text->string().mid(qsizetype(run.textStart), qsizetype(run.textEnd - run.textStart));
            const std::optional<RunShape> theirs = hbShapeRun(run, runText);
            ASSERT_TRUE(theirs) << "hb-shape did not run";
            const std::string what = std::string(paragraph.what) + " [" + runText.toStdString() + "] in "
                + run.font->postscriptName().toStdString() + "\n ours: " + describeRun(run.ours)
                + "\n hb:   " + describeRun(*theirs);
            if (run.ours.glyphs == theirs->glyphs && run.ours.advance == theirs->advance) {
                ++equal;
                continue;
            }
            const auto rule = std::find_if(paragraph.rules.begin(), paragraph.rules.end(),
                                           [&](OracleRule r) { return explainedBy(r, runText, run.ours, *theirs); });
            if (rule != paragraph.rules.end()) {
                ++explained[*rule];
                continue;
            }
            ++unexplained;
            ADD_FAILURE() << what;
        }
    }
    int explainedTotal = 0;
    std::string byRule;
    for (auto [rule, n] : explained) {
        explainedTotal += n;
        byRule += std::string(byRule.empty() ? "" : ", ") + ruleName(rule) + " " + std::to_string(n);
    }
    std::cout << "hb-shape paragraph runs: " << equal << " equal, " << explainedTotal << " explained (" << byRule
              << "), " << unexplained << " unexplained\n";
    EXPECT_EQ(unexplained, 0);
    EXPECT_GT(equal, 10);
}
