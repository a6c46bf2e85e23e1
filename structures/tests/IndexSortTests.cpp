// Sort keys of index headings: the slices the scanner cuts, the comparison
// under the letter-by-letter and word-by-word rules, and the simple mode
// against the system's sort(1).

#include "structures/indexes/VXIndexCollation.h"
#include "structures/indexes/VXIndexStringComperator.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests index sorting from the inside out: first the scanner that cuts a key into typed slices,
// then the comparison of two keys, then whole lists. This plain comparator is handed to the
// comparison by most tests, so what they see beyond case folding comes from the slicing rules.
// With options of 0 there is no slicing and the comparator decides alone; the last sorting test
// uses that mode with another comparator and checks it against an external program.
int indexSortPlainCompare(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

int indexSortCompare(const QString& a, const QString& b, uint32_t options)
{
    return VXIndexStringComperator::compareStringWithStringOptionsComparator(a, b, options, indexSortPlainCompare);
}

// Writes each slice as "type:text", so a case can list what it expects as plain strings: "Chapter
// 10" gives "5:Chapter" and "3:10". The scanner is set up afresh on each call.
QStringList indexSortSlices(const QString& key, bool letterByLetter, bool escapes = false)
{
    auto scanner = VXIndexStringComperatorScanner::create();
    scanner->setString(key);
    scanner->setLetterByLetter(letterByLetter);
    scanner->setAllowEscapes(escapes);
    QStringList slices;
    for (;;) {
        int32_t type = -1;
        const QString text = scanner->nextSlice(&type);
        if (type == VXIndexSliceEnd) {
            EXPECT_TRUE(text.isEmpty());
            return slices;
        }
        // The number is filled in first, so a percent sign in the key's text cannot be taken for a
        // place marker.
        slices << QStringLiteral("%1:%2").arg(type).arg(text);
    }
}

// A stable sort, because different headings may compare as equal and must then keep their given
// order. The list is taken by value, so the caller's stays as it was.
QStringList indexSortSorted(QStringList keys, uint32_t options)
{
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const QString& a, const QString& b) { return indexSortCompare(a, b, options) < 0; });
    return keys;
}

QString indexSortUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(IndexSortStrings, ScannerCutsKeysIntoTypedSlices)
{
    struct SliceCase {
        const char* key;
        bool letterByLetter;
        bool escapes;
        QStringList slices;
    };
    // In these cases 5 marks letters, 3 digits, 1 parentheses, 2 a comma and 4 other symbols.
    // Hyphens, full stops and apostrophes vanish, so " -- . " has no slices at all. A space ends a
    // word only word by word, but a change from Latin to Hebrew letters cuts under both rules.
    const SliceCase cases[] = {
        {"new york", false, false, {"5:new", "5:york"}},
        {"new york", true, false, {"5:newyork"}},
        {"well-known's", false, false, {"5:wellknowns"}},
        {"Chapter 10 (draft), part", false, false, {"5:Chapter", "3:10", "1:(", "5:draft", "1:)", "2:,", "5:part"}},
        {"#5 & $", true, false, {"4:#", "3:5", "4:&", "4:$"}},
        {" -- . ", false, false, {}},
        {"abcאבג", true, false, {"5:abc", indexSortUtf8("5:אבג")}},
        // A non-spacing mark (a soft hyphen) ends a word after itself word
        // by word; letter by letter the word goes on. Alone it is a slice.
        {"co\u00ADop", false, false, {indexSortUtf8("5:co\u00AD"), "5:op"}},
        {"co\u00ADop", true, false, {indexSortUtf8("5:co\u00ADop")}},
        {"\u00ADx", false, false, {indexSortUtf8("5:\u00AD"), "5:x"}},
        // Escapes: the solidus keeps an ignorable mark as a slice of its own;
        // before anything else, and at the end, it is an ignorable solidus.
        {"well/-known", false, true, {"5:well", "4:-", "5:known"}},
        {"well/-known", false, false, {"5:wellknown"}},
        {"a//b", false, true, {"5:a", "4:/", "5:b"}},
        {"a/b/", false, true, {"5:ab"}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(indexSortSlices(QString::fromUtf8(c.key), c.letterByLetter, c.escapes), c.slices);
    }
}

TEST(IndexSortStrings, PrecedenceNumbersAndSymbolsDecide)
{
    constexpr uint32_t wordByWord = VXIndexCompareWordByWord;
    constexpr uint32_t letterByLetter = VXIndexCompareLetterByLetter;
    for (uint32_t mode : {wordByWord, letterByLetter}) {
        SCOPED_TRACE(mode);
        // Digits compare by value, so 2 comes before 10; in simple mode below, the character 2
        // comes after 1 and the order turns round.
        EXPECT_LT(indexSortCompare("Chapter 2", "Chapter 10", mode), 0);
        // Zero does not mean the same string: the hyphen is ignored, and in the next check two
        // different symbols rank alike.
        EXPECT_EQ(indexSortCompare("well-known", "wellknown", mode), 0);
        EXPECT_EQ(indexSortCompare("#1 hit", "$1 hit", mode), 0);
        // A key of ignorable marks has no slices, and so comes before any key that has one.
        EXPECT_LT(indexSortCompare("-- ..", "(", mode), 0);
        // The number has more digits than a 64-bit integer holds. The two must still count as
        // equal, leaving the extra word to decide.
        EXPECT_LT(indexSortCompare("x 99999999999999999999999", "x 99999999999999999999999 y", mode), 0);
    }
    // Simple sorting: the comparator alone, on the whole strings.
    EXPECT_GT(indexSortCompare("Chapter 2", "Chapter 10", 0), 0);
    EXPECT_NE(indexSortCompare("well-known", "wellknown", 0), 0);

    // An escaped hyphen ends the word: after the part before it, before that
    // part followed by another word.
    const uint32_t escapedFirst = wordByWord | VXIndexCompareEscapesInFirst;
    // Escaped, the key is cut into "well", "-" and "known". It is longer than "well" alone, and
    // its symbol comes before the letters of "known" in "well known".
    EXPECT_GT(indexSortCompare("well/-known", "well", escapedFirst), 0);
    EXPECT_LT(indexSortCompare("well/-known", "well known", escapedFirst), 0);
    // Escapes are switched on for each side separately; with the sides swapped the sign must swap
    // too.
    EXPECT_GT(VXIndexStringComperator::compareStringWithStringOptionsComparator(
                  "well known", "well/-known", wordByWord | VXIndexCompareEscapesInSecond, indexSortPlainCompare),
              0);
}

TEST(IndexSortStrings, EnglishAndHebrewHeadingsSortByBothRules)
{
    const QStringList headings = {"newt", "Smith John", indexSortUtf8("ביתן"), "New Zealand", "Chapter 10", "Smith",
                                  indexSortUtf8("בית ספר"), "newark", "Smith, John", "new york", indexSortUtf8("בית"),
                                  "Chapter 2"};
    // The word "new" ends before "newark" goes on, so "new york" and "New Zealand" come first.
    EXPECT_EQ(indexSortSorted(headings, VXIndexCompareWordByWord),
              QStringList({"Chapter 2", "Chapter 10", "new york", "New Zealand", "newark", "newt", "Smith", "Smith, John",
                           "Smith John", indexSortUtf8("בית"), indexSortUtf8("בית ספר"), indexSortUtf8("ביתן")}));
    // Without the spaces, "newark" and "newt" come before "newyork". In the Hebrew headings nun
    // comes before samekh, which likewise moves the one-word heading ahead of the two-word one.
    EXPECT_EQ(indexSortSorted(headings, VXIndexCompareLetterByLetter),
              QStringList({"Chapter 2", "Chapter 10", "newark", "newt", "new york", "New Zealand", "Smith", "Smith, John",
                           "Smith John", indexSortUtf8("בית"), indexSortUtf8("ביתן"), indexSortUtf8("בית ספר")}));
}

TEST(IndexSortStrings, SimpleModeSortsAsSortFoldingCase)
{
    // Includes pairs that differ only in case, and cases where simple mode departs from the other
    // rules: "cherry 12" comes before "cherry 2", and "x ray" before "X-ray" because a space has a
    // lower code than a hyphen.
    const QStringList headings = {"zebra",    "Apple",       "apple",   "apple pie", "Applesauce", "banana split",
                                  "Banana",   "cherry 12",   "cherry 2", "Cherry",   "delta",      "Delta Force",
                                  "echo",     "Echo chamber", "x ray",  "X-ray",     "xylophone",  "Yak",
                                  "yak hair", "10 rules",    "2 cities", "mango",    "Mango Tree", "mangos"};
    const QLocale c = VXIndexLocaleWithLanguage(QString());
    QStringList ours = headings;
    std::stable_sort(ours.begin(), ours.end(), [&](const QString& a, const QString& b) {
        return VXIndexStringComperator::compareStringWithStringOptionsComparator(
                   a, b, 0,
                   [&](const QString& x, const QString& y) { return VXIndexCompareStringsCaseInsensitiveForcedOrdering(x, y, c); })
               < 0;
    });

    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale settings, so the expected order does not change with the
    // machine's language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sort.setProcessEnvironment(environment);
    sort.start(QStringLiteral("sort"), {QStringLiteral("-f")});
    ASSERT_TRUE(sort.waitForStarted());
    sort.write(headings.join('\n').toUtf8() + '\n');
    // sort prints nothing until its input ends; with the channel left open, the wait below would
    // run into its time limit.
    sort.closeWriteChannel();
    ASSERT_TRUE(sort.waitForFinished());
    const QStringList expected = QString::fromUtf8(sort.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(ours, expected);
}

TEST(IndexSortStrings, ScannerRefusesToStepBackPastTheStart)
{
    auto scanner = VXIndexStringComperatorScanner::create();
    scanner->setString(QStringLiteral("ab"));
    EXPECT_EQ(scanner->nextUnilong(), uint32_t('a'));
    EXPECT_THROW(scanner->stepBack(2), pf::Exception);
    // The refused step must leave the position alone: one step back from there reads the same
    // character again.
    scanner->stepBack(1);
    EXPECT_EQ(scanner->nextUnilong(), uint32_t('a'));
    EXPECT_EQ(VXIndexStringComperatorScanner::sliceTypeString(VXIndexSliceParenthesis), "Parathesis");
    EXPECT_EQ(VXIndexStringComperatorScanner::sliceTypeString(VXIndexSliceOther), "Numbers");
    EXPECT_EQ(VXIndexStringComperatorScanner::sliceTypeString(VXIndexSliceLetters), "Letter");
}
