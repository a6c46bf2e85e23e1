// Table templates: the invariants the style editor's mutable template keeps,
// and cell texts stored rendered for their style and read back lean.

#include "structures/testing/TableTestSupport.h"

#include "attributes/styles/table/VXTableTemplate.h"
#include "structures/tables/VXTableTemplateRendering.h"
#include "structures/tables/VXTableTemplateRowGroups.h"

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"

using namespace tabletest;

namespace {

// Starts each test from the default template and resizes it through the public setter, so grid
// size is the only thing that differs from the default.
pf::Ref<VXMutableTableTemplate> templateOf(int64_t columns, int64_t rows)
{
    auto t = VXMutableTableTemplate::defaultTemplate();
    t->setGridSize({columns, rows});
    return t;
}

} // namespace

// Each block breaks a limit on purpose and checks what the setters leave behind. The template
// corrects its other counts itself; the caller never has to lower the footer before raising the
// header.
TEST(TableTemplates, GridSizeAndCountsStayConsistent)
{
    auto t = templateOf(4, 4);
    t->setCellContentsAtGridPoint(cellText("a").get(), {0, 0});
    t->setCellContentsAtGridPoint(cellText("b").get(), {3, 3});
    // A size of zero is raised to one in both directions. The shrink also drops the text at {3,
    // 3}, while the one at {0, 0} still lies inside the 1 × 1 grid and survives.
    t->setGridSize({0, 0});
    EXPECT_EQ(t->gridSize().width, 1);
    EXPECT_EQ(t->gridSize().height, 1);
    ASSERT_TRUE(t->values().cellContents);
    EXPECT_EQ(t->values().cellContents->count(), 1u);
    EXPECT_NE(t->cellContentForCellAtGridPoint({0, 0}), nullptr);

    t = templateOf(3, 5);
    t->setHeaderRowCount(2);
    t->setFooterRowCount(2);
    // The count set last wins and the opposite one gives way: 5 rows less 4 header rows leave 1 of
    // the 2 footer rows.
    t->setHeaderRowCount(4);
    EXPECT_EQ(t->footerRowCount(), 1u);
    t->setGridSize({3, 3});
    // Only the sum is checked, so how header and footer share the three remaining rows is left
    // open here.
    EXPECT_LE(t->headerRowCount() + t->footerRowCount(), 3u);

    t = templateOf(3, 6);
    t->setLeadingColumnCount(1);
    // Five trailing columns are cut to the grid's 3, which leaves none for the leading side.
    // Setting 2 leading columns afterwards pushes trailing back to 3 - 2 = 1.
    t->setTrailingColumnCount(5);
    EXPECT_EQ(t->trailingColumnCount(), 3u);
    EXPECT_EQ(t->leadingColumnCount(), 0u);
    t->setLeadingColumnCount(2);
    EXPECT_EQ(t->trailingColumnCount(), 1u);
}

TEST(TableTemplates, CellTextsAreCheckedAndEmptiedAway)
{
    auto t = templateOf(4, 4);
    t->setCellContentsAtGridPoint(cellText("x").get(), {1, 2});
    ASSERT_TRUE(t->values().cellContents);
    // A text holding nothing but the end mark removes the entry. Since it was the last one, the
    // whole dictionary goes and becomes null rather than empty, so code reading cellContents has
    // to test it first.
    t->setCellContentsAtGridPoint(pf::AttributedString::create(eotString()).get(), {1, 2});   // an empty cell's text
    EXPECT_FALSE(t->values().cellContents);

    // Row 9 does not exist in a 4 × 4 grid. The setter throws before storing anything, as the
    // still missing dictionary shows.
    EXPECT_THROW(t->setCellContentsAtGridPoint(cellText("y").get(), {0, 9}), pf::Exception);
    EXPECT_FALSE(t->values().cellContents);

    // Keys that name no point, or points outside the grid, are trimmed.
    t->setCellContentsDictionary(pf::Dictionary::withStringKeys({{"_1_1", cellText("in")}, {"_7_0", cellText("out")},
                                                                 {"nonsense", cellText("?")}})
                                     .get());
    // Only "_1_1" stays: 7 lies outside a 4 × 4 grid on either axis, and "nonsense" cannot be read
    // as a point.
    t->trimCells();
    ASSERT_TRUE(t->values().cellContents);
    EXPECT_EQ(t->values().cellContents->count(), 1u);

    auto copy = t->mutableCopy();
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(t.get(), false));
    // Renaming the copy must not reach the source, or the two would still compare equal. It also
    // shows that the name takes part in the comparison.
    copy->setName(QStringLiteral("Other"));
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(t.get(), false));
}

// Rendering adds the style's attributes to the cell texts and unrendering takes them off again.
// The test runs the pair directly first, then through the archive.
TEST_F(TableStyleTest, TemplateTextsAreStoredRenderedAndReadBackLean)
{
    VXInstallTableTemplateCellRendering();
    auto style = VXTableStyle::defaultTableStyle();
    auto t = templateOf(3, 3);
    // With one header row, "Head" at {1, 0} is a header cell and "body" at {1, 1} a body cell, so
    // both regions go through the round trip.
    t->setHeaderRowCount(1);
    t->setCellContentsAtGridPoint(cellText("Head").get(), {1, 0});
    t->setCellContentsAtGridPoint(cellText("body").get(), {1, 1});

    auto plain = VXTableTemplate::defaultTemplate();
    // Compares pointers: rendering the untouched default template hands back the same object, not
    // an equal copy.
    EXPECT_EQ(plain->templateByRenderingCellContentsWithStyle(style.get()).get(), plain.get());

    auto rendered = t->templateByRenderingCellContentsWithStyle(style.get());
    pf::AttributedString* head = rendered->cellContentForCellAtGridPoint({1, 0});
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->attributeAtIndex(kCharacterStyleKey, 0, nullptr), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(head->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    // Unrendering gets the same style that rendering used, and the result has to equal the
    // template as it was before.
    auto back = rendered->templateByUnrenderingCellContentsWithStyle(style.get());
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(t.get(), false));

    // Through a table style's archive: written rendered, read lean again.
    style->setTemplates(pf::Array::withObjects({t}).get());
    auto read = pf::dynamicCast<VXTableStyle>(tableRoundTrip(style, VXTableStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->templates()->count(), 1u);
    auto* readTemplate = pf::as<VXTableTemplate>(read->templates()->objectAtIndex(0));
    ASSERT_NE(readTemplate, nullptr);
    // Style IDs are ignored after the archive, unlike in the direct comparison above.
    EXPECT_TRUE(readTemplate->isDeeplyEqualIgnoreStyleIDs(t.get(), true));
    // The character style that rendering puts on this same cell is absent after reading, so the
    // text came back lean and not merely equal in its characters.
    EXPECT_EQ(readTemplate->cellContentForCellAtGridPoint({1, 0})->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
}

namespace {

// Plain numbers taken from laid-out row groups, so that a table case can compare them directly.
// All stay zero when there are no groups.
struct LaidOutTemplate {
    double tableWidth = 0;
    double leadingSpace = 0;
    double rowHeight = 0;
    uint64_t columns = 0;
};

// Reads the first group only. The table width is the sum of its column widths and leaves out the
// leading space; the row height is that of the group's first row.
LaidOutTemplate layOut(const VXTableRowGroupArray& groups)
{
    LaidOutTemplate out;
    if (groups.empty())
        return out;
    VXNewTableHorizontalMetrics* metrics = groups[0]->horizontalMetrics();
    const pf::Array* widths = metrics->columnWidths();
    out.columns = widths->count();
    for (uint64_t i = 0; i < widths->count(); ++i)
        out.tableWidth += pf::as<VXFloat>(widths->objectAtIndex(i))->floatValue();
    out.leadingSpace = metrics->leadingSpace();
    out.rowHeight = pf::as<VXFloat>(groups[0]->rowHeights()->objectAtIndex(0))->floatValue();
    return out;
}

} // namespace

TEST_F(TableStyleTest, TemplateRowGroupsTakeTheirWidthPositionAndHeightFromTheFrame)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto ltr = VXParagraphDirection::leftToRight();
    // The style's own bleeds at the edges of a 4 × 4 grid: the available
    // width is the frame less both.
    auto probe = VXTableTemplateRowGroupsWithStyle(VXTableTemplate::defaultTemplate().get(), style.get(), 500, ltr,
                                                   nullptr, {0, 0}, false);
    // A grid override of {0, 0} means the template's own size, here four rows, and each row
    // becomes its own group.
    ASSERT_EQ(probe.size(), 4u);
    VXNewTableDefinition* definition = probe[0]->tableDefinition();
    // Taken from the laid-out definition instead of written as numbers, so the expectations below
    // follow the default style if its bleeds change.
    const double bleeds = definition->leadingStyleBleed({4, 4}) + definition->trailingStyleBleed({4, 4});
    EXPECT_EQ(definition->tableStyle(), style.get());

    struct Case {
        const char* name;
        // Percent of the frame, or points when absolute is set: 50 in a frame of 500 gives 250,
        // while 900 points are held to the available width.
        double width;
        bool absolute;
        // Runs from 0 at the leading edge to 100 at the trailing edge.
        double position;
        double frame;
        // Raises the row height where the columns have room: 25 at a table width of 200, but still
        // 2 at a width of 6.
        bool inflate;
        int64_t rows;
        double expectedWidth;   // before the bleeds are taken off (<0: the available width)
        double expectedLeading; // share of the free width
        double expectedRowHeight;
    };
    const Case cases[] = {
        {"full width", 100, false, 50, 500, false, 4, -1, 0, 2},
        {"half width, centred", 50, false, 50, 500, false, 4, 250, 0.5, 2},
        {"half width at the trailing edge", 50, false, 100, 500, false, 4, 250, 1, 2},
        {"absolute wider than the frame", 900, true, 50, 500, false, 4, -1, 0, 2},
        {"absolute narrower", 120, true, 0, 500, false, 4, 120, 0, 2},
        {"inflated preview", 200, true, 0, 500, true, 4, 200, 0, 25},
        {"inflated preview too narrow", 6, true, 0, 500, true, 4, 6, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = VXMutableTableTemplate::defaultTemplate();
        t->setGridSize({4, c.rows});
        t->setTablePointWidth(VXAbsorelativeFloat::initWithValueIsAbsolute(c.width, c.absolute));
        t->setRelativeTablePosition(c.position);
        auto groups = VXTableTemplateRowGroupsWithStyle(t.get(), style.get(), c.frame, ltr, nullptr, {0, 0}, c.inflate);
        ASSERT_EQ(groups.size(), size_t(c.rows));
        const LaidOutTemplate laid = layOut(groups);
        const double available = c.frame - bleeds;
        const double width = c.expectedWidth < 0 ? available : c.expectedWidth;
        EXPECT_EQ(laid.columns, 4u);
        EXPECT_NEAR(laid.tableWidth, width, 1e-9);
        // Free width is what the table leaves of the available width. Centred at 250 in a frame of
        // 500, the leading space is (500 - bleeds - 250) × 0.5; a table filling the width has
        // none, whatever its position.
        EXPECT_NEAR(laid.leadingSpace, (available - width) * c.expectedLeading, 1e-9);
        EXPECT_EQ(laid.rowHeight, c.expectedRowHeight);
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i]->rowOffset(), i);
            // Each group knows the row count of the whole table, not just its own single row.
            EXPECT_EQ(groups[i]->tableRowCount(), uint64_t(c.rows));
        }
    }
}

// Each cell takes the first source that has a text: the given rows, then the template, then an
// empty text.
TEST_F(TableStyleTest, TemplateRowGroupsFillCellsFromRowsThenTemplateThenEmpty)
{
    auto t = VXMutableTableTemplate::defaultTemplate();
    t->setGridSize({3, 2});
    t->setHeaderRowCount(1);
    t->setCellContentsAtGridPoint(cellText("stored").get(), {2, 0});
    t->setCellContentsAtGridPoint(cellText("under").get(), {0, 1});
    // The first row is short and its middle cell none; the second row is
    // missing altogether.
    auto rows = pf::Array::withObjects({pf::Array::withObjects({cellText("given"), pf::Ref<pf::Object>(pf::Null::null())})});
    // An override of the grid wins over the template's size.
    auto groups = VXTableTemplateRowGroupsWithStyle(t.get(), VXTableStyle::defaultTableStyle().get(), 600,
                                                    VXParagraphDirection::rightToLeft(), rows.get(), {3, 3}, false);
    ASSERT_EQ(groups.size(), 3u);
    // "stored" fills the column the short first row lacks, and "under" the row that was not given.
    // The third row exists only through the {3, 3} override of a 3 × 2 template.
    const QString expected[3][3] = {{"given", "", "stored"}, {"under", "", ""}, {"", "", ""}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            auto* cell = pf::as<VXNewTableCell>(groups[size_t(row)]->cells()->objectAtIndex(uint64_t(column)));
            ASSERT_TRUE(cell);
            // Empty cells carry the end mark too, so no cell's contents are ever a zero-length
            // string.
            EXPECT_EQ(cell->contents()->string(), expected[row][column] + eotString()) << row << "," << column;
            // Columns keep their logical index although the direction is right to left.
            EXPECT_EQ(cell->gridRect().origin.x, column);
        }
    EXPECT_EQ(groups[0]->tableDefinition()->direction(), VXParagraphDirection::rightToLeft());
    EXPECT_EQ(groups[0]->tableDefinition()->headerRowCount(), 1u);
    EXPECT_FALSE(groups[0]->tableDefinition()->containsFormulas());
}
