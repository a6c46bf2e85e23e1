// What a table definition answers for placing its table: how far the style's
// borders reach past the outer columns, and the header cells it gathers from
// the row groups layout passes, made into a row group of their own.

#include "structures/testing/TableTestSupport.h"

#include "structures/tables/VXResolvedTableCellAttributes.h"

using namespace tabletest;

namespace {

pf::Ref<VXCellBorder> outerBorderOfWidth(double width)
{
    return VXCellBorder::cellBorderWithBorderTypeWidthColor(1, width, VXColor::blackColor());
}

// Sets (or, with none, removes) entries of one cell type's dictionary.
void setStyleTypeEntries(VXTableStyle* style, VXTableCellType type,
                         std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    const QString key = VXTableCellTypeKey(type);
    auto* existing = pf::as<pf::Dictionary>(style->attributes()->objectForKey(key));
    auto dictionary = existing ? existing->mutableCopy() : pf::MutableDictionary::create();
    for (const auto& [k, v] : entries) {
        if (v)
            dictionary->setObjectForKey(v, k);
        else
            dictionary->removeObjectForKey(k);
    }
    style->attributes()->setObjectForKey(dictionary, key);
}

const QStringList kAllBorderKeys = {"cell-border-inner-horizontal",     "cell-border-inner-vertical",
                                    "cell-border-outer-horizontal",     "cell-border-outer-vertical",
                                    "cell-border-intertype-horizontal", "cell-border-intertype-vertical"};

pf::Array* headerData(const VXNewTableDefinition* definition)
{
    return pf::as<pf::Array>(definition->cacheValueForKey(kRepeatingHeaderDataKey));
}

// The cells' texts (without the end of text) and rectangles, in order.
std::vector<std::pair<QString, QString>> cellsOf(const VXNewTableRowGroup* group)
{
    std::vector<std::pair<QString, QString>> cells;
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        const VXNewTableCell* cell = group->cellAtIndex(i);
        QString text = cell->contents()->string();
        text.chop(1);   // the end of text
        cells.emplace_back(text, NSStringFromVXGridRect(cell->gridRect()));
    }
    return cells;
}

std::vector<double> heightsOf(const VXNewTableRowGroup* group)
{
    std::vector<double> heights;
    for (const auto& height : *group->rowHeights())
        heights.push_back(VXTableNumberValue(height.get()));
    return heights;
}

} // namespace

class TableStyleBleedTest : public TableStyleTest {
protected:
    pf::Ref<VXTableStyle> style_ = VXTableStyle::defaultTableStyle();
};

TEST_F(TableStyleBleedTest, TheWidestOuterBorderDownEachEdgeBleeds)
{
    struct Case {
        const char* what;
        uint64_t header, footer, leading, trailing;
        VXGridSize size;
        double leadingBleed, trailingBleed;
    };
    // Body cells have outer borders of 2, leading-column cells 6, header rows
    // 8 (the default's top border of 1 bleeds 0.5 everywhere).
    setStyleTypeEntries(style_.get(), VXTableCellTypeBody, {{"cell-border-outer-vertical", outerBorderOfWidth(2)}});
    setStyleTypeEntries(style_.get(), VXTableCellTypeLeadingColumn, {{"cell-border-outer-vertical", outerBorderOfWidth(6)}});
    setStyleTypeEntries(style_.get(), VXTableCellTypeHeaderRow, {{"cell-border-outer-vertical", outerBorderOfWidth(8)}});
    const Case cases[] = {
        {"body only", 0, 0, 0, 0, {3, 4}, 1, 1},
        {"leading column differs from the trailing edge", 0, 0, 1, 0, {3, 4}, 3, 1},
        {"a header row reaches both edges", 1, 0, 0, 0, {3, 4}, 4, 4},
        {"header row counted beyond the table's rows is clamped", 9, 0, 0, 0, {3, 2}, 4, 4},
        {"no rows meet no cell", 1, 0, 1, 0, {3, 0}, 0, 0},
        {"no columns have no edge", 1, 0, 1, 0, {0, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        auto definition = makeDefinition(style_, c.header, c.footer, c.leading, c.trailing);
        EXPECT_DOUBLE_EQ(definition->leadingStyleBleed(c.size), c.leadingBleed) << c.what;
        EXPECT_DOUBLE_EQ(definition->trailingStyleBleed(c.size), c.trailingBleed) << c.what;
    }
}

TEST_F(TableStyleBleedTest, AStyleWithoutBordersDoesNotBleed)
{
    for (const QString& key : kAllBorderKeys)
        setStyleTypeEntries(style_.get(), VXTableCellTypeTable, {{key, nullptr}});
    auto definition = makeDefinition(style_, 1, 1, 1, 1);
    EXPECT_EQ(definition->leadingStyleBleed({4, 4}), 0);
    EXPECT_EQ(definition->trailingStyleBleed({4, 4}), 0);
}

class TableRepeatingHeaderDataTest : public TableStyleTest {
protected:
    pf::Ref<VXNewTableDefinition> definitionWithMode(uint64_t headerRows, int64_t mode)
    {
        auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), headerRows);
        definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::initWithValue(mode));
        return definition;
    }
};

TEST_F(TableRepeatingHeaderDataTest, ATableThatRepeatsNothingGathersNothing)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1);
    auto table = makeTextTable(definition, {{"h1", "h2"}, {"b1", "b2"}});
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[0].get());
    EXPECT_EQ(headerData(definition.get()), nullptr);
    EXPECT_EQ(definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(
                  pf::Ref<VXNewTableHorizontalMetrics>(table[0]->horizontalMetrics())),
              nullptr);
}

TEST_F(TableRepeatingHeaderDataTest, HeaderRowsSplitOverTwoGroupsAreRenumberedFromZero)
{
    // Three header rows: two in the first group, the third in the second
    // group beside a body row; the third group is body only.
    auto definition = definitionWithMode(3, -1);
    auto table = makeTable(definition, {40, 40},
                           {{{10, 11}, {{rect(0, 0, 2, 1), "title"}, {rect(0, 1, 1, 1), "a"}, {rect(1, 1, 1, 1), "b"}}},
                            {{12, 30}, {{rect(0, 0, 1, 1), "c"}, {rect(1, 0, 1, 1), "d"}, {rect(0, 1, 2, 1), "body"}}},
                            {{30}, {{rect(0, 0, 2, 1), "more"}}}});
    definition->setCacheValueForKey(pf::Array::create(), kRepeatingHeaderRenderingKey);   // an earlier flow's

    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[0].get());
    EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderRenderingKey), nullptr);
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[1].get());
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[2].get());   // holds no header row
    ASSERT_NE(headerData(definition.get()), nullptr);
    EXPECT_EQ(headerData(definition.get())->count(), 2u);

    auto header = definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(
        pf::Ref<VXNewTableHorizontalMetrics>(table[2]->horizontalMetrics()));
    ASSERT_NE(header, nullptr);
    const std::vector<std::pair<QString, QString>> expected = {{"title", "{{0, 0}, {2, 1}}"},
                                                              {"a", "{{0, 1}, {1, 1}}"},
                                                              {"b", "{{1, 1}, {1, 1}}"},
                                                              {"c", "{{0, 2}, {1, 1}}"},
                                                              {"d", "{{1, 2}, {1, 1}}"}};
    EXPECT_EQ(cellsOf(header.get()), expected);
    EXPECT_EQ(heightsOf(header.get()), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(header->rowOffset(), 0u);
    EXPECT_EQ(header->tableRowCount(), 4u);
    EXPECT_EQ(header->tableDefinition(), definition.get());
    // The cells are copies: the header keeps its rows when the table changes.
    EXPECT_NE(header->cellAtIndex(3), table[1]->cellAtIndex(0));
    EXPECT_TRUE(sameRect(table[1]->cellAtIndex(0)->gridRect(), rect(0, 0, 1, 1)));

    // The next flow meets the first header group again and starts afresh.
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[0].get());
    EXPECT_EQ(headerData(definition.get())->count(), 1u);
    definition->clearRepeatingHeaderRowData();
    EXPECT_EQ(headerData(definition.get()), nullptr);
}

TEST_F(TableRepeatingHeaderDataTest, OneRepeatedRowOfSeveralIsTakenAlone)
{
    // "Repeat row 2" of two header rows: only the second row's cells and
    // height; the group holding it starts the data although row 0 is first.
    auto definition = definitionWithMode(2, 2);
    auto table = makeTable(definition, {40, 40},
                           {{{10, 15, 20}, {{rect(0, 0, 2, 1), "first"}, {rect(0, 1, 1, 1), "x"}, {rect(1, 1, 1, 1), "y"},
                                            {rect(0, 2, 2, 1), "body"}}}});
    definition->appendRepeatingHeaderRowCellsRowHeightsRowOffset(pf::Array::create().get(), nullptr, 7);   // stale
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[0].get());
    ASSERT_EQ(headerData(definition.get())->count(), 1u);
    auto header = definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(
        pf::Ref<VXNewTableHorizontalMetrics>(table[0]->horizontalMetrics()));
    const std::vector<std::pair<QString, QString>> expected = {{"x", "{{0, 0}, {1, 1}}"}, {"y", "{{1, 0}, {1, 1}}"}};
    EXPECT_EQ(cellsOf(header.get()), expected);
    EXPECT_EQ(heightsOf(header.get()), std::vector<double>{15});
}

TEST_F(TableRepeatingHeaderDataTest, AHeaderCellSpanningDownEnlargesTheHeaderAndHolesGetEmptyCells)
{
    auto style = VXTableStyle::defaultTableStyle();
    pf::Ref<VXCharacterStyle> characterStyle(VXCharacterStyle::defaultCharacterStyle());
    pf::Ref<VXParagraphStyle> paragraphStyle(VXParagraphStyle::defaultParagraphStyle());
    setStyleTypeEntries(style.get(), VXTableCellTypeTable,
                        {{kCharacterStyleKey, characterStyle}, {xml_paragraph_style, paragraphStyle}});
    auto definition = makeDefinition(style, 1, 0, 0, 0, VXParagraphDirection::rightToLeft());
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    // One header row; its first cell spans three rows, of which the group
    // holds two: the header grows to three rows with two known heights.
    auto table = makeTable(definition, {40, 40, 40},
                           {{{10, 20}, {{rect(0, 0, 1, 3), "side"}, {rect(1, 0, 2, 1), "top"}, {rect(1, 1, 2, 1), "body"}}},
                            {{25}, {{rect(0, 0, 3, 1), "last"}}}});
    definition->storeRowGroupForRepeatingHeaderIfNeeded(table[0].get());
    auto header = definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(
        pf::Ref<VXNewTableHorizontalMetrics>(table[1]->horizontalMetrics()));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(heightsOf(header.get()), (std::vector<double>{10, 20}));
    const std::vector<std::pair<QString, QString>> expected = {
        {"side", "{{0, 0}, {1, 3}}"}, {"top", "{{1, 0}, {2, 1}}"}, {"", "{{1, 1}, {2, 2}}"}};
    ASSERT_EQ(cellsOf(header.get()), expected);

    // The filler is an empty paragraph in the common styles, left to right
    // whatever the table's direction.
    const pf::MutableAttributedString* filler = header->cellAtIndex(2)->contents();
    EXPECT_EQ(filler->string(), eotString());
    EXPECT_EQ(filler->attributeAtIndex(kCharacterStyleKey, 0, nullptr), characterStyle.get());
    EXPECT_EQ(filler->attributeAtIndex(xml_paragraph_style, 0, nullptr), paragraphStyle.get());
    EXPECT_EQ(filler->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    EXPECT_EQ(header->cellAtIndex(2)->overrides(), nullptr);
}
