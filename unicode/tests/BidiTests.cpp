// The rules of the bidirectional algorithm that are our own (Hebrew
// hyphen-minus, bracket pairs, the level limit), on text classified by the
// character database.

#include "unicode/bidi/StageX.h"
#include "unicode/bidi/VXBidiAlgorithm.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Levels of a text, one digit per character.
std::string levelsOf(const std::u32string& text, uint32_t paragraphDirection)
{
    // Set up the character database before the class lookups below. Each call repeats this, so no
    // case depends on an earlier one.
    VXUDB_Initialize();
    std::vector<int32_t> classes;
    for (char32_t c : text)
        classes.push_back(VXUDBGetCharacaterDirection(c));
    // One slot for each character: the resolver gets raw pointers and a single count that serves
    // both arrays.
    std::vector<uint16_t> levels(text.size());
    VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(paragraphDirection, classes.data(), levels.data(),
                                                                 classes.size());
    std::string digits;
    // One digit holds levels up to 9; level 10 would come out as ':'. The texts here reach 3 at
    // most.
    for (uint16_t l : levels)
        digits += char('0' + l);
    return digits;
}

// Values for the resolver's direction argument, not levels: Hebrew in an RTL (3) paragraph comes
// out at level 1.
constexpr uint32_t LTR = 0;
constexpr uint32_t RTL = 3;

}   // namespace

TEST(Bidi, ResolvedLevels)
{
    // The text is UTF-32 so that each character, whatever its plane, matches one digit in levels.
    struct Case {
        const char* what;
        std::u32string text;
        uint32_t paragraph;
        std::string levels;
    };
    // Codes that open or close an embedding get a level too. In a, RLE, b, PDF, c from the left,
    // RLE has the level it opens (1), Latin b rises to the next even level (2), PDF has the level
    // it closes (1) and c is back at 0: "01210".
    const Case cases[] = {
        {"Latin and digits in a right-to-left paragraph", U"abc 123", RTL, "2222222"},
        {"Hebrew, hyphen, digit: the hyphen is a neutral between R and EN", U"\u05D0-5", RTL, "112"},
        {"same from a left-to-right paragraph", U"\u05D0-5", LTR, "112"},
        {"Hebrew, hyphen, Latin: the hyphen takes the embedding direction", U"\u05D0-a", RTL, "112"},
        {"Hebrew, hyphen, Latin, left to right", U"\u05D0-a", LTR, "100"},
        {"a minus sign not after a Hebrew letter joins its number", U"\u05D0 -5", RTL, "1122"},
        {"a minus sign goes with its number", U"a -5", RTL, "2222"},
        {"a joiner before a minus sign stays outside the number", U"\u05D0\u200D-5", RTL, "1122"},
        {"a joiner before a percent sign stays outside the number", U"\u0712\u200D%5", RTL, "1122"},
        {"a joiner after a percent sign stays outside the number", U"5%\u200D\u05D0", RTL, "2211"},
        {"a joiner between two terminators goes with them", U"\u05D0 %\u200D%5", RTL, "112222"},
        {"Hebrew point after a letter", U"\u05E9\u05C1\u05B8 x", LTR, "11100"},
        {"bracket pair takes the direction its opening resolved to", U"\u05D0(ab)", RTL, "11221"},
        {"a closing bracket with no opening is a neutral", U"ab)\u05D0", LTR, "0001"},
        {"brackets around Hebrew in Latin text", U"a (\u05D0) b", LTR, "0001000"},
        {"Arabic letters and Arabic-Indic digits", U"\u0627 \u0661\u0662", LTR, "1122"},
        {"European digits after Arabic letters become Arabic numbers", U"\u0628 12", LTR, "1122"},
        {"tatweel and zero-width joiner", U"\u0628\u0640\u200D\u0628", LTR, "1111"},
        {"override makes Latin right to left; PDF keeps the level it closes", U"\u202Eab\u202C", LTR, "1111"},
        {"embedding codes are neutrals on their own level", U"a\u202Bb\u202Cc", LTR, "01210"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelsOf(c.text, c.paragraph), c.levels) << c.what;
}

// The levels trace as follows: alef and the opening bracket are 1, a is 2, LRE opens level 2 and b
// stays there. The closing bracket is R inside an even level, so it rises to 3, and PDF gets the 2
// it closes.
TEST(Bidi, BracketPairsSpanRuns)
{
    // The opening bracket resolves to R in the paragraph's run; the closing
    // one, inside a left-to-right embedding, still takes R from it.
    EXPECT_EQ(levelsOf(U"\u05D0(a\u202Ab)\u202C", RTL), "1122232");
}

TEST(Bidi, ExplicitLevelsStopAt61)
{
    StageX stage(0);
    // process() takes the class by reference and rewrites an embedding code to BN, so the variable
    // is set again inside each call below.
    int32_t rle = VXDirRLE;
    uint16_t level = 0;
    for (int i = 0; i < 30; ++i) {
        int32_t c = VXDirRLE;
        level = stage.process(c);
        EXPECT_EQ(c, VXDirBN);
    }
    // Each RLE goes to the next odd level: 1, 3, 5 and so on, so the thirtieth gives 2 * 30 - 1 =
    // 59.
    EXPECT_EQ(level, 59);
    EXPECT_EQ(stage.process(rle = VXDirRLE), 61);
    EXPECT_EQ(stage.process(rle = VXDirRLE), 61);   // too deep: only counted
    EXPECT_EQ(stage.overflowCount(), 1);
    // Levels 1 to 61 by twos make 31 entries; the RLE that was too deep is not among them. Had it
    // been stacked, or not counted, the PDFs below would close the wrong embeddings.
    EXPECT_EQ(stage.depth(), 31);

    int32_t pdf = VXDirPDF;
    EXPECT_EQ(stage.process(pdf), 61);              // ends the counted one, pops nothing
    EXPECT_EQ(stage.overflowCount(), 0);
    EXPECT_EQ(stage.currentLevel(), 61);
    EXPECT_EQ(stage.process(pdf = VXDirPDF), 61);   // gets the level it closes
    EXPECT_EQ(stage.currentLevel(), 59);

    // With no override in force, an ordinary class keeps its value and just receives the current
    // level.
    int32_t plain = VXDirON;
    EXPECT_EQ(stage.process(plain), 59);
    EXPECT_EQ(plain, VXDirON);
}

TEST(Bidi, UnbalancedPopsAndOverridesAreHarmless)
{
    StageX stage(1);
    int32_t c = VXDirPDF;
    // Nothing has been opened, so the PDF gets the paragraph level and leaves it in place.
    EXPECT_EQ(stage.process(c), 1);
    EXPECT_EQ(stage.currentLevel(), 1);
    c = VXDirLRO;
    // LRO goes from 1 to the next even level, 2. Until it is closed, the classes that follow are
    // replaced as well: AL turns into L.
    EXPECT_EQ(stage.process(c), 2);
    c = VXDirAL;
    EXPECT_EQ(stage.process(c), 2);
    EXPECT_EQ(c, VXDirL);

    // A long paragraph grows the shared bracket stack; empty input is fine.
    std::vector<int32_t> classes(100000, VXDirOpeningBracket);
    std::vector<uint16_t> levels(classes.size());
    VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(0, classes.data(), levels.data(), classes.size());
    // No bracket finds a partner and there is no strong character, so the neutrals fall to the
    // paragraph level, 0.
    EXPECT_EQ(levels.back(), 0);
    VXBidiAlgorithm::resolveDirectionsUnicodeDirectionsLevelsCount(1, nullptr, nullptr, 0);
}
