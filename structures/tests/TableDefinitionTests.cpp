// Table definitions: cell types of rectangles, their neighbours and the
// parts of a table each type covers; the repeating-header mode; the styling
// and configuration attributes.

#include "structures/testing/TableTestSupport.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

using namespace tabletest;

namespace {

// One row of a case table: the rectangle of a cell, spanning or not, and the type expected for it.
// The types are powers of two, one for each part of a table.
struct CellTypeCase {
    VXGridRect rect;
    VXTableCellType type;
};

// The grid has 5 columns and 6 rows, with the four counts in the order header, footer, leading,
// trailing. With one of each, the body is columns 1 to 3 and rows 1 to 4.
VXTableCellType typeIn5x6(VXGridRect r)
{
    return VXTableCellTypeForGridRectInGridSize(5, 6, 1, 1, 1, 1, r);
}

} // namespace

TEST(TableCellTypes, OriginDecidesLeadingAndHeaderFarEdgeDecidesTrailingAndFooter)
{
    // In the spanning cases, the rectangle at (1, 3) of size 4 by 3 ends in column 4 and row 5,
    // both at the edge, which gives the corner type 1024. One column narrower, it ends in column 3
    // and is only a footer cell, 16.
    const CellTypeCase cases[] = {
        {rect(0, 0, 1, 1), 128}, {rect(4, 0, 1, 1), 256}, {rect(0, 5, 1, 1), 512}, {rect(4, 5, 1, 1), 1024},
        {rect(2, 3, 1, 1), 4},   {rect(2, 0, 1, 1), 8},   {rect(2, 5, 1, 1), 16},  {rect(0, 3, 1, 1), 32},
        {rect(4, 3, 1, 1), 64},
        // Spanning from the body into the footer rows and trailing column.
        {rect(1, 3, 4, 3), 1024}, {rect(1, 3, 3, 3), 16}, {rect(1, 3, 4, 1), 64},
        // Spanning from the header into the body keeps the header type.
        {rect(1, 0, 2, 3), 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeIn5x6(c.rect), c.type) << describeGridRect(c.rect).toStdString();
}

TEST(TableCellTypes, CountsBeyondTheGridAreClamped)
{
    // More header rows than rows: every cell is a header cell or a header corner.
    for (int64_t y = 0; y < 3; ++y)
        for (int64_t x = 0; x < 4; ++x) {
            // Ten header rows are cut to the three that exist, which leaves no room for the two
            // footer rows. In row 2, column 0 still gives 128, columns 1 and 2 give 8, and column
            // 3 gives 256.
            const VXTableCellType t = VXTableCellTypeForGridRectInGridSize(4, 3, 10, 2, 1, 1, rect(x, y, 1, 1));
            EXPECT_TRUE(t == 8 || t == 128 || t == 256) << x << "," << y << " gave " << t;
        }
    // Leading columns fill the grid: no trailing column is left.
    EXPECT_EQ(VXTableCellTypeForGridRectInGridSize(2, 2, 0, 0, 5, 5, rect(1, 1, 1, 1)), 32u);
}

TEST(TableCellTypes, RecordsNameTheNeighboursOnEachSide)
{
    // The counts stand in the same order as the arguments of the plain function: header, footer,
    // leading, trailing. The size is columns first, then rows.
    const VXTableCellTypeCounts counts{1, 1, 1, 1};
    const VXGridSize size{5, 6};
    const VXTableCellTypeRecord corner = VXTableCellTypeRecordForGridRectInGridSize(counts, rect(0, 0, 1, 1), size);
    EXPECT_EQ(corner.type, 128u);
    // A side that lies on the edge of the grid has no neighbour and gets the none type. The
    // corner's other neighbours are the header cell at (1, 0), 8, and the leading cell at (0, 1),
    // 32.
    EXPECT_EQ(corner.leadingType, VXTableCellTypeNone);
    EXPECT_EQ(corner.topType, VXTableCellTypeNone);
    EXPECT_EQ(corner.trailingType, 8u);
    EXPECT_EQ(corner.bottomType, 32u);

    // This rectangle fills the whole body, so each side meets a different part: column 0 on the
    // leading side, column 4 on the trailing side, row 0 above and row 5 below.
    const VXTableCellTypeRecord body = VXTableCellTypeRecordForGridRectInGridSize(counts, rect(1, 1, 3, 4), size);
    EXPECT_EQ(body.row, 1);
    EXPECT_EQ(body.type, 4u);
    EXPECT_EQ(body.leadingType, 32u);
    EXPECT_EQ(body.trailingType, 64u);
    EXPECT_EQ(body.topType, 8u);
    EXPECT_EQ(body.bottomType, 16u);

    const VXTableCellTypeRecord last = VXTableCellTypeRecordForGridRectInGridSize(counts, rect(4, 5, 1, 1), size);
    // The last cell mirrors the first corner: its far edges are the edges of the grid, so nothing
    // follows on the trailing side or below.
    EXPECT_EQ(last.trailingType, VXTableCellTypeNone);
    EXPECT_EQ(last.bottomType, VXTableCellTypeNone);
}

TEST(TableCellTypes, EachTypeCoversItsPartOfTheTable)
{
    // Two footer rows make the grid uneven, so mixing up header and footer counts would show. The
    // footer is rows 4 and 5, which leaves rows 1 to 3 for the body.
    const VXTableCellTypeCounts counts{1, 2, 1, 1};
    const VXGridSize size{5, 6};
    // Row and column types span the full table, corners included: 8 covers all five columns of row
    // 0, while 128 covers only its first cell. The value 3 is no single type and gives an empty
    // rectangle.
    const std::pair<VXTableCellType, VXGridRect> parts[] = {
        {2, rect(0, 0, 5, 6)},    {4, rect(1, 1, 3, 3)},   {8, rect(0, 0, 5, 1)},  {16, rect(0, 4, 5, 2)},
        {32, rect(0, 0, 1, 6)},   {64, rect(4, 0, 1, 6)},  {128, rect(0, 0, 1, 1)}, {256, rect(4, 0, 1, 1)},
        {512, rect(0, 4, 1, 2)},  {1024, rect(4, 4, 1, 2)}, {3, rect(0, 0, 0, 0)},
    };
    for (const auto& [type, expected] : parts)
        EXPECT_TRUE(VXGridRectsEqual(VXGridRectForTableCellTypeInGridSize(counts, type, size), expected))
            << type << ": " << describeGridRect(VXGridRectForTableCellTypeInGridSize(counts, type, size)).toStdString();
    // Every position of the part has that type (or, for a row or column
    // type, a corner within it).
    for (VXTableCellType type : {4u, 128u, 1024u}) {
        // The counts in this variable and those written out in the inner call must stay the same,
        // 1, 2, 1, 1, or the part and the types of its cells would come from two different tables.
        const VXGridRect part = VXGridRectForTableCellTypeInGridSize(counts, type, size);
        for (int64_t y = part.origin.y; y < VXGridRectMaxY(part); ++y)
            for (int64_t x = part.origin.x; x < VXGridRectMaxX(part); ++x)
                EXPECT_EQ(VXTableCellTypeForGridRectInGridSize(5, 6, 1, 2, 1, 1, rect(x, y, 1, 1)), type);
    }
}

TEST(TableCellTypes, KeysAreTheStylesDictionaries)
{
    EXPECT_EQ(VXTableCellTypeKey(4), QStringLiteral("xml-normal-cell-attributes"));
    EXPECT_EQ(VXTableCellTypeKey(2), QStringLiteral("common-cell-attributes"));
    EXPECT_EQ(VXTableCellTypeKey(1024), QStringLiteral("trailing-column-footer-cell-attributes"));
    // Only single types have a key. Neither 1 nor 12, which is 4 and 8 together, names one, so
    // both give an empty string.
    EXPECT_TRUE(VXTableCellTypeKey(1).isEmpty());
    EXPECT_TRUE(VXTableCellTypeKey(12).isEmpty());
    // Doubling from 2 up to 1024 visits every type that has a key, and each must come back from
    // its key as itself. An unknown key gives 0, as the check after the loop shows.
    for (VXTableCellType t = 2; t <= 1024; t <<= 1)
        EXPECT_EQ(VXTableCellTypeForKey(VXTableCellTypeKey(t)), t);
    EXPECT_EQ(VXTableCellTypeForKey(QStringLiteral("no-such-cells")), 0u);
}

TEST(TableRepeatingHeader, RowRangesAndLabels)
{
    auto row5 = VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(5);
    // A numbered mode stops at the last header row there is. Row 5 of 3 header rows becomes row 3,
    // which is index 2 in the zero-based range. With 7 header rows it is row 5 itself, index 4.
    EXPECT_EQ(row5->repeatingHeaderRowRangeWithHeaderRowCount(3), pf::makeRange(2, 1));
    EXPECT_EQ(row5->repeatingHeaderRowRangeWithHeaderRowCount(7), pf::makeRange(4, 1));
    // Repeating all takes the whole header as one range from row 0, while a numbered mode gives a
    // range of a single row.
    EXPECT_EQ(VXNewTableRepeatingHeaderMode::all()->repeatingHeaderRowRangeWithHeaderRowCount(3), pf::makeRange(0, 3));
    EXPECT_EQ(VXNewTableRepeatingHeaderMode::none()->repeatingHeaderRowRangeWithHeaderRowCount(3),
              pf::makeRange(pf::NotFound, 0));
    // No header rows: a numbered mode repeats nothing (no row -1).
    EXPECT_EQ(row5->repeatingHeaderRowRangeWithHeaderRowCount(0), pf::makeRange(pf::NotFound, 0));

    EXPECT_EQ(VXNewTableRepeatingHeaderMode::none()->uiLabel(), QStringLiteral("Don't repeat"));
    EXPECT_EQ(VXNewTableRepeatingHeaderMode::all()->uiLabel(), QStringLiteral("Repeat All"));
    EXPECT_EQ(row5->uiLabel(), QStringLiteral("Repeat Row 5"));
    // A numbered mode needs as many header rows as its number. Repeating all works with whatever
    // is there, so it asks for none.
    EXPECT_EQ(VXNewTableRepeatingHeaderMode::all()->minHeaderRowCount(), 0);
    EXPECT_EQ(row5->minHeaderRowCount(), 5);
}

TEST(TableRepeatingHeader, XMLValues)
{
    // The values include -1, which stands for repeating all, and 12, a number with two digits, so
    // the reading has to cope with more than a single digit.
    for (int64_t value : {0, -1, 1, 12}) {
        auto mode = VXNewTableRepeatingHeaderMode::initWithValue(value);
        auto read = tableRoundTrip(mode, VXNewTableRepeatingHeaderMode::xmlBuilder());
        EXPECT_TRUE(pf::isEqual(read.get(), mode.get())) << value;
    }
    // In the archive, repeating all is written as a word and not as its number -1. The round trip
    // above could not show this, since it only compares what was written with what is read.
    const QString xml = tableArchiveXML(pf::Dictionary::withStringKeys({{"m", VXNewTableRepeatingHeaderMode::all()}}).get());
    EXPECT_TRUE(xml.contains(QStringLiteral("<m value='all'/>"))) << xml.toStdString();
}

TEST_F(TableStyleTest, LoweringTheHeaderRowsAdjustsTheMode)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 3);
    // The mode starts at the last header row. Taking that row away must pull the mode along: with
    // 2 rows left it becomes 2, and with none left it becomes the mode that repeats nothing.
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(3));
    definition->setHeaderRowCount(2);
    EXPECT_EQ(definition->repeatingHeaderMode()->value(), 2);
    definition->setHeaderRowCount(0);
    EXPECT_TRUE(definition->repeatingHeaderMode()->isNone());

    definition->setHeaderRowCount(3);
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    definition->setHeaderRowCount(0);
    // Repeating all names no particular row, so it stays as it is even when the header has no
    // rows.
    EXPECT_EQ(definition->repeatingHeaderMode()->value(), -1);

    // The initializer applies the count before the mode: no adjustment.
    auto made = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        nullptr, nullptr, 1, 0, 0, 0, VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(4));
    // Mode 4 stays although there is only one header row. The number is cut to the row count only
    // when the range is worked out or the count is lowered later.
    EXPECT_EQ(made->repeatingHeaderMode()->value(), 4);
}

TEST_F(TableStyleTest, DefinitionsReadFromTableDictionariesHaveDefaults)
{
    // An empty dictionary must still give a usable definition with a table style, all counts at
    // zero and no repeating rows. The direction alone stays null, meaning that none was set.
    auto bare = VXNewTableDefinition::initWithTableDictionary(pf::Dictionary::create().get());
    ASSERT_NE(bare->tableStyle(), nullptr);
    EXPECT_EQ(bare->headerRowCount() + bare->footerRowCount() + bare->leadingColumnCount() + bare->trailingColumnCount(), 0u);
    EXPECT_TRUE(bare->repeatingHeaderMode()->isNone());
    EXPECT_EQ(bare->direction(), nullptr);
    // Without a direction the configuration leaves the key out.
    EXPECT_EQ(bare->configurationAttributes()->objectForKey("direction"), nullptr);

    auto style = VXTableStyle::defaultTableStyle();
    // The style sits one level down, under the attributes, and the rest at the top. The footer and
    // leading counts are left out here and should fall back to zero.
    auto read = VXNewTableDefinition::initWithTableDictionary(pf::Dictionary::withStringKeys({
        {"attributes", pf::Dictionary::withStringKeys({{"table-style", style}})},
        {"direction", pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())},
        {"header-row-count", pf::num(2)},
        {"trailing-column-count", pf::num(1)},
        {"repeating-header-mode", VXNewTableRepeatingHeaderMode::all()},
    }).get());
    EXPECT_EQ(read->tableStyle(), style.get());
    EXPECT_EQ(read->direction(), VXParagraphDirection::rightToLeft());
    EXPECT_EQ(read->headerRowCount(), 2u);
    EXPECT_EQ(read->trailingColumnCount(), 1u);
    EXPECT_EQ(read->repeatingHeaderMode()->value(), -1);

    // The configuration goes back into another definition unchanged.
    auto other = makeDefinition(style);
    // The configuration brings direction, counts and mode but not the style. The other definition
    // is made with the same style beforehand, so the deep comparison can succeed.
    other->addConfigurationAttributes(read->configurationAttributes().get());
    EXPECT_TRUE(other->isDeeplyEqualIgnoreStyleIDs(read.get(), false));
}

TEST_F(TableStyleTest, StylingAttributesFallBackToTheStyleAndANewStyleDropsOverrides)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto definition = makeDefinition(style);
    auto red = VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    definition->addStylingAttributes(pf::Dictionary::withStringKeys({{"alternate-row-color", red}}).get());

    // The styling is the style's attributes with the definition's own laid over them: the colour
    // comes from the override, the row count from the style.
    pf::Ref<pf::Dictionary> styling = definition->stylingAttributes();
    EXPECT_TRUE(pf::isEqual(styling->objectForKey("alternate-row-color"), red.get()));
    EXPECT_TRUE(pf::isEqual(styling->objectForKey("alternate-row-count"), style->attributes()->objectForKey("alternate-row-count")));
    EXPECT_EQ(styling->objectForKey("table-style"), style.get());
    // The style itself is an entry of the styling attributes but does not count as an override, so
    // only the colour is left.
    EXPECT_EQ(definition->styleOverrides()->count(), 1u);

    auto another = VXTableStyle::defaultTableStyle();
    // Setting a style clears what was laid over the old one. Afterwards the raw attributes hold
    // just the entry for the new style, and the red is gone.
    definition->addStylingAttributes(pf::Dictionary::withStringKeys({{"table-style", another}}).get());
    EXPECT_EQ(definition->rawAttributes()->count(), 1u);
    EXPECT_EQ(definition->tableStyle(), another.get());
}

TEST_F(TableStyleTest, CopiesKeepTheValueButNotTheCacheOrFormulaFlag)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1, 1, 0, 0, VXParagraphDirection::rightToLeft());
    // The flag and the cached value are set before copying, so that the copy has something to
    // leave behind. The deep comparison still succeeds, which shows that neither is part of a
    // definition's value.
    definition->setContainsFormulas(true);
    definition->setCacheValueForKey(pf::num(3), QStringLiteral("repeating-rows"));
    auto copy = definition->copyDefinition();
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(definition.get(), false));
    EXPECT_FALSE(copy->containsFormulas());
    EXPECT_EQ(copy->cacheValueForKey(QStringLiteral("repeating-rows")), nullptr);
    // Definitions are told apart by identity: two tables side by side stay two.
    EXPECT_FALSE(copy->isEqual(definition.get()));
    // Emptying the copy's attributes must not reach the definition it came from, so a copy needs a
    // dictionary of its own.
    copy->rawAttributes()->removeAllObjects();
    EXPECT_NE(definition->tableStyle(), nullptr);

    // Storing null under a key removes the cached value, and a lookup then gives null just as for
    // a key never set.
    definition->setCacheValueForKey(nullptr, QStringLiteral("repeating-rows"));
    EXPECT_EQ(definition->cacheValueForKey(QStringLiteral("repeating-rows")), nullptr);
    copy->setFooterRowCount(2);
    EXPECT_FALSE(copy->isDeeplyEqualIgnoreStyleIDs(definition.get(), false));
}
