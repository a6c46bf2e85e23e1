// Table templates: the invariants the style editor's mutable template keeps,
// and cell texts stored rendered for their style and read back lean.

#include "model/structures/testing/TableTestSupport.h"

#include "model/attributes/styles/table/VXTableTemplate.h"
#include "model/structures/tables/VXTableTemplateRendering.h"

using namespace tabletest;

namespace {

// The default template brought to the given size, columns first; the tests change it further.
pf::Ref<VXMutableTableTemplate> templateOf(int64_t columns, int64_t rows)
{
    auto t = VXMutableTableTemplate::defaultTemplate();
    t->setGridSize({columns, rows});
    return t;
}

} // namespace

TEST(TableTemplates, GridSizeAndCountsStayConsistent)
{
    auto t = templateOf(4, 4);
    t->setCellContentsAtGridPoint(cellText("a").get(), {0, 0});
    t->setCellContentsAtGridPoint(cellText("b").get(), {3, 3});
    // A grid has at least one column and one row, so {0, 0} becomes 1 by 1. The text at {3, 3}
    // falls outside and goes, and the one at {0, 0} stays.
    t->setGridSize({0, 0});
    EXPECT_EQ(t->gridSize().width, 1);
    EXPECT_EQ(t->gridSize().height, 1);
    ASSERT_TRUE(t->values().cellContents);
    EXPECT_EQ(t->values().cellContents->count(), 1u);
    EXPECT_NE(t->cellContentForCellAtGridPoint({0, 0}), nullptr);

    t = templateOf(3, 5);
    t->setHeaderRowCount(2);
    t->setFooterRowCount(2);
    // The count set last wins and the other gives way: 4 header rows of 5 leave room for 1 footer
    // row, down from 2.
    t->setHeaderRowCount(4);
    EXPECT_EQ(t->footerRowCount(), 1u);
    // Shrinking the grid must also bring the counts down: 4 and 1 no longer fit into 3 rows.
    t->setGridSize({3, 3});
    EXPECT_LE(t->headerRowCount() + t->footerRowCount(), 3u);

    t = templateOf(3, 6);
    t->setLeadingColumnCount(1);
    // Columns follow the same rule: 5 is cut to the width of 3, which leaves no leading column.
    t->setTrailingColumnCount(5);
    EXPECT_EQ(t->trailingColumnCount(), 3u);
    EXPECT_EQ(t->leadingColumnCount(), 0u);
    // Now the leading columns win: 2 of 3 leave 1 trailing column.
    t->setLeadingColumnCount(2);
    EXPECT_EQ(t->trailingColumnCount(), 1u);
}

TEST(TableTemplates, CellTextsAreCheckedAndEmptiedAway)
{
    auto t = templateOf(4, 4);
    t->setCellContentsAtGridPoint(cellText("x").get(), {1, 2});
    ASSERT_TRUE(t->values().cellContents);
    // Storing an empty text removes the cell's entry, and with the last entry the dictionary
    // itself goes.
    t->setCellContentsAtGridPoint(pf::AttributedString::create(eotString()).get(), {1, 2});   // an empty cell's text
    EXPECT_FALSE(t->values().cellContents);

    // Row 9 lies outside the 4 rows: the call throws, and the next check shows that nothing was
    // stored before it did.
    EXPECT_THROW(t->setCellContentsAtGridPoint(cellText("y").get(), {0, 9}), pf::Exception);
    EXPECT_FALSE(t->values().cellContents);

    // Keys that name no point, or points outside the grid, are trimmed.
    t->setCellContentsDictionary(pf::Dictionary::withStringKeys({{"_1_1", cellText("in")}, {"_7_0", cellText("out")},
                                                                 {"nonsense", cellText("?")}})
                                     .get());
    // Setting the whole dictionary can bring in bad keys, so trimming is a step of its own. Of the
    // three keys only _1_1 names a point in the 4 by 4 grid.
    t->trimCells();
    ASSERT_TRUE(t->values().cellContents);
    EXPECT_EQ(t->values().cellContents->count(), 1u);

    auto copy = t->mutableCopy();
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(t.get(), false));
    // The name counts in the comparison, so a renamed copy is no longer equal.
    copy->setName(QStringLiteral("Other"));
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(t.get(), false));
}

TEST_F(TableStyleTest, TemplateTextsAreStoredRenderedAndReadBackLean)
{
    // Installed before any rendering, including the one that the archive does further down.
    VXInstallTableTemplateCellRendering();
    auto style = VXTableStyle::defaultTableStyle();
    auto t = templateOf(3, 3);
    t->setHeaderRowCount(1);
    t->setCellContentsAtGridPoint(cellText("Head").get(), {1, 0});
    t->setCellContentsAtGridPoint(cellText("body").get(), {1, 1});

    auto plain = VXTableTemplate::defaultTemplate();
    // With no cell texts to render, the same object comes back and not an equal copy.
    EXPECT_EQ(plain->templateByRenderingCellContentsWithStyle(style.get()).get(), plain.get());

    auto rendered = t->templateByRenderingCellContentsWithStyle(style.get());
    pf::AttributedString* head = rendered->cellContentForCellAtGridPoint({1, 0});
    ASSERT_NE(head, nullptr);
    // The rendered text spells out the style and direction that the cell would otherwise take from
    // its surroundings.
    EXPECT_EQ(head->attributeAtIndex(kCharacterStyleKey, 0, nullptr), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(head->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    // Unrendering with the same style must undo the rendering exactly.
    auto back = rendered->templateByUnrenderingCellContentsWithStyle(style.get());
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(t.get(), false));

    // Through a table style's archive: written rendered, read lean again.
    style->setTemplates(pf::Array::withObjects({t}).get());
    auto read = pf::dynamicCast<VXTableStyle>(tableRoundTrip(style, VXTableStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->templates()->count(), 1u);
    auto* readTemplate = pf::as<VXTableTemplate>(read->templates()->objectAtIndex(0));
    ASSERT_NE(readTemplate, nullptr);
    EXPECT_TRUE(readTemplate->isDeeplyEqualIgnoreStyleIDs(t.get(), true));
    // A character style left here would show that the text was read back still rendered.
    EXPECT_EQ(readTemplate->cellContentForCellAtGridPoint({1, 0})->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
}
