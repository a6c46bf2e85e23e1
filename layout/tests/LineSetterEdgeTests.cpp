// The line setter at its edges: frames too narrow (or negative) for any
// text, an enormous word, unbounded frames, line separators, hanging spaces,
// glyph groups that stand for one character, table row groups and inline
// objects, and wrap segments. Every paragraph still becomes lines that hold
// all of its characters, and setting always ends.

#include "layout/lines/VXLineFlags.h"
#include "layout/testing/LineSettingTestSupport.h"

#include <gtest/gtest.h>

namespace edge_tests {

using namespace linetest;

// Drives the line setter in two ways. Whole paragraphs go through setParagraph, and their lines
// are checked for length, advance and the characters they hold. Where exact widths, breaks or
// special characters matter, HandMadeLine feeds glyph records to a setter one at a time, and the
// test then asks that setter for its counts, state and flags. In segmented lines each segment is
// started, filled and finalized before the next one starts.
class LineSetterEdges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startUp(); }
};

// Returns the sum of the lengths, to be compared with the text's length: a smaller sum means
// characters were lost, a larger one that some were set twice. A line of no characters is reported
// but the counting goes on.
uint64_t totalCharacters(const std::vector<SetLine>& lines)
{
    uint64_t n = 0;
    for (const SetLine& l : lines) {
        EXPECT_GT(l.length, 0u) << "a line without characters";
        n += l.length;
    }
    return n;
}

struct WidthCase {
    const char* name;
    double width;
    double startMargin, endMargin, indent;
};

TEST_F(LineSetterEdges, FramesTooNarrowForAnyTextStillGiveLinesOfEveryCharacter)
{
    const QString text = QStringLiteral("Words of a paragraph\twith a tab, שלום עולם and العربية too.");
    // The margins may exceed the frame: with width 20 and margins of 30 and 30 the room for text
    // is 20 - 30 - 30 = -40.
    const std::vector<WidthCase> cases = {
        {"zero width", 0, 0, 0, 0},
        {"negative width", -50, 0, 0, 0},
        {"width below the margins", 20, 30, 30, 40},
        {"negative width with margins", -10, 30, 30, 40},
        {"one point", 1, 0, 0, 0},
    };
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    for (bool rtl : {false, true}) {
        for (const WidthCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rtl ? ", right to left" : ""));
            ParagraphSpec spec;
            spec.rtl = rtl;
            spec.startMargin = c.startMargin;
            spec.endMargin = c.endMargin;
            spec.indent = c.indent;
            // The stop lies beyond every frame of the table, so the tab in the text never finds a
            // stop that its line could hold.
            spec.tabs = {{VXTabTypeRegular, 500}};
            auto p = makeParagraph(text, spec);
            const auto lines = setParagraph(setter.get(), *p, c.width);
            EXPECT_EQ(totalCharacters(lines), p->text->length());
            // If each line takes at least one glyph there cannot be more lines than glyphs; this
            // is what keeps setting from going on without progress.
            EXPECT_LE(lines.size(), p->glyphs->count);
            for (const SetLine& l : lines)
                EXPECT_TRUE(std::isfinite(l.advance));
        }
    }
}

TEST_F(LineSetterEdges, AWordOfAHundredThousandCharactersIsCutIntoFullLines)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    for (bool hyphenate : {false, true}) {
        SCOPED_TRACE(hyphenate ? "hyphenated" : "not hyphenated");
        ParagraphSpec spec;
        if (hyphenate)
            spec.hyphenationDictionary = "English (US)";
        // Hyphenation results walk the word from its start for every point,
        // so the hyphenated word is kept at ten thousand characters.
        QString word;
        for (int i = 0; i < (hyphenate ? 10000 : 100000); ++i)
            word += QChar(u"abcdefghij"[i % 10]);
        auto p = makeParagraph(QStringLiteral("short ") + word + QStringLiteral(" end"), spec);
        const auto lines = setParagraph(setter.get(), *p, 300);
        EXPECT_EQ(totalCharacters(lines), p->text->length());
        // At least four lines are needed for the loop below to check one.
        ASSERT_GT(lines.size(), 3u);
        if (!hyphenate) {
            // Five letters and the space. Asked only without hyphenation, because with it the
            // first line may also take a piece of the long word.
            EXPECT_EQ(lines[0].length, 6u) << "the short word alone on the first line";
        }
        // Every line inside the word is as full as one more glyph allows.
        for (size_t l = 1; l + 2 < lines.size(); ++l) {
            EXPECT_TRUE(lines[l].lessThanOneWord);
            EXPECT_LE(lines[l].advance, 300);
            if (!hyphenate) {
                // Holds while each letter is narrower than 10: a line ending at 290 or less would
                // have had room for another. A hyphenated line may stop earlier, at a hyphenation
                // point, so it has only the upper limit.
                EXPECT_GT(lines[l].advance, 300 - 10);
            }
        }
    }
}

TEST_F(LineSetterEdges, AnUnboundedFrameSetsTheWholeParagraphOnOneLine)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    auto p = makeParagraph(QStringLiteral("one two three four five six seven eight nine ten"));
    const auto lines = setParagraph(setter.get(), *p, VXUnboundedFrameWidth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].length, p->text->length());
}

TEST_F(LineSetterEdges, ALineSeparatorFillsTheRestOfTheLineAndEndsIt)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.endMargin = 15;
    auto p = makeParagraph(QStringLiteral("first\u2028second"), spec);
    const auto lines = setParagraph(setter.get(), *p, 300);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 6u);
    EXPECT_EQ(lines[0].glyphs.back().fGlyphGID, VXGGLineSeparatorGlyph);
    // The separator belongs to the line it ends and is widened to reach the end margin: 300 - 15 =
    // 285.
    EXPECT_DOUBLE_EQ(lines[0].advance, 300 - 15);
}

TEST_F(LineSetterEdges, TrailingSpacesHangPastTheMarginInsteadOfBreakingTheLine)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    QString spaces(60, QChar(' '));
    auto p = makeParagraph(QStringLiteral("aaaa") + spaces + QStringLiteral("bbbb"));
    const auto lines = setParagraph(setter.get(), *p, 100);
    ASSERT_EQ(lines.size(), 2u);
    // Four letters and 60 spaces.
    EXPECT_EQ(lines[0].length, 64u) << "the spaces stay with the first word";
    // No finishing hook is passed here, so the spaces past the margin have not been squeezed and
    // still count in the advance.
    EXPECT_GT(lines[0].advance, 100);
}

// Glyph records made by hand, for what real text rarely gives.
VXGGGlyph glyph(uint32_t c, uint64_t offset, double x, bool breakBefore)
{
    // Zeroed first, so that a record is not partial, carries no tracking and stands at the start
    // of its cluster unless a test says otherwise.
    VXGGGlyph g{};
    g.fGlyphUnicode = c;
    g.fGlyphOffset = offset;
    g.fGlyphScale = 1;
    g.fClusterSize = 1;
    g.fGlyphX.fFloat = x;
    g.fGlyphCharacterCount = 1;
    g.fGlyphCanBreakLineBefore = breakBefore;
    return g;
}

// One glyph of a group that stands for a single character. The whole group shares one offset, and
// fGlyphCharacterCount then holds the number of glyphs in the group, so pass the same groupSize
// for each and allow a break only before the first.
VXGGGlyph partial(uint64_t offset, double x, uint32_t groupSize, bool breakBefore)
{
    VXGGGlyph g = glyph('x', offset, x, breakBefore);
    g.fGlyphIsPartial = 1;
    g.fGlyphCharacterCount = groupSize;
    return g;
}

// A setter on the first line of a paragraph, ready to take glyphs. The shaped "x" only supplies
// the attributes made from the spec and is never pushed.
class HandMadeLine {
public:
    explicit HandMadeLine(double width, const ParagraphSpec& spec = {})
    {
        auto p = makeParagraph(QStringLiteral("x"), spec);
        attributes_ = p->attributes;
        setter_->setFrameWidth(width);
        // Hand-made glyphs belong to no runs, hence the null.
        setter_->startNewParagraphGlyphAttributesMayContainAnnotations(attributes_.get(), nullptr, false);
    }
    // Pushes until a glyph is refused or the line is done; answers how many were taken.
    size_t push(const std::vector<VXGGGlyph>& glyphs)
    {
        size_t taken = 0;
        for (const VXGGGlyph& g : glyphs) {
            // A refused glyph is not counted, but one that completes the line is. The answer can
            // exceed the setter's glyphCount, since the setter may give back glyphs it had taken.
            if (!setter_->pushGlyph(g))
                break;
            ++taken;
            if (setter_->lineDone())
                break;
        }
        return taken;
    }
    VXLineSetter* operator->() { return setter_.get(); }

private:
    // Keeps the attributes alive after the constructor's paragraph is gone, as the setter was
    // given a bare pointer. Declared before the setter so that they are destroyed after it.
    pf::Ref<VXEffectiveParagraphAttributes> attributes_;
    pf::Ref<VXLineSetter> setter_ = VXLineSetter::initWithLayoutOwner(nullptr);
};

TEST_F(LineSetterEdges, AGroupForOneCharacterIsNeverSplitBetweenLines)
{
    {
        SCOPED_TRACE("the group crosses the margin after a break: it goes whole to the next line");
        HandMadeLine line(50);
        const size_t taken = line.push({glyph('a', 0, 20, true), glyph(' ', 1, 5, false), partial(2, 15, 3, true),
                                        partial(2, 15, 3, false), partial(2, 15, 3, false)});
        // 20 + 5 + 15 = 40 fits in 50, and the next 15 would make 55. That glyph is refused and
        // the first of its group is given back, so three were taken but two remain.
        EXPECT_EQ(taken, 3u);
        EXPECT_EQ(line->glyphCount(), 2u);
        EXPECT_EQ(line->characterCount(), 2u);
    }
    {
        SCOPED_TRACE("a group wider than the frame on an empty line stays whole there");
        HandMadeLine line(15);
        const size_t taken = line.push({partial(0, 10, 3, true), partial(0, 10, 3, false), partial(0, 10, 3, false),
                                        glyph('b', 1, 5, false)});
        // The second glyph already crosses 15, but the group began the line, so there is no
        // earlier place to break. The third completes the group and the line, and the b is never
        // offered.
        EXPECT_EQ(taken, 3u);
        EXPECT_TRUE(line->lineDone());
        EXPECT_TRUE(line->lessThenOneWordFitted());
        EXPECT_EQ(line->glyphCount(), 3u);
        // Three glyphs, one character.
        EXPECT_EQ(line->characterCount(), 1u);
    }
}

TEST_F(LineSetterEdges, TableRowGroupsAndInlineObjectsEndLinesAroundThem)
{
    {
        SCOPED_TRACE("a table row group after text ends the line before it");
        HandMadeLine line(300);
        EXPECT_EQ(line.push({glyph('a', 0, 10, true), glyph(0xF401, 1, 300, true)}), 1u);
        EXPECT_TRUE(line->lineDone());
        // A row group that only has to wait for the next line does not count as rejected.
        EXPECT_FALSE(line->state().rejectedTableGlyph);
    }
    {
        SCOPED_TRACE("on an empty line the table row group is the line, at start margin 0");
        HandMadeLine line(300);
        EXPECT_EQ(line.push({glyph(0xF401, 0, 280, true)}), 1u);
        EXPECT_TRUE(line->state().hasTableGlyph);
        EXPECT_EQ(line->startMargin(), 0);
        SCOPED_TRACE("and an inline object after it ends the line");
        // 280 + 10 would fit in 300, so the object is refused because of the row group and not for
        // lack of room.
        EXPECT_FALSE(line->pushGlyph(glyph(0xFFFC, 1, 10, true)));
        EXPECT_TRUE(line->lineDone());
    }
}

TEST_F(LineSetterEdges, WrapSegmentsFillTheRoomBetweenThemWithSpacersAndSlop)
{
    HandMadeLine line(300);
    line->setIsSegmented(true);
    // Free intervals 0–100 and 160–300: the words of the first segment that
    // do not fit go to the second.
    line->startSegmentWithRangeOffset(VXFloatRange{0, 100}, 0);
    // Each word is 30 and its space 5. In the first segment the third word ends exactly at 100,
    // its space hangs to 105, and the fourth word is refused: six glyphs.
    std::vector<VXGGGlyph> words;
    for (uint64_t i = 0; i < 6; ++i) {
        words.push_back(glyph('w', 2 * i, 30, i > 0));
        words.push_back(glyph(' ', 2 * i + 1, 5, false));
    }
    size_t taken = line.push(words);
    EXPECT_EQ(line->segmentCharacterCount(), 6u);
    EXPECT_EQ(taken, 6u);
    line->finalizeSegment(6);
    // Finalizing brings the advance from 105 back to the segment's end.
    EXPECT_DOUBLE_EQ(line->lineAdvance(), 100);
    line->startSegmentWithRangeOffset(VXFloatRange{160, 140}, 6);
    EXPECT_DOUBLE_EQ(line->lineAdvance(), 160) << "a spacer leads to the segment's start";
    taken = line.push(std::vector<VXGGGlyph>(words.begin() + 6, words.end()));
    EXPECT_EQ(taken, 6u);
    // The other three words reach 160 + 105 = 265; slop fills the last 35.
    line->finalizeSegment(12);
    EXPECT_DOUBLE_EQ(line->lineAdvance(), 300);
    EXPECT_EQ(line->characterCount(), 12u);
    const VXGlyphGenerator* set = line->lineGlyphs();
    // Glyphs 0 to 5 are the first segment's text, 6 its closing slop and 7 the spacer across the
    // gap from 100 to 160. Neither slop nor spacer adds to characterCount, which stays 12.
    EXPECT_EQ(set->glyphs[6].fGlyphUnicode, VXGGSlopCharacter);
    EXPECT_EQ(set->glyphs[7].fGlyphUnicode, VXGGSpacerCharacter);
    EXPECT_EQ(set->glyphs[set->count - 1].fGlyphUnicode, VXGGSlopCharacter);
}

TEST_F(LineSetterEdges, MisuseIsLoggedAndChangesNothing)
{
    HandMadeLine line(300);
    line.push({glyph('a', 0, 10, true)});
    // setIsSegmented was not called, so both segment calls are out of place. After all these calls
    // the line must still be the single glyph of width 10.
    line->finalizeSegment(1);
    line->startSegmentWithRangeOffset(VXFloatRange{0, 10}, 1);
    line->hyphenationFallback();
    EXPECT_FALSE(line->pushHyphenationPoint());
    EXPECT_EQ(line->glyphCount(), 1u);
    EXPECT_DOUBLE_EQ(line->lineAdvance(), 10);
}

struct FlagsCase {
    const char* name;
    std::vector<uint32_t> characters;
    bool paragraphStart;
    uint64_t secondaryOffset;
    uint32_t flags;
    double spaceAfter;
};

TEST_F(LineSetterEdges, ALineCarriesTheFlagsOfItsBreaksAndWhatItHolds)
{
    // The breaks that end a paragraph share the bit 0x2 and add bits of their own, as in 0x12 and
    // 0x22. 0x400 is expected exactly in the rows that expect the room after, 6.
    const std::vector<FlagsCase> cases = {
        {"a line inside a paragraph", {'a', ' '}, false, 0, 0, 0},
        {"the first line of a paragraph", {'a', ' '}, true, 0, 0x1, 0},
        {"a first line at a secondary offset is not first", {'a'}, true, 1, 0, 0},
        {"a paragraph end with room after", {'a', '\r'}, false, 0, 0x2 | 0x400, 6},
        {"a page break", {'a', 0x000C}, true, 0, 0x1 | 0x6 | 0x400, 6},
        {"a page-style break: no room after", {'a', 0xF501}, false, 0, 0x1E, 0},
        {"a page-style break on a first line", {0xF501}, true, 0, 0x1F, 0},
        {"a section break: no room after", {'a', 0xF502}, false, 0, 0x12, 0},
        {"a column break", {'a', 0xF503}, false, 0, 0x22 | 0x400, 6},
        {"slop after the break does not hide it", {'a', '\r', 0xF40F}, false, 0, 0x2 | 0x400, 6},
        {"a reference and a bookmark", {0xF6FA, 'a', 0xF6FB}, false, 0, 0x800, 0},
        {"an inline text container", {0xF6FE}, false, 0, 0x1000, 0},
        {"a hyperlink and a live locator", {0xF702, 0xF705}, false, 0, 0x10000, 0},
        {"an index mark and a story point", {0xF703, 0xF704}, false, 0, 0x40000 | 0x80000, 0},
    };
    ParagraphSpec spec;
    // The same for every row, so an expected 0 means that the room was withheld and not that the
    // paragraph had none.
    spec.spaceAfter = 6;
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandMadeLine line(300, spec);
        // The constructor leaves the setter on the paragraph's first line; starting another line
        // is what takes the 0x1 away.
        if (!c.paragraphStart)
            line->startNewLinePreviousHyphenationLimitIndex(0, 0);
        std::vector<VXGGGlyph> glyphs;
        for (size_t i = 0; i < c.characters.size(); ++i)
            glyphs.push_back(glyph(c.characters[i], i, 5, false));
        line.push(glyphs);
        // Neither 0 nor 6, so a call that leaves the value unwritten fails even where no room is
        // expected.
        double after = -1;
        EXPECT_EQ(line->lineFlagsWithSecondaryOffsetSpaceAfter(c.secondaryOffset, &after) | line->lineContentFlags(), c.flags);
        EXPECT_EQ(after, c.spaceAfter);
    }
}

} // namespace edge_tests
