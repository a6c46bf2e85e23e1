// Finishing set lines: justified lines fill the column, the last line of a
// paragraph keeps its natural width, white space at the end of a line is
// squeezed, a tab keeps the text before it in place, and only the glyphs
// that justification may stretch change width.

#include "layout/testing/LineSettingTestSupport.h"

#include <gtest/gtest.h>

namespace finishing_tests {

using namespace linetest;

// Sets paragraphs and compares each finished line with the shaped glyphs it came from.
// makeParagraph gives the shaped glyphs, setParagraph breaks them into lines and is handed finish
// as its hook, and the lines it returns are then measured against the column and the original
// widths. Two tests drive the setter by hand instead: frame width, start of paragraph, pushed
// glyphs, then treatWhitespace before anything is read. Expected widths come from shaped glyphs
// rather than from constants of the font.
class LineFinishing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startUp(); }
};

// Handed to setParagraph as a hook, so its parameters must stay as that function expects them. The
// flag is what lets the last line of a justified paragraph keep its width instead of being
// stretched.
void finish(VXLineSetter* setter, bool endsParagraph)
{
    setter->treatWhitespace(endsParagraph);
}

// Any one of the three signs is enough. A glyph with none of them has to keep its shaped width in
// checkUnexplainedWidths, so a new way of stretching must be added here as well.
bool stretchable(const VXGGGlyph& g)
{
    return g.fGlyphGID == VXGGStretchedGlyph || g.fGlyphMarkedForStretch || g.fGlyphMarkedForKashida;
}

// Checks what justification does not explain: every glyph that is not a
// stretch point keeps its width (trailing white space is squeezed to none),
// and the line's advance is the sum of its glyphs. Answers whether the line
// has any stretch point.
bool checkUnexplainedWidths(const SetLine& line, const VXGlyphGenerator* paragraph)
{
    // line.start counts characters while the loop counts glyphs, so it is converted first. Pairing
    // line.glyphs[i] with first + i holds only while a finished line has the paragraph's glyphs
    // one for one and in order, with no glyph added.
    const uint64_t first = GG_CharacterToGlyphOffset(const_cast<VXGlyphGenerator*>(paragraph), line.start);
    double sum = 0;
    bool anyStretch = false;
    bool trailing = true;
    // Runs from the end so that the trailing white space comes first. In "aa b " the last space
    // must be 0 wide, the b then clears trailing, and the inner space is judged like any other
    // glyph. Testing i before lowering it lets index 0 be visited and an empty line pass without a
    // step.
    for (size_t i = line.glyphs.size(); i-- > 0;) {
        const VXGGGlyph& g = line.glyphs[i];
        const VXGGGlyph& original = paragraph->glyphs[first + i];
        // Only the first glyph of a cluster takes room in the line; adding the marks that ride on
        // it would make the sum larger than the advance.
        if (g.fOffsetInsideCluster == 0)
            sum += g.fGlyphX.fFloat;
        if (trailing && VXUDBCanSqueezeAtLineEnd(g.fGlyphUnicode)) {
            EXPECT_EQ(g.fGlyphX.fFloat, 0) << "squeezed white space at the end";
            continue;
        }
        trailing = false;
        if (stretchable(g)) {
            anyStretch = true;
            // White-space compression may have let the line in a little too
            // full: its spaces then shrink, never below nothing.
            EXPECT_GE(g.fGlyphX.fFloat, 0) << "a stretch point of negative width";
            continue;
        }
        EXPECT_DOUBLE_EQ(g.fGlyphX.fFloat, original.fGlyphX.fFloat)
            << "glyph " << i << " U+" << std::hex << g.fGlyphUnicode << " changed width";
    }
    // The widths were added in reverse, and sums taken in different orders may differ in their
    // last digits, hence a tolerance instead of equality.
    EXPECT_NEAR(sum, line.advance, 1e-6);
    return anyStretch;
}

TEST_F(LineFinishing, EveryJustifiedLineButTheLastFillsTheColumn)
{
    bool fromTool = false;
    const std::vector<QString> texts = bookParagraphs(600, &fromTool);
    // One setter serves all paragraphs and widths, so anything left over from an earlier line or
    // paragraph would show up as a wrong width in a later one.
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    uint64_t filled = 0, unstretchable = 0;
    for (size_t n = 0; n < texts.size(); ++n) {
        ParagraphSpec spec;
        spec.rtl = isRightToLeft(texts[n]);
        spec.alignment = VXParagraphAlignmentJustify;
        spec.startMargin = 10;
        spec.endMargin = 4;
        spec.indent = 24;
        // Shaped once and set at three widths. The glyphs held here are the reference for each of
        // them, so setting and finishing must not write to them.
        auto p = makeParagraph(texts[n], spec);
        for (double width : {150.0, 300.0, 425.0}) {
            SCOPED_TRACE(testing::Message() << "paragraph " << n << " at " << width);
            const auto lines = setParagraph(setter.get(), *p, width, finish);
            for (size_t l = 0; l < lines.size(); ++l) {
                const SetLine& line = lines[l];
                // Uses the line's own start margin because the first line starts at the indent. A
                // line starting at 10 in a frame of 150 has a column of 150 - 10 - 4 = 136.
                const double column = width - line.startMargin - spec.endMargin;
                const bool stretched = checkUnexplainedWidths(line, p->glyphs.get());
                if (l + 1 == lines.size()) {
                    EXPECT_LE(line.advance, column + 1e-9) << "the last line keeps its width";
                    continue;
                }
                // Rule "nothing to stretch": a line of one word has no stretch point and stays as set.
                if (!stretched) {
                    ++unstretchable;
                    continue;
                }
                EXPECT_NEAR(line.advance, column, 0.01) << "line " << l;
                ++filled;
            }
        }
    }
    // Keeps the exemptions above from hollowing out the test. With 600 paragraphs more than 3000
    // lines must have been filled, and with 6000 filled at most 60 may have had nothing to
    // stretch.
    EXPECT_GT(filled, texts.size() * 5);
    EXPECT_LT(unstretchable, filled / 100 + 1);
}

// One row of the table below. probeX is compared with fGlyphX.fFloat, so despite its name it is
// the width of the probed glyph and not its position.
struct AlignmentCase {
    const char* name;
    int32_t alignment;
    QString text;
    std::vector<TabStop> tabs;
    double width;
    // Expected of the first line: its advance, and the X of its glyph of a character (or -1).
    double advance;
    // An offset in the paragraph's characters, matched with fGlyphOffset: 2 is the first space of
    // "aa aa".
    uint64_t probeCharacter;
    double probeX;
};

TEST_F(LineFinishing, AlignmentsSqueezeAndStretchWhatTheyMay)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    // Widths of the font's glyphs, read from a shaped probe.
    auto probe = makeParagraph(QStringLiteral("aa b"));
    // Indices 0 and 2 are the first letter and the space, which relies on the font giving one
    // glyph for each character of "aa b".
    const double a = probe->glyphs->glyphs[0].fGlyphX.fFloat, space = probe->glyphs->glyphs[2].fGlyphX.fFloat;
    // In the second row the frame ends half a space after "aa aa": the next space crosses the
    // margin and is squeezed, which leaves 4a + space. In the third, the long word moves on, the
    // space after the second "aa" is squeezed, and the remaining one takes 60 - 4a. The fixed
    // frames of 60 and 100 suit the font only while the short words fit and the long one does not.
    const std::vector<AlignmentCase> cases = {
        {"start: trailing spaces within the margin keep their width", VXParagraphAlignmentStart,
         QStringLiteral("aa  "), {}, 100, 2 * a + 2 * space, 2, space},
        {"start: spaces past the margin are squeezed", VXParagraphAlignmentStart, QStringLiteral("aa aa aa aa aa aa aa"),
         {}, 4 * a + 1.5 * space, 4 * a + space, 2, space},
        {"justified: the one space of the first line takes the room", VXParagraphAlignmentJustify,
         QStringLiteral("aa aa aaaaaaaaaaaaaaaa"), {}, 60, 60, 2, 60 - 4 * a},
        {"justified: only the spaces after the last tab stretch", VXParagraphAlignmentJustify,
         QStringLiteral("a a\taa aa aaaaaaaaaaaaaaaaaa"), {{VXTabTypeRegular, 40}}, 100, 100, 1, space},
        {"justified last line keeps its natural width", VXParagraphAlignmentJustify, QStringLiteral("aa aa"), {}, 100,
         4 * a + space, 2, space},
        {"centred: trailing spaces squeezed, nothing stretched", VXParagraphAlignmentCenter, QStringLiteral("aa "), {},
         100, 2 * a, 0, a},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphSpec spec;
        spec.alignment = c.alignment;
        spec.tabs = c.tabs;
        auto p = makeParagraph(c.text, spec);
        const auto lines = setParagraph(setter.get(), *p, c.width, finish);
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR(lines[0].advance, c.advance, 1e-9);
        // If no glyph of the first line has the probed offset, nothing is compared, so a new row
        // needs a probe that lies on that line.
        for (const VXGGGlyph& g : lines[0].glyphs)
            if (g.fGlyphOffset == c.probeCharacter) {
                EXPECT_NEAR(g.fGlyphX.fFloat, c.probeX, 1e-9);
            }
    }
}

TEST_F(LineFinishing, AJustifiedLineOfWhiteSpaceOnlyStretchesItsFirstGlyph)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.alignment = VXParagraphAlignmentJustify;
    auto p = makeParagraph(QStringLiteral("aa"), spec);
    setter->setFrameWidth(100);
    setter->startNewParagraphGlyphAttributesMayContainAnnotations(p->attributes.get(), p->glyphs->runs, false);
    // A copy of the shaped letter with only its character changed. It keeps the letter's run
    // index, which is valid for the runs passed above, and the paragraph's own glyphs stay as they
    // were.
    VXGGGlyph space = p->glyphs->glyphs[0];
    space.fGlyphUnicode = ' ';
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(setter->pushGlyph(space));
    setter->treatWhitespace(false);
    EXPECT_EQ(setter->lineGlyphs()->glyphs[0].fGlyphGID, VXGGStretchedGlyph);
    // The first glyph alone is as wide as the frame, so an advance of 100 leaves no width for the
    // other two.
    EXPECT_DOUBLE_EQ(setter->lineGlyphs()->glyphs[0].fGlyphX.fFloat, 100);
    EXPECT_DOUBLE_EQ(setter->lineAdvance(), 100);
}

TEST_F(LineFinishing, ACentredSegmentGetsEqualSlopBeforeAndAfterItsText)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.alignment = VXParagraphAlignmentCenter;
    auto p = makeParagraph(QStringLiteral("aa"), spec);
    const VXGGGlyph letter = p->glyphs->glyphs[0];
    setter->setFrameWidth(300);
    setter->startNewParagraphGlyphAttributesMayContainAnnotations(p->attributes.get(), p->glyphs->runs, false);
    setter->setIsSegmented(true);
    // The range is a start and a length: the segment runs from 100 to 100 + 120 = 220, which is
    // the advance expected at the end.
    setter->startSegmentWithRangeOffset(VXFloatRange{100, 120}, 0);
    ASSERT_TRUE(setter->pushGlyph(letter));
    setter->finalizeSegment(1);
    setter->treatWhitespace(true);
    // Points to the setter's own glyphs, not to a copy; the loop at the end reads the changed run
    // indices through it.
    const VXGlyphGenerator* line = setter->lineGlyphs();
    // Spacer, slop, the letter, the closing slop.
    ASSERT_EQ(line->count, 4u);
    // A letter 8 wide would leave 56 on either side, and 100 + 56 + 8 + 56 gives 220.
    const double side = (120 - letter.fGlyphX.fFloat) / 2;
    EXPECT_EQ(line->glyphs[1].fGlyphUnicode, VXGGSlopCharacter);
    EXPECT_NEAR(line->glyphs[1].fGlyphX.fFloat, side, 1e-9);
    EXPECT_NEAR(line->glyphs[3].fGlyphX.fFloat, side, 1e-9);
    EXPECT_NEAR(setter->lineAdvance(), 220, 1e-9);
    setter->straightenSlopAndSpacerGlyphs();
    for (uint64_t i = 0; i < line->count; ++i)
        EXPECT_EQ(line->glyphs[i].fGlyphRunIndex, letter.fGlyphRunIndex);
}

TEST_F(LineFinishing, JustifiedArabicWithKashidaOnStretchesOnlyItsKashidas)
{
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    ParagraphSpec spec;
    spec.rtl = true;
    spec.alignment = VXParagraphAlignmentJustify;
    spec.kashida = true;
    auto p = makeParagraph(QStringLiteral("في البدء خلق الله السماوات والأرض وكانت الأرض خربة وخالية وعلى وجه الغمر ظلمة "
                                          "وروح يرف على وجه المياه وقال ليكن نور فكان ورأى النور أنه حسن"),
                           spec);
    const VXGlyphGenerator* gg = p->glyphs.get();
    const auto lines = setParagraph(setter.get(), *p, 200, finish);
    ASSERT_GT(lines.size(), 2u);
    uint64_t kashidas = 0;
    // Leaves out the last line, which is not stretched. More than two lines are required above, so
    // at least two are checked.
    for (size_t l = 0; l + 1 < lines.size(); ++l) {
        SCOPED_TRACE(l);
        const SetLine& line = lines[l];
        EXPECT_NEAR(line.advance, 200, 0.01);
        const uint64_t first = GG_CharacterToGlyphOffset(const_cast<VXGlyphGenerator*>(gg), line.start);
        // -1 means that no kashida has been met on this line yet. The first one sets the share for
        // the rest, and it starts afresh with each line because each has its own room to fill.
        double extension = -1;
        for (size_t i = 0; i < line.glyphs.size(); ++i) {
            const VXGGGlyph& g = line.glyphs[i];
            const VXGGGlyph& original = gg->glyphs[first + i];
            if (g.fGlyphMarkedForKashida) {
                ++kashidas;
                EXPECT_EQ(VXUDBGetJustificationType(g.fGlyphUnicode), VXJustificationKashida);
                // Rests on the order of the enumeration: any form placed before
                // VXContextualFormFinal would pass here.
                EXPECT_LT(g.fGlyphContextualFormType, VXContextualFormFinal) << "only initial and medial forms stretch";
                EXPECT_GT(g.fGlyphKashidaExtension, 0);
                if (extension < 0)
                    extension = g.fGlyphKashidaExtension;
                EXPECT_NEAR(g.fGlyphKashidaExtension, extension, 1e-9) << "every kashida takes the same share";
                if (g.fOffsetInsideCluster == 0) {
                    EXPECT_NEAR(g.fGlyphX.fFloat, original.fGlyphX.fFloat + g.fGlyphKashidaExtension, 1e-9);
                }
            } else if (g.fGlyphUnicode == ' ' && g.fGlyphGID != VXGGSqueezedSpaceGlyph && g.fGlyphX.fFloat != 0) {
                EXPECT_DOUBLE_EQ(g.fGlyphX.fFloat, original.fGlyphX.fFloat) << "spaces keep their width";
            }
            EXPECT_FALSE(g.fGlyphMarkedForStretch);
        }
    }
    // The checks on kashidas sit inside a condition; without this count the test would pass on
    // lines that have none.
    EXPECT_GT(kashidas, 0u);
}

} // namespace finishing_tests
