// The XML form of expressions: what each node writes, reading it back, and
// the reader's refusals of hostile files.

#include "find/replace/VXRegexReplaceNodes.h"
#include "find/tests/RegexTestBuilders.h"
#include "find/testing/RegexPlainTextReading.h"
#include "find/xml/VXRegexGroupXMLBuilder.h"
#include "find/xml/VXRegexXML.h"

#include <gtest/gtest.h>

#include <random>

using namespace findtest;

namespace {

// The part of the archive between <regex> and </regex>, both included.
QString regexElement(const QByteArray& xml)
{
    const QString text = QString::fromUtf8(xml);
    // The tag is searched without its closing bracket so that both "<regex>" and the empty
    // "<regex/>" are found. The last end tag is taken because a note's content holds a regex
    // element of its own, whose end tag comes earlier.
    const qsizetype start = text.indexOf(QLatin1String("<regex"));
    const qsizetype end = text.lastIndexOf(QLatin1String("</regex>"));
    if (start < 0)
        return {};
    if (end < 0) {
        // With no end tag the root is the empty element. For "<regex/>" at 0 the "/>" is at 6, and
        // 6 + 2 gives all eight characters.
        const qsizetype empty = text.indexOf(QLatin1String("/>"), start);
        return text.mid(start, empty + 2 - start);
    }
    // The 8 is the length of "</regex>".
    return text.mid(start, end + 8 - start);
}

// Gives a null reference when the text is refused; the reason goes to error, which may be left
// out.
pf::Ref<VXRegexGroup> readBack(const QString& xml, pf::Ref<pf::Error>* error = nullptr)
{
    return VXRegexWithXMLData(xml.toUtf8(), error);
}

// Generates random expression trees for the round-trip tests. The depth passed down through
// elements and node falls by one at each container, which is what ends the recursion.
class RandomExpressions {
public:
    explicit RandomExpressions(uint64_t seed) : random_(seed) {}

    pf::Ref<VXRegexGroup> root() { return VXRegexGroup::groupWithElements(elements(3)); }

private:
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int pick(int n) { return int(random_() % uint64_t(n)); }
    QString text()
    {
        // Holds the characters XML must escape, combining marks, right-to-left letters and one
        // character that takes two UTF-16 units.
        static const char16_t pool[] = u"ab <&>\"'\u05D0\u05B8\u0643\u064E\u00DF\u0301\U0001F600\t";
        QString s;
        const int n = 1 + pick(4);
        for (int i = 0; i < n; ++i) {
            // The size counts the terminating zero, so one is taken off to keep it out of the
            // text.
            const int at = pick(int(std::size(pool)) - 1);
            // Landing on either half of the surrogate pair adds the whole character. A half on its
            // own has no UTF-8 form and would not survive the trip through the XML bytes.
            if (QChar::isHighSurrogate(pool[at]) || QChar::isLowSurrogate(pool[at]))
                s += QString::fromUtf16(u"\U0001F600");
            else
                s += QChar(pool[at]);
        }
        return s;
    }
    void repetition(uint64_t* min, uint64_t* max, bool* greedy)
    {
        // Pairs of minimum and maximum, where a maximum of 0 is unbounded: {0, 1} is "?", {0, 0}
        // is "*" and {1, 0} is "+".
        static const uint64_t forms[][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 5}, {3, 3}};
        const auto& f = forms[pick(std::size(forms))];
        *min = f[0];
        *max = f[1];
        *greedy = pick(2) == 0;
    }
    // Gives zero to three nodes, so empty groups and empty roots turn up too. Literals can also
    // end up side by side.
    VXRegexGroup::Elements elements(int depth)
    {
        VXRegexGroup::Elements list;
        const int n = pick(4);
        for (int i = 0; i < n; ++i)
            list.push_back(node(depth));
        return list;
    }
    Node node(int depth)
    {
        uint64_t min, max;
        bool greedy;
        // The repetition and the negation are drawn before the switch, even for nodes that use
        // neither. Moving a draw changes every expression generated after it.
        repetition(&min, &max, &greedy);
        const bool negated = pick(3) == 0;
        // Cases 13 and up need a depth above 0. At depth 0 only 0 to 12 can be picked, none of
        // which has children, so at most three containers nest below the root.
        switch (pick(depth > 0 ? 16 : 13)) {
        case 0: return lit(text());
        case 1: return VXRegexCharacterSet::characterSetWithString(text(), negated, min, max, greedy);
        // The start goes up to 0x10FFF and the end only to 0x2FF, so many ranges run backwards;
        // they too must be written and read back unchanged.
        case 2: return VXRegexCharacterRange::characterRangeWithStartEnd(uint32_t(pick(0x11000)), uint32_t(pick(0x300)), negated, min, max, greedy);
        case 3: return VXRegexSpecialCharacter::specialCharacterWithUnilong(pick(2) ? 0x0D : 0xF502, negated, min, max, greedy);
        case 4: return VXRegexLetter::letter(negated, min, max, greedy);
        case 5: return VXRegexDigit::digit(negated, min, max, greedy);
        case 6: return VXRegexWhitespace::whitespace(negated, min, max, greedy);
        case 7: return VXRegexAnyCharacter::anyCharacter(min, max, greedy);
        case 8: return VXRegexCitation::citation(negated, min, max, greedy);
        case 9: return VXRegexBookmark::bookmark(negated, min, max, greedy);
        case 10: return orSep();
        // A separator may stand anywhere, also first, last or next to another one.
        case 11: return backref(1 + pick(9));
        // The index is 1 to 9 whether or not such a group exists. That is enough here, since
        // generated expressions are written and read but not searched with.
        case 12: return pick(2) ? Node(VXRegexWordBoundary::wordBoundary()) : Node(VXRegexTextEnd::textEnd());
        case 13: return VXRegexFoundExpression::foundExpression();
        // The second name already contains the text of an entity, so its ampersand has to be
        // escaped for the same name to come back.
        case 14: return VXRegexMakeNote::makeNoteWithStreamNameNoteContentExpression(
                     pick(2) ? QStringLiteral("Footnote") : QStringLiteral("End &lt; notes"), VXRegexGroup::groupWithElements(elements(depth - 1)));
        default: {
            // The name and the display flag are drawn separately, so a group without a name can
            // still be marked to display as one.
            const QString name = pick(3) == 0 ? QStringLiteral("Date") : QString();
            return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
                elements(depth - 1), name, pick(2) == 0, pick(2) == 0, negated && pick(2), min, max, greedy);
        }
        }
    }
    // Shared by all the draws. The tests pass fixed seeds, so a failing expression comes up again
    // when the same build is rerun.
    std::mt19937_64 random_;
};

} // namespace

TEST(RegexXML, NodesWriteTheirElementsAndAttributes)
{
    // An expression with the exact element it must write.
    struct Case {
        pf::Ref<VXRegexGroup> expression;
        const char* xml;
    };
    // The texts are compared as strings, so the order of the attributes counts as well. Repeat
    // counts of 1 and 1 are left out, while 0 and 0 are written; a greedy group has no greedy
    // attribute.
    const Case cases[] = {
        {root({}), "<regex/>"},
        {root({VXRegexLetter::letter()}), "<regex><letter greedy='no' negated='no'/></regex>"},
        {root({group({lit("a")}, 0, 0, true, false)}),
         "<regex><group min-repeats='0' max-repeats='0' capturing='no' negated='no'>a</group></regex>"},
        {root({VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            {}, "Date", true, true, false, 1, 1, true)}),
         "<regex><group capturing='yes' negated='no' display-name='yes' name='Date'/></regex>"},
        {root({lit("a<b"), orSep(), backref(2), VXRegexCharacterRange::characterRangeWithStartEnd('A', 'Z', true)}),
         "<regex>a&lt;b<or/><backreference backreference-index='2'/><character-range greedy='no' negated='yes' "
         "range-start='65' range-end='90'/></regex>"},
    };
    for (const Case& c : cases) {
        const QByteArray xml = VXRegexXMLDataWithRegex(c.expression.get());
        EXPECT_EQ(regexElement(xml).toStdString(), c.xml);
        pf::Ref<pf::Error> error;
        const pf::Ref<VXRegexGroup> back = VXRegexWithXMLData(xml, &error);
        // Stops the test before the null result is used below, and shows the reader's message if
        // there is one.
        ASSERT_TRUE(back) << (error ? error->localizedDescription().toStdString() : "");
        EXPECT_TRUE(back->isEqual(c.expression.get())) << c.xml;
    }
}

TEST(RegexXML, ReadingFollowsTheStoredForm)
{
    // A space between elements is a literal; a stored citation placeholder
    // reads as a citation class; an unknown element is skipped with its
    // content; a non-capturing root reads back capturing.
    const pf::Ref<VXRegexGroup> spaced = readBack("<regex><digit/> <digit/></regex>");
    ASSERT_TRUE(spaced);
    // Two digits and the space between them. A reader that dropped white space would give two
    // elements.
    ASSERT_EQ(spaced->elements().size(), 3u);
    EXPECT_TRUE(spaced->elements()[1]->isLiteral());
    const pf::Ref<VXRegexGroup> citation =
        readBack(QString::fromUtf16(u"<regex><special-character negated=\"no\" character=\"\uF6FE\"/></regex>"));
    ASSERT_TRUE(citation);
    // The element is stored as a special character, so the class of the node shows that the reader
    // converted it.
    EXPECT_TRUE(dynamic_cast<const VXRegexCitation*>(citation->elements()[0].get()));
    const pf::Ref<VXRegexGroup> skipped = readBack("<regex>a<future x=\"1\"><digit/>zz</future>b</regex>");
    ASSERT_TRUE(skipped);
    // If only the unknown tags were skipped and their content kept, this would be "a\dzzb".
    EXPECT_EQ(skipped->plainTextRepresentation(true), "ab");
    // Inside a container, the first expression is read.
    const pf::Ref<VXRegexGroup> contained = readBack("<action><find><regex>x<digit/></regex></find></action>");
    ASSERT_TRUE(contained);
    EXPECT_EQ(contained->plainTextRepresentation(true), "x\\d");
}

TEST(RegexXML, PrintParsePrintIsStableOverGeneratedExpressions)
{
    RandomExpressions generator(51);
    for (int i = 0; i < 10000; ++i) {
        // The generated expression itself is not compared with the one read back. Literals are
        // written as bare text, so two neighbours can run together. The written forms are compared
        // instead, and then the two expressions that were read.
        const pf::Ref<VXRegexGroup> expression = generator.root();
        const QByteArray xml = VXRegexXMLDataWithRegex(expression.get());
        pf::Ref<pf::Error> error;
        const pf::Ref<VXRegexGroup> back = VXRegexWithXMLData(xml, &error);
        ASSERT_TRUE(back) << xml.toStdString() << (error ? error->localizedDescription().toStdString() : "");
        const QByteArray again = VXRegexXMLDataWithRegex(back.get());
        ASSERT_EQ(regexElement(again).toStdString(), regexElement(xml).toStdString());
        const pf::Ref<VXRegexGroup> backAgain = VXRegexWithXMLData(again, nullptr);
        // Equal text alone would not show that both readings gave the same tree, so the trees are
        // compared too.
        ASSERT_TRUE(backAgain && backAgain->isEqual(back.get())) << xml.toStdString();
    }
}

TEST(RegexXML, HostileFilesGetAClearError)
{
    struct Case {
        QString xml;
        int64_t code;
    };
    // Nested 100,000 levels deep, so the reader has to stop at a limit of its own instead of
    // following the groups down to the end.
    const QString deep = QString("<group>").repeated(100000) + "a" + QString("</group>").repeated(100000);
    // Either count may be the negative one. 99999999999 is beyond 32 bits but fits in 64, and is
    // refused for its size.
    const Case cases[] = {
        {"<regex><digit min-repeats=\"-1\" max-repeats=\"0\"/></regex>", VXRegexGroupXMLBuilder::NegativeRepeatCount},
        {"<regex><group min-repeats=\"1\" max-repeats=\"-5\">a</group></regex>", VXRegexGroupXMLBuilder::NegativeRepeatCount},
        {"<regex><letter min-repeats=\"99999999999\"/></regex>", VXRegexGroupXMLBuilder::RepeatCountTooLarge},
        {"<regex>" + deep + "</regex>", VXRegexGroupXMLBuilder::NestedTooDeeply},
        {"<archive>no expression</archive>", VXRegexGroupXMLBuilder::NoExpression},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so an error left by one case cannot satisfy the next.
        pf::Ref<pf::Error> error;
        // Only the first 80 characters are shown, because the nested case is about 1.5 million
        // characters long.
        EXPECT_FALSE(readBack(c.xml, &error)) << c.xml.left(80).toStdString();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code) << error->localizedDescription().toStdString();
        EXPECT_FALSE(error->localizedDescription().isEmpty());
    }
    // Malformed XML is refused by the parser with its own error.
    pf::Ref<pf::Error> error;
    // The tag is cut off in the middle. No code is checked here, only that an error was set.
    EXPECT_FALSE(readBack("<regex><digit", &error));
    EXPECT_TRUE(error);
}

TEST(RegexXML, HostileSavedExpressionsStopWithinTheBudget)
{
    // (a*)*b and (x|x)*y as saved files, over 100,000 characters.
    const struct {
        // The saved expression and the character that fills the text. The fill matches the
        // repeated part but never the final letter, so every way of dividing the run fails at the
        // end.
        const char* xml;
        QChar fill;
    } cases[] = {
        {"<regex><group min-repeats=\"0\" max-repeats=\"0\"><character-set min-repeats=\"0\" max-repeats=\"0\" "
         "negated=\"no\" members=\"a\"/></group>b</regex>",
         'a'},
        {"<regex><group min-repeats=\"0\" max-repeats=\"0\">x<or/>x</group>y</regex>", 'x'},
    };
    for (const auto& c : cases) {
        const pf::Ref<VXRegexGroup> expression = readBack(c.xml);
        ASSERT_TRUE(expression);
        // With x|x each character can match in two ways, so a run of n has 2 to the power n paths.
        // The default budget has to end the search.
        const VXRegexSearchResult result = find(*expression, QString(100000, c.fill));
        // Stopped is a status of its own, so giving up is not reported as finding nothing.
        EXPECT_EQ(result.status, VXRegexSearchResult::Stopped);
        EXPECT_EQ(result.reason, kVXRegexStoppedMessage);
        // On "aaab" and "xxxy" the same expressions do match within the budget, so the stop above
        // comes from the text and not from a broken expression.
        EXPECT_TRUE(find(*expression, QString(3, c.fill) + (c.fill == 'a' ? "b" : "y")).found());
    }
}

TEST(RegexPlainText, TheFormOfEachNodeAndPrintParsePrintIsStable)
{
    // The written form, and what reading it back gives.
    const auto expression = root({lit("ab"), VXRegexDigit::digit(false, 0, 1, false),
                                  VXRegexCharacterSet::characterSetWithString("xy", true)});
    // The first question mark makes the digit optional and the second makes it lazy.
    EXPECT_EQ(expression->plainTextRepresentation(true), "ab\\d??[^xy]");
    EXPECT_EQ(root({VXRegexCharacterRange::characterRangeWithStartEnd('A', 'Z')})->plainTextRepresentation(true),
              "[\\u0041-\\u005A]");
    // Here the code is written without leading zeros, while the ends of a range above are padded
    // to four digits.
    EXPECT_EQ(root({VXRegexSpecialCharacter::specialCharacterWithUnilong(0x0D)})->plainTextRepresentation(true), "[\\uD]");
    const auto back = VXRegexWithPlainTextRepresentation("ab\\d??[^xy](c|d)+\\1\\b\\b*{1}");
    ASSERT_EQ(back->elements().size(), 8u);
    EXPECT_TRUE(dynamic_cast<const VXRegexDigit*>(back->elements()[1].get()));
    EXPECT_TRUE(dynamic_cast<const VXRegexWordBoundary*>(back->elements()[5].get()));
    EXPECT_TRUE(dynamic_cast<const VXRegexBookmark*>(back->elements()[6].get()));
    EXPECT_TRUE(back->elements()[7]->isLiteral());   // "{1}" is no quantifier the writer gives

    RandomExpressions generator(52);
    for (int i = 0; i < 10000; ++i) {
        // Only the texts are compared here: whatever is read from the written form must write that
        // same form again.
        const QString written = generator.root()->plainTextRepresentation(true);
        const QString again = VXRegexWithPlainTextRepresentation(written)->plainTextRepresentation(true);
        ASSERT_EQ(again.toStdString(), written.toStdString());
    }
}
