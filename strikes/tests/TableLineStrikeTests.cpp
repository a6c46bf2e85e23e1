// The line of a table row group: its height with the header rows it repeats
// at the top of a column and with the rounding extra below it, its flags,
// its divider, its selection and its hit test.

#include "strikes/tables/VXTableLineStrike.h"

#include "strikes/tests/StrikeTestSupport.h"

#include "document/maps/VXCitationMap.h"
#include "foundation/testing/LogCapture.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

namespace {

// The group has no cells and its grid is a single column and row, so its height is exactly
// `size.height`. Expected heights in these tests can therefore be summed by hand.
pf::Ref<VXNewTableRowGroupRendering> groupRendering(pf::Size size, bool rtl = false, uint32_t flags = 0)
{
    auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({size.width}, {size.height}, 0, rtl);
    return VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags({}, grid, size, {0, 0},
                                                                                                0, 0, flags);
}

// A table line of `characters` characters at offset 10, its only word the
// group's glyph, as the line setter makes it.
pf::Ref<VXTableLineStrike> tableLine(const pf::Ref<VXNewTableRowGroupRendering>& group, uint64_t characters = 1,
                                     bool lineIsRTL = false, uint32_t lineFlags = 0x3)
{
    // The glyph is as wide as the group, which makes the line as wide as the table. The character
    // count is narrowed to 16 bits here, and the tests pass only 1 or 2.
    VXStrikeGlyph glyph = baseGlyph(group->size().width, uint16_t(characters));
    auto word = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::vector<VXStrikeGlyph>{glyph},
                      .glypher = group,
                      .fontMetrics = group->metrics(),
                      .fontSize = 1.0,
                      .dirLevel = int16_t(lineIsRTL ? 1 : 0),
                      .logicalRange = pf::makeRange(0, characters)});
    // The spacing and keep options are nonzero so that a line which took them over would be caught
    // by the test that expects 0 for each of them.
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(10, characters);
    setup.lineIsRTL = lineIsRTL;
    setup.lineFlags = lineFlags;
    setup.spaceBefore = 6;
    setup.spaceAfter = 4;
    setup.keepOptions = 7;
    auto line = VXTableLineStrike::initWithWordsNoCopy({word}, setup);
    line->calcAndSetLineHeight(false, nullptr, 0, false);
    line->layout();
    return line;
}

pf::Ref<VXDivider> dividerOf(double height)
{
    return VXDivider::initWithHeight(height, true, 0, 1, 1, nullptr, 0, 1);
}

} // namespace

TEST(TableLineStrike, takesTheTableFlagsAndNoneOfTheParagraphsSpacingOrKeeps)
{
    // The helper passes line flags 0x3. Of these 0x1 must vanish and 0x2 must stay, while 0x8000
    // is added by the line and the other three come from the group, giving 0x18302.
    auto line = tableLine(groupRendering({300, 40}, false, 0x100 | 0x200 | 0x10000));
    EXPECT_TRUE(line->isTableLineStrike());
    // The paragraph start goes, the table line and the group's flags come.
    EXPECT_EQ(line->layoutLineFlags(), uint32_t(0x2 | 0x8000 | 0x100 | 0x200 | 0x10000));
    EXPECT_EQ(line->spaceBefore(), 0);
    EXPECT_EQ(line->spaceAfter(), 0);
    EXPECT_EQ(line->layoutLineKeepOptions(), 0u);
    // Both start at 1 so that the zeros below prove the call wrote them.
    double left = 1, right = 1;
    line->getLeftSlop(&left, &right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(line->lineHeight(), 40);
}

TEST(TableLineStrike, atTheTopOfAColumnItIsTallerByTheHeaderItDraws)
{
    auto group = groupRendering({300, 40});
    group->setRepeatingHeaderRendering(groupRendering({300, 15}));
    auto line = tableLine(group);
    // This form takes the place in the column as an argument and only answers a height: 40 + 15 =
    // 55 at the top and 40 elsewhere. The call after it also stores the result.
    EXPECT_EQ(line->calcLineHeight(true, 0, false), 55);
    EXPECT_EQ(line->calcLineHeight(false, 0, false), 40);

    // Storing the height also switches the group's header drawing. The two must change together,
    // or the line would leave room for a header that is not drawn, or draw one without room.
    EXPECT_EQ(line->calcAndSetLineHeight(true, nullptr, 0, false), 55);
    EXPECT_TRUE(group->drawsRepeatingHeader());
    EXPECT_EQ(line->lineHeight(), 55);
    // Moved away from the top it loses both.
    EXPECT_EQ(line->calcAndSetLineHeight(false, nullptr, 0, false), 40);
    EXPECT_FALSE(group->drawsRepeatingHeader());

    // The rounding extra stands below the table, under the baseline.
    line->setHeightRoundingExtra(3);
    EXPECT_EQ(line->calcAndSetLineHeight(false, nullptr, 0, false), 43);
    EXPECT_EQ(line->baseline(), 3);
    EXPECT_EQ(line->calcLineHeight(true, 0, false), 58);

    // Without a header to repeat the top of a column changes nothing.
    auto plain = tableLine(groupRendering({300, 40}));
    EXPECT_EQ(plain->calcAndSetLineHeight(true, nullptr, 0, false), 40);
}

TEST(TableLineStrike, anUnchangedHeightKeepsTheFormerDivider)
{
    auto line = tableLine(groupRendering({300, 40}));
    auto first = dividerOf(12);
    // A divider adds its own height to the line: 40 + 12 = 52.
    EXPECT_EQ(line->calcAndSetLineHeight(false, first.get(), 0, false), 52);
    auto other = dividerOf(12);
    // The second divider gives 52 again, so the line keeps the first object. A caller must ask the
    // line for its divider and not assume it holds the one just passed.
    EXPECT_EQ(line->calcAndSetLineHeight(false, other.get(), 0, false), 52);
    EXPECT_EQ(line->divider(), first.get());
    // Passing null brings the height from 52 back to 40, and as that is a change the former
    // divider is dropped too.
    EXPECT_EQ(line->calcAndSetLineHeight(false, nullptr, 0, false), 40);
    EXPECT_EQ(line->divider(), nullptr);
}

TEST(TableLineStrike, settingTheHeightDirectlyIsLoggedAndApplied)
{
    // The capture stands before the line is made, so the comparison below also shows that building
    // the line logs nothing and that the setter logs exactly once.
    LogCapture log;
    auto line = tableLine(groupRendering({300, 40}));
    // The call is reported as an error, yet the value is still stored, so the line reads 70 and
    // not the 40 of its group.
    line->setLineHeight(70);
    EXPECT_EQ(line->lineHeight(), 70);
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("(E) VXTableLineStrike: setLineHeight should never be called for this class")}));
}

TEST(TableLineStrike, aSelectionFromInsideTheLineTakesTheTrailingHalfWithRoomBeyondTheTable)
{
    // The line covers offsets 10 and 11 when it has two characters. A range from its first offset
    // gives the full width plus 5 on each side, from -5 to 305. A range from offset 11 begins at
    // the middle, x 150, and runs out past the trailing side. The trailing side follows the
    // table's direction here, as `lineIsRTL` stays false in all cases.
    struct Case {
        const char* name;
        uint64_t characters;
        pf::Range range;
        bool rtlTable;
        pf::Rect expected;
    };
    // The line is 300 wide and 40 high at (0, 0).
    const Case cases[] = {
        {"the whole line", 2, {10, 2}, false, {{-5, 0}, {310, 40}}},
        {"from the second character", 2, {11, 1}, false, {{150, 0}, {155, 40}}},
        {"from the second character, right to left", 2, {11, 1}, true, {{-5, 0}, {155, 40}}},
        {"a one-character line", 1, {10, 1}, false, {{-5, 0}, {310, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = tableLine(groupRendering({300, 40}, c.rtlTable), c.characters);
        auto rects = line->getSelectionRegion(c.range, true, true);
        ASSERT_TRUE(rects);
        // The assertion on the optional comes before any use of its contents, and the size check
        // before `front()`, because either would be undefined on an empty result.
        ASSERT_EQ(rects->size(), 1u);
        EXPECT_EQ(rects->front(), c.expected);
    }
    // The divider above the table is not selected.
    auto line = tableLine(groupRendering({300, 40}));
    auto divider = dividerOf(10);
    // With the divider the line is 50 high, but the expected rectangle still starts at y 0 and is
    // 40 high, which leaves out the upper 10.
    line->calcAndSetLineHeight(false, divider.get(), 0, false);
    EXPECT_EQ(line->getSelectionRegion({10, 1}, true, true)->front(), (pf::Rect{{-5, 0}, {310, 40}}));
}

TEST(TableLineStrike, aClickLandsBeforeOrAfterTheTableByTheHalfOfTheLine)
{
    // The middle of the line is x 150. With a left-to-right line x 20 gives the leading edge of
    // offset 10, and x 280 the trailing side, written as offset 11 with a false leading edge. A
    // right-to-left line swaps the two. The line's direction decides here, while the table itself
    // stays left to right.
    struct Case {
        bool lineIsRTL;
        double x;
        VXCharacterEdge expected;
    };
    const Case cases[] = {
        {false, 20, VXCharacterEdgeMake(10, true)},
        {false, 280, VXCharacterEdgeMake(11, false)},
        {true, 20, VXCharacterEdgeMake(11, false)},
        {true, 280, VXCharacterEdgeMake(10, true)},
    };
    for (const Case& c : cases) {
        auto line = tableLine(groupRendering({300, 40}), 1, c.lineIsRTL);
        const VXCharacterEdge hit = line->hitTestStrike({c.x, 20}, true);
        EXPECT_EQ(hit.offset, c.expected.offset) << "rtl " << c.lineIsRTL << " x " << c.x;
        EXPECT_EQ(hit.leadingEdge, c.expected.leadingEdge) << "rtl " << c.lineIsRTL << " x " << c.x;
    }
}

TEST(TableLineStrike, thePassAfterAFlowEntersTheTableAndEachCellAndLeavesItAgain)
{
    std::vector<pf::Ref<VXNewTableCellRendering>> cells;
    for (int64_t column = 0; column < 2; ++column) {
        // The setup is moved into the cell at the end of each turn, so every cell needs a fresh
        // one.
        VXTableCellRenderingSetup setup;
        setup.gridRect = VXGridRectMake(column, 0, 1, 1);
        setup.box = {{0, 0}, {100, 20}};
        setup.cellLineFeatureFlags = 0x1000;
        cells.push_back(VXNewTableCellRendering::initWithSetup(std::move(setup)));
    }
    auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({100, 100}, {20}, 0, false);
    auto group = VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
        std::move(cells), grid, {200, 20}, {0, 0}, 0, 0, 0x1000);
    // The line has its default single character at offset 10, the same offset the pass is given
    // below.
    auto line = tableLine(group);
    auto citations = VXCitationMap::create();
    // Entering a cell outside a table raises: the pass enters the table first.
    EXPECT_NO_THROW(line->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        nullptr, citations.get(), nullptr, 10, 0));
    // Entering a cell raises again after the pass, which shows that the table was left. Had the
    // pass entered it without leaving, this call would find a table still open.
    EXPECT_THROW(citations->enterCellAtIndex(0), pf::Exception);
}
