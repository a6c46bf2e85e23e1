// The inline access string reads a paragraph as displayed: inline texts in
// place of their placeholders, cut or padded with U+0000 to their ranges, so
// every index keeps its meaning; read through a 64-unit buffer.
#include "paragraph/chunks/VXInlineAccessString.h"

#include "foundation/testing/LogCapture.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <vector>

namespace inline_access_string_tests {

QString readAll(VXInlineAccessString& s)
{
    QString out;
    for (uint64_t i = 0; i < s.length(); ++i)
        out.append(QChar(s.characterAtIndex(i)));
    return out;
}

// The # filling exposes a unit that was not written, since places beyond the string are expected
// to be set to U+0000 and not left alone.
QString readRange(VXInlineAccessString& s, uint64_t location, uint64_t length)
{
    std::vector<char16_t> units(length, u'#');
    s.getCharactersRange(units.data(), pf::makeRange(location, length));
    return QString::fromUtf16(units.data(), qsizetype(length));
}

struct Inline {
    uint64_t location, length;
    QString text;
};

struct ReadCase {
    const char* name;
    QString main;
    std::vector<Inline> inlines;
    QString expected;
};

// The main string alone fixes the length: XYZ over one unit shows just X, and X over three units
// is followed by two U+0000. An empty text still counts as an inline, so hasInlines is true and
// its unit reads as U+0000.
TEST(InlineAccessString, InlineTextsStandInTheirRangesCutOrPaddedToThem)
{
    const QString nul(QChar(0));
    const ReadCase cases[] = {
        {"no inlines", "abPcd", {}, "abPcd"},
        {"longer text cut at the range", "abPcd", {{2, 1, "XYZ"}}, "abXcd"},
        {"shorter text padded", "abPQR", {{2, 3, "X"}}, "abX" + nul + nul},
        {"exact fit at the start and end", "PQabRS", {{0, 2, "12"}, {4, 2, "34"}}, "12ab34"},
        {"empty inline text", "abPc", {{2, 1, ""}}, "ab" + nul + "c"},
        {"adjacent ranges", "PPQQ", {{0, 2, "ab"}, {2, 2, "cd"}}, "abcd"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same read from an edited attributed string, whose characters
        // stand on both sides of its gap (the second one typed last).
        auto edited = pf::MutableAttributedString::create(QString(c.main).remove(1, 1));
        edited->replaceCharactersInRangeWithString(pf::makeRange(1, 0), c.main.mid(1, 1));
        ASSERT_EQ(edited->string(), c.main);
        for (auto s : {VXInlineAccessString::initWithMainString(c.main), VXInlineAccessString::initWithMainText(edited.get())}) {
            for (const Inline& i : c.inlines)
                s->addInlineWithRangeString(pf::makeRange(i.location, i.length), i.text);
            EXPECT_EQ(s->length(), uint64_t(c.main.size()));
            EXPECT_EQ(s->hasInlines(), !c.inlines.empty());
            EXPECT_EQ(readAll(*s), c.expected);
            EXPECT_EQ(readRange(*s, 0, s->length()), c.expected);
            // Reading back to front refills the buffer at every edge.
            for (uint64_t i = s->length(); i-- > 0;)
                EXPECT_EQ(s->characterAtIndex(i), c.expected[qsizetype(i)].unicode()) << i;
        }
    }
}

TEST(InlineAccessString, LongTextsReadInPiecesOfAtMost64AndEveryIndexMapsBack)
{
    // 200 characters; an inline of 100 units over the range 70..170 and one
    // of 3 over 180..183.
    QString main;
    // Lower case marks the main string and upper case the long inline, so a read from the wrong
    // source is visible. The letters repeat every 26 and the buffer holds 64, so a slip by a whole
    // buffer lands on another letter.
    for (int i = 0; i < 200; ++i)
        main.append(QChar(u'a' + i % 26));
    QString field;
    for (int i = 0; i < 100; ++i)
        field.append(QChar(u'A' + i % 26));
    auto s = VXInlineAccessString::initWithMainString(main);
    s->addInlineWithRangeString(pf::makeRange(70, 100), field);
    s->addInlineWithRangeString(pf::makeRange(180, 3), QStringLiteral("123"));
    // Each replacement has exactly the length of its range, so the second one can use its position
    // unchanged.
    QString expected = main;
    expected.replace(70, 100, field);
    expected.replace(180, 3, QStringLiteral("123"));

    EXPECT_EQ(readRange(*s, 0, 200), expected);
    // 60 to 160 begins in the main string and ends inside the long inline; 175 to 185 enters and
    // leaves the short one.
    EXPECT_EQ(readRange(*s, 60, 100), expected.mid(60, 100));
    EXPECT_EQ(readRange(*s, 175, 10), expected.mid(175, 10));
    for (uint64_t i = 0; i < 200; ++i)
        ASSERT_EQ(s->characterAtIndex(i), expected[qsizetype(i)].unicode()) << i;

    s->ensureBufferAt(0);
    EXPECT_EQ(readRange(*s, 0, 64), expected.left(64));
    s->ensureBufferAt(75);
    EXPECT_EQ(s->characterAtIndex(75), field[5].unicode());
}

// Reading the X first brings it into the buffer, so clear has to drop the buffered text along with
// the inlines. Adding must do so too: the whole string has just been read with an a at 0, yet Z
// has to appear there. An inline at 0 after one at 2 is accepted, as clearing also restarts the
// ascending order that inlines must keep.
TEST(InlineAccessString, ClearingForgetsTheInlinesAndReadsTheMainStringAgain)
{
    auto s = VXInlineAccessString::initWithMainString(QStringLiteral("abPcd"));
    s->addInlineWithRangeString(pf::makeRange(2, 1), QStringLiteral("X"));
    EXPECT_EQ(s->characterAtIndex(2), u'X');
    s->clear();
    EXPECT_FALSE(s->hasInlines());
    EXPECT_EQ(readAll(*s), QStringLiteral("abPcd"));
    s->addInlineWithRangeString(pf::makeRange(0, 1), QStringLiteral("Z"));
    EXPECT_EQ(readAll(*s), QStringLiteral("ZbPcd"));
}

// A refused inline changes nothing: the accepted one over 3 to 5 still reads XY.
TEST(InlineAccessString, BadRangesAndIndexesAreLoggedAndReadAsNothing)
{
    LogCapture log;
    auto s = VXInlineAccessString::initWithMainString(QStringLiteral("abcdef"));
    s->addInlineWithRangeString(pf::makeRange(3, 2), QStringLiteral("XY"));
    s->addInlineWithRangeString(pf::makeRange(1, 1), QStringLiteral("Q"));    // before the last one
    s->addInlineWithRangeString(pf::makeRange(4, 1), QStringLiteral("Q"));    // overlapping
    s->addInlineWithRangeString(pf::makeRange(5, 9), QStringLiteral("Q"));    // past the end
    // Start plus length wraps around to 1 here, so a bounds check on the plain sum would accept
    // it.
    s->addInlineWithRangeString(pf::makeRange(~uint64_t(0), 2), QStringLiteral("Q"));
    EXPECT_EQ(readAll(*s), QStringLiteral("abcXYf"));
    EXPECT_EQ(s->characterAtIndex(6), u'\0');
    EXPECT_EQ(s->characterAtIndex(~uint64_t(0)), u'\0');
    const QString nul(QChar(0));
    // Units 4 and 5 exist, 6 and 7 do not; the result is filled up with U+0000 rather than
    // shortened.
    EXPECT_EQ(readRange(*s, 4, 4), QStringLiteral("Yf") + nul + nul);
    EXPECT_EQ(readRange(*s, 10, 2), nul + nul);

    auto empty = VXInlineAccessString::initWithMainString(QString());
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_EQ(empty->characterAtIndex(0), u'\0');
    empty->addInlineWithRangeString(pf::makeRange(0, 0), QStringLiteral("X"));
    EXPECT_EQ(readRange(*empty, 0, 1), nul);

    int logged = 0;
    for (const QString& line : log.lines())
        logged += line.contains("VXInlineAccessString") ? 1 : 0;
    // Four refused inlines and the two single reads past the end already make six. The count is a
    // lower bound, so further lines from the later bad reads do no harm.
    EXPECT_GE(logged, 6);
}

} // namespace inline_access_string_tests
