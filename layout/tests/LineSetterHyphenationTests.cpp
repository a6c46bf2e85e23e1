// Hyphenation in set lines: automatic hyphens at the hyphenator's points
// (the last one that still fits, within the zone, the limit of lines in a row
// and the word minimums), soft hyphens that show their hyphen (a maqaf after
// Hebrew), and hyphens the provider asks for in a right-to-left word.

#include "layout/testing/LineSettingTestSupport.h"

#include "layout/lines/VXGlypherMeasures.h"
#include "typesetting/hyphenation/VXHyphenationResult.h"

#include <gtest/gtest.h>

#include <set>

namespace hyphenation_tests {

using namespace linetest;

class LineSetterHyphenation : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the shared set-up is in place when the
    // tests make setters and paragraphs.
    static void SetUpTestSuite() { startUp(); }
};

// Single spaces separate the words, which lets the tests below take the character after a space as
// the start of a word. The long words make narrow columns run into hyphenation again and again.
const QString English = QStringLiteral(
    "The internationalization of representational responsibilities characteristically accompanies "
    "extraordinary administrative considerations, notwithstanding uncharacteristically overwhelming "
    "counterrevolutionary misunderstandings about incomprehensibility and institutionalization of "
    "telecommunications infrastructure.");

// An automatic hyphen is a glyph added to the line that stands for no character, so its character
// count is 0. A hyphen shown for a soft hyphen has count 1 and is not matched here. An empty line
// gives false before the last glyph is read.
bool endsInAutomaticHyphen(const SetLine& line)
{
    return !line.glyphs.empty() && line.glyphs.back().fGlyphUnicode == 0x2D && line.glyphs.back().fGlyphCharacterCount == 0;
}

// Every hyphenation point the paragraph's hyphenator gives, asked word by word.
std::set<uint64_t> hyphenatorPoints(const Paragraph& p)
{
    // Kept sorted, because the test looks up the first point after a cut with upper_bound.
    std::set<uint64_t> points;
    const QString text = p.text->string();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only offset 0 and offsets just after a space start a word, so the hyphenator is asked
        // once for each word.
        if (i > 0 && text[i - 1] != ' ')
            continue;
        auto result = p.attributes->hyphenator()->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
            uint64_t(i), text, p.glyphs.get(), 0, true);
        // A word may give no result, and then adds no points. The points are offsets in the
        // paragraph's text, so they compare directly with the place where a line ends.
        if (result)
            points.insert(result->hyphens().begin(), result->hyphens().end());
    }
    return points;
}

// Advance of the paragraph's glyphs from glyph `first` up to the glyph of character `end`.
double advanceTo(VXGlyphGenerator* gg, uint64_t first, uint64_t endCharacter)
{
    // The range is given as a first glyph and a count of glyphs, so the end character is turned
    // into a glyph offset and the first glyph taken off. The glyph of the end character itself is
    // not measured.
    return GG_CalcAdvanceInRange(gg, first, GG_CharacterToGlyphOffset(gg, endCharacter) - first);
}

struct HyphenationCase {
    const char* name;
    double width;
    double zone;
    int64_t limit;
    int64_t minBefore, minAfter;
    bool expectHyphens;
};

TEST_F(LineSetterHyphenation, LinesBreakAtTheLastHyphenatorPointThatFitsWithinZoneLimitAndMinimums)
{
    // In the last case the zone of 1000 is wider than the whole column of 180, so no line can have
    // enough room left to call for a hyphen.
    const std::vector<HyphenationCase> cases = {
        {"narrow column, one hyphenated line in a row", 150, 0, 1, 2, 2, true},
        {"narrow column, three in a row", 150, 0, 3, 2, 2, true},
        {"wide column", 300, 0, 2, 2, 3, true},
        {"long minimums before and after the hyphen", 180, 0, 3, 5, 5, true},
        {"a zone wider than any room left: no hyphen", 180, 1000, 3, 2, 2, false},
    };
    // One setter serves every case, so anything it wrongly kept from the paragraph before would
    // show in the next case.
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    for (const HyphenationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphSpec spec;
        spec.hyphenationDictionary = "English (US)";
        spec.hyphenationZone = c.zone;
        spec.hyphenationLimit = c.limit;
        spec.minWordLength = 5;
        spec.minBefore = c.minBefore;
        spec.minAfter = c.minAfter;
        auto p = makeParagraph(English, spec);
        // The points are asked from this hyphenator through a plain dereference, so the test must
        // stop here if the dictionary gave none.
        ASSERT_TRUE(p->attributes->hyphenator());
        VXGlyphGenerator* gg = p->glyphs.get();
        const std::set<uint64_t> points = hyphenatorPoints(*p);
        const QString text = p->text->string();
        const auto lines = setParagraph(setter.get(), *p, c.width);

        uint64_t characters = 0, hyphenated = 0;
        int inARow = 0, longestRun = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            const SetLine& line = lines[l];
            characters += line.length;
            const bool hyphen = endsInAutomaticHyphen(line);
            // A line without a hyphen starts the count again: hyphen, hyphen, none, hyphen counts
            // 1, 2, 0, 1, and the longest run is 2.
            inARow = hyphen ? inARow + 1 : 0;
            longestRun = std::max(longestRun, inARow);
            if (!hyphen)
                continue;
            ++hyphenated;
            // The hyphen adds nothing to the line's length, so this is the offset of the first
            // character of the next line, the same measure as the hyphenator's points.
            const uint64_t cut = line.start + line.length;
            SCOPED_TRACE(text.mid(qsizetype(line.start), qsizetype(line.length)).toStdString());
            EXPECT_TRUE(points.count(cut)) << "a break at " << cut << " where the hyphenator has no point";
            // The hyphen is the font's own glyph and fits in the line.
            const VXGGGlyph& h = line.glyphs.back();
            // Glyph 0 is what a font shows for a character it lacks, so a nonzero id means the
            // font has a real hyphen.
            EXPECT_NE(h.fGlyphGID, 0);
            EXPECT_GT(h.fGlyphX.fFloat, 0);
            const double room = c.width;
            EXPECT_LE(line.advance, room + 1e-9);
            // The word minimums hold on both sides of the cut.
            const qsizetype wordStart = text.lastIndexOf(' ', qsizetype(cut) - 1) + 1;
            qsizetype wordEnd = qsizetype(cut);
            // Stops at a comma, a full stop or a space, so punctuation after the word does not
            // help to meet the minimum after the cut.
            while (wordEnd < text.size() && text[wordEnd].isLetter())
                ++wordEnd;
            EXPECT_GE(qsizetype(cut) - wordStart, c.minBefore);
            EXPECT_GE(wordEnd - qsizetype(cut), c.minAfter);
            // The next point of the word would not have fitted with its hyphen.
            const uint64_t firstGlyph = GG_CharacterToGlyphOffset(gg, line.start);
            auto next = points.upper_bound(cut);
            // Only a later point of the same word counts. One in a following word says nothing
            // about whether this word was cut as late as possible.
            if (next != points.end() && qsizetype(*next) < wordEnd) {
                // Text up to the next point plus the hyphen's advance must overflow the column, or
                // the setter stopped at too early a point.
                EXPECT_GT(advanceTo(gg, firstGlyph, *next) + h.fGlyphX.fFloat, room);
            }
        }
        // The lines must cover the paragraph exactly, with no character lost or set twice at a
        // cut.
        EXPECT_EQ(characters, p->text->length());
        EXPECT_LE(longestRun, c.limit);
        if (c.expectHyphens) {
            EXPECT_GT(hyphenated, 0u);
            EXPECT_EQ(longestRun, c.limit) << "the limit is reached where every line could end in a hyphen";
        } else {
            EXPECT_EQ(hyphenated, 0u);
        }
    }
}

TEST_F(LineSetterHyphenation, WithoutHyphenationNoLineEndsInAHyphen)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    auto p = makeParagraph(English);
    // The same text at the same width does get hyphens in the narrow cases above, so their absence
    // here comes from the paragraph's settings, not from words that happen to fit.
    for (const SetLine& line : setParagraph(setter.get(), *p, 150))
        EXPECT_FALSE(endsInAutomaticHyphen(line));
}

struct SoftHyphenCase {
    const char* name;
    QString text;
    bool rtl;
    double width;
    uint32_t hyphen;
    // Only the soft hyphen at the break is written as a visible hyphen. An earlier one that is not
    // used stays U+00AD, as in the second case.
    QString firstLine;   // the characters of the first line, the hyphen shown
};

TEST_F(LineSetterHyphenation, ASoftHyphenInTheOverflowingWordShowsItsHyphen)
{
    const QChar shy(0x00AD);
    const std::vector<SoftHyphenCase> cases = {
        {"Latin word", QStringLiteral("aa bbbbbbbbbb") + shy + QStringLiteral("cccccccccc dd"), false, 110, 0x2D,
         QStringLiteral("aa bbbbbbbbbb-")},
        {"the last of two soft hyphens that fit", QStringLiteral("aa bbbb") + shy + QStringLiteral("bbbb") + shy +
                                                     QStringLiteral("cccccccccc"),
         false, 110, 0x2D, QStringLiteral("aa bbbb\u00ADbbbb-")},
        {"Hebrew word in a right-to-left paragraph: a maqaf", QStringLiteral("אב גדהוזחטיכ") + shy + QStringLiteral("למנסעפצקרשת"),
         true, 110, 0x05BE, QStringLiteral("אב גדהוזחטיכ\u05BE")},
    };
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    for (const SoftHyphenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphSpec spec;
        spec.rtl = c.rtl;
        auto p = makeParagraph(c.text, spec);
        const auto lines = setParagraph(setter.get(), *p, c.width);
        ASSERT_GE(lines.size(), 2u);
        const SetLine& first = lines[0];
        EXPECT_TRUE(first.softHyphen);
        ASSERT_FALSE(first.glyphs.empty());
        const VXGGGlyph& h = first.glyphs.back();
        // Compared by glyph id in the glyph's own font, because the glyph may still carry a marker
        // as its character, as the loop below allows.
        EXPECT_EQ(h.fGlyphGID, VXGlypherGlyphID(h.fGlyphGlypher, c.hyphen));
        EXPECT_NE(h.fGlyphGID, 0);
        EXPECT_GT(h.fGlyphX.fFloat, 0);
        EXPECT_EQ(h.fGlyphCharacterCount, 1u) << "the hyphen stands for the soft hyphen";
        // Characters of the line, the shown hyphen in place of its marker.
        QString shown;
        // A marker counts as shown only if it is the very last glyph and has the hyphen's glyph
        // id; any other marker is written as U+00AD. A hyphen shown in mid-line would therefore
        // look like a hidden one only in this string.
        for (const VXGGGlyph& g : first.glyphs)
            shown += g.fGlyphUnicode == VXGGHyphenMarkCharacter || g.fGlyphUnicode == VXGGHebrewHyphenMarkCharacter
                         ? (g.fGlyphGID == VXGlypherGlyphID(g.fGlyphGlypher, c.hyphen) && &g == &first.glyphs.back()
                                ? QString(QChar(char16_t(c.hyphen)))
                                : QString(QChar(0x00AD)))
                         : QString::fromUcs4(reinterpret_cast<const char32_t*>(&g.fGlyphUnicode), 1);
        EXPECT_EQ(shown, c.firstLine);
        EXPECT_LE(first.advance, c.width);
    }
}

TEST_F(LineSetterHyphenation, ASoftHyphenWhoseHyphenWouldNotFitIsNotUsed)
{
    // The soft hyphen sits exactly where the line is full: its hyphen would
    // reach past the margin, so the word goes whole to the next line.
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    auto probe = makeParagraph(QStringLiteral("aa bbbbbbbbbb"));
    // The width comes from measuring a probe paragraph, so it follows the font's own advances
    // instead of a fixed number.
    const double full = GG_CalcAdvance(probe->glyphs.get(), nullptr) - probe->glyphs->glyphs[probe->glyphs->count - 1].fGlyphX.fFloat;
    auto p = makeParagraph(QStringLiteral("aa bbbbbbbbbb\u00ADcccc"));
    const auto lines = setParagraph(setter.get(), *p, full + 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_FALSE(lines[0].softHyphen);
    // The two letters and the space after them stay on the first line; the break falls at the
    // space and not at the soft hyphen.
    EXPECT_EQ(lines[0].length, 3u);
}

TEST_F(LineSetterHyphenation, AutomaticHyphensOfARightToLeftWordAreMaqafs)
{
    // No Hebrew dictionary is installed: the points come from a result made
    // here, as the hyphenator hands them out.
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.rtl = true;
    auto p = makeParagraph(QStringLiteral("אב גדהוזחטיכלמנסעפצקרשת"), spec);
    VXGlyphGenerator* gg = p->glyphs.get();
    setter->setFrameWidth(110);
    setter->startNewParagraphGlyphAttributesMayContainAnnotations(p->attributes.get(), gg->runs, false);
    uint64_t g = 0;
    // The loop ends when the setter refuses a glyph, so the text has to be wider than the frame.
    while (setter->pushGlyph(gg->glyphs[g]))
        ++g;
    ASSERT_EQ(setter->characterCount(), 3u) << "the long word did not fit and went back";
    auto result = VXHyphenationResult::initWithParagraphGlyphsIsHebrew(gg, true);
    // The long word takes characters 3 to 22, so these points leave 3, 6, 9 or 17 letters before
    // the cut. They are given in rising order, the order in which the loop below meets them.
    for (uint64_t point : {6u, 9u, 12u, 20u})
        result->appendLogicalHyphenationPoint(point);
    setter->enterHyphenationMode(result->isHebrew());
    uint64_t pending = result->nextHyphenGlyphOffset();
    // The word went back as a whole, so its glyphs are pushed again from its first one, now with
    // hyphenation on.
    for (g = 3; g < gg->count; ++g) {
        if (!setter->pushGlyph(gg->glyphs[g]))
            break;
        // A point lies before the glyph it names, so it is offered once the glyph before it is in:
        // after glyph 5, 5 + 1 meets the point 6.
        if (g + 1 == pending) {
            if (!setter->pushHyphenationPoint())
                break;
            pending = result->nextHyphenGlyphOffset();
        }
    }
    const VXGlyphGenerator* line = setter->lineGlyphs();
    ASSERT_GT(line->count, 3u);
    const VXGGGlyph& hyphen = line->glyphs[line->count - 1];
    EXPECT_EQ(hyphen.fGlyphUnicode, 0x05BEu);
    EXPECT_EQ(hyphen.fGlyphGID, VXGlypherGlyphID(hyphen.fGlyphGlypher, 0x05BE));
    EXPECT_NE(hyphen.fGlyphGID, 0);
    const uint64_t cut = setter->characterCount();
    // The point at 20 is left out, since 17 letters are not expected to fit in 110. The count
    // equals a point exactly because the maqaf adds no character.
    EXPECT_TRUE(cut == 6 || cut == 9 || cut == 12) << cut;
    EXPECT_LE(setter->lineAdvance(), 110);
    EXPECT_EQ(setter->hyphenationLimitIndex(), 1);
}

} // namespace
