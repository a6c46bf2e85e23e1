// A word of a joining script keeps its joining whatever attributes its
// letters have: a letter set bold, larger, red or underlined takes the form
// its place in the whole word calls for, even where its glyphs are shaped
// apart from its neighbours'.

#include "paragraph/tests/ParagraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct JoiningPart {
    const char* text;
    StyleChoice style;
};

struct JoiningCase {
    const char* what;
    std::vector<JoiningPart> parts;
    // Every part in the first part's font, and no substitution after the forms
    // that looks at a neighbour across the change: the glyphs must agree too.
    // (Noto Sans Syriac widens an alaph after mim or beth by a contextual
    // rule, which a letter shaped apart from its neighbour cannot meet.)
    bool sameGlyphs;
};

// Forms as letters: i initial, m medial, f final, s isolated, 2/3 Syriac
// second and third final, M second medial.
std::string joiningFormsOf(const VXGlyphGenerator* gg)
{
    std::string out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out += "imfs23M"[gg->glyphs[i].fGlyphContextualFormType];
    return out;
}

std::vector<uint16_t> joiningGlyphIdsOf(const VXGlyphGenerator* gg)
{
    std::vector<uint16_t> out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out.push_back(gg->glyphs[i].fGlyphGID);
    return out;
}

}   // namespace

TEST(JoiningAcrossRuns, ALetterTakesTheFormOfItsPlaceInTheWholeWord)
{
    prepareParagraphTests();
    const StyleChoice naskh{"Noto Naskh Arabic", "Regular", 16}, naskhBold{"Noto Naskh Arabic", "Bold", 16},
        naskhLarge{"Noto Naskh Arabic", "Regular", 24}, naskhRed{"Noto Naskh Arabic", "Regular", 16, true, 0, true},
        naskhUnderlined{"Noto Naskh Arabic", "Regular", 16, true, 0, false, true},
        syriac{"Noto Sans Syriac", "Regular", 15}, syriacLarge{"Noto Sans Syriac", "Regular", 22},
        mandaic{"Noto Sans Mandaic", "Regular", 15}, mandaicLarge{"Noto Sans Mandaic", "Regular", 22};
    const JoiningCase cases[] = {
        {"beh yeh, teh in bold", {{"بي", naskh}, {"ت", naskhBold}}, false},
        {"beh in bold, yeh teh", {{"ب", naskhBold}, {"يت", naskh}}, false},
        {"yeh larger between beh and teh", {{"ب", naskh}, {"ي", naskhLarge}, {"ت", naskh}}, true},
        {"yeh red between beh and teh", {{"ب", naskh}, {"ي", naskhRed}, {"ت", naskh}}, true},
        {"yeh underlined between beh and teh", {{"ب", naskh}, {"ي", naskhUnderlined}, {"ت", naskh}}, true},
        {"a kasra stepped over before a bold teh", {{"بِ", naskh}, {"ت", naskhBold}}, false},
        {"a kasra in bold before teh", {{"ب", naskh}, {"\u0650", naskhBold}, {"ت", naskh}}, false},
        {"a larger tatweel joins beh to beh", {{"ب", naskh}, {"ـ", naskhLarge}, {"ب", naskh}}, true},
        {"a larger zero width joiner joins beh", {{"ب", naskh}, {"\u200D", naskhLarge}}, true},
        {"a larger zero width non-joiner parts two behs", {{"ب", naskh}, {"\u200C", naskhLarge}, {"ب", naskh}}, true},
        {"a larger alaph ends shin lamadh mim", {{"ܫܠܡ", syriac}, {"ܐ", syriacLarge}}, false},
        {"a larger alaph after rish", {{"ܒܪ", syriac}, {"ܐ", syriacLarge}}, true},
        {"a larger alaph between beth and beth", {{"ܒ", syriac}, {"ܐ", syriacLarge}, {"ܒ", syriac}}, false},
        {"a larger Mandaic halqa between ab and ab", {{"ࡀࡁ", mandaic}, {"ࡀ", mandaicLarge}, {"ࡁ", mandaic}}, true},
    };
    for (const JoiningCase& c : cases) {
        std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>> runs;
        QString whole;
        for (const JoiningPart& part : c.parts) {
            runs.push_back({QString::fromUtf8(part.text), styleAttributes(makeStyle(part.style).get())});
            whole += QString::fromUtf8(part.text);
        }
        const auto split = generateParagraph(styledText(runs).get(), 0, 3);
        const auto plain =
            generateParagraph(styledText({{whole, styleAttributes(makeStyle(c.parts.front().style).get())}}).get(), 0, 3);
        ASSERT_EQ(split->glyphs->count, plain->glyphs->count) << c.what;
        EXPECT_EQ(joiningFormsOf(split->glyphs.get()), joiningFormsOf(plain->glyphs.get())) << c.what;
        if (c.sameGlyphs) {
            EXPECT_EQ(joiningGlyphIdsOf(split->glyphs.get()), joiningGlyphIdsOf(plain->glyphs.get())) << c.what;
        }
    }
}
