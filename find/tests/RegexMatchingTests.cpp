// The matcher's order of answers, the search entry and its options, the leaf
// nodes, and the work budget that stops hostile expressions.

#include "find/iterator/VXNormalizingStringIterator.h"
#include "find/tests/RegexTestBuilders.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace findtest;

namespace {

// Every answer a node gives at offset 0, in order, as characters consumed.
std::vector<uint64_t> answersAtStart(const VXRegex& node, const QString& text)
{
    VXNormalizingStringIterator it(text, nullptr, pf::makeRange(0, uint64_t(text.size())), false, false);
    VXBackreferenceContext context(text);
    std::vector<uint64_t> answers;
    const VXRegexMatch* last = nullptr;
    while ((last = node.match(it, 0, pf::makeRange(0, uint64_t(text.size())), context, 0, last)))
        answers.push_back(last->charactersConsumed);
    return answers;
}

} // namespace

TEST(RegexRepetition, AnswersInTheOrderOfGreedyAndLazyRepetition)
{
    struct Case {
        uint64_t min, max;
        bool greedy;
        QString text;
        std::vector<uint64_t> answers;
    };
    const Case cases[] = {
        {0, 0, true, "xxx", {3, 2, 1, 0}},
        {0, 0, false, "xxx", {0, 1, 2, 3}},
        {2, 2, true, "x", {}},
        {2, 2, true, "xxx", {2}},
        {2, 0, true, "xxx", {3, 2}},
        {2, 0, false, "xxx", {2, 3}},
        {1, 2, false, "xxx", {1, 2}},
    };
    for (const Case& c : cases) {
        const Node node = set("x", c.min, c.max, c.greedy);
        EXPECT_EQ(answersAtStart(*node, c.text), c.answers) << node->description().toStdString();
    }
}

TEST(RegexRepetition, LazyRepetitionNeverRevisitsAnEarlierRepetition)
{
    // (a|ab)+? over "abab": the last repetition's next way, then one more.
    const Node node = nc({lit("a"), orSep(), lit("ab")}, 1, 0, false);
    EXPECT_EQ(answersAtStart(*node, "abab"), (std::vector<uint64_t>{1, 2, 3, 4}));
    // (?:ab|a)+?c over "abac": once the first repetition has given its last
    // way (a), no second repetition is added after its first way (ab), so the
    // match at 0 is never found.
    EXPECT_EQ(find(*root({nc({lit("ab"), orSep(), lit("a")}, 1, 0, false), lit("c")}), "abac").wholeMatch(),
              pf::makeRange(2, 2));
    const Node greedy = nc({lit("a"), orSep(), lit("ab")}, 1, 0, true);
    EXPECT_EQ(answersAtStart(*greedy, "abab"), (std::vector<uint64_t>{1, 3, 4, 2}));
}

TEST(RegexRepetition, AnUnboundedRepeatOfAnEmptyMatchEnds)
{
    // (x?)* and ((?:))*? : each answer set is finite.
    EXPECT_EQ(answersAtStart(*group({set("x", 0, 1)}, 0, 0), "b"), (std::vector<uint64_t>{0, 0}));
    EXPECT_EQ(answersAtStart(*nc({nc({})}, 0, 0, false), "b"), (std::vector<uint64_t>{0, 0}));
    EXPECT_EQ(answersAtStart(*group({set("x", 0, 1)}, 0, 0), "xxb"), (std::vector<uint64_t>{2, 2, 1, 1, 0, 0}));
}

TEST(RegexGroup, AlternativesAndNegatedGroups)
{
    // (a|ab)c over abc: the alternation is re-entered and takes ab.
    const auto r = root({nc({lit("a"), orSep(), lit("ab")}), lit("c")});
    EXPECT_EQ(find(*r, "abc").wholeMatch(), pf::makeRange(0, 3));
    // A negated group of "ab": one character where ab does not start.
    const auto negated = root({group({lit("ab")}, 1, 1, true, false, true)});
    EXPECT_EQ(find(*negated, "abxb").wholeMatch(), pf::makeRange(1, 1));
    // Adjacent literals merge; a separator at one end leaves no alternatives.
    const auto merged = VXRegexGroup::groupWithElements({lit("a"), lit("b")});
    ASSERT_EQ(merged->elements().size(), 1u);
    EXPECT_TRUE(VXRegexGroup::groupWithElements({lit("a"), orSep(), orSep(), lit("b")})->options().size() == 2);
    const auto broken = VXRegexGroup::groupWithElements({orSep(), lit("a")});
    EXPECT_TRUE(broken->options().empty());
    const VXRegexSearchResult failed = find(*broken, "a");
    EXPECT_EQ(failed.status, VXRegexSearchResult::Failed);
    EXPECT_EQ(failed.reason, "VXRegex matchInString not implemented by subclass");
}

TEST(RegexSearch, CapturesAreNumberedInOpeningOrderAndUnsetOnesAreNotFound)
{
    // ((a)b)(x)? over "ab": 1 outer, 2 inner, 3 unset.
    const auto r = root({group({group({lit("a")}), lit("b")}), group({lit("x")}, 0, 1)});
    const VXRegexSearchResult result = find(*r, "zab");
    ASSERT_TRUE(result.found());
    EXPECT_EQ(result.ranges[0], pf::makeRange(1, 2));
    EXPECT_EQ(result.ranges[1], pf::makeRange(1, 2));
    EXPECT_EQ(result.ranges[2], pf::makeRange(1, 1));
    EXPECT_EQ(result.ranges[3], pf::makeRange(pf::NotFound, 0));
    // Twelve capturing groups: still ten ranges, the tenth and later unrecorded.
    VXRegexGroup::Elements twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(group({lit(QString(QChar('a' + i)))}));
    const auto many = VXRegexGroup::groupWithElements(twelve);
    const VXRegexSearchResult all = find(*many, "abcdefghijkl");
    ASSERT_TRUE(all.found());
    EXPECT_EQ(all.ranges[9], pf::makeRange(8, 1));
    // A capturing root gets no number.
    EXPECT_EQ(find(*root({lit("b")}), "ab").ranges[1].location, pf::NotFound);
}

TEST(RegexSearch, StartOffsetsForwardAndBackward)
{
    const auto empty = root({set("a", 0, 0)});
    const QString text = "bbbaaa";
    // Forward: an expression that matches empty text matches at the first start.
    EXPECT_EQ(find(*empty, text).wholeMatch(), pf::makeRange(0, 0));
    // Never at the end of the limits, nor before their start backwards.
    EXPECT_FALSE(find(*empty, text, 0, 6).found());
    const pf::Range all = pf::makeRange(0, 6);
    EXPECT_FALSE(VXRegexSearchInString(*empty, text, nullptr, 0, all, 0, true).found());
    EXPECT_EQ(VXRegexSearchInString(*root({lit("a")}), text, nullptr, 6, all, 0, true).wholeMatch(),
              pf::makeRange(5, 1));
    EXPECT_EQ(VXRegexSearchInString(*root({lit("b")}), text, nullptr, 1, all, 0, true).wholeMatch(),
              pf::makeRange(0, 1));
    // Limits: text start is the start of the whole text, not of the limits.
    const auto start = root({VXRegexTextStart::textStart(), lit("a")});
    EXPECT_FALSE(VXRegexSearchInString(*start, text, nullptr, 3, pf::makeRange(3, 3), 0, false).found());
}

TEST(RegexSearch, OptionsFoldCaseStripMarksAndWholeWords)
{
    struct Case {
        Node expression;
        QString text;
        VXMatchOptions options;
        pf::Range expected;   // NotFound: no match
    };
    const pf::Range none = pf::makeRange(pf::NotFound, 0);
    const Case cases[] = {
        {lit("Strasse"), "Die Straße", VXMatchIgnoreCase, pf::makeRange(4, 6)},
        {lit("STRASSE"), "Straße", VXMatchIgnoreCase, pf::makeRange(0, 6)},
        {lit("Straße"), "STRASSE", VXMatchIgnoreCase, pf::makeRange(0, 7)},
        {lit("s"), u"\u00DF"_qs, VXMatchIgnoreCase, none},
        {set("A"), "a", VXMatchIgnoreCase, pf::makeRange(0, 1)},
        {VXRegexCharacterRange::characterRangeWithStartEnd('A', 'Z'), "a", VXMatchIgnoreCase, none},
        {VXRegexCharacterRange::characterRangeWithStartEnd('Z', 'A'), "q A", 0, pf::makeRange(2, 1)},
        {lit("e"), u"caf\u00E9"_qs, VXMatchIgnoreDiacritics, pf::makeRange(3, 1)},
        {lit("cafe"), u"cafe\u0301!"_qs, VXMatchIgnoreDiacritics, pf::makeRange(0, 5)},
        {lit("cafe"), u"cafe\u0301!"_qs, 0, pf::makeRange(0, 4)},
        // Hebrew with points and Arabic with harakat, marks ignored.
        {lit(u"\u05E9\u05DC\u05D5\u05DD"_qs), u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"_qs,
         VXMatchIgnoreDiacritics, pf::makeRange(0, 7)},
        {lit(u"\u0643\u062A\u0628"_qs), u"\u0643\u064E\u062A\u064E\u0628\u064E"_qs, VXMatchIgnoreDiacritics,
         pf::makeRange(0, 6)},
        {lit(u"\u0643\u062A\u0628"_qs), u"\u0643\u064E\u062A\u064E\u0628\u064E"_qs, 0, none},
        // Whole words: a match ending inside a word is dropped, and the start
        // is not retried for a shorter way.
        {set("a", 1, 0), "aab a", VXMatchWholeWords, pf::makeRange(4, 1)},
        {lit("don"), "don't don", VXMatchWholeWords, pf::makeRange(6, 3)},
        {lit("don"), "don 't", VXMatchWholeWords, pf::makeRange(0, 3)},
    };
    for (const Case& c : cases) {
        const auto r = root({c.expression});
        EXPECT_EQ(find(*r, c.text, c.options).wholeMatch(), c.expected)
            << r->description().toStdString() << " in " << c.text.toStdString();
    }
}

TEST(RegexLeaves, BackReferencesAnyCharacterAndBoundaries)
{
    // A back-reference matches the captured text again, ignoring case when asked.
    const auto twice = root({group({set("ab", 1, 0)}), backref(1)});
    EXPECT_EQ(find(*twice, "xabAB", VXMatchIgnoreCase).wholeMatch(), pf::makeRange(1, 4));
    EXPECT_FALSE(find(*twice, "xabAB").found());
    // To a group that took no part: no match.
    EXPECT_FALSE(find(*root({group({lit("q")}, 0, 1), backref(1), lit("z")}), "z").found());
    // Any character stops at a paragraph break; the paragraph boundary
    // holds after the break, not before it.
    EXPECT_EQ(find(*root({any(1, 0)}), "ab\rc").wholeMatch(), pf::makeRange(0, 2));
    EXPECT_EQ(find(*root({VXRegexParagraphBoundary::paragraphBoundary(), lit("c")}), "c\rc").wholeMatch(),
              pf::makeRange(0, 1));
    EXPECT_EQ(find(*root({lit("c"), VXRegexParagraphBoundary::paragraphBoundary()}), "cc").wholeMatch(),
              pf::makeRange(1, 1));
    // A negated digit matches a letter and not past the end of the limits.
    EXPECT_EQ(find(*root({VXRegexDigit::digit(true)}), "1a").wholeMatch(), pf::makeRange(1, 1));
}

TEST(RegexBudget, HostileExpressionsStopWithinTheBudgetAndTheNextSearchWorks)
{
    const QString as(100000, QChar('a'));
    const QString xs(100000, QChar('x'));
    const VXRegexWorkBudget budget;
    // Exponential backtracking: stopped during the first attempt.
    struct Case {
        const char* name;
        pf::Ref<VXRegexGroup> expression;
        QString text;
    };
    const Case exponential[] = {
        {"(a*)*b", root({group({set("a", 0, 0)}, 0, 0), lit("b")}), as},
        {"(x|x)*y", root({group({lit("x"), orSep(), lit("x")}, 0, 0), lit("y")}), xs},
    };
    for (const Case& c : exponential) {
        const VXRegexSearchResult result = find(*c.expression, c.text, 0, 0, budget);
        EXPECT_EQ(result.status, VXRegexSearchResult::Stopped) << c.name;
        EXPECT_EQ(result.reason, kVXRegexStoppedMessage) << c.name;
        EXPECT_EQ(result.allowance, budget.baseSteps + budget.stepsPerStartOffset) << c.name;
        EXPECT_LE(result.steps, result.allowance + 1) << c.name;
    }
    EXPECT_EQ(find(*exponential[0].expression, "aab").wholeMatch(), pf::makeRange(0, 3));
    EXPECT_EQ(find(*exponential[1].expression, "xxy").wholeMatch(), pf::makeRange(0, 3));

    // An unbounded repeat of an empty match ends each attempt after a few
    // steps: the whole text is searched and nothing is found.
    const auto emptyRepeat = root({group({nc({}, 0, 0)}, 0, 0), lit("z")});
    const VXRegexSearchResult result = find(*emptyRepeat, xs, 0, 0, budget);
    EXPECT_EQ(result.status, VXRegexSearchResult::NotFound);
    EXPECT_LE(result.steps, 32u * uint64_t(xs.size()));
    EXPECT_EQ(find(*emptyRepeat, "az").wholeMatch(), pf::makeRange(1, 1));
}

// What the attempts before a runaway left unspent is no credit for it: late
// in a long text the runaway stops within the steps it gets at the start.
TEST(RegexBudget, ARunawayLateInALongTextStopsWithinTheStepsOfOneAtItsStart)
{
    const VXRegexWorkBudget budget;
    const auto runaway = root({group({set("a", 0, 0)}, 0, 0), lit("b")});   // (a*)*b
    const QString tail(30, QChar('a'));
    const VXRegexSearchResult atStart = find(*runaway, tail, 0, 0, budget);
    ASSERT_EQ(atStart.status, VXRegexSearchResult::Stopped);
    for (const qsizetype before : {1000, 20000}) {
        const QString prefix(before, QChar('x'));
        const VXRegexSearchResult prefixOnly = find(*runaway, prefix, 0, 0, budget);
        ASSERT_EQ(prefixOnly.status, VXRegexSearchResult::NotFound);
        const VXRegexSearchResult late = find(*runaway, prefix + tail, 0, 0, budget);
        EXPECT_EQ(late.status, VXRegexSearchResult::Stopped) << before;
        EXPECT_LE(late.steps, prefixOnly.steps + atStart.steps + 16) << before;
    }
}

// The search passes over start offsets where no match can begin, judged by
// what every match begins with; where a match begins otherwise than the
// first node suggests (a position first, a node that may match nothing, a
// choice, folded text, a pair of surrogates), the start is still tried.
TEST(RegexStartFilter, StartsAreOnlyPassedOverWhereNoMatchCanBegin)
{
    struct Case {
        const char* name;
        pf::Ref<VXRegexGroup> expression;
        QString text;
        VXMatchOptions options;
        pf::Range expected;
    };
    const pf::Range none = pf::makeRange(pf::NotFound, 0);
    const Case cases[] = {
        {"a boundary first", root({VXRegexWordBoundary::wordBoundary(), lit("the")}), "bathe the", 0,
         pf::makeRange(6, 3)},
        {"a class that may match nothing", root({set("01", 0, 0), lit("a")}), "xx0a", 0, pf::makeRange(2, 2)},
        {"an optional group", root({group({lit("x")}, 0, 1), lit("ab")}), "cxab", 0, pf::makeRange(1, 3)},
        {"classes in a row", root({set("bc"), set("aeiou", 2, 2)}), "bad cab beet", 0, pf::makeRange(8, 3)},
        {"a choice", root({lit("and"), orSep(), lit("the")}), "an ant thee", 0, pf::makeRange(7, 3)},
        {"a choice in a group", root({group({lit("and"), orSep(), lit("or")})}), "on, o, or", 0, pf::makeRange(7, 2)},
        {"a choice that may match nothing", root({lit("q"), orSep(), group({lit("z")}, 0, 1)}), "abc", 0,
         pf::makeRange(0, 0)},
        {"folded", root({group({lit("THE")})}), "bathe The", VXMatchIgnoreCase, pf::makeRange(2, 3)},
        {"marks stripped", root({group({lit("cafe")})}), u"un caf\u00E9!"_qs, VXMatchIgnoreDiacritics,
         pf::makeRange(3, 4)},
        {"a pair of surrogates", root({group({lit(u"\U0001F600x"_qs)})}), u"a\U0001F600\U0001F600x"_qs, 0,
         pf::makeRange(3, 3)},
        {"no letter can begin it", root({group({set("xyz"), lit("q")})}), "abc xq", 0, pf::makeRange(4, 2)},
        {"nothing to find", root({group({set("xyz"), lit("q")})}), "abc xr", 0, none},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 2; ++round)   // the second with what the first learnt of the units
            EXPECT_EQ(find(*c.expression, c.text, c.options).wholeMatch(), c.expected) << c.name << " round " << round;
}

// The iterator reads ASCII without the database, on the database's word that
// no ASCII character is a mark, decomposes or folds to more than one code
// point, and that only A-Z fold (to a-z).
TEST(NormalizingIterator, ReadsEveryASCIICharacterAsTheDatabaseNormalisesIt)
{
    QString ascii;
    for (char16_t c = 1; c < 0x80; ++c)
        ascii += QChar(c);
    for (uint32_t c = 1; c < 0x80; ++c) {
        const uint32_t folded = VXUDBGetCaseFolding(c);
        EXPECT_EQ(folded & VXUDBPoolBit, 0u) << c;
        EXPECT_EQ(folded, c >= 'A' && c <= 'Z' ? c + 0x20 : 0u) << c;
        EXPECT_EQ(VXUDBGetCanonicalDecomposition(c), 0u) << c;
        EXPECT_FALSE(VXUDB_ISNonSpacingMark(c)) << c;
    }
    for (const auto& [foldCase, stripMarks] : {std::pair{true, false}, {false, true}, {true, true}}) {
        VXNormalizingStringIterator it(ascii, nullptr, pf::makeRange(0, uint64_t(ascii.size())), foldCase, stripMarks);
        it.startIteratingAtOffset(0);
        for (uint32_t c = 1; c < 0x80; ++c)
            EXPECT_EQ(it.nextUnilong(), foldCase && c >= 'A' && c <= 'Z' ? c + 0x20 : c) << c << foldCase << stripMarks;
        EXPECT_EQ(it.nextUnilong(), 0u);
    }
}
