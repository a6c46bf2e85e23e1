// The expression editor's display string: tokens for every node that is not
// literal text, capture numbers on group brackets, display offsets mapped to
// positions and back, selections snapped to whole elements; and the match
// options and locations as dictionaries of named booleans.

#include "find/editing/VXRegexDisplayString.h"
#include "find/editing/VXRegexInlineGlypher.h"
#include "find/matching/VXMatchOptionDictionaries.h"
#include "find/tests/RegexTestBuilders.h"

#include "find/expressions/VXRegexPositions.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

// The display string with each token written as <type:capture:min-max>.
std::string tokens(const pf::AttributedString* display)
{
    std::string out;
    for (uint64_t i = 0; i < display->length(); ++i) {
        // A character that carries no glypher under this key is literal text and is copied as it
        // stands; one that does is written as its token's numbers, so its own character value is
        // ignored.
        auto* token = dynamic_cast<VXRegexInlineGlypher*>(display->attributeAtIndex(kCustomInlineKey, i, nullptr));
        if (!token) {
            out += QString(display->string().at(qsizetype(i))).toStdString();
            continue;
        }
        out += "<" + std::to_string(token->type());
        // Zero stands for no capture number, so only a bracket that shows a number gets the colon
        // part.
        if (token->capturingIndex())
            out += ":" + std::to_string(token->capturingIndex());
        // Repeats are printed only when they differ from exactly once, after a space: a closing
        // bracket with 0 to 0 repeats reads "<2 0-0>", and a negated one with 2 to 3 reads "<13
        // 2-3!>".
        if (token->minRepeats() != 1 || token->maxRepeats() != 1)
            out += " " + std::to_string(token->minRepeats()) + "-" + std::to_string(token->maxRepeats());
        if (token->negated())
            out += "!";
        out += ">";
    }
    return out;
}

std::string displayOf(const pf::Ref<VXRegexGroup>& root)
{
    // The capture counter starts from zero on each call, so the numbering in one expectation does
    // not depend on the expressions shown before it.
    int64_t captures = 0;
    return tokens(regexDisplayString(*root, true, &captures).get());
}

// The expectations rely on this text form: indexes from the outermost level inwards, joined by a
// comma and a space, and an empty string for the top level itself.
std::string path(const pf::Ref<VXRegexPosition>& position) { return position->description().toStdString(); }

} // namespace

TEST(RegexDisplayString, NodesShowAsTextAndTokens)
{
    EXPECT_EQ(displayOf(root({lit("ab"), VXRegexDigit::digit()})), "ab<6>");
    // Only the outer group's opening bracket has a number. The inner group's repeats appear on its
    // closing bracket, not on its opening one.
    EXPECT_EQ(displayOf(root({lit("a"), group({lit("b"), nc({lit("c")}, 0, 0)}), orSep(), lit("d")})),
              "a<1:1>b<1>c<2 0-0><2><0>d");
    // Both elements of the set are kept apart by a token of their own, and the set's repeats and
    // negation are carried by its closing token.
    EXPECT_EQ(displayOf(root({set("xy", 2, 3, true, true), VXRegexCharacterRange::characterRangeWithStartEnd('A', 'Z')})),
              "<12>x<27>y<13 2-3!><10>A<26>Z<11>");
    EXPECT_EQ(displayOf(root({VXRegexNegatedWordBoundary::negatedWordBoundary(), backref(3)})), "<15!><20>");
    // The tenth capturing group's bracket shows no number.
    VXRegexGroup::Elements ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(group({lit("x")}));
    // Each numbered group takes nine characters in this notation, "<1:1>x<2>", so fourteen
    // characters reach through the second group's opening bracket.
    EXPECT_EQ(displayOf(VXRegexGroup::groupWithElements(ten)).substr(0, 14), "<1:1>x<2><1:2>");
    // Skipping nine groups of nine characters leaves the tenth alone.
    EXPECT_EQ(displayOf(VXRegexGroup::groupWithElements(ten)).substr(9 * 9), "<1>x<2>");
    // A group shown by name: its name between brackets, its elements hidden.
    const auto named = VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        {lit("secret")}, QStringLiteral("word"), true, true, false, 1, 1, true);
    int64_t captures = 0;
    const auto shown = regexDisplayString(*root({named}), true, &captures);
    EXPECT_EQ(tokens(shown.get()), "<3:1>word<4>");
    // Index 0 is the opening bracket, so index 1 is the first letter of the shown name.
    EXPECT_EQ(pf::integerValue(shown->attributeAtIndex(kRegexBackgroundDrawingKey, 1, nullptr)), 1);
    EXPECT_EQ(regexDisplayLength(*root({named}), true), shown->length());
    // The set takes five places (two brackets, two letters and the separator) and the literal two,
    // which makes seven.
    EXPECT_EQ(regexDisplayLength(*root({set("xy"), lit("ab")}), true), 7u);
}

TEST(RegexDisplayString, OffsetsMapToPositionsAndSelectionsSnapToElements)
{
    // a b [digit] ( c d ) : display  a b <6> <1> c d <2>
    //                        offset  0 1  2   3  4 5  6   7
    const auto expression = root({lit("ab"), VXRegexDigit::digit(), group({lit("cd")})});
    // Each literal character counts as one position, so the digit is element 2 and the group
    // element 3. Offset 3 lies before the opening bracket and offset 4 just inside it, at "3, 0";
    // offset 7, past the closing bracket, is back at the top level as "4".
    const struct {
        uint64_t offset;
        const char* position;
    } offsets[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "3, 0"}, {5, "3, 1"}, {6, "3, 2"}, {7, "4"}};
    for (const auto& c : offsets)
        EXPECT_EQ(path(regexPositionForDisplayOffset(*expression, c.offset, true)), c.position) << c.offset;
    // Three places come before the group, one is its opening bracket and one is "c", which gives
    // 5.
    EXPECT_EQ(regexDisplayOffsetForPosition(*expression, VXRegexPosition::regexPositionWithPositions({3, 1}).get(), true), 5u);
    EXPECT_EQ(regexDisplayOffsetForPosition(*expression, VXRegexPosition::regexPositionWithSinglePosition(2).get(), true), 2u);
    EXPECT_EQ(regexDisplayOffsetForPosition(*expression, VXRegexPosition::regexPositionWithSinglePosition(4).get(), true), 7u);
    // A selection from inside "ab" into the group takes the group whole.
    EXPECT_EQ(quantizeDisplayRange(*expression, pf::makeRange(1, 4)), pf::makeRange(1, 6));
    pf::Range range;
    // The same selection in positions: the empty path is the top level, and the range covers three
    // elements from 1, namely "b", the digit and the group. The display range is longer, six,
    // because the group alone takes four places there.
    EXPECT_EQ(path(regexPositionRangeForDisplayRange(*expression, pf::makeRange(1, 4), &range)), "");
    EXPECT_EQ(range, pf::makeRange(1, 3));
    // Inside the group it stays there.
    EXPECT_EQ(quantizeDisplayRange(*expression, pf::makeRange(4, 1)), pf::makeRange(4, 1));
}

TEST(RegexDisplayString, ADoubleClickSelectsAWordOfALiteralOrAWholeElement)
{
    // "big cat" [digit] ( "red fox" ):  display  big cat<6><1>red fox<2>
    const auto expression = root({lit("big cat"), VXRegexDigit::digit(), group({lit("red fox")})});
    EXPECT_EQ(regexWordRangeAtDisplayOffset(*expression, 5), pf::makeRange(4, 3));     // "cat"
    EXPECT_EQ(regexWordRangeAtDisplayOffset(*expression, 7), pf::makeRange(7, 1));     // the digit token
    // The group's text starts at offset 9, after seven letters, the digit and the bracket, so
    // "fox" starts at 13.
    EXPECT_EQ(regexWordRangeAtDisplayOffset(*expression, 14), pf::makeRange(13, 3));   // "fox", in the group
    pf::Range word;
    // The group is element 8, and the word range is relative to the path answered: "red" is 0 to 3
    // within the group, not a display range.
    EXPECT_EQ(path(regexWordRangeAtPosition(*expression, VXRegexPosition::regexPositionWithPositions({8, 1}).get(), &word)), "8");
    EXPECT_EQ(word, pf::makeRange(0, 3));
    // The expression has nine elements, so 9 is its end: a valid position that gives an empty
    // range, while 10 lies beyond it and throws.
    regexWordRangeAtPosition(*expression, VXRegexPosition::regexPositionWithSinglePosition(9).get(), &word);
    EXPECT_EQ(word, pf::makeRange(9, 0));
    EXPECT_THROW(regexWordRangeAtPosition(*expression, VXRegexPosition::regexPositionWithSinglePosition(10).get(), &word),
                 pf::Exception);
}

TEST(RegexDisplayString, MatchOptionsAndLocationsAsNamedBooleans)
{
    // 9 is 8 + 1, two option bits, and two names come out true.
    const auto options = dictionaryWithRegexMatchOptions(9);
    EXPECT_TRUE(pf::boolValue(options->objectForKey("ignore-case")));
    EXPECT_TRUE(pf::boolValue(options->objectForKey("whole-words")));
    for (const char* off : {"ignore-diacritics", "literal", "from-top"}) {
        // An option that is off is still present, stored as false; the presence check keeps a
        // missing key from passing as a false one.
        ASSERT_TRUE(options->objectForKey(off)) << off;
        EXPECT_FALSE(pf::boolValue(options->objectForKey(off))) << off;
    }
    EXPECT_EQ(regexMatchOptionsFromDictionary(options.get()), 9);
    const auto location = dictionaryWithRegexMatchLocation(0x4001);
    EXPECT_TRUE(pf::boolValue(location->objectForKey("selection")));
    EXPECT_TRUE(pf::boolValue(location->objectForKey("document-text")));
    EXPECT_EQ(regexMatchLocationFromDictionary(location.get()), 0x4001);
    const auto everywhere = dictionaryWithRegexMatchLocation(255);
    // 255 lacks the 0x4000 bit that 0x4001 had, so the selection entry turns false although the
    // low bits are all set.
    EXPECT_FALSE(pf::boolValue(everywhere->objectForKey("selection")));
    EXPECT_EQ(regexMatchLocationFromDictionary(everywhere.get()), 255);
    // An empty dictionary reads as no options, and a null one as no location, both 0.
    EXPECT_EQ(regexMatchOptionsFromDictionary(pf::Dictionary::withStringKeys({}).get()), 0);
    EXPECT_EQ(regexMatchLocationFromDictionary(nullptr), 0);
    // Unnamed bits are lost on the way.
    EXPECT_EQ(regexMatchLocationFromDictionary(dictionaryWithRegexMatchLocation(0x1003).get()), 3);
    // Of the two entries only the one under a character attribute key is kept.
    const auto overrides = dictionaryByExtractingCharacterOverrides(
        pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::numDouble(9)}, {QStringLiteral("other"), pf::num(1)}}).get());
    EXPECT_TRUE(overrides->objectForKey(kCharacterMainSizeKey));
    EXPECT_FALSE(overrides->objectForKey(QStringLiteral("other")));
}
