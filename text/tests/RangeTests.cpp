// Paragraph, section and page-style ranges, words on real Hebrew, Arabic,
// Syriac and Latin sentences, and the units that ranges and carets never
// split (surrogate pairs, tables, inline runs, annotations).

#include "text/testing/TextTestSupport.h"

#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "unicode/database/VXUDB.h"
#include "text/ranges/VXWordRanges.h"

#include "pf/Set.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace texttest;

namespace {


pf::Range R(uint64_t location, uint64_t length) { return pf::makeRange(location, length); }

std::string shownRange(pf::Range r) { return "(" + std::to_string(r.location) + ", " + std::to_string(r.length) + ")"; }

::testing::AssertionResult rangeIs(pf::Range actual, pf::Range expected)
{
    if (actual.location == expected.location && actual.length == expected.length)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shownRange(actual) << " instead of " << shownRange(expected);
}

// Expands without a closing semicolon, so a caller can stream extra context after it, as the
// table-driven tests below do with the text of the case. On failure both ranges are printed as
// (location, length) pairs.
#define EXPECT_RANGE(actual, expected) EXPECT_TRUE(rangeIs((actual), (expected)))

// Two paragraphs, a section break, a page-style break and the end of text:
// "ab\rcd\uF502ef\uF501gh\u0003".
const QString kParts = S("ab\rcd\xEF\x94\x82" "ef\xEF\x94\x81" "gh\x03");

// The offsets in kParts are a0 b1 CR2 c3 d4 U+F502 at 5, e6 f7 U+F501 at 8, g9 h10 and U+0003 at
// 11, twelve units in all. Paragraphs are therefore (0, 3), (3, 3), (6, 3) and (9, 3), since the
// section and page-style breaks end a paragraph as well as the carriage return.
TEST(ParagraphRanges, ParagraphsEndAfterTheirBreak)
{
    const VXTextView t(kParts);
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 0, true), R(0, 3));
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 2, true), R(0, 3));   // on the break: its paragraph
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 4, true), R(3, 3));
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 9, true), R(9, 3));   // the last one with its U+0003
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 9, false), R(9, 2));  // ... or without it
    EXPECT_RANGE(getParagraphRangeAtOffsetIncludeEOT(t, 11, false), R(9, 2));
    // Units 1 to 3 touch the first two paragraphs, so the range grows at both ends to cover both,
    // 0 up to 6.
    EXPECT_RANGE(extendRangeToParagraphBounderiesIncludeEOT(t, R(1, 3), true), R(0, 6));
    EXPECT_RANGE(extendRangeToParagraphBounderiesIncludeEOT(t, R(0, 3), true), R(0, 3));   // ends with a break
    // An empty range still selects the paragraph around its location. Passing false changes
    // nothing here, because this paragraph ends with U+F502 and not with the end-of-text mark.
    EXPECT_RANGE(extendRangeToParagraphBounderiesIncludeEOT(t, R(4, 0), false), R(3, 3));
    // Offset 8 is the U+F501 itself. A break belongs to the paragraph it closes, so the start
    // found is 6 and not 9.
    EXPECT_EQ(getParagraphStart(t, 8), 6u);
    EXPECT_EQ(getNextParagraphBreakOffset(t, 3), 5u);
    // Offset 12 equals the length of the text, so there is nothing left to search and the answer
    // is NotFound rather than an offset.
    EXPECT_EQ(getNextParagraphBreakOffset(t, 12), pf::NotFound);
}

// A section ends at U+F502 or at U+F501, which gives (0, 6), (6, 3) and (9, 3). A page-style range
// ends only at U+F501 or with the text, which gives (0, 9) and (9, 3). The carriage return at 2
// ends neither.
TEST(ParagraphRanges, SectionsAndPageStyleRanges)
{
    const VXTextView t(kParts);
    EXPECT_RANGE(extendRangeToSectionBounderies(t, R(1, 0)), R(0, 6));
    EXPECT_RANGE(extendRangeToSectionBounderies(t, R(7, 0)), R(6, 3));
    EXPECT_RANGE(extendRangeToSectionBounderies(t, R(10, 2)), R(9, 3));
    EXPECT_RANGE(extendRangeToPageStyleRangeBounderies(t, R(1, 0)), R(0, 9));
    EXPECT_RANGE(extendRangeToPageStyleRangeBounderies(t, R(0, 9)), R(0, 9));   // ends with its break
    EXPECT_RANGE(extendRangeToPageStyleRangeBounderies(t, R(10, 0)), R(9, 3));
    // The result gathers the kinds of break met in the range as bits: 1 with only the carriage
    // return, 3 once U+F502 is included, 7 when U+F501 is included too, and 0 when there is no
    // break. It isn't a count of breaks, of which the first six units hold two.
    EXPECT_EQ(scanForBreaksInRange(t, R(0, 3)), 1u);
    EXPECT_EQ(scanForBreaksInRange(t, R(0, 6)), 3u);
    EXPECT_EQ(scanForBreaks(t), 7u);
    EXPECT_EQ(scanForBreaksInRange(t, R(0, 2)), 0u);

    // The same text as an attributed string without attributes, to check that the overloads taking
    // an offset find the ranges that the view overloads found above.
    auto s = text({{kParts, nullptr}});
    EXPECT_RANGE(rangeOfPageStyleRangeAtOffset(s.get(), 4), R(0, 9));
    EXPECT_RANGE(rangeOfPageStyleRangeAtOffset(s.get(), 9), R(9, 3));
    EXPECT_RANGE(rangeOfSectionAtOffset(s.get(), 7), R(6, 3));
}

// Four sections of two units each start at 0, 2, 4 and 6. The first, second and fourth carry the
// same tag, the third has none.
TEST(ParagraphRanges, SectionTagsStayOnTheFirstSection)
{
    auto tag = pf::str("T");
    auto tagged = attrs({{kSectionTagKey, tag}});
    auto s = text({{S("a\xEF\x94\x82"), tagged}, {S("b\xEF\x94\x82"), tagged}, {S("c\xEF\x94\x82"), nullptr},
                   {S("d\x03"), tagged}});
    EXPECT_RANGE(rangeOfSectionWithTag(s.get(), tag.get()), R(0, 2));
    // Restricting the search to units 2 to 7 hides the first section, so the second one is found.
    // This has to run before the uniqueness check below, which takes the tag off that section.
    EXPECT_RANGE(rangeOfSectionWithTagInRange(s.get(), tag.get(), R(2, 6)), R(2, 2));
    // The call changes the string as well as answering: the first section keeps the tag and its
    // range is returned, while the later sections lose theirs. The loop below reads every unit
    // from 2 on to confirm it.
    EXPECT_RANGE(verifySectionTagUniqueness(s.get(), tag.get()), R(0, 2));
    for (uint64_t i = 2; i < s->length(); ++i)
        EXPECT_FALSE(s->attributeAtIndex(kSectionTagKey, i, nullptr)) << i;
    EXPECT_TRUE(s->attributeAtIndex(kSectionTagKey, 0, nullptr));
    EXPECT_EQ(rangeOfSectionWithTag(s.get(), pf::str("none").get()).location, pf::NotFound);
}

// General category M* of every code point, from the character database
// files the system's Unicode package installs.
const std::set<uint32_t>& combiningMarks()
{
    // The file is parsed once, on the first call, and the set is kept for the rest of the process.
    // A file that can't be opened leaves an empty set, which the caller has to check for, because
    // with no marks the split checks would pass without testing anything.
    static const std::set<uint32_t> marks = [] {
        std::set<uint32_t> found;
        QFile file(QStringLiteral("/usr/share/unicode/UnicodeData.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return found;
        uint32_t rangeStart = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Fields are separated by semicolons: the code point in hexadecimal comes first, then
            // the name, then the general category.
            const QList<QByteArray> fields = line.split(';');
            // Splitting at newlines leaves an empty piece after the last one. It has a single
            // field, so reading the category from it would go out of bounds.
            if (fields.size() < 3)
                continue;
            const uint32_t code = fields[0].toUInt(nullptr, 16);
            const bool isMark = fields[2].startsWith('M');
            // Large blocks are listed as two lines, one whose name ends in "First>" and one in
            // "Last>". The first line only records where the block starts, and the second adds the
            // whole stretch.
            if (fields[1].endsWith("First>")) {
                rangeStart = code;
                continue;
            }
            // For an ordinary line the first and last code point are the same, so the loop below
            // inserts exactly one value. For a "Last>" line it runs from the remembered start to
            // this code, both included.
            const uint32_t first = fields[1].endsWith("Last>") ? rangeStart : code;
            if (isMark)
                for (uint32_t c = first; c <= code; ++c)
                    found.insert(c);
        }
        return found;
    }();
    return marks;
}

// The words stand in the order of the text, because the test looks for each one after the end of
// the previous one. Spaces, punctuation and words that aren't checked can be left out, as "the" is
// in the Latin sentence.
struct Sentence {
    const char* script;
    QString text;
    // Words, each the answer for every offset inside it.
    QStringList words;
};

std::vector<Sentence> sentences()
{
    // Some literals are cut in two, as between the soft hyphen and "enter". A hexadecimal escape
    // takes in every hexadecimal digit that follows, so without the cut the letter e would become
    // part of the escape.
    return {
        {"Latin", S("Don't re\xC2\xAD" "enter the cafe\xCC\x81, mon ami."),
         {S("Don't"), S("re\xC2\xAD" "enter"), S("cafe\xCC\x81"), S("mon"), S("ami")}},
        // Pointed Hebrew with cantillation, a maqaf (a word of its own), a
        // geresh and a geresh typed as an apostrophe, gershayim as quotes.
        {"Hebrew", S("\xD7\x91\xD6\xBC\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA\xD6\x91 "
                     "\xD7\x9B\xD6\xBC\xD7\x94\xD6\xB8\xD7\x9C\xD6\xBE\xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6\xD7\xA5 "
                     "\xD7\x92\xD7\xB3\xD7\x95\xD7\x9F \xD7\xA6'\xD7\x99\xD7\xA4\xD7\xA1 \xD7\xA6\xD7\x94\"\xD7\x9C."),
         {S("\xD7\x91\xD6\xBC\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA\xD6\x91"),
          S("\xD7\x9B\xD6\xBC\xD7\x94\xD6\xB8\xD7\x9C"), S("\xD6\xBE"),
          S("\xD7\x94\xD6\xB8\xD7\x90\xD6\xB8\xD7\xA8\xD6\xB6\xD7\xA5"), S("\xD7\x92\xD7\xB3\xD7\x95\xD7\x9F"),
          S("\xD7\xA6'\xD7\x99\xD7\xA4\xD7\xA1"), S("\xD7\xA6\xD7\x94\"\xD7\x9C")}},
        // Arabic with harakat, shadda, a dagger alif and tatweel.
        {"Arabic", S("\xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90 \xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\xB0\xD9\x87\xD9\x90 "
                     "\xD9\x83\xD8\xAA\xD9\x80\xD9\x80\xD9\x80\xD8\xA7\xD8\xA8 \xD9\xA1\xD9\xA2\xD9\xA3."),
         {S("\xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90"), S("\xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\xB0\xD9\x87\xD9\x90"),
          S("\xD9\x83\xD8\xAA\xD9\x80\xD9\x80\xD9\x80\xD8\xA7\xD8\xA8"), S("\xD9\xA1\xD9\xA2\xD9\xA3")}},
        // Syriac with vowel marks and a qushshaya.
        {"Syriac", S("\xDC\x92\xDC\xAA\xDD\x82\xDC\xAB\xDD\x82\xDC\x9D\xDC\xAC\xDD\x81 \xDC\xAB\xDC\xA0\xDC\xA1\xDC\x90!"),
         {S("\xDC\x92\xDC\xAA\xDD\x82\xDC\xAB\xDD\x82\xDC\x9D\xDC\xAC\xDD\x81"), S("\xDC\xAB\xDC\xA0\xDC\xA1\xDC\x90")}},
    };
}

// In the Latin sentence "Don't" fills 0 to 4, so those five offsets must each give (0, 5). The
// word with the soft hyphen starts at 6 and must give (6, 8), and "cafe" with its combining accent
// gives (19, 5).
TEST(WordRanges, EveryOffsetOfAWordAnswersTheWholeWord)
{
    for (const Sentence& sentence : sentences()) {
        SCOPED_TRACE(sentence.script);
        const QString t = sentence.text + eotString();
        qsizetype from = 0;
        for (const QString& word : sentence.words) {
            // Searching from the end of the previous word keeps a repeated word from matching an
            // earlier place. A word that isn't found stops the test, since -1 can't serve as a
            // start offset.
            const qsizetype at = t.indexOf(word, from);
            ASSERT_GE(at, 0) << word.toStdString();
            for (qsizetype i = at; i < at + word.size(); ++i)
                EXPECT_RANGE(getWordRangeAtOffsetExcludeEOT(VXTextView(t), uint64_t(i), true), R(uint64_t(at), uint64_t(word.size())));
            from = at + word.size();
        }
    }
}

TEST(WordRanges, NoRangeSplitsABaseFromItsMarks)
{
    const auto& marks = combiningMarks();
    // Guards against an empty or truncated database, with which every check below would hold for
    // lack of marks.
    ASSERT_GT(marks.size(), 1000u) << "UnicodeData.txt was not read";
    int marksSeen = 0;
    for (const Sentence& sentence : sentences()) {
        SCOPED_TRACE(sentence.script);
        const QString t = sentence.text + eotString();
        const VXTextView view(t);
        // The last unit is left out because it is the end-of-text mark. Its word range is empty,
        // so the assertion that the range reaches past the offset would fail there.
        for (uint64_t i = 0; i + 1 < view.length(); ++i) {
            const pf::Range word = getWordRangeAtOffsetExcludeEOT(view, i, true);
            ASSERT_LE(word.location, i);
            ASSERT_GT(word.location + word.length, i);
            const uint64_t end = word.location + word.length;
            if (marks.count(view.at(i)))
                ++marksSeen;
            // The word neither starts on a mark that follows a letter nor
            // ends just before a mark.
            EXPECT_FALSE(word.location > 0 && marks.count(view.at(word.location)) && !marks.count(view.at(word.location - 1))
                         && view.at(word.location - 1) != u' ')
                << "offset " << i;
            // The length test comes first so that a word reaching the end of the text doesn't
            // cause a read past it.
            EXPECT_FALSE(end < view.length() && marks.count(view.at(end))) << "offset " << i << " ends before a mark";
        }
    }
    // The sentences hold exactly 20 marks: 1 Latin, 10 Hebrew, 6 Arabic and 3 Syriac. Removing one
    // from the test data makes this fail, so the minimum has to be changed along with the
    // sentences.
    EXPECT_GE(marksSeen, 20);
}

TEST(WordRanges, JoinersGroupsAndOneCharacterWords)
{
    struct Case {
        QString text;
        uint64_t offset;
        pf::Range expected;
    };
    // Joiners count only between letters: the quotation mark inside the last Hebrew word of the
    // sentences above belongs to it, but here, at the end of a word, it is left out. In the row
    // with two surrogate pairs offset 2 is the low half of the first pair, and the answer still
    // covers both pairs, units 1 to 4. The full stop in "12.5" ends the number's first word after
    // two digits.
    const Case cases[] = {
        {S("abc' def"), 3, R(3, 1)},                  // a trailing apostrophe stands alone
        {S("\xD7\x90\xD7\x91\" \xD7\x92"), 1, R(0, 2)}, // a Hebrew word ending in a quote leaves it out
        {S("x   y"), 2, R(1, 3)},                     // spaces group
        {S("\xE3\x81\x8B\xE3\x81\xAA\xE6\xBC\xA2"), 0, R(0, 2)},   // kana group, ideographs apart
        {S("a,b"), 1, R(1, 1)},                       // punctuation alone
        {S("\xCE\xB1\xCC\x81\xCE\xB2 g"), 2, R(0, 3)}, // Greek keeps its marks
        {S("12.5"), 0, R(0, 2)},
        {S("a\xF0\x90\x8C\x80\xF0\x90\x8C\x81" "b"), 2, R(1, 4)},   // pairs looked up as code points
        {S("ab\x03"), 2, R(2, 0)},                    // the end-of-text mark is in no word
    };
    for (const Case& c : cases)
        EXPECT_RANGE(getWordRangeAtOffsetExcludeEOT(VXTextView(c.text), c.offset, true), c.expected) << c.text.toStdString();
}

// The placeholders fill 2 to 4 for the first citation and 5 to 6 for the second, all with the same
// character. Only the change of attribute value at 5 separates them, so the attributed string
// gives two words and the plain view, which sees characters alone, gives one of five.
TEST(WordRanges, AnInlinePlaceholderIsTheRunOfItsObject)
{
    auto first = pf::str("first");
    auto second = pf::str("second");
    auto s = text({{S("a "), nullptr},
                   {QString(3, QChar(0xF6FE)), attrs({{kInlineExternalCitationKey, first}})},
                   {QString(2, QChar(0xF6FE)), attrs({{kInlineExternalCitationKey, second}})},
                   {eotString(), nullptr}});
    EXPECT_RANGE(getWordRangeAtOffsetExcludeEOT(s.get(), 3, true), R(2, 3));
    EXPECT_RANGE(getWordRangeAtOffsetExcludeEOT(s.get(), 5, true), R(5, 2));
    EXPECT_RANGE(getWordRangeAtOffsetExcludeEOT(VXTextView(*s), 3, true), R(2, 5));   // without attributes
}

// "a" + table of 3 rows + "b" + autotitle run of 4 + a surrogate pair + U+0003.
class Units : public ::testing::Test {
protected:
    // The units lie at a0, table rows 1 to 3, b4, autotitle 5 to 8, surrogate pair 9 and 10, and
    // U+0003 at 11. The expected ranges of the tests using this fixture are counted from this
    // layout.
    void SetUp() override
    {
        // Each call of the lambda makes a new row group, but all three share one definition
        // object. The three rows are expected to form a single table even though their attribute
        // values are different objects.
        auto definition = pf::str("definition");
        auto row = [&] { return attrs({{kInlineTableRowGroupKey, pf::make<TestRowGroup>(definition, std::vector<QString>{"c"})}}); };
        s_ = text({{S("a"), nullptr},
                   {u(0xF401), row()},
                   {u(0xF401), row()},
                   {u(0xF401), row()},
                   {S("b"), nullptr},
                   {QString(4, QChar(0xF6FD)), attrs({{kInlineAutotitleKey, pf::str("autotitle")}})},
                   {S("\xF0\x9D\x90\x80"), nullptr},
                   {eotString(), nullptr}});
    }
    pf::Ref<pf::MutableAttributedString> s_;
};

TEST_F(Units, TablesAndInlineRunsAreUnits)
{
    EXPECT_RANGE(getTableRangeAtOffset(s_.get(), 2), R(1, 3));
    // Asked at the middle one of three rows, the list holds two, so unlike the range above it
    // doesn't answer for the whole table.
    EXPECT_EQ(tableRowsAtOffset(s_.get(), 2).size(), 2u);
    EXPECT_EQ(getTableRangeAtOffset(s_.get(), 0).location, pf::NotFound);
    // With true the unit at the offset is taken, with false the one that ends at or spans the
    // position before it. Offset 9 shows the difference: forward gives the pair (9, 2), backward
    // the autotitle (5, 4).
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 1, true), R(1, 3));
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 6, true), R(5, 4));
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 9, true), R(9, 2));
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 11, true), R(11, 0));   // the end of text
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 11, false), R(9, 2));
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 9, false), R(5, 4));
    EXPECT_RANGE(getQuantizedRangeForOffsetForward(s_.get(), 1, false), R(0, 1));
    // Units 2 to 6 begin inside the table and end inside the autotitle. The start moves back to 1
    // and the end forward to 9, which gives a length of 8.
    EXPECT_RANGE(quantizeRange(s_.get(), R(2, 5)), R(1, 8));
    // Even an empty range is widened when it lies inside a unit, here between the halves of the
    // surrogate pair.
    EXPECT_RANGE(quantizeRange(s_.get(), R(10, 0)), R(9, 2));
    EXPECT_RANGE(quantizeRange(s_.get(), R(8, 2)), R(5, 6));   // cuts the autotitle and the pair
    EXPECT_RANGE(quantizeCharacterOffsetToRange(s_.get(), 10), R(9, 2));
    EXPECT_RANGE(quantizeCharacterOffsetToRange(s_.get(), 6), R(5, 4));
    // Offset 5 is the boundary before the autotitle and not inside it, so the result stays empty,
    // while offset 6 above gives the whole run.
    EXPECT_RANGE(quantizeCharacterOffsetToRange(s_.get(), 5), R(5, 0));
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(s_.get(), 0, false), 5u);
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(s_.get(), 11, true), 5u);
    // Searching backwards from the start of the autotitle doesn't find that same autotitle, so a
    // repeated search can step on from its last result.
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(s_.get(), 5, true), pf::NotFound);
}

// An edge inside a unit goes to one of its ends and comes back as a leading edge at the start or a
// trailing edge at the end. In the table from 1 to 4, position 2 is one unit from the start and
// two from the end, so it goes to 1; position 3 goes to 4. In a surrogate pair both ends are
// equally near, and there the side of the given edge decides.
TEST_F(Units, CaretsLeaveUnitsByTheNearerEnd)
{
    struct Case {
        VXCharacterEdge edge;
        bool dontTrailParagraphEnd;
        VXCharacterEdge expected;
    };
    const Case cases[] = {
        {{2, true}, false, {1, true}},     // inside the table, nearer its start
        {{3, true}, false, {4, false}},    // nearer its end
        {{7, false}, false, {9, false}},   // the exact middle of the autotitle goes to the end
        {{6, false}, false, {5, true}},
        {{10, false}, false, {9, true}},   // trailing edge inside a pair: the pair's leading edge
        {{10, true}, false, {11, false}},  // leading edge inside a pair: after it
        {{12, true}, false, {11, true}},   // the end of the text
        {{0, false}, false, {0, false}},
    };
    for (const Case& c : cases) {
        const VXCharacterEdge e = quantizeCharacterEdgeDontTrailParagraphEnd(s_.get(), c.edge, c.dontTrailParagraphEnd);
        EXPECT_TRUE(e.offset == c.expected.offset && e.leadingEdge == c.expected.leadingEdge)
            << c.edge.offset << "/" << c.edge.leadingEdge << " gave " << e.offset << "/" << e.leadingEdge;
    }
    // Offset 3 with a trailing edge is the position just after the carriage return at 2. With the
    // flag set the caret goes to the leading edge of the return, which keeps it in the first
    // paragraph.
    auto paragraphs = text({{S("ab\rcd\x03"), nullptr}});
    const VXCharacterEdge afterBreak = quantizeCharacterEdgeDontTrailParagraphEnd(paragraphs.get(), {3, false}, true);
    EXPECT_TRUE(afterBreak.offset == 2 && afterBreak.leadingEdge);
}

// Annotation 5 covers 2 to 5 and annotation 6 only 4 to 5, so the attribute's value changes at 4
// although the first annotation runs on.
TEST(Quantizing, StretchesOfAKeyAndAnnotations)
{
    auto note = pf::make<TestAnnotation>(5, "n");
    auto other = pf::make<TestAnnotation>(6, "o");
    auto s = text({{S("ab"), nullptr},
                   {S("cd"), attrs({{kAnnotationsKey, pf::Set::withObjects({note})}})},
                   {S("ef"), attrs({{kAnnotationsKey, pf::Set::withObjects({note, other})}})},
                   {S("gh\x03"), nullptr}});
    // The range is followed by identifier through both sets, which is why it starts at 2 and not
    // at 4, where the set itself changes.
    EXPECT_RANGE(rangeOfAnnotationWithIDAtOffset(s.get(), 5, 5), R(2, 4));
    EXPECT_RANGE(rangeOfAnnotationWithIDAtOffset(s.get(), 6, 2), R(pf::NotFound, 0));
    EXPECT_RANGE(quantizeRangeToBounderiesOfKey(s.get(), R(3, 3), kAnnotationsKey), R(2, 4));
    // The start at 1 has no annotations and stays. The end falls inside the annotated stretch and
    // moves to 6, so the length becomes 5.
    EXPECT_RANGE(quantizeRangeToBounderiesOfKey(s.get(), R(1, 2), kAnnotationsKey), R(1, 5));
    // An empty range at 4 lies between two different sets, yet inside one stretch that has the
    // key, so it is widened. At 2, the edge of the stretch, it stays empty.
    EXPECT_RANGE(quantizeRangeToBounderiesOfKey(s.get(), R(4, 0), kAnnotationsKey), R(2, 4));
    EXPECT_RANGE(quantizeRangeToBounderiesOfKey(s.get(), R(2, 0), kAnnotationsKey), R(2, 0));
}

TEST(StringUtilities, NumberingSuffixesAndLineEnds)
{
    // Starting at -1 shows that the number is really written. When nothing is trimmed it is set to
    // 0, also after the earlier call has left 12 in it.
    int64_t number = -1;
    EXPECT_EQ(stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber("Figure copy 12", " copy ", &number), "Figure");
    EXPECT_EQ(number, 12);
    for (const char* kept : {"Figure copy", "Figure copy 1a", "Figure copy "}) {
        EXPECT_EQ(stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(kept, " copy ", &number), kept);
        EXPECT_EQ(number, 0);
    }
    EXPECT_TRUE(hasPrefixCaseInsensitive("Chapter one", "CHAP"));
    EXPECT_FALSE(hasPrefixCaseInsensitive("The chapter", "chap"));
    // A carriage return with its line feed becomes one return and the lone line feed another. In
    // the next check U+2029 with a line feed also gives a single return, U+200F is dropped and
    // U+2028 stays.
    EXPECT_EQ(stringByConvertingNewlinesAndStrippingGarbage(S("a\r\n\nb")), S("a\r\rb"));
    EXPECT_EQ(stringByConvertingNewlinesAndStrippingGarbage(S("a\xE2\x80\xA9\nb\xE2\x80\x8F" "c\xE2\x80\xA8")),
              S("a\rbc\xE2\x80\xA8"));
    QString returns = S("a\rb\r");
    convertReturnsToSpaces(returns);
    EXPECT_EQ(returns, "a b ");
}

} // namespace

namespace {

// The block scans of a text view agree with looking at every unit, wherever
// the storage's gap splits the text.
TEST(TextView, BlockScansFindWhatAUnitByUnitScanFinds)
{
    // A fixed seed makes the generator give the same sequence in each run, so a failing round can
    // be repeated.
    const uint32_t seed = 5;
    std::mt19937 random(seed);
    const char16_t pool[] = {u'a', u'b', u' ', 0x0003, 0x000C, u'\r', 0xF501, 0xF502, 0xF503, 0xF50A, 0x1F, 0x20, 0xE501};
    auto isBreak = [](char16_t c) { return VXUDBCharacterIsParagraphBreak(c); };
    for (int round = 0; round < 300; ++round) {
        QString plain;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i)
            plain += QChar(pool[random() % std::size(pool)]);
        auto s = pf::MutableAttributedString::create(plain);
        // Move the gap: an edit at a random place, undone at once.
        if (length > 0) {
            // Inserting one unit and deleting it again leaves the characters equal to plain, which
            // the comparison depends on. Empty texts are skipped because a remainder by zero is
            // undefined.
            const uint64_t at = random() % uint64_t(length);
            s->replaceCharactersInRangeWithString(pf::makeRange(at, 0), QStringLiteral("x"));
            s->deleteCharactersInRange(pf::makeRange(at, 1));
        }
        // The start can be anything from 0 to the length and the end anything from the start to
        // the length, so empty ranges and ranges touching the end of the text are covered too.
        const uint64_t from = length ? random() % uint64_t(length + 1) : 0;
        const uint64_t to = from + (length ? random() % uint64_t(length - from + 1) : 0);
        // These are also the answers expected when nothing matches: the end of the range for a
        // forward scan and NotFound for a backward one. As a match lies before the end, first
        // still being equal to the end means that none has been seen yet.
        uint64_t first = to, last = pf::NotFound;
        for (uint64_t i = from; i < to; ++i)
            if (isBreak(plain.at(qsizetype(i)).unicode())) {
                if (first == to)
                    first = i;
                last = i;
            }
        // Both the plain string and the edited storage are scanned, and each must agree with the
        // simple loop above.
        for (const VXTextView view : {VXTextView(plain), VXTextView(*s)}) {
            EXPECT_EQ(view.firstBreakWhere(from, to, isBreak), first) << plain.toStdString();
            EXPECT_EQ(view.lastBreakWhere(from, to, isBreak), last) << plain.toStdString();
            EXPECT_EQ(view.firstIndexWhere(from, to, isBreak), first);
            EXPECT_EQ(view.lastIndexWhere(from, to, isBreak), last);
        }
    }
}

} // namespace
