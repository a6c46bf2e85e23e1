// Cell formatting lifted into per-cell-type style overrides, dropped in
// favour of a style, and read and set over many cells at once.
#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/grid/VXFullSpanAttributes.h"

#include "structures/testing/TableTestSupport.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "pf/Null.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

using tabletest::rect;

namespace {

const QString kTopSide = QStringLiteral("cell-border-top");
const QString kBottomSide = QStringLiteral("cell-border-bottom");
const QString kBackground = QStringLiteral("cell-background-color");
const QString kBody = QStringLiteral("xml-normal-cell-attributes");
const QString kHeader = QStringLiteral("header-row-cell-attributes");
const QString kCommon = QStringLiteral("common-cell-attributes");

pf::Ref<VXCellBorder> lineOfWidth(double width)
{
    return VXCellBorder::cellBorder()->borderWithNewWidth(width);
}

pf::Ref<pf::Object> shadeOfRed(double red)
{
    // Builds a new object on each call, so shades are compared with isEqual and not by pointer.
    return VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(red, 0, 0, 1));
}

// A grid of one-position cells with one header row.
pf::Ref<VXEditableTable> tableWithHeader(int64_t columns, int64_t rows, const pf::Ref<VXTableStyle>& style = nullptr)
{
    // A count does not convert implicitly to a row of strings, so these braces mean that many
    // copies of an empty row, and not a list of two rows.
    std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns))};
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < columns; ++x)
            texts[size_t(y)][size_t(x)] = QStringLiteral("%1.%2").arg(x).arg(y);
    return VXEditableTable::initWithRowGroups(tabletest::makeTextTable(tabletest::makeDefinition(style, 1), texts));
}

VXTableCellTypeRecord recordOf(const VXEditableTable& table, const VXNewTableCell* cell)
{
    return table.tableDefinition()->cellTypeRecordForCellGridRectInGridSize(cell->gridRect(), table.gridSize());
}

double widthAt(const pf::Dictionary* dictionary, const QString& key)
{
    // A missing dictionary, a missing key, a null and an object of another class all give -1,
    // which no test uses as a width, so a failed lookup shows as a mismatch and not as a crash.
    auto* border = dictionary ? dynamic_cast<const VXCellBorder*>(dictionary->objectForKey(key)) : nullptr;
    return border ? border->width() : -1;
}

pf::Dictionary* entryOf(const pf::Dictionary* overrides, const QString& typeKey)
{
    return pf::as<pf::Dictionary>(overrides->objectForKey(typeKey));
}

} // namespace

TEST(TableStyleForm, EachSideNamesTheKindOfLineItLiesOn)
{
    // Row 0 is the header: a body cell's top faces it, a header cell's top
    // is the table's edge, a body cell's bottom in the middle faces a body cell.
    auto table = tableWithHeader(2, 3);
    struct Case {
        VXGridPoint cell;
        QString side;
        const char* styleKey;
    };
    // With 2 columns and 3 rows, {1, 2} is in the last row, so its bottom is the table's edge; {0,
    // 1} is in the first column, so its leading side is outer and its trailing side faces column
    // 1.
    for (const Case& c : {Case{{0, 1}, kTopSide, "cell-border-intertype-horizontal"},
                          Case{{0, 0}, kTopSide, "cell-border-outer-horizontal"},
                          Case{{0, 1}, kBottomSide, "cell-border-inner-horizontal"},
                          Case{{1, 2}, kBottomSide, "cell-border-outer-horizontal"},
                          Case{{0, 1}, QStringLiteral("cell-border-trailing"), "cell-border-inner-vertical"},
                          Case{{0, 1}, QStringLiteral("cell-border-leading"), "cell-border-outer-vertical"}}) {
        SCOPED_TRACE(c.styleKey);
        // A new table for each case keeps an earlier side's override out of the form; the table
        // made above stays without overrides for the null check further down.
        auto t = tableWithHeader(2, 3);
        VXNewTableCell* cell = t->cellAtGridPoint(c.cell);
        cell->setOverrideForKey(lineOfWidth(3), c.side);
        auto form = t->styleOverridesForCellCellTypeRecord(cell, recordOf(*t, cell));
        EXPECT_EQ(widthAt(form.get(), QString::fromUtf8(c.styleKey)), 3);
        // The form is keyed by the kind of line alone; the side's own key must be gone, or one
        // value would stand under two names.
        EXPECT_FALSE(form->containsKey(c.side));
    }
    // Sides without an override still name their line, with a null; the
    // bottom of a header cell over a body cell is intertype too.
    VXNewTableCell* header = table->cellAtGridPoint({0, 0});
    auto form = table->styleOverridesForCellCellTypeRecord(header, recordOf(*table, header));
    EXPECT_TRUE(pf::isNull(form->objectForKey("cell-border-intertype-horizontal")));
    // Top and bottom of a one-row body table are both outer: the bottom wins.
    auto single = tabletest::makeTextTable(tabletest::makeDefinition(nullptr), {{"a"}});
    auto one = VXEditableTable::initWithRowGroups(single);
    VXNewTableCell* cell = one->cellAtGridPoint({0, 0});
    cell->setOverrideForKey(lineOfWidth(1), kTopSide);
    cell->setOverrideForKey(lineOfWidth(2), kBottomSide);
    EXPECT_EQ(widthAt(one->styleOverridesForCellCellTypeRecord(cell, recordOf(*one, cell)).get(),
                      "cell-border-outer-horizontal"),
              2);
}

TEST(TableStyleForm, TextAttributesCountOnlyOverTheWholeText)
{
    const QString key = allCharacterOverrideKeys()[1];
    auto attributes = pf::Dictionary::withStringKeys({{key, pf::Number::withLongLong(14)}});
    auto whole = tabletest::cellText("abc", attributes);
    // Of this text only "ab" holds the attribute; the appended "c" is made without attributes, so
    // the run stops short of the end.
    auto partly = pf::MutableAttributedString::create(QStringLiteral("ab"), attributes.get());
    partly->appendAttributedString(tabletest::cellText("c").get());
    auto found = VXFullSpanCharacterAttributes(whole.get());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->objectForKey(key)->isEqual(pf::Number::withLongLong(14).get()));
    // The end-of-text character counts: without it on the run, no answer.
    EXPECT_FALSE(VXFullSpanCharacterAttributes(partly.get()));
    EXPECT_FALSE(VXFullSpanParagraphAttributes(whole.get()));
}

TEST(TableStyleOverrides, BodyCellsGiveWhatTheyAgreeOn)
{
    struct Case {
        const char* name;
        double first, second;   // red of the two body cells' backgrounds (-1: none)
        bool bodyHasBackground;
    };
    // 1 and 0.5 conflict, 1 and 1 agree, and 1 beside a cell without an override counts as a
    // conflict too: a value is lifted only when both body cells hold it.
    for (const Case& c : {Case{"red and blue", 1, 0.5, false}, Case{"both red", 1, 1, true},
                          Case{"one without", 1, -1, false}}) {
        SCOPED_TRACE(c.name);
        auto table = tableWithHeader(2, 2);
        if (c.first >= 0)
            table->cellAtGridPoint({0, 1})->setOverrideForKey(shadeOfRed(c.first), kBackground);
        if (c.second >= 0)
            table->cellAtGridPoint({1, 1})->setOverrideForKey(shadeOfRed(c.second), kBackground);
        auto overrides = table->tableStyleOverrides();
        pf::Dictionary* body = entryOf(overrides.get(), kBody);
        // When nothing is agreed on, the body entry itself may be absent, so it is tested before
        // it is read; the left side is then false.
        EXPECT_EQ(body && body->objectForKey(kBackground), c.bodyHasBackground);
        if (c.bodyHasBackground) {
            EXPECT_TRUE(body->objectForKey(kBackground)->isEqual(shadeOfRed(1).get()));
        }
        // The header cells override nothing: no entry of their own.
        EXPECT_FALSE(entryOf(overrides.get(), kHeader));
    }
}

TEST(TableStyleOverrides, BorderKindsAgreeConflictOrStayAbsent)
{
    // Three body rows under a header; the inner lines between body rows.
    auto table = tableWithHeader(1, 4);
    table->cellAtGridPoint({0, 1})->setOverrideForKey(lineOfWidth(3), kBottomSide);
    // Another body cell has no bottom override: its null conflicts.
    EXPECT_FALSE(entryOf(table->tableStyleOverrides().get(), kBody));

    // All inner bottoms agree (the last row's bottom is outer, not inner).
    table->cellAtGridPoint({0, 2})->setOverrideForKey(lineOfWidth(3), kBottomSide);
    table->cellAtGridPoint({0, 3})->setOverrideForKey(lineOfWidth(3), kBottomSide);
    auto overrides = table->tableStyleOverrides();
    pf::Dictionary* body = entryOf(overrides.get(), kBody);
    ASSERT_TRUE(body);
    // Row 3 is the only body row that touches a horizontal edge of the table, so its bottom alone
    // settles this line at 3; the table's top edge belongs to the header.
    EXPECT_EQ(widthAt(body, "cell-border-outer-horizontal"), 3);
    EXPECT_FALSE(body->containsKey("cell-border-inner-horizontal"));   // row 3's top has none
    // Nulls stand for lines without an override while cells are compared; none may be left in the
    // result, where a key stands for a value.
    for (const auto& entry : *body)
        EXPECT_FALSE(pf::isNull(entry.value.get()));
}

TEST(TableStyleOverrides, SpecificTypesDoNotRepeatWhatAllCellsHold)
{
    const QString key = allCharacterOverrideKeys()[1];
    auto attributes = pf::Dictionary::withStringKeys({{key, pf::Number::withLongLong(9)}});
    auto table = tableWithHeader(2, 2);
    // The range covers each cell's whole length, because text attributes are lifted only when they
    // hold up to the end-of-text character.
    for (VXNewTableCell* cell : table->cellsInGridRect(rect(0, 0, 2, 2)))
        cell->contents()->addAttributesRange(attributes.get(), pf::makeRange(0, cell->contents()->length()));
    table->cellAtGridPoint({0, 0})->setOverrideForKey(shadeOfRed(1), kBackground);
    table->cellAtGridPoint({1, 0})->setOverrideForKey(shadeOfRed(1), kBackground);
    auto overrides = table->tableStyleOverrides();
    // All four cells hold 9, so the value rises to the common entry; the header's two cells agree
    // on it as well, but there it is taken out and the background stays.
    ASSERT_TRUE(entryOf(overrides.get(), kCommon));
    EXPECT_TRUE(entryOf(overrides.get(), kCommon)->objectForKey(key));
    pf::Dictionary* header = entryOf(overrides.get(), kHeader);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->objectForKey(key));
    EXPECT_TRUE(header->objectForKey(kBackground));
    EXPECT_FALSE(entryOf(overrides.get(), kBody));   // left empty by the pruning
}

class TableStyleApplying : public tabletest::TableStyleTest {};

TEST_F(TableStyleApplying, AStyleDropsOverridesAndOverridesAlsoDropTheirTextAttributes)
{
    const QString key = allCharacterOverrideKeys()[1];
    // Builds a fresh table on each call, since applying a style or overrides changes the table in
    // place; every cell starts with a background override and a text attribute of 9.
    auto prepared = [&] {
        auto table = tableWithHeader(2, 2, VXTableStyle::defaultTableStyle());
        for (VXNewTableCell* cell : table->cellsInGridRect(rect(0, 0, 2, 2))) {
            cell->setOverrideForKey(shadeOfRed(1), kBackground);
            cell->contents()->addAttributeValueRange(key, pf::Number::withLongLong(9),
                                                     pf::makeRange(0, cell->contents()->length()));
        }
        return table;
    };
    auto fontAt = [&](const VXNewTableCell* cell) { return cell->contents()->attributeAtIndex(key, 0, nullptr); };

    auto styled = prepared();
    auto style = VXTableStyle::defaultTableStyle();
    // A plain style clears the cells' overrides but leaves the attributes in the text, so both are
    // checked on every cell.
    styled->applyTableStyle(style.get());
    // Compared by pointer: the definition must hold the very style that was passed in.
    EXPECT_EQ(styled->tableDefinition()->tableStyle(), style.get());
    for (const auto& cell : styled->cells()) {
        EXPECT_EQ(cell->overrides(), nullptr);
        EXPECT_TRUE(fontAt(cell.get()));
    }

    auto overridden = prepared();
    // Only the body type gets an entry, and its 12 differs from the 9 in the texts, so the last
    // check can tell the new style value from a leftover.
    auto bodyEntry = pf::Dictionary::withStringKeys({{key, pf::Number::withLongLong(12)}});
    overridden->applyTableStyleOverrides(pf::Dictionary::withStringKeys({{kBody, bodyEntry}}).get());
    // Cell overrides go even in the header, which has no entry; the text attribute is removed only
    // from the cells whose type has an entry with its key.
    for (const auto& cell : overridden->cells())
        EXPECT_EQ(cell->overrides(), nullptr);
    EXPECT_FALSE(fontAt(overridden->cellAtGridPoint({0, 1})));   // body: the style shows
    EXPECT_TRUE(fontAt(overridden->cellAtGridPoint({0, 0})));    // header: no entry for it
    auto* body = pf::as<pf::Dictionary>(overridden->tableDefinition()->tableStyle()->attributes()->objectForKey(kBody));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->objectForKey(key)->isEqual(pf::Number::withLongLong(12).get()));
}

TEST(TableMulticellAttributes, MixedValuesAndOuterPaddingsOnTheSelectionsEdges)
{
    const QString paddingTop = QStringLiteral("outer-padding-top");
    auto table = tableWithHeader(2, 3);
    table->cellAtGridPoint({0, 1})->setOverrideForKey(shadeOfRed(1), kBackground);
    table->cellAtGridPoint({1, 1})->setOverrideForKey(shadeOfRed(0.5), kBackground);
    // The rectangle is column, row, width, height, so it covers rows 1 and 2 and leaves the header
    // out. Its four cells give three values, since the two cells of row 2 share one background.
    auto values = table->multicellAttributesInGridRectExcludeInnerEdges(rect(0, 1, 2, 2), false);
    EXPECT_EQ(pf::as<pf::Array>(values->objectForKey(kBackground))->count(), 3u);   // red, half red, the style's

    // Setting a top padding over rows 1 and 2 reaches only row 1 when inner
    // edges are left out; the background reaches every cell.
    auto padding = pf::Number::withLongLong(4);
    table->addMulticellAttributesInGridRectExcludeInnerEdges(
        pf::Dictionary::withStringKeys({{paddingTop, padding}, {kBackground, shadeOfRed(0.25)}}).get(), rect(0, 1, 2, 2), true);
    for (int64_t x = 0; x < 2; ++x) {
        // Row 2's top lies inside the selection, against row 1's bottom. Its overrides dictionary
        // still exists because the background was set there, so the next line can read it without
        // a null check.
        EXPECT_TRUE(table->cellAtGridPoint({x, 1})->overrides()->objectForKey(paddingTop));
        EXPECT_FALSE(table->cellAtGridPoint({x, 2})->overrides()->objectForKey(paddingTop));
        EXPECT_TRUE(table->cellAtGridPoint({x, 2})->overrides()->objectForKey(kBackground)->isEqual(shadeOfRed(0.25).get()));
    }
    auto edges = table->multicellAttributesInGridRectExcludeInnerEdges(rect(0, 1, 2, 2), true);
    auto all = table->multicellAttributesInGridRectExcludeInnerEdges(rect(0, 1, 2, 2), false);
    // Reading leaves out the same inner edges: with them excluded only row 1's 4 counts, giving
    // one value; with them included row 2 adds the padding it has without an override, giving two.
    EXPECT_EQ(pf::as<pf::Array>(edges->objectForKey(paddingTop))->count(), 1u);
    EXPECT_EQ(pf::as<pf::Array>(all->objectForKey(paddingTop))->count(), 2u);
    EXPECT_EQ(table->cellAtGridPoint({0, 0})->overrides(), nullptr);   // outside the selection
}
