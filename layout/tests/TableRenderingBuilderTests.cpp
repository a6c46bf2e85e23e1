// The row group and cell renderings built by layout: the group's height and
// grid origin with the bleeds of the table's first and last borders, rows
// grown to the cells, rounded corners only at outer corners, insets kept
// within narrow cells, borders and padding mirrored in right-to-left
// tables, and cell text at the current line spacing whatever the document's.

#include "layout/tables/VXTableCellRenderingBuilder.h"
#include "layout/tables/VXTableRowGroupRenderingBuilder.h"
#include "layout/testing/TableFlowTestSupport.h"

#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <cmath>

using namespace tableflowtest;

namespace {

// Half of the width reaches past the cell as bleed at the table's outer edge, so a border of 6
// adds 3 there and one of 10 adds 5. The tests below pick their widths with that halving in mind.
pf::Ref<VXCellBorder> solid(double width)
{
    return VXCellBorder::initWithBorderTypeWidthColor(1, width, VXColor::colorWithWhite(0));
}

// The tests fill this by position, as in {rect, 1, thick}, so the order of the fields is part of
// its use. Only the rect has no default.
struct BuilderCell {
    // Rows count from the first row of the cell's own group, not of the table: the three groups of
    // the bleed test each place their cell at row 0.
    VXGridRect rect;
    uint64_t lines = 1;
    std::vector<std::pair<QString, pf::Ref<pf::Object>>> overrides = {};
    // When set, this text is used as it stands and the line count above has no effect. When null,
    // builderTable makes that many lines of "x".
    pf::Ref<pf::AttributedString> contents = nullptr;
};

// One table of groups with the given row heights and cells, columns given.
VXTableRowGroupArray builderTable(const std::vector<double>& columns,
                                  const std::vector<std::pair<std::vector<double>, std::vector<BuilderCell>>>& groups,
                                  bool rtl = false)
{
    // One definition and one set of metrics serve all the groups, which makes them parts of a
    // single table. With no header, footer, leading or trailing counts, every cell is a plain body
    // cell, so differences between cells come from their place and their overrides.
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            rtl ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight(), 0, 0, 0, 0,
            VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(columns).get(), 0, 0, 0);
    // Each group is told the row count of the whole table when it is made, so the rows have to be
    // summed before the first group is built. Three groups of one row give 3.
    uint64_t rows = 0;
    for (const auto& g : groups)
        rows += g.first.size();
    VXTableRowGroupArray table;
    // The table row at which the next group starts. Groups of 1, 1 and 1 rows start at 0, 1 and 2;
    // the last is known as last because its start plus its own rows, 2 + 1, reaches the total of
    // 3.
    uint64_t offset = 0;
    for (const auto& [heights, specs] : groups) {
        auto cells = pf::MutableArray::create();
        for (const BuilderCell& c : specs) {
            auto overrides = pf::MutableDictionary::create();
            for (const auto& [key, value] : c.overrides)
                overrides->setObjectForKey(value, key);
            auto contents = c.contents ? c.contents : cellTextOfLines(QStringLiteral("x"), c.lines);
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(c.rect, contents.get(), overrides.get()));
        }
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray(heights).get(), cells.get(), offset, rows));
        offset += heights.size();
    }
    return table;
}

// The width is that of the frame, not of the columns: a table with one column of 100 still gives a
// rendering 300 wide. The default context leaves old-style line spacing unset.
pf::Ref<VXNewTableRowGroupRendering> render(const VXNewTableRowGroup* group, double width = 300,
                                            const VXTableRenderingContext& context = {})
{
    return VXTableRowGroupRenderingBuilder::renderingForFrameWidth(group, width, context);
}

} // namespace

class TableRenderingBuilder : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tables and texts that the tests build
    // find the set-up already done.
    static void SetUpTestSuite() { linetest::startUp(); }
};

// The three groups have the same row and the same borders and differ only in their place in the
// table, so any difference in height, origin or flags can come only from being first or last.
TEST_F(TableRenderingBuilder, onlyTheTablesFirstAndLastGroupsGainTheBleedOfTheirOuterBorders)
{
    const std::vector<std::pair<QString, pf::Ref<pf::Object>>> thick = {
        {QStringLiteral("cell-border-top"), solid(6)}, {QStringLiteral("cell-border-bottom"), solid(10)}};
    auto table = builderTable({100}, {{{30}, {{VXGridRectMake(0, 0, 1, 1), 1, thick}}},
                                      {{30}, {{VXGridRectMake(0, 0, 1, 1), 1, thick}}},
                                      {{30}, {{VXGridRectMake(0, 0, 1, 1), 1, thick}}}});
    // The height is the row plus the bleed: 30 + 6 / 2 = 33 for the first group and 30 + 10 / 2 =
    // 35 for the last. The y axis points up, so the bottom bleed lifts the last grid to 5, while
    // the top bleed lies above the first grid and leaves its origin at 0.
    struct Expected {
        double height;
        double gridY;
        uint32_t flags;
    };
    // Rows of 30 (more than a line of 17 with the padding); top bleed 3,
    // bottom bleed 5.
    const Expected expected[] = {{33, 0, 0x100}, {30, 0, 0}, {35, 5, 0x200}};
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        auto rendering = render(table[i].get());
        EXPECT_EQ(rendering->size().width, 300);
        // The bleed lies outside the grid, so the grid keeps the plain row height of 30 in all
        // three groups.
        EXPECT_DOUBLE_EQ(rendering->grid()->pixelSize().height, 30);
        EXPECT_DOUBLE_EQ(rendering->size().height, expected[i].height);
        EXPECT_DOUBLE_EQ(rendering->gridOrigin().y, expected[i].gridY);
        // The mask keeps just the bit of the first group, 0x100, and that of the last, 0x200;
        // other feature flags may be set without failing the test.
        EXPECT_EQ(rendering->tableLineFeatureFlags() & 0x300u, expected[i].flags);
        ASSERT_EQ(rendering->cells().size(), 1u);
        EXPECT_EQ(rendering->cells()[0]->box(), rendering->grid()->rectFromGridRect(VXGridRectMake(0, 0, 1, 1)));
    }
}

// The height has to go both ways: from the cell's text up to the row, then from the grown row back
// to the boxes of the other cells in it.
TEST_F(TableRenderingBuilder, rowsGrowUntilEveryCellFitsItsText)
{
    // Three lines of 17 do not fit a row of 20; the other cell of the row
    // takes the grown height too.
    auto table = builderTable({100, 100}, {{{20}, {{VXGridRectMake(0, 0, 1, 1), 3}, {VXGridRectMake(1, 0, 1, 1), 1}}}});
    auto rendering = render(table[0].get());
    const VXNewTableCellRendering* tall = rendering->cells()[0].get();
    const VXNewTableCellRendering* short_ = rendering->cells()[1].get();
    // Three lines of 17 make 51, the height of the text alone. The row is then measured against
    // the cell's minimal height, not against this figure.
    EXPECT_DOUBLE_EQ(tall->nominalStrikeHeight(), 51);
    EXPECT_DOUBLE_EQ(rendering->grid()->rows()[0], tall->minimalHeight());
    EXPECT_DOUBLE_EQ(short_->box().size.height, tall->minimalHeight());
    // The short cell did not set the row's height, yet its lines must be laid out as well, or its
    // strikes checked next would have no final place.
    EXPECT_TRUE(short_->didLayout());
    // Top aligned: the short cell's line hangs from the top padding.
    const VXStrike* lines = short_->strikes();
    ASSERT_TRUE(lines);
    // With y pointing up, a line's top is its origin plus its height. In a box 60 high with a top
    // padding of 4, that top would be at 56. A line placed for the row's first height of 20 would
    // hang too low in the grown box.
    EXPECT_DOUBLE_EQ(lines->origin().y + lines->advance().height, short_->box().size.height - short_->topPadding());
}

// Both cells ask for a radius of 4 at all four corners, so each zero below comes from the cell's
// place and not from its attributes. In a single column the left and right sides are always outer,
// which leaves the top and bottom sides to decide.
TEST_F(TableRenderingBuilder, cornersAreRoundedOnlyWhereBothSidesAreOuter)
{
    const std::vector<std::pair<QString, pf::Ref<pf::Object>>> rounded = {
        {QStringLiteral("corner-radius-top-leading"), pf::num(4)},
        {QStringLiteral("corner-radius-bottom-leading"), pf::num(4)},
        {QStringLiteral("corner-radius-top-trailing"), pf::num(4)},
        {QStringLiteral("corner-radius-bottom-trailing"), pf::num(4)}};
    auto table = builderTable({100}, {{{30, 30}, {{VXGridRectMake(0, 0, 1, 1), 1, rounded},
                                                  {VXGridRectMake(0, 1, 1, 1), 1, rounded}}}});
    auto rendering = render(table[0].get());
    const VXCornerRadius top = rendering->cells()[0]->cornerRadius();
    const VXCornerRadius below = rendering->cells()[1]->cornerRadius();
    EXPECT_EQ(top.topLeading, 4);
    EXPECT_EQ(top.topTrailing, 4);
    // The bottom side touches the second cell, so these corners stay square although the sides
    // next to them are outer.
    EXPECT_EQ(top.bottomLeading, 0);
    EXPECT_EQ(top.bottomTrailing, 0);
    // The cell with a neighbour above draws no rounded top corners.
    EXPECT_EQ(below.topLeading, 0);
    EXPECT_EQ(below.topTrailing, 0);
    EXPECT_EQ(below.bottomLeading, 4);
    EXPECT_EQ(below.bottomTrailing, 4);
}

// A padding of 10 on each side asks for 20 points, far more than the first column has. The wide
// cell beside it carries the same override and shows that the limit applies cell by cell.
TEST_F(TableRenderingBuilder, aCellNarrowerThanItsPaddingKeepsTwoPointsOfText)
{
    auto table = builderTable({3, 150}, {{{30}, {{VXGridRectMake(0, 0, 1, 1), 1, {{QStringLiteral("inner_padding"), pf::num(10)}}},
                                                 {VXGridRectMake(1, 0, 1, 1), 1, {{QStringLiteral("inner_padding"), pf::num(10)}}}}}});
    // The first column keeps its 3 points (the table fits the frame).
    auto rendering = render(table[0].get(), 200);
    const VXNewTableCellRendering* narrow = rendering->cells()[0].get();
    const double width = narrow->box().size.width;
    // Stops the test if the column came out wide enough for both paddings, since the limit would
    // then not be reached and the next check would mean nothing.
    ASSERT_LT(width, 20);
    // At a width of 3 the two paddings share 3 - 2 = 1 point. The maximum with 0 covers a cell
    // narrower than 2 points, where no padding is left and the sum must not turn negative.
    EXPECT_NEAR(narrow->leftPadding() + narrow->rightPadding(), std::max(width - 2, 0.0), 1e-9);
    const VXNewTableCellRendering* wide = rendering->cells()[1].get();
    // A lower bound and not an exact value, because a border's bleed may widen the padding beyond
    // the 10 asked for.
    EXPECT_GE(wide->leftPadding(), 10);
    EXPECT_GE(wide->rightPadding(), 10);
}

// The borders are given as leading and trailing, while the rendering holds left and right. Unequal
// widths, 8 and 2, make a swap visible.
TEST_F(TableRenderingBuilder, aRightToLeftTableMirrorsItsBordersPaddingAndGrid)
{
    const std::vector<std::pair<QString, pf::Ref<pf::Object>>> sides = {
        {QStringLiteral("cell-border-leading"), solid(8)}, {QStringLiteral("cell-border-trailing"), solid(2)}};
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        auto table = builderTable({100}, {{{30}, {{VXGridRectMake(0, 0, 1, 1), 1, sides}}}}, rtl);
        auto rendering = render(table[0].get());
        const VXNewTableCellRendering* cell = rendering->cells()[0].get();
        EXPECT_EQ(cell->leftBorder()->width(), rtl ? 2 : 8);
        EXPECT_EQ(cell->rightBorder()->width(), rtl ? 8 : 2);
        // The thick border's bleed widens the padding on its side.
        EXPECT_EQ(cell->leftPadding() > cell->rightPadding(), !rtl);
        // The grid stands at the leading side of the frame.
        const double gridWidth = rendering->grid()->pixelSize().width;
        // 300 is the default frame width of render. If the leading bleed were 4, a grid of 100
        // would span 4 to 104 from left to right, and 196 to 296 from right to left: the same gap,
        // measured from the other edge.
        if (rtl)
            EXPECT_DOUBLE_EQ(rendering->gridOrigin().x + gridWidth,
                             300 - rendering->leadingBleed());
        else
            EXPECT_DOUBLE_EQ(rendering->gridOrigin().x, rendering->leadingBleed());
    }
}

// The same group is rendered under both contexts and the two results are compared with each other,
// so no expected height has to be worked out here.
TEST_F(TableRenderingBuilder, cellsKeepTheCurrentLineSpacingInAnOldStyleDocument)
{
    // Space above a paragraph counts at the top of a frame only in the old style.
    auto attributes = linetest::paragraphAttributes({})->mutableCopy();
    pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style))
        ->setAttributeForKey(VXFloat::floatWithNumber(12).get(), xml_space_above);
    auto contents = pf::AttributedString::create(QStringLiteral("spaced") + eotString(), attributes);
    // The row is only 10 high, less than one line, so the text decides the group's height. A
    // taller row could swallow an extra 12 points of space and hide a difference. The empty braces
    // stand for no overrides, so that the contents land in their own field.
    auto table = builderTable({100}, {{{10}, {{VXGridRectMake(0, 0, 1, 1), 1, {}, contents}}}});
    VXTableRenderingContext oldStyle;
    oldStyle.oldStyleLineSpacing = true;
    auto current = render(table[0].get(), 300);
    auto old = render(table[0].get(), 300, oldStyle);
    EXPECT_DOUBLE_EQ(old->cells()[0]->nominalStrikeHeight(), current->cells()[0]->nominalStrikeHeight());
    EXPECT_DOUBLE_EQ(old->size().height, current->size().height);
}

// Bad geometry must still yield a usable rendering with one cell rendering for each cell of the
// group, because callers pair the two by index.
TEST_F(TableRenderingBuilder, aDamagedRowGroupStillGivesARendering)
{
    struct Case {
        const char* name;
        VXTableRowGroupArray table;
        double width;
    };
    // The first table has one group without rows, so its row total is 0. The second puts a cell of
    // 2 by 2 at column 5, row 3 of a grid with a single column and row. The third has columns of
    // 100 and 100 to fit into a frame of 0.
    const Case cases[] = {
        {"no cells, rows or columns", builderTable({}, {{{}, {}}}), 300},
        {"a cell beyond the grid", builderTable({100}, {{{20}, {{VXGridRectMake(5, 3, 2, 2), 1}}}}), 300},
        {"no width at all", builderTable({100, 100}, {{{20}, {{VXGridRectMake(0, 0, 1, 1), 2}, {VXGridRectMake(1, 0, 1, 1), 2}}}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rendering = render(c.table[0].get(), c.width);
        ASSERT_TRUE(rendering);
        EXPECT_EQ(rendering->cells().size(), c.table[0]->cellCount());
        // Checked apart from the sign, since an infinite height would pass the comparison with 0.
        EXPECT_TRUE(std::isfinite(rendering->size().height));
        EXPECT_GE(rendering->size().height, 0);
        EXPECT_EQ(rendering->size().width, c.width);
    }
}

// A row of one table set again at another place, or in a table of another
// size, looks as it did while every cell keeps the kinds of cells around it
// and the row its alternate colour. The table has a header and a footer
// row; each case is a row of the same cells before and after.
TEST_F(TableRenderingBuilder, aRowSetsAlikeWhileTheKindsAroundItsCellsAndItsColourStay)
{
    // An offset is the row's index in its table, and rows is that table's full count with header
    // and footer included. Both are needed, since the distance to the footer depends on the count.
    struct AlikeCase {
        const char* what;
        bool alternate;
        uint64_t offsetBefore, rowsBefore, offsetNow, rowsNow;
        bool alike;
    };
    // In a table of 12, row 0 is the header, 1 to 10 are body and 11 is the footer. Row 1 moved to
    // 2 loses the header above it, and row 9 moved to 10 gains the footer below it, so both
    // differ. Row 10 of 12 and row 11 of 13 both stand right above the footer and match. With
    // alternating rows, 5 to 6 changes the colour, while 5 to 7 keeps it.
    const AlikeCase cases[] = {
        {"inside the body, moved down", false, 5, 12, 6, 13, true},
        {"inside the body, the table grew below it", false, 5, 12, 5, 13, true},
        {"just below the header, moved down", false, 1, 12, 2, 13, false},
        {"moved up to just below the header", false, 3, 12, 1, 11, false},
        {"moved down to just above the footer", false, 9, 12, 10, 12, false},
        {"just above the footer, the table grew above it", false, 10, 12, 11, 13, true},
        {"alternate rows, inside the body, moved down", true, 5, 12, 6, 13, false},
        {"alternate rows, inside the body, moved by two", true, 5, 12, 7, 14, true},
        {"alternate rows, the table grew below it", true, 5, 12, 5, 13, true},
    };
    for (const AlikeCase& c : cases) {
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(VXTableStyle::defaultTableStyle(), "table-style");
        // The key is left out altogether when the rows do not alternate. A count of 1 makes the
        // colour change with every body row, so a move by an odd number of rows changes it.
        if (c.alternate)
            attributes->setObjectForKey(pf::num(1), "alternate-row-count");
        auto definition =
            VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
                attributes.get(), VXParagraphDirection::leftToRight(), 1, 1, 1, 0, VXNewTableRepeatingHeaderMode::none());
        auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
            VXTableFloatArray({60, 60, 60}).get(), 0, 0, 0);
        // Both rows are built from these same cells, so text and overrides cannot tell them apart
        // and the answer rests on the row's place alone.
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < 3; ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(x, 0, 1, 1),
                                                                               cellTextOfLines(QStringLiteral("x"), 1).get(), nullptr));
        const auto row = [&](uint64_t offset, uint64_t rows) {
            return VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
                definition, metrics, VXTableFloatArray({20}).get(), cells.get(), offset, rows);
        };
        auto before = row(c.offsetBefore, c.rowsBefore);
        auto now = row(c.offsetNow, c.rowsNow);
        // Without a memo the answer is worked out afresh, which gives the result that the memo
        // must reproduce.
        EXPECT_EQ(VXTableRowGroupRenderingBuilder::rendersAlike(before.get(), now.get(), nullptr), c.alike) << c.what;
        // The memo a flow keeps for the pair of tables answers the same.
        VXTableRowsAlikeMemo memo;
        // Asked twice on purpose: the first call meets an empty memo, the second whatever the
        // first left in it. The memo is new for each case because each case has its own pair of
        // tables.
        EXPECT_EQ(VXTableRowGroupRenderingBuilder::rendersAlike(before.get(), now.get(), &memo), c.alike) << c.what;
        EXPECT_EQ(VXTableRowGroupRenderingBuilder::rendersAlike(before.get(), now.get(), &memo), c.alike) << c.what;
    }
}

// Cells that stand alike share one resolution of their attributes within a
// row's rendering: each cell still looks as resolving it alone makes it, in
// the header, in alternate body rows, in the leading column, beside the
// footer and with overrides of its own.
TEST_F(TableRenderingBuilder, eachCellOfARowLooksAsItsOwnResolutionMakesIt)
{
    // With a header and a footer row, the six rows are a header at 0, body rows 1 to 4 and a
    // footer at 5; rows 1 and 4 are the ones beside them. Column 0 is the leading column.
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(VXTableStyle::defaultTableStyle(), "table-style");
    attributes->setObjectForKey(pf::num(1), "alternate-row-count");
    attributes->setObjectForKey(
        VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.5, 1)), "alternate-row-color");
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            attributes.get(), VXParagraphDirection::leftToRight(), 1, 1, 1, 0, VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({60, 60, 60, 60}).get(), 0, 0, 0);
    const uint64_t rows = 6;
    std::vector<pf::Ref<VXNewTableRowGroupRendering>> made;
    for (uint64_t offset = 0; offset < rows; ++offset) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < 4; ++x) {
            auto overrides = pf::MutableDictionary::create();
            // One cell in the middle of a body row gets its own top border. Its neighbours in that
            // row have none, so the comparison would show the override spreading to them, or
            // getting lost in a shared resolution.
            if (x == 2 && offset == 3)
                overrides->setObjectForKey(solid(4), QStringLiteral("cell-border-top"));
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, 0, 1, 1), cellTextOfLines(QStringLiteral("x"), 1).get(), overrides.get()));
        }
        auto group = VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), offset, rows);
        auto rendering = render(group.get());
        // Checked before the loop, which uses one index for both the group's cells and their
        // renderings.
        ASSERT_EQ(rendering->cells().size(), group->cellCount());
        for (uint64_t i = 0; i < group->cellCount(); ++i) {
            const VXNewTableCell* cell = group->cellAtIndex(i);
            // The cell is rendered by itself from the same type record that its place in the group
            // gives. The width has to be that of its column: four columns of 60 take 240 of the
            // frame's 300, so they keep their width.
            auto alone = VXTableCellRenderingBuilder::renderingForCellWidth(
                cell, 60, i, group->cellTypeRecordForCellGridRect(cell->gridRect()), definition.get(), false, {});
            const VXNewTableCellRendering* shared = rendering->cells()[i].get();
            const std::string where = "row " + std::to_string(offset) + " cell " + std::to_string(i);
            EXPECT_TRUE(pf::isEqual(shared->backgroundColor(), alone->backgroundColor())) << where;
            EXPECT_TRUE(pf::isEqual(shared->topBorder(), alone->topBorder())) << where;
            EXPECT_TRUE(pf::isEqual(shared->bottomBorder(), alone->bottomBorder())) << where;
            EXPECT_TRUE(pf::isEqual(shared->leftBorder(), alone->leftBorder())) << where;
            EXPECT_TRUE(pf::isEqual(shared->rightBorder(), alone->rightBorder())) << where;
            // Paddings and heights are compared without a tolerance: sharing a resolution must not
            // change a value even slightly.
            EXPECT_EQ(shared->topPadding(), alone->topPadding()) << where;
            EXPECT_EQ(shared->leftPadding(), alone->leftPadding()) << where;
            EXPECT_EQ(shared->verticalAlignment(), alone->verticalAlignment()) << where;
            EXPECT_EQ(shared->minimalHeight(), alone->minimalHeight()) << where;
        }
        // Kept beyond the loop so that rows can be compared with each other. Rows 1 and 2 are
        // neighbouring body rows and alternate with a count of 1, and cell 1 lies outside the
        // leading column, so their backgrounds must differ.
        made.push_back(rendering);
    }
    // The alternate row does show its colour: the comparison is not between
    // renderings that both lack it.
    EXPECT_FALSE(pf::isEqual(made[2]->cells()[1]->backgroundColor(), made[1]->cells()[1]->backgroundColor()));
}
