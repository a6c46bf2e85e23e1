// Whole paragraphs built as styled text go through glyph generation and the
// shaping pipeline; every stretch of one font, size, level and feature set
// must be what hb-shape makes of that stretch's text. Where our shaping
// decides otherwise on purpose, the sample names the rule, and the check
// proves that the difference is exactly the rule's and that everything else
// (glyphs, clusters, positions, advance) is equal.

#include "paragraph/tests/ParagraphHbShape.h"
#include "paragraph/tests/ParagraphTestSupport.h"
#include "typesetting/testing/ShapingDifferenceRules.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <tuple>

namespace {

// One stretch of UTF-8 text set in a single style. A paragraph's runs follow one another without a
// separator, so a word can be split between two of them and spaces must be written out in the
// text.
struct OracleRunText {
    const char* text;
    StyleChoice style;
};

struct OracleParagraph {
    const char* what;
    int32_t direction;   // 0 or 3
    std::vector<OracleRunText> runs;
    // Empty by default, which holds the paragraph to exact agreement. Naming a rule allows a
    // difference but does not demand one: a paragraph whose stretches all come out equal passes
    // with its rule unused.
    std::vector<ShapingDifference> rules = {};   // the rules a stretch of this paragraph may differ by
};

// Gives the sample table, built once on the first call. A new sample needs nothing but an entry
// here, as the test walks the whole list.
const std::vector<OracleParagraph>& oracleParagraphs()
{
    // After family, face and size come the ligature switch, the feature bits and the red flag.
    // naskhRed thus differs from naskh in colour alone, while naskhBold and naskhLarge change the
    // face or size and so force a new stretch inside a word.
    static const StyleChoice serif{"Noto Serif"}, serifNoLigatures{"Noto Serif", "Regular", 12, false},
        serifSmallCaps{"Noto Serif", "Regular", 12, true, 0x80}, dejaVu{"DejaVu Sans", "Book", 10.5},
        hebrew{"Noto Sans Hebrew", "Regular", 14}, hebrewSerif{"Noto Serif Hebrew", "Regular", 13},
        naskh{"Noto Naskh Arabic", "Regular", 16}, syriac{"Noto Sans Syriac", "Regular", 15},
        serifLarge{"Noto Serif", "Regular", 24}, naskhBold{"Noto Naskh Arabic", "Bold", 16},
        naskhLarge{"Noto Naskh Arabic", "Regular", 22}, naskhRed{"Noto Naskh Arabic", "Regular", 16, true, 0, true},
        syriacLarge{"Noto Sans Syriac", "Regular", 21}, mandaic{"Noto Sans Mandaic", "Regular", 15},
        mandaicLarge{"Noto Sans Mandaic", "Regular", 21};
    static const std::vector<OracleParagraph> paragraphs = {
        {"Latin with kerning and ligatures", 0,
         {{"AVAWAY Tokyo LTA office affluent fjord, Waffle efficient flag.", serif}}},
        {"ligatures switched off and small capitals on", 0,
         {{"office affluent ", serif}, {"office affluent ", serifNoLigatures}, {"Small Capitals fit", serifSmallCaps}}},
        {"several fonts and sizes", 0,
         {{"Vacation office ", dejaVu}, {"AVA Tokyo ", serifLarge}, {"To Yes.", serif}}},
        {"Latin with combining marks", 0,
         {{"x\u0302 q\u0323\u0307 y\u0308\u0301 e\u0301a\u0308\u0304 n\u0303", serif}},
         {ShapingDifference::Composition}},
        {"Hebrew with niqqud", 3, {{"אֲנִי אוֹהֵב לִקְרֹא סְפָרִים", hebrew}}},
        {"Hebrew with shin dots and dagesh", 3, {{"שָׁלוֹם הַיְּלָדִים", hebrew}}, {ShapingDifference::MarkOrder}},
        {"Hebrew with niqqud and cantillation", 3,
         {{"וַיֵּ֣לֶךְ הָאִ֔ישׁ אֶל־הָעִ֖יר׃ שָׁלוֹם", hebrewSerif}}, {ShapingDifference::MarkOrder}},
        {"Arabic with harakat and lam-alef", 3,
         {{"مَرْحَبًا بِكُمْ فِي الْمَدِينَةِ لا إله إلا لأ لإ لآ", naskh}}},
        {"Arabic with shadda", 3, {{"السَّلَامُ عَلَيْكُمْ", naskh}}, {ShapingDifference::MarkOrder}},
        {"Syriac", 3, {{"ܫܠܡܐ ܥܠܡܐ ܡܫܺܝܚܳܐ ܟܬܒܐ ܐܰܒ݂ܳܐ ܠܐ ܐ ܒܝܬܐ", syriac}}, {ShapingDifference::SyriacAlaphFinal2}},
        // A letter of another weight, size or colour inside a word joins
        // its neighbours as in the whole word.
        {"Arabic words with letters in bold, larger and red", 3,
         {{"بي", naskh}, {"ت", naskhBold}, {" ", naskh}, {"ب", naskhBold}, {"يت ", naskh}, {"كِ", naskh},
          {"تا", naskhLarge}, {"ب ل", naskh}, {"ا", naskhBold}, {" م", naskh}, {"ـ", naskhLarge}, {"ن ", naskh},
          {"ب", naskh}, {"ي", naskhRed}, {"ت", naskh}}},
        {"Syriac and Mandaic words with larger letters", 3,
         {{"ܫܠܡ", syriac}, {"ܐ", syriacLarge}, {" ܒܪ", syriac}, {"ܐ", syriacLarge}, {" ܒ", syriac}, {"ܐ", syriacLarge},
          {"ܒ ", syriac}, {"ࡀࡁ", mandaic}, {"ࡀ", mandaicLarge}, {"ࡁ", mandaic}}},
        {"mixed directions with numbers, right to left", 3,
         {{"הספר עולה 120 שקלים ", hebrew}, {"and the office has 42 pages", serif}, {" בשנת 2024.", hebrew}}},
        {"mixed directions with numbers, left to right", 0,
         {{"The word ", serif}, {"שלום", hebrew}, {" and ", serif}, {"السلام 12", naskh}, {" mean peace (3).", serif}}},
    };
    return paragraphs;
}

}   // namespace

// Generates each paragraph once, cuts its glyphs into stretches and sorts every stretch into one
// of three counts: equal, explained by a named rule, or unexplained. The ASSERT checks leave the
// whole test at once, so later paragraphs and the summary are then skipped.
TEST(ParagraphGlyphsOracle, EveryRunAgreesWithHbShape)
{
    prepareParagraphTests();
    int equal = 0, unexplained = 0;
    std::map<ShapingDifference, int> explained;
    for (const OracleParagraph& paragraph : oracleParagraphs()) {
        std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>> runs;
        for (const OracleRunText& part : paragraph.runs)
            runs.push_back({QString::fromUtf8(part.text), styleAttributes(makeStyle(part.style).get())});
        const pf::Ref<pf::MutableAttributedString> text = styledText(runs);
        const auto generated = generateParagraph(text.get(), 0, paragraph.direction);
        const VXGlyphGenerator* gg = generated->glyphs.get();
        // Generation stops after a paragraph break, so a sample containing one would leave its
        // tail unchecked. This makes sure the whole text was used.
        ASSERT_EQ(generated->end, text->length()) << paragraph.what;
        // Without glyphs there would be no stretches to compare, and the paragraph would pass
        // without having been tested.
        ASSERT_GT(gg->count, 0u) << paragraph.what;
        for (const OracleRun& run : oracleRuns(gg)) {
            ASSERT_TRUE(run.font) << paragraph.what << ": a stretch without a font";
            // The stretch's bounds are offsets into the whole text, while mid takes a start and a
            // length: bounds 2 and 3 give mid(2, 1).
            const QString runText = text->string().mid(qsizetype(run.textStart), qsizetype(run.textEnd - run.textStart));
            // The text on both sides goes along as context. For the bold teh after beh and yeh,
            // the stretch is one letter; only the letters before it tell that it must take its
            // final form.
            const std::optional<ShapedText> theirs =
                hbShapeRun(run, runText, text->string().left(qsizetype(run.textStart)),
                           text->string().mid(qsizetype(run.textEnd)));
            // A missing or failing hb-shape fails the test instead of skipping it, since no
            // stretch could be compared.
            ASSERT_TRUE(theirs) << "hb-shape did not run";
            const std::string what = std::string(paragraph.what) + " [" + runText.toStdString() + "] in "
                + run.font->postscriptName().toStdString() + "\n ours: " + describe(run.ours)
                + "\n hb:   " + describe(*theirs);
            // Plain equality with no tolerance: one differing glyph entry or a different total
            // advance sends the stretch on to the rules.
            if (run.ours.glyphs == theirs->glyphs && run.ours.advance == theirs->advance) {
                ++equal;
                continue;
            }
            // Each rule is tried alone against the whole difference, in the order listed, and the
            // first that accounts for it is counted. A stretch that needs two rules together
            // therefore stays unexplained.
            const auto rule = std::find_if(paragraph.rules.begin(), paragraph.rules.end(), [&](ShapingDifference r) {
                return shapingDifferenceExplained(r, {run.font, runText, run.rtl, run.ours, *theirs});
            });
            if (rule != paragraph.rules.end()) {
                ++explained[*rule];
                continue;
            }
            ++unexplained;
            // ADD_FAILURE lets the loop go on, so a single run of the test reports all the
            // stretches that disagree, each with both shapings.
            ADD_FAILURE() << what;
        }
    }
    int explainedTotal = 0;
    std::string byRule;
    for (auto [rule, n] : explained) {
        explainedTotal += n;
        byRule += std::string(byRule.empty() ? "" : ", ") + shapingDifferenceName(rule) + " " + std::to_string(n);
    }
    // Printed on success too, so that stretches moving from equal to explained can be noticed
    // although the test still passes.
    std::cout << "hb-shape paragraph runs: " << equal << " equal, " << explainedTotal << " explained (" << byRule
              << "), " << unexplained << " unexplained\n";
    EXPECT_EQ(unexplained, 0);
    // Guards against a test that passes with hardly any exact agreement, for instance when rules
    // explain nearly everything or few stretches are found.
    EXPECT_GT(equal, 10);
}
