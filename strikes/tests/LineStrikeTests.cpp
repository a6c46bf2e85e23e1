/*
 * Checks how a line strike measures, places and answers for the runs it holds: height and baseline
 * under several spacing rules, visual order, side blank, hit testing, selection, offsets, refresh
 * rectangles and odd input. runOf builds a run of equal glyphs; lineOf sums the runs' lengths,
 * makes the line and lays it out, so a test starts from a laid-out line. Runs keep ranges relative
 * to their line, while the line's own range carries the offset in the text. Expected numbers
 * follow by hand from glyph widths, slop and font metrics. Where height matters to positions, the
 * height is set first and the line laid out again.
 */
#include "strikes/tests/StrikeTestSupport.h"

#include "strikes/lines/VXLineStrike.h"

#include "foundation/testing/LogCapture.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exact spacing puts the baseline at spacing / 3.4421 above the line's bottom. For 12 that is
// about 3.486, which leaves about 8.514 above the baseline.
constexpr double kExactBaseline12 = 12 / 3.4421;

// A run of `count` glyphs, each one character `advance` wide, with the given metrics.
pf::Ref<VXStrike> runOf(int count, double advance, uint64_t at, int16_t level = 0,
                        VXFontMetrics metrics = {10, 3, 0, 2, 1, 5}, pf::Ref<VXGlypher> glypher = nullptr)
{
    // One glyph is made and copied `count` times, so the run is `count` times `advance` wide:
    // runOf(3, 10, 0) is 30 wide.
    std::vector<VXStrikeGlyph> glyphs(size_t(count), baseGlyph(advance));
    // Without a glypher from the caller every call gets a recorder of its own, so runs share one
    // only when it is passed in.
    if (!glypher)
        glypher = pf::make<RecordingGlypher>();
    // The range length is also `count`, which keeps one glyph to one character. `at` counts from
    // the line's start: a run after three characters begins at 3 even in a line that begins at
    // 100.
    return makeStrike(std::move(glyphs), std::move(glypher), pf::makeRange(at, uint64_t(count)), level, nullptr,
                      metrics);
}

// Turns runs into a laid-out line. The words are moved into the line, so anything needed from
// them, here their lengths, has to be read before that.
pf::Ref<VXLineStrike> lineOf(std::vector<pf::Ref<VXStrike>> words, VXLineStrikeSetup setup)
{
    uint64_t length = 0;
    for (const auto& word : words)
        length += word->logicalLength();
    // A zero length means the caller left it open, and the sum of the runs fills it in while a
    // given start offset stays. A length that was given stands even when the runs don't add up to
    // it, which lets a line without runs claim three characters.
    if (setup.logicalRange.length == 0)
        setup.logicalRange.length = length;
    auto line = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    // Tests read origins and measures straight from the result, so the layout is done here.
    // Changing the height afterwards can call for another one.
    line->layout();
    return line;
}

// A setup changed by one function, for the lines that need one field.
template <typename Change>
VXLineStrikeSetup setupWith(Change change)
{
    // The setup starts from its defaults and is changed in place, so `change` has to take it by
    // reference; fields it leaves alone keep their defaults.
    VXLineStrikeSetup setup;
    change(setup);
    return setup;
}

// A glypher that reports a vertical position and agrees to have the line adjusted to it. A line
// holding one carries FlagImageAdjustsHeight, and exact spacing can then grow beyond the given
// height.
class ImageGlypher : public RecordingGlypher {
public:
    ImageGlypher() { flags = VXGlypherFlagVerticalPosition; }
    bool adjustLineToFit() override { return true; }
};

// One row of input and expected results for the height calculation. The last three fields are the
// results; what stands before them, apart from the name, goes into the setup, the run's metrics or
// the call.
struct HeightCase {
    const char* name;
    int32_t method;
    double spacing;
    VXFontMetrics metrics;   // ascent, descent, leading
    double spaceBefore, spaceAfter;
    // `top` goes to the call and says that the line stands first in its column. `keepAtTop` goes
    // into the setup and matters to the height just in that position, where it keeps the space
    // before.
    bool top, keepAtTop;
    // Space already left by the line above. It is taken off this line's space before, down to
    // zero: 6 with 4 above leaves 2, 6 with 10 above leaves 0.
    double previousSpaceAfter;
    // Switches to the other set of rules: the space above is not taken off, and a line at the top
    // keeps its space before.
    bool oldStyle;
    double height, baseline, effectiveSpaceBefore;
};

const HeightCase kHeights[] = {
    {"Exact12", VXLineSpacingExact, 12, {10, 3, 0}, 0, 0, false, false, 0, false, 12, kExactBaseline12, 0},
    {"ExactWithSpaces", VXLineSpacingExact, 12, {10, 3, 0}, 6, 2, false, false, 0, false, 20, kExactBaseline12 + 2, 6},
    {"Proportional15", VXLineSpacingProportional, 1.5, {9, 3, 1}, 0, 0, false, false, 0, false, 19.5, 4.5, 0},
    // At the top of a column the leading above the first line is dropped.
    {"Proportional15Top", VXLineSpacingProportional, 1.5, {9, 3, 1}, 0, 0, true, false, 0, false, 13.5, 4.5, 0},
    {"SpaceBeforeSwallowed", VXLineSpacingProportional, 1, {10, 3, 0}, 6, 0, false, false, 10, false, 13, 3, 0},
    {"SpaceBeforeShortened", VXLineSpacingProportional, 1, {10, 3, 0}, 6, 0, false, false, 4, false, 15, 3, 2},
    {"OldStyleKeepsSpaceBefore", VXLineSpacingProportional, 1, {10, 3, 0}, 6, 0, false, false, 10, true, 19, 3, 6},
    {"TopDropsSpaceBefore", VXLineSpacingProportional, 1, {10, 3, 0}, 6, 0, true, false, 0, false, 13, 3, 6},
    {"TopKeepsSpaceBefore", VXLineSpacingProportional, 1, {10, 3, 0}, 6, 0, true, true, 0, false, 19, 3, 6},
    {"ExactTopDropsSpaceBefore", VXLineSpacingExact, 12, {10, 3, 0}, 6, 0, true, false, 0, false, 12, kExactBaseline12,
     6},
    {"OldStyleExactTop", VXLineSpacingExact, 12, {10, 3, 0}, 6, 0, true, false, 0, true, 16 + kExactBaseline12,
     kExactBaseline12, 6},
    {"OldStyleProportionalTop", VXLineSpacingProportional, 2, {10, 3, 0}, 6, 0, true, false, 0, true, 22, 6, 6},
};

class LineHeight : public ::testing::TestWithParam<HeightCase> {};

// Asks for the height first and sets it second, and both have to agree. Baseline and effective
// space before are read after the setting call, since that is the one that stores them.
TEST_P(LineHeight, FollowsSpacingAndSpaceBefore)
{
    const HeightCase& c = GetParam();
    VXLineStrikeSetup setup;
    setup.lineSpacingMethod = c.method;
    setup.lineSpacingNumber = c.spacing;
    setup.spaceBefore = c.spaceBefore;
    setup.spaceAfter = c.spaceAfter;
    setup.spaceBeforeAtTop = c.keepAtTop;
    auto line = lineOf({runOf(3, 10, 0, 0, c.metrics)}, setup);
    EXPECT_NEAR(line->calcLineHeight(c.top, c.previousSpaceAfter, c.oldStyle), c.height, 1e-9);
    EXPECT_NEAR(line->calcAndSetLineHeight(c.top, nullptr, c.previousSpaceAfter, c.oldStyle), c.height, 1e-9);
    EXPECT_NEAR(line->lineHeight(), c.height, 1e-9);
    EXPECT_NEAR(line->baseline(), c.baseline, 1e-9);
    // At the top of a column this still reports the full 6 even where the height leaves it out, so
    // the two can't be derived from each other there.
    EXPECT_NEAR(line->effectiveSpaceBefore(), c.effectiveSpaceBefore, 1e-9);
}

// Row names become part of the test names, so a new row needs a unique name made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineHeight, ::testing::ValuesIn(kHeights),
                         [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

// A line set again and again keeps the space before of its latest setting,
// whichever of the given space, none or a shortened one that was.
TEST(LineHeightSetting, EffectiveSpaceBeforeIsThatOfTheLatestSetting)
{
    // spaceBeforeAtTop is set so that the step with `top` true counts the whole 6.
    auto line = lineOf({runOf(3, 10, 0)}, setupWith([](auto& s) {
                           s.spaceBefore = 6;
                           s.spaceBeforeAtTop = true;
                       }));
    struct Step {
        bool top;
        double previousSpaceAfter;
        double effective;
    };
    // The order matters: full and shortened values alternate, so a value left over from the step
    // before would show. After {false, 10} has brought the space to 0, {true, 0} must bring back
    // 6, and 1.5 then gives 6 - 1.5 = 4.5.
    const Step steps[] = {{false, 4, 2}, {false, 10, 0}, {true, 0, 6}, {false, 1.5, 4.5}, {false, 0, 6}, {false, 6, 0}};
    for (const Step& step : steps) {
        line->calcAndSetLineHeight(step.top, nullptr, step.previousSpaceAfter, false);
        EXPECT_DOUBLE_EQ(line->effectiveSpaceBefore(), step.effective) << step.top << " " << step.previousSpaceAfter;
        // The given space stays 6 throughout; the shortened one is kept apart from it, or the next
        // setting would start from a reduced number.
        EXPECT_DOUBLE_EQ(line->spaceBefore(), 6);
    }
}

// What runs draw beyond the ascent and descent (a shift, an underline) is
// the line's reach above and below its baseline; without them the reach is
// the ascent and descent themselves, as measured again after a change.
TEST(LineMeasures, ReachAboveAndBelowTheBaselineFollowsShiftedRuns)
{
    // The leading of 1 counts towards the ascent, so an unshifted run reaches 11 above the
    // baseline and 3 below.
    const VXFontMetrics metrics{10, 3, 1, 2, 1, 5};
    auto shiftedBy = [&](double shift, uint64_t at) {
        return VXCGStrike::make(VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(10)},
                                              .glypher = pf::make<RecordingGlypher>(),
                                              .fontMetrics = metrics,
                                              .fontSize = 12.0,
                                              .baselineShift = shift,
                                              .logicalRange = pf::makeRange(at, 1)});
    };
    // Positive shifts go up. The unshifted run sets the minimum on both sides: a shift of 4 gives
    // 11 + 4 = 15 above while below stays 3, and -5 gives 3 + 5 = 8 below while above stays 11.
    struct Case {
        double shift;
        double above, below;
    } const cases[] = {{0, 11, 3}, {4, 15, 3}, {-5, 11, 8}};
    for (const Case& c : cases) {
        auto line = lineOf({runOf(2, 10, 0, 0, metrics), shiftedBy(c.shift, 2)}, VXLineStrikeSetup{});
        EXPECT_DOUBLE_EQ(line->lineAscent(), 11) << c.shift;
        EXPECT_DOUBLE_EQ(line->lineDescent(), 3) << c.shift;
        EXPECT_DOUBLE_EQ(line->maxAboveBaseline(), c.above) << c.shift;
        EXPECT_DOUBLE_EQ(line->maxBelowBaseline(), c.below) << c.shift;
        // Removing the slop makes the line measure again, and the reach has to come out the same
        // as after the first layout.
        line->removeSlop();
        EXPECT_DOUBLE_EQ(line->maxAboveBaseline(), c.above) << c.shift;
        EXPECT_DOUBLE_EQ(line->maxBelowBaseline(), c.below) << c.shift;
    }
}

TEST(LineHeightImage, FittingImageGrowsExactLineByWholeLines)
{
    struct Case {
        double ascent, descent, height, baseline;
    };
    const double above = 12 - kExactBaseline12;   // 8.514
    // Room is added in steps of 12 on the side that lacks it. An ascent of 20 exceeds 8.514, so
    // one step gives 20.514 and a height of 24. A descent of 5 exceeds 3.486, so a step below
    // raises the baseline to 15.486 and the height to 36. An ascent of 30 takes two steps above.
    const Case cases[] = {
        {5, 1, 12, kExactBaseline12},                                  // fits: plain exact spacing
        {20, 0, above + 12 + kExactBaseline12, kExactBaseline12},       // 20.514 above the baseline
        {20, 5, above + 12 + kExactBaseline12 + 12, kExactBaseline12 + 12},
        {30, 0, above + 24 + kExactBaseline12, kExactBaseline12},
    };
    for (const Case& c : cases) {
        VXLineStrikeSetup setup;
        setup.lineSpacingMethod = VXLineSpacingExact;
        setup.lineSpacingNumber = 12;
        auto line = lineOf({runOf(2, 10, 0), runOf(1, 30, 2, 0, {c.ascent, c.descent, 0}, pf::make<ImageGlypher>())},
                           setup);
        EXPECT_TRUE(line->flags() & VXLineStrike::FlagImageAdjustsHeight);
        EXPECT_NEAR(line->calcAndSetLineHeight(false, nullptr, 0, false), c.height, 1e-4) << c.ascent;
        EXPECT_NEAR(line->baseline(), c.baseline, 1e-4) << c.ascent;
    }
}

TEST(LineHeightSetting, DividerAddsItsHeightAndUnchangedHeightKeepsLayout)
{
    VXLineStrikeSetup setup;
    setup.lineSpacingMethod = VXLineSpacingExact;
    setup.lineSpacingNumber = 12;
    auto line = lineOf({runOf(3, 10, 0)}, setup);
    // The first setting may change the height that lineOf left, which drops the layout. Laying out
    // again gives the next call a line with nothing left to change.
    line->calcAndSetLineHeight(false, nullptr, 0, false);
    line->layout();
    ASSERT_TRUE(line->flags() & VXLineStrike::FlagLaidOut);
    line->calcAndSetLineHeight(false, nullptr, 0, false);
    EXPECT_TRUE(line->flags() & VXLineStrike::FlagLaidOut) << "nothing changed, the layout stands";

    auto divider = VXDivider::initWithHeight(5, true, 2, 1, 0.5, nullptr, 0, 100);
    // The divider's height of 5 comes on top of the exact 12. The changed height also clears
    // FlagLaidOut, so the line has to be laid out again before its positions are used.
    EXPECT_DOUBLE_EQ(line->calcAndSetLineHeight(false, divider.get(), 0, false), 17);
    EXPECT_EQ(line->divider(), divider.get());
    EXPECT_FALSE(line->flags() & VXLineStrike::FlagLaidOut);
    // The divider stays attached from the call before, yet the pure calculation leaves it out and
    // returns the plain 12.
    EXPECT_DOUBLE_EQ(line->calcLineHeight(false, 0, false), 12) << "asking alone adds no divider";

    // Setting a height directly moves the top and leaves the baseline where the exact spacing put
    // it, 3.486 above the bottom.
    line->setLineHeight(30);
    EXPECT_DOUBLE_EQ(line->lineHeight(), 30);
    EXPECT_NEAR(line->baseline(), kExactBaseline12, 1e-9);
}

TEST(LineMeasures, ParagraphEndRunGivesNoMetricsAndNoWidth)
{
    const VXFontMetrics tall{40, 20, 5};
    for (bool lastOfParagraph : {true, false}) {
        VXLineStrikeSetup setup;
        setup.slop = 25;
        setup.spaceAfter = 4;
        // This flag alone decides whether the tall, zero-wide last run counts in the measures. In
        // a line that doesn't end its paragraph it counts like the others.
        setup.lineFlags = lastOfParagraph ? uint32_t(VXLineFlagEndsParagraph) : 0u;
        auto line = lineOf({runOf(3, 10, 0), runOf(1, 0, 3, 0, tall)}, setup);
        // 30 of text, 0 for the last run and 25 of slop: the slop is part of the line's width in
        // both cases.
        EXPECT_DOUBLE_EQ(line->advance().width, 55);
        // With the tall run counted the ascent is 40 + 5 leading = 45 and the descent 20. Without
        // it the first run's 10 and 3 remain.
        EXPECT_DOUBLE_EQ(line->lineAscent(), lastOfParagraph ? 10 : 45);
        EXPECT_DOUBLE_EQ(line->lineDescent(), lastOfParagraph ? 3 : 20);
        // The space after lies under the descent and so lifts the baseline by 4.
        EXPECT_DOUBLE_EQ(line->baseline(), line->lineDescent() + 4);
    }
}

TEST(LineLayout, RunsStandInVisualOrderFromTheLeftSlop)
{
    // Widths 10, 20, 30, 40 at levels 0 1 1 0: shown as 0, 2, 1, 3.
    VXLineStrikeSetup ltr;
    ltr.slop = 50;
    ltr.startMargin = 5;
    auto line = lineOf({runOf(1, 10, 0, 0), runOf(2, 10, 1, 1), runOf(3, 10, 3, 1), runOf(4, 10, 6, 0)}, ltr);
    // Indexed by logical order, not by place. After the margin of 5, run 0 takes 5 to 15, run 2
    // takes 15 to 45, run 1 takes 45 to 65, and run 3 starts at 65.
    const double expected[] = {5, 45, 15, 65};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(line->strikes()[i]->origin().x, expected[i]) << i;
        EXPECT_DOUBLE_EQ(line->strikes()[i]->origin().y, line->baseline());
    }

    // Right to left, levels 1 2 2 1: shown as 3, 1, 2, 0 after a left slop of slop - start margin.
    VXLineStrikeSetup rtl = ltr;
    // The direction is set apart from the runs' levels; it decides on which side the start margin
    // lies.
    rtl.lineIsRTL = true;
    auto rtlLine = lineOf({runOf(1, 10, 0, 1), runOf(2, 10, 1, 2), runOf(3, 10, 3, 2), runOf(4, 10, 6, 1)}, rtl);
    // The left slop is 50 - 5 = 45. Run 3 (40 wide) starts there, then run 1 at 85, run 2 at 105
    // and run 0 at 135. The two level 2 runs keep their logical order between themselves.
    const double expectedRTL[] = {135, 85, 105, 45};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(rtlLine->strikes()[i]->origin().x, expectedRTL[i]) << i;
}

TEST(LineSlop, BlankBesideTheTextFollowsAlignmentAndDirection)
{
    struct Case {
        uint8_t alignment;
        bool rtl;
        double left;
    };
    // The slop of 100 includes both margins. Centring shares what remains, (100 - 10 - 20) / 2 =
    // 35, and adds the margin on the left: 45, or 55 right to left, where the end margin lies
    // there. An alignment outside the named ones leaves no blank on the left.
    const Case cases[] = {
        {VXLineAlignmentStart, false, 10}, {VXLineAlignmentStart, true, 90},  {VXLineAlignmentJustify, false, 10},
        {VXLineAlignmentJustify, true, 90}, {VXLineAlignmentEnd, false, 80},  {VXLineAlignmentEnd, true, 20},
        {VXLineAlignmentCenter, false, 45}, {VXLineAlignmentCenter, true, 55}, {7, false, 0},
    };
    for (const Case& c : cases) {
        VXLineStrikeSetup setup;
        setup.slop = 100;
        setup.startMargin = 10;
        setup.endMargin = 20;
        setup.alignment = c.alignment;
        setup.lineIsRTL = c.rtl;
        auto line = lineOf({runOf(2, 10, 0, c.rtl ? 1 : 0)}, setup);
        // Starting from -1, which no row expects, shows whether both results were written. They
        // have to add up to the slop.
        double left = -1, right = -1;
        line->getLeftSlop(&left, &right);
        EXPECT_DOUBLE_EQ(left, c.left) << int(c.alignment) << c.rtl;
        EXPECT_DOUBLE_EQ(right, 100 - c.left);
    }
}

// A line of four 10-wide characters at offset 100 with 40 of blank on the end side.
pf::Ref<VXLineStrike> hitLine(bool rtl, bool lastOfParagraph)
{
    // With the default alignment the text covers 0 to 40 left to right and 40 to 80 right to left,
    // measured from the line's left edge.
    VXLineStrikeSetup setup;
    setup.slop = 40;
    setup.logicalRange = pf::makeRange(100, 4);
    setup.lineIsRTL = rtl;
    setup.lineFlags = lastOfParagraph ? uint32_t(VXLineFlagEndsParagraph) : 0u;
    auto line = lineOf({runOf(4, 10, 0, rtl ? 1 : 0)}, setup);
    line->translateTo(200, 50);
    return line;
}

TEST(LineHitTest, PointsBesideTheTextGoToTheLineEnds)
{
    struct Case {
        bool rtl, last, click;
        double x;
        uint64_t offset;
        bool leading;
    };
    // In the blank a drag answers with the edge that belongs to the neighbouring line, leading at
    // 104 and trailing at 100, so the selection runs on through the line break. A click keeps the
    // caret on this line with trailing 104 or leading 100. Right to left, the character at 100
    // covers 70 to 80 with its leading edge on the right, so 78 is its leading half and 71 gives
    // 101 trailing.
    const Case cases[] = {
        // Far right of a paragraph's last line: a click puts the caret before
        // the paragraph end, a drag selects through the line end.
        {false, true, true, 70, 103, true},
        {false, true, false, 70, 104, true},
        {false, false, true, 70, 104, false},
        {false, false, true, 45, 104, false},
        {false, false, false, -5, 100, false},
        {false, false, true, -5, 100, true},
        // Inside the text the character halves decide.
        {false, false, true, 12, 101, true},
        {false, false, true, 16, 102, false},
        // Right to left: the text stands at the right, its end on the left.
        {true, false, false, 10, 104, true},
        {true, false, false, 90, 100, false},
        {true, false, true, 10, 104, false},
        {true, true, true, 10, 103, true},
        {true, false, true, 78, 100, true},
        {true, false, true, 71, 101, false},
    };
    for (const Case& c : cases) {
        auto line = hitLine(c.rtl, c.last);
        // The x of a row counts from the line's left edge, so the line's position of 200 is added;
        // 55 lies 5 above its bottom.
        const VXCharacterEdge edge = line->hitTestStrike({200 + c.x, 55}, c.click);
        EXPECT_EQ(edge.offset, c.offset) << "rtl " << c.rtl << " last " << c.last << " click " << c.click << " x " << c.x;
        EXPECT_EQ(edge.leadingEdge, c.leading) << "rtl " << c.rtl << " x " << c.x;
    }
}

TEST(LineHitTest, MarksThatHitTestThemselvesAnswerFirst)
{
    // The test keeps its own reference to the mark so that it can change the mark's answer after
    // the line has been built.
    auto mark = pf::make<RecordingGlypher>();
    mark->flags = VXGlypherFlagHitTestsItself;
    mark->hit = true;
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(100, 5);
    auto line = lineOf({runOf(4, 10, 0), makeStrike({baseGlyph(0)}, mark, pf::makeRange(4, 1))}, setup);
    EXPECT_TRUE(line->flags() & VXLineStrike::FlagChildHitTestsItself);
    // The point lies inside the first character, but the mark claims it. Its relative offset 4
    // comes back as 100 + 4.
    EXPECT_EQ(line->hitTestStrike({2, 1}, true).offset, 104u);
    mark->hit = false;
    // Once the mark declines, the same point falls through to the ordinary test and finds the
    // character at 100.
    EXPECT_EQ(line->hitTestStrike({2, 1}, true).offset, 100u);
}

// A centred line of five 10-wide characters at offset 10, 50 of slop, 12 high.
pf::Ref<VXLineStrike> selectionLine(uint8_t alignment, uint32_t lineFlags)
{
    // The alignment is the caller's choice. The line is 100 wide, 50 of it text, so the text
    // starts at x 125 when centred, 100 when start-aligned and 150 when end-aligned.
    VXLineStrikeSetup setup;
    setup.slop = 50;
    setup.alignment = alignment;
    setup.lineFlags = lineFlags;
    setup.logicalRange = pf::makeRange(10, 5);
    setup.lineSpacingMethod = VXLineSpacingExact;
    setup.lineSpacingNumber = 12;
    auto line = lineOf({runOf(5, 10, 0)}, setup);
    line->calcAndSetLineHeight(false, nullptr, 0, false);
    line->translateTo(100, 300);
    // The new height may have dropped the layout made in lineOf, so the line is laid out again at
    // its final place.
    line->layout();
    return line;
}

std::vector<pf::Rect> selected(const VXLineStrike& line, pf::Range range, bool unify = true)
{
    // No answer and an empty list look the same through this helper. A test that has to tell them
    // apart calls getSelectionRegion itself.
    return line.getSelectionRegion(range, true, unify).value_or(std::vector<pf::Rect>{});
}

TEST(LineSelection, BlankBesideTheTextJoinsSelectionsThatRunPastIt)
{
    const double y = 300;
    // The whole line inside a longer selection: one rectangle, blank included.
    auto centred = selectionLine(VXLineAlignmentCenter, 0);
    EXPECT_EQ(selected(*centred, pf::makeRange(0, 40)), (std::vector<pf::Rect>{{{100, y}, {100, 12}}}));

    // Begun on an earlier line and ending inside a centred line: the start
    // side's blank is highlighted too.
    EXPECT_EQ(selected(*centred, pf::makeRange(0, 12)),
              (std::vector<pf::Rect>{{{125, y}, {20, 12}}, {{100, y}, {25, 12}}}));
    // Going on past the end of a start-aligned line: the end side's blank.
    auto start = selectionLine(VXLineAlignmentStart, 0);
    EXPECT_EQ(selected(*start, pf::makeRange(13, 10)),
              (std::vector<pf::Rect>{{{130, y}, {20, 12}}, {{150, y}, {50, 12}}}));
    // The last line of a paragraph: a range holding its last character ends
    // in the blank, one that stops before it does not.
    auto last = selectionLine(VXLineAlignmentEnd, VXLineFlagEndsParagraph);
    // 12 + 3 reaches the line's end at 15. 12 + 2 stops at 14 and leaves out the character there,
    // so the blank is not joined.
    EXPECT_EQ(selected(*last, pf::makeRange(12, 3)).size(), 2u);
    EXPECT_EQ(selected(*last, pf::makeRange(12, 2)).size(), 1u);
    // Without unified height the runs' own rectangles stand on the baseline.
    const auto own = selected(*start, pf::makeRange(11, 2), false);
    ASSERT_EQ(own.size(), 1u);
    // The rectangle starts at the baseline and is 10 high, against the line's 12 from its bottom
    // when heights are unified.
    EXPECT_EQ(own[0], (pf::Rect{{110, y + start->baseline()}, {20, 10}}));
    // A range elsewhere gives nothing.
    EXPECT_FALSE(start->getSelectionRegion(pf::makeRange(30, 2), true, true));
}

TEST(LineSelection, CaretRectangleStaysInsideTheLine)
{
    auto line = selectionLine(VXLineAlignmentStart, 0);
    // Offset 15 is the line's logical end, 10 + 5. With the leading edge asked for, the line has
    // nothing to give.
    const auto caret = selected(*line, pf::makeRange(15, 0));
    ASSERT_EQ(caret.size(), 0u) << "a leading caret at the end belongs to the next line";
    // With the trailing edge the caret stands behind the last character at 100 + 50, with no width
    // and the full line height.
    const auto trailing = line->getSelectionRegion(pf::makeRange(15, 0), false, true);
    ASSERT_TRUE(trailing);
    ASSERT_EQ(trailing->size(), 1u);
    EXPECT_EQ((*trailing)[0], (pf::Rect{{150, 300}, {0, 12}}));
}

TEST(LineOffsets, LineAnswersAsAChunkOfOneLine)
{
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(40, 3);
    setup.secondaryOffset = 0;
    auto line = lineOf({runOf(3, 10, 0)}, setup);
    EXPECT_EQ(line->lineAtIndex(0), line.get());
    // The failure line runs only if nothing was thrown. An exception of another type isn't caught
    // here and fails the test as well.
    try {
        line->lineAtIndex(1);
        ADD_FAILURE() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason().toStdString(), "VXLineStrike:lineAtIndex: index (1) out of bounds");
    }
    // A line offset pairs a text offset with a secondary one. The end adds the length to the first
    // part, 40 + 3, and leaves the second at 0.
    EXPECT_EQ(line->startLineOffset(), VXMakeLineOffset(40, 0));
    EXPECT_EQ(line->endLineOffset(), VXMakeLineOffset(43, 0));
    EXPECT_EQ(line->lineForLineOffset(VXMakeLineOffset(40, 0)), line.get());
    EXPECT_EQ(line->lineForLineOffset(VXMakeLineOffset(40, 1)), nullptr);
    // Moves the line to offset 70 and returns 3, its length, so a caller placing lines one after
    // another can go on from 73.
    EXPECT_EQ(line->setLogicalOffset(70), 3u);
    EXPECT_EQ(line->startLineOffset(), VXMakeLineOffset(70, 0));
    EXPECT_EQ(line->strikes()[0]->logicalRange(), pf::makeRange(0, 3)) << "children stay relative";

    auto previous = lineOf({runOf(3, 10, 0)}, setupWith([](auto& s) { s.nextStartMargin = 18; }));
    // A skip line takes up room but no text: its end keeps text offset 43 and raises the secondary
    // offset from 2 to 3. The height of 30 and the width of 200 are given, and the margin for the
    // next line is carried over from the previous line.
    auto skip = VXLineStrike::buildSkipLineAtOffset(VXMakeLineOffset(43, 2), nullptr, 30, 200, previous.get(), true);
    EXPECT_EQ(skip->endLineOffset(), VXMakeLineOffset(43, 3));
    EXPECT_EQ(skip->layoutLineFlags(), uint32_t(VXLineFlagSkipLineForTable));
    EXPECT_DOUBLE_EQ(skip->nextStartMargin(), 18);
    EXPECT_DOUBLE_EQ(skip->calcAndSetLineHeight(false, nullptr, 0, false), 30);
    EXPECT_DOUBLE_EQ(skip->advance().width, 200);
}

TEST(LineState, NumbersSymbolsAndMarksReportTheirChanges)
{
    auto line = lineOf({runOf(3, 10, 0)}, setupWith([](auto& s) { s.lineNotes = pf::Array::withObjects({pf::make<RecordingGlypher>()}); }));
    EXPECT_TRUE(line->layoutLineFlags() & VXLineFlagHasLineNotes);
    EXPECT_EQ(line->lineNumber(), VXLineStrikeNoLineNumber);
    EXPECT_TRUE(line->setLineNumber(7));
    // The return value tells whether the number changed, so setting 7 a second time answers false.
    EXPECT_FALSE(line->setLineNumber(7));

    line->setListSymbol(pf::make<RecordingGlypher>());
    EXPECT_TRUE(line->layoutLineFlags() & VXLineFlagHasListSymbol);
    line->setListSymbol(nullptr);
    EXPECT_FALSE(line->layoutLineFlags() & VXLineFlagHasListSymbol);

    // Counts its layouts and draws nothing, so the test can see when the line lays its marks out.
    struct Marks : VXLineSpellingMarks {
        int laidOut = 0;
        void layout(VXLineStrike*) override { ++laidOut; }
        void drawMarksInContext(pf::GraphicsContext*, pf::Point, double) override {}
    };
    auto marks = pf::make<Marks>();
    line->setSpellingMarks(marks);
    EXPECT_TRUE(line->flags() & VXLineStrike::FlagSpellingMarksChanged);
    // A new height gives the layout that follows something to do. The marks are then laid out
    // together with the line, exactly once.
    line->setLineHeight(50);
    line->layout();
    EXPECT_EQ(marks->laidOut, 1);
    line->clearSpellingMarksRendering();
    EXPECT_EQ(line->spellingMarks(), nullptr);

    // Story-point lines are told by their flags alone.
    auto storyPoint = lineOf({runOf(1, 10, 0)}, setupWith([](auto& s) { s.lineFlags = 0x80000; }));
    EXPECT_TRUE(storyPoint->isStoryPointLine());
    // The flags are compared as a whole here: 0x8000 next to the same 0x80000 is enough to turn
    // the answer to no.
    auto notStoryPoint = lineOf({runOf(1, 10, 0)}, setupWith([](auto& s) { s.lineFlags = 0x88000; }));
    EXPECT_FALSE(notStoryPoint->isStoryPointLine());
}

TEST(LineRefresh, RectangleReachesWhatRunsDrawBeyondTheLine)
{
    // A run shifted down below the line's bottom widens the rectangle there.
    auto shifted = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(10)},
                      .glypher = pf::make<RecordingGlypher>(),
                      .fontMetrics = VXFontMetrics{10, 3, 0, 2, 1, 5},
                      .fontSize = 12.0,
                      .baselineShift = -6.0,
                      .logicalRange = pf::makeRange(0, 1)});
    auto line = lineOf({shifted}, setupWith([](auto& s) { s.slop = 20; }));
    line->translateTo(100, 200);
    const pf::Rect r = line->refreshingBounds();
    // The line is 10 of text and 20 of slop wide. The rectangle goes 10 further on both sides,
    // from 90 to 140.
    EXPECT_DOUBLE_EQ(r.origin.x, 90);
    EXPECT_DOUBLE_EQ(r.size.width, 50);
    // Shifted down by 6, the run with its descent of 3 ends 9 below the baseline, which is lower
    // than the line's bottom at 200.
    EXPECT_LT(r.origin.y, 200);
    // A range inside the line refreshes the whole rectangle, not just the run's part; a range
    // outside gives the zero rectangle.
    EXPECT_EQ(line->refreshRectForRange(pf::makeRange(0, 1)), r);
    EXPECT_EQ(line->refreshRectForRange(pf::makeRange(5, 1)), pf::ZeroRect);
}

TEST(ContainerStrike, WithoutChildrenAnswersNothingAndLogs)
{
    // The capture has to exist before the container is asked, or the messages wouldn't be
    // recorded.
    LogCapture log;
    auto container = pf::make<VXContainerStrike>(std::vector<pf::Ref<VXStrike>>{}, pf::makeRange(0, 4));
    EXPECT_FALSE(container->getSelectionRegion(pf::makeRange(0, 2), true, false));
    EXPECT_EQ(container->refreshRectForRange(pf::makeRange(0, 2)), pf::ZeroRect);
    EXPECT_EQ(container->lineIndexForOffset(1), VXStrikeNotFound);
    EXPECT_EQ(container->strikeAtOffset(1), nullptr);
    EXPECT_EQ(container->getCharacterEdgePosition(VXCharacterEdgeMake(1, true)), container->origin());
    const QStringList lines = log.lines();
    // The filter text has to match the logged message letter for letter, spelling included. One
    // match means that the other queries did not log it again.
    EXPECT_TRUE(lines.filter("strikeAtOffset:should nevert ger here").size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("getCharacterEdgePosition:should nevert ger here").size() == 1);
}

TEST(ContainerStrike, TrailingCaretAtAChildsEndStaysWithThatChild)
{
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(100, 6);
    auto line = lineOf({runOf(3, 10, 0), runOf(3, 20, 3)}, setup);
    line->translateTo(5, 0);
    // 103 is where the 10-wide run ends and the 20-wide one begins, and both edges fall on 5 + 30
    // = 35. One character further the wider run counts: 35 + 20 = 55.
    EXPECT_DOUBLE_EQ(line->getCharacterEdgePosition(VXCharacterEdgeMake(103, false)).x, 35);
    EXPECT_DOUBLE_EQ(line->getCharacterEdgePosition(VXCharacterEdgeMake(103, true)).x, 35);
    EXPECT_DOUBLE_EQ(line->getCharacterEdgePosition(VXCharacterEdgeMake(104, true)).x, 55);
    // Offset 104 is 4 within the line, which lies in the second run, so the answer is the run's
    // index and not a line's.
    EXPECT_EQ(line->lineIndexForOffset(104), 1u);
}

} // namespace

namespace {

TEST(LineBadInput, EmptyRunsZeroSizesAndMissingContextsAreHarmless)
{
    LogCapture log;
    // An empty run, a run whose font size is zero and an ordinary one.
    auto zeroSize = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{baseGlyph(10)},
                      .glypher = pf::make<RecordingGlypher>(),
                      .fontMetrics = VXFontMetrics{10, 3, 0, 2, 1, 5},
                      .fontSize = 0.0,
                      .logicalRange = pf::makeRange(0, 1)});
    VXLineStrikeSetup setup;
    // The length is given, so lineOf doesn't take it from the runs. The line without runs below
    // uses the same setup and still covers offsets 0 to 3.
    setup.logicalRange = pf::makeRange(0, 3);
    setup.slop = 10;
    auto line = lineOf({makeStrike({}, pf::make<RecordingGlypher>(), pf::makeRange(0, 0)), zeroSize, runOf(2, 10, 1)},
                       setup);
    auto image = pf::GraphicsContext::createImage(60, 20);
    line->drawStrike(image.get(), {{0, 0}, {60, 20}}, VXRenderOptionStrikeMarkup, nullptr);
    // A missing context is logged and the call returns. The count of one also shows that the
    // drawing into the image before it logged no such message.
    line->drawStrike(nullptr, {{0, 0}, {60, 20}}, VXRenderOptionStrikeMarkup, nullptr);
    EXPECT_TRUE(log.lines().filter("VXLineStrike: drawing without a context").size() == 1);
    // The text ends at 30 and the slop at 40, so the steps start left of the line and go on past
    // its right edge.
    for (double x = -5; x < 45; x += 2.5) {
        const VXCharacterEdge edge = line->hitTestStrike({x, 1}, true);
        EXPECT_LE(edge.offset, 3u) << x;
    }
    for (uint64_t offset = 0; offset < 3; ++offset)
        EXPECT_TRUE(line->getSelectionRegion(pf::makeRange(offset, 1), true, true)) << offset;

    // A line without runs answers one of its ends and selects nothing.
    auto empty = lineOf({}, setup);
    empty->drawStrike(image.get(), {{0, 0}, {60, 20}}, VXRenderOptionStrikeMarkup, nullptr);
    // With no runs the text has no width: a point left of 0 gives the start, and 5 already lies
    // past the text and gives the end at 3.
    EXPECT_EQ(empty->hitTestStrike({-5, 1}, true).offset, 0u);
    EXPECT_EQ(empty->hitTestStrike({5, 1}, true).offset, 3u);
    EXPECT_FALSE(empty->getSelectionRegion(pf::makeRange(0, 2), true, true));
}

} // namespace
