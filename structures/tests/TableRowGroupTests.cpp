// Row groups and cells: filling holes, addressing cells across the row
// groups of a table, padding hints, overrides, rendering for files and the
// cell edits the text model makes through a row group.

#include "structures/testing/TableTestSupport.h"

#include "attributes/values/VXDeepEquality.h"
#include "structures/tables/VXCellSpec.h"
#include "text/locations/VXTextLocation.h"

using namespace tabletest;

namespace {

// The rows of a cell's rectangle count from the first row of its own group, so a cell in the
// group's row 1 reads 1 here even when the group starts at table row 3.
VXGridRect groupCellRect(const VXNewTableRowGroup* group, size_t index)
{
    return group->cellAtIndex(index)->gridRect();
}

// Gives an immutable set with one entry. Tests below hand one such set to several cells on
// purpose, because cells given the same immutable set share it.
pf::Ref<pf::Dictionary> paddingOverride(const char* key, double value)
{
    return pf::Dictionary::withStringKeys({{QString::fromLatin1(key), pf::numDouble(value)}});
}

// The hints are packed as two bits a side in one number: bits 2-3 for the bottom, 4-5 for the
// leading and 6-7 for the trailing side. With 1 << 2 = 4 stored, shift 2 gives 1 and shift 6 gives
// 0.
uint8_t hintField(const VXNewTableCell* cell, int shift)
{
    return (cell->inverseOuterPadding() >> shift) & 3;
}

} // namespace

// A hole is a part of the group's rows and columns that no cell covers. The cases go from one hole
// beside a cell, through a group without cells and a whole uncovered row, to a grid with no hole,
// which must come back untouched.
TEST_F(TableStyleTest, FixupFillsHolesInColumnOrder)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = makeTable(definition, {50, 50, 50},
                           {{{20, 20}, {{rect(0, 0, 2, 1), "a"}, {rect(0, 1, 3, 1), "b"}}}});
    VXNewTableRowGroup* group = table[0].get();
    group->fixupGrid();
    ASSERT_EQ(group->cellCount(), 3u);
    EXPECT_TRUE(sameRect(groupCellRect(group, 0), rect(0, 0, 2, 1)));
    EXPECT_TRUE(sameRect(groupCellRect(group, 1), rect(0, 1, 3, 1)));
    // The hole is column 2 of row 0, yet its filler stands at index 2, after the wide cell of row
    // 1. Fillers go behind the cells already there, so the indices of existing cells do not shift.
    EXPECT_TRUE(sameRect(groupCellRect(group, 2), rect(2, 0, 1, 1)));
    EXPECT_EQ(group->cellAtIndex(2)->contents()->string(), eotString());
    EXPECT_EQ(group->cellAtIndex(2)->overrides(), nullptr);

    // With no cells at all the hole is the full grid of two columns and two rows, and one cell
    // spanning it fills it rather than four single ones.
    auto empty = makeTable(definition, {50, 50}, {{{20, 20}, {}}});
    empty[0]->fixupGrid();
    ASSERT_EQ(empty[0]->cellCount(), 1u);
    EXPECT_TRUE(sameRect(groupCellRect(empty[0].get(), 0), rect(0, 0, 2, 2)));

    // Cells side by side over the first of two rows leave the second to fill.
    auto shallow = makeTable(definition, {50, 50}, {{{20, 20}, {{rect(0, 0, 1, 1), "a"}, {rect(1, 0, 1, 1), "b"}}}});
    shallow[0]->fixupGrid();
    // Two cells were given and one filler spans both columns of row 1, hence three. The grid built
    // from the groups then reports no uncovered rectangle.
    ASSERT_EQ(shallow[0]->cellCount(), 3u);
    EXPECT_TRUE(VXNewTableRowGroup::cellGridWithRowGroupArray(shallow)->allNilRects().empty());

    // A whole grid keeps its cells array, order included.
    auto whole = makeTable(definition, {50, 50}, {{{20}, {{rect(1, 0, 1, 1), "b"}, {rect(0, 0, 1, 1), "a"}}}});
    // The array is held by address, so the check below fails if the fixup rebuilds it, even with
    // equal cells. The cells are given with column 1 before column 0 to show that a complete grid
    // is not sorted either.
    pf::Array* before = whole[0]->cells();
    whole[0]->fixupGrid();
    EXPECT_EQ(whole[0]->cells(), before);
    EXPECT_EQ(whole[0]->cellAtIndex(0)->contents()->string(), QStringLiteral("b") + eotString());
}

// A cell can be named by its group and its index there, or by a rectangle in rows of the whole
// table. The test goes both ways between the two, using groups of three and two rows.
TEST_F(TableStyleTest, CellsAreAddressedAcrossRowGroups)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = makeTable(definition, {50},
                           {{{20, 20, 20}, {{rect(0, 0, 1, 3), "tall"}}},
                            {{20, 20}, {{rect(0, 0, 1, 1), "x"}, {rect(0, 1, 1, 1), "y"}}}});
    // The second group starts after the three rows of the first, and its row count is that of the
    // whole table, 3 + 2 = 5, not its own two.
    EXPECT_EQ(table[1]->rowOffset(), 3u);
    EXPECT_EQ(table[1]->tableRowCount(), 5u);
    // The two numbers choose group 1 and cell 1 in it. That cell lies in row 1 of its group, so
    // its table row is 3 + 1 = 4.
    EXPECT_TRUE(sameRect(VXNewTableRowGroup::cellGridRectWithRowGroupArrayRowOffsetCellIndex(table, 1, 1), rect(0, 4, 1, 1)));

    VXTableCellLocation location = VXNewTableRowGroup::tableCellLocationWithCellGridRectRowGroupArray(rect(0, 4, 1, 1), table);
    EXPECT_EQ(location.tableOffset, 1u);
    EXPECT_EQ(location.cellIndex, 1u);
    // No cell starts in row 2; it is the last row of the cell spanning rows 0 to 2. The lookup
    // therefore has to find the cell covering the place, not just one that begins there.
    location = VXNewTableRowGroup::tableCellLocationWithCellGridRectRowGroupArray(rect(0, 2, 1, 1), table);
    EXPECT_EQ(location.tableOffset, 0u);
    EXPECT_EQ(location.cellIndex, 0u);
    // The table's rows are 0 to 4, so row 5 is one past the end. A miss shows in tableOffset
    // alone: cellIndex is 0, which is also a valid index, so a caller must test tableOffset first.
    location = VXNewTableRowGroup::tableCellLocationWithCellGridRectRowGroupArray(rect(0, 5, 1, 1), table);
    EXPECT_EQ(location.tableOffset, pf::NotFound);
    EXPECT_EQ(location.cellIndex, 0u);

    // The cell record of a group's cell is that of the whole table.
    auto counted = makeDefinition(VXTableStyle::defaultTableStyle(), 0, 1);
    auto footed = makeTable(counted, {50}, {{{20, 20, 20}, {{rect(0, 0, 1, 3), ""}}}, {{20, 20}, {{rect(0, 0, 1, 1), ""}, {rect(0, 1, 1, 1), ""}}}});
    // Row 1 of the group is table row 3 + 1 = 4, the last of five and so the one footer row. The
    // record has to be worked out with the group's row offset; the row number inside the group
    // would give another place.
    EXPECT_EQ(footed[1]->cellTypeRecordForCellGridRect(rect(0, 1, 1, 1)).type, 16u);
    EXPECT_EQ(footed[1]->cellTypeRecordForCellGridRect(rect(0, 1, 1, 1)).row, 4);
    // The cell asked about starts its group, so what lies above it belongs to the group before.
    // The record still has an answer for that side because it looks at the whole table.
    EXPECT_EQ(footed[1]->cellTypeRecordForCellGridRect(rect(0, 0, 1, 1)).topType, 4u);
}

TEST_F(TableStyleTest, TextsFindCellsBySpecAndByLocation)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "a"}, {rect(1, 0, 1, 1), "b"}}},
                            {{20}, {{rect(0, 0, 2, 1), "c"}}},
                            {{20}, {{rect(1, 0, 1, 1), "e"}, {rect(0, 0, 1, 1), "d"}}}});
    // The text starts with two plain characters and each row group then takes one position, so the
    // groups stand at 2, 3 and 4. The tests below address them by these positions, not by their
    // index in the array.
    auto text = pf::MutableAttributedString::create(QStringLiteral("ab"));
    text->appendAttributedString(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(table, nullptr).get());
    text->appendAttributedString(cellText(QString()).get());

    // The third group stores the cell of column 1 first, so the rectangle at column 0 leads to
    // index 1. The search goes by rectangle and does not assume that cells are stored in column
    // order.
    VXTableCellLocation found = tableCellLocationForCellSpec(text.get(), VXCellSpec::cellSpecWithTableOffsetGridRect(4, rect(0, 0, 1, 1)).get());
    EXPECT_EQ(found.tableOffset, 4u);
    EXPECT_EQ(found.cellIndex, 1u);
    // Position 0 holds a plain character and no row group. Here the miss shows in cellIndex,
    // unlike the lookup in an array of row groups, which reports it in tableOffset.
    found = tableCellLocationForCellSpec(text.get(), VXCellSpec::cellSpecWithTableOffsetGridRect(0, rect(0, 0, 1, 1)).get());
    EXPECT_EQ(found.cellIndex, pf::NotFound);

    // This index runs through the cells of all groups of the table in stored order: a is 0, b 1, c
    // 2, e 3 and d 4. Cell 1 of the group at position 4 is therefore the table's cell 4.
    EXPECT_EQ(cellIndexOfCellAtLocation(text.get(), VXTextLocationMakeTableCell(4, 1, 0)), 4u);
    EXPECT_EQ(cellIndexOfCellAtLocation(text.get(), VXTextLocationMakeTableCell(2, 1, 0)), 1u);

    auto spec = VXCellSpec::cellSpecWithTableOffsetGridRect(4, rect(0, 0, 1, 1));
    // The two specs are separate objects with the same offset and rectangle, so equality goes by
    // value. Comparing with null answers false instead of failing.
    EXPECT_TRUE(spec->isEqual(VXCellSpec::cellSpecWithTableOffsetGridRect(4, rect(0, 0, 1, 1)).get()));
    EXPECT_FALSE(spec->isEqualToCellSpec(nullptr));
    // Moving the spec by 3 and back, 4 to 7 to 4, must also leave the rectangle as it was, or the
    // equality would not hold.
    EXPECT_TRUE(spec->cellSpecByAdditingTableOffset(3)->cellSpecBySubtractingTableOffset(3)->isEqual(spec.get()));
}

// A cell that overrides an outer padding leaves a hint on the neighbour across that edge. The hint
// is 0 with no such override, 1 for a padding of zero and 2 for one above zero; where several
// neighbours share an edge, the highest counts.
TEST_F(TableStyleTest, PaddingHintsTakeTheStrongestNeighbour)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    // Row 0: one wide cell over two cells of row 1.
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 2, 1), "top"}}},
                            {{20}, {{rect(0, 0, 1, 1), "zero", nullptr, paddingOverride("outer-padding-top", 0)},
                                    {rect(1, 0, 1, 1), "three", nullptr, paddingOverride("outer-padding-top", 3)}}}});
    // The pass takes all row groups at once, since the cell above or below may stand in another
    // group, as it does here.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    VXNewTableCell* top = cellOf(table, 0, 0);
    EXPECT_EQ(hintField(top, 2), 2);   // its bottom side: the stronger of 0 and 3
    EXPECT_EQ(hintField(top, 0), 0);

    // The same in the other order of the cells.
    auto swapped = makeTable(definition, {50, 50},
                             {{{20}, {{rect(0, 0, 2, 1), "top"}}},
                              {{20}, {{rect(1, 0, 1, 1), "three", nullptr, paddingOverride("outer-padding-top", 3)},
                                      {rect(0, 0, 1, 1), "zero", nullptr, paddingOverride("outer-padding-top", 0)}}}});
    // The cell with zero now comes last. If the last neighbour simply overwrote the field, it
    // would hold 1 here, while the first table would still pass.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(swapped);
    EXPECT_EQ(hintField(cellOf(swapped, 0, 0), 2), 2);

    // Zero alone gives hint 1; a cell in the top row has no one to tell.
    auto zero = makeTable(definition, {50},
                          {{{20}, {{rect(0, 0, 1, 1), "first", nullptr, paddingOverride("outer-padding-top", 5)}}},
                           {{20}, {{rect(0, 0, 1, 1), "second", nullptr, paddingOverride("outer-padding-top", 0)}}}});
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(zero);
    // The whole value is compared, not one field, so this also shows that the other three sides
    // stay 0. The padding of 5 on the top row's cell leaves no trace, as no cell lies above it.
    EXPECT_EQ(cellOf(zero, 0, 0)->inverseOuterPadding(), 1 << 2);
    // A cell's own padding is not recorded on itself: the second cell overrides its top, but the
    // hint goes to the first one.
    EXPECT_EQ(cellOf(zero, 1, 0)->inverseOuterPadding(), 0);

    // Leading and trailing sides.
    auto sides = makeTable(definition, {50, 50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "a"},
                                    {rect(1, 0, 1, 1), "b", nullptr,
                                     pf::Dictionary::withStringKeys({{"outer-padding-leading", pf::num(2)},
                                                                     {"outer-padding-trailing", pf::num(0)}})},
                                    {rect(2, 0, 1, 1), "c"}}}});
    // The middle cell speaks to both sides: its leading padding of 2 gives a the hint 2, and its
    // trailing padding of 0 gives c the hint 1.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(sides);
    EXPECT_EQ(hintField(cellOf(sides, 0, 0), 6), 2);   // a's trailing side
    EXPECT_EQ(hintField(cellOf(sides, 0, 2), 4), 1);   // c's leading side
}

TEST_F(TableStyleTest, PaddingHintsSeeAPaddedCellAfterCellsSharingAPlainSet)
{
    // Cells sharing one set without outer paddings come first; the last
    // cell pads its top. Once it no longer does, the hints it gave go.
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    // The key is no outer padding, so this set gives no hints. One object serves three cells, so a
    // pass that skips a set it has already looked at must still look at the different set of the
    // fourth.
    auto plain = paddingOverride("inner_padding", 4);
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "a", nullptr, plain}, {rect(1, 0, 1, 1), "b", nullptr, plain}}},
                            {{20}, {{rect(0, 0, 1, 1), "c", nullptr, plain},
                                    {rect(1, 0, 1, 1), "d", nullptr, paddingOverride("outer-padding-top", 3)}}}});
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    EXPECT_EQ(hintField(cellOf(table, 0, 1), 2), 2);
    EXPECT_EQ(cellOf(table, 0, 0)->inverseOuterPadding(), 0);
    // The last cell takes the plain set, so no cell in the table has an outer padding any more.
    // The second pass must still reach b and clear the hint 2 it was given, instead of stopping
    // because there is nothing to set.
    cellOf(table, 1, 1)->setOverrides(plain.get());
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    EXPECT_EQ(cellOf(table, 0, 1)->inverseOuterPadding(), 0);
}

// A cell without overrides answers null, never an empty set, so a null test is enough to tell. The
// rest of the test covers who owns a set and what a change to it reaches.
TEST_F(TableStyleTest, OverridesComeAndGo)
{
    auto cell = VXNewTableCell::initWithGridRectContentsOverrides(rect(0, 0, 1, 1), cellText("x").get(),
                                                                  pf::Dictionary::create().get());
    EXPECT_EQ(cell->overrides(), nullptr);   // an empty set is none
    cell->setOverrideForKey(pf::num(4), QStringLiteral("inner_padding"));
    ASSERT_NE(cell->overrides(), nullptr);
    // A null value removes the key. As it was the last one, the set itself goes too and the cell
    // is back to null.
    cell->setOverrideForKey(nullptr, QStringLiteral("inner_padding"));
    EXPECT_EQ(cell->overrides(), nullptr);

    auto styled = cellText("y", pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("s")}, {QStringLiteral("bold"), pf::num(1)}}));
    cell = VXNewTableCell::initWithGridRectContentsOverrides(rect(0, 0, 1, 1), styled.get(), paddingOverride("inner_padding", 3).get());
    // The cell's own overrides are dropped altogether, but from the text just the attributes named
    // in the list. The character style was not named and stays.
    cell->clearOverridesWithTextOverrides({QStringLiteral("bold")});
    EXPECT_EQ(cell->overrides(), nullptr);
    EXPECT_EQ(cell->contents()->attributeAtIndex(QStringLiteral("bold"), 0, nullptr), nullptr);
    EXPECT_NE(cell->contents()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);

    // Cells made with one immutable set share it; a change gives the changed
    // cell a set of its own and leaves the others as they were. A mutable set
    // is copied, so changing it later changes no cell.
    auto shared = pf::Dictionary::withStringKeys({{QStringLiteral("inner_padding"), pf::num(3)}});
    auto first = VXNewTableCell::initWithGridRectContentsOverrides(rect(0, 0, 1, 1), cellText("a").get(), shared.get());
    auto second = VXNewTableCell::initWithGridRectContentsOverrides(rect(1, 0, 1, 1), cellText("b").get(), shared.get());
    // Addresses are compared here, so the cells must hold the same object and not merely equal
    // ones.
    EXPECT_EQ(first->overrides(), second->overrides());
    // Two changes in a row: the first must give the cell its own set, the second must go into that
    // set. In neither may the shared one change.
    first->setOverrideForKey(pf::num(5), QStringLiteral("inner_padding"));
    first->setOverrideForKey(pf::num(1), QStringLiteral("outer-padding-top"));
    EXPECT_TRUE(second->overrides()->isEqual(shared.get()));
    EXPECT_EQ(pf::integerValue(first->overrides()->objectForKey(QStringLiteral("inner_padding"))), 5);
    second->setOverrideForKey(nullptr, QStringLiteral("inner_padding"));
    EXPECT_EQ(second->overrides(), nullptr);
    // The second cell dropped its last override, but that emptied a set of its own. The shared one
    // still has its single entry.
    EXPECT_EQ(shared->count(), 1u);
    auto changing = pf::MutableDictionary::create();
    changing->setObjectForKey(pf::num(3), QStringLiteral("inner_padding"));
    auto own = VXNewTableCell::initWithGridRectContentsOverrides(rect(0, 0, 1, 1), cellText("c").get(), changing.get());
    changing->setObjectForKey(pf::num(9), QStringLiteral("inner_padding"));
    EXPECT_EQ(pf::integerValue(own->overrides()->objectForKey(QStringLiteral("inner_padding"))), 3);

    // A cell keeps its own copy of the text it was made with.
    auto source = pf::MutableAttributedString::create(QStringLiteral("z") + eotString());
    cell = VXNewTableCell::initWithGridRectContentsOverrides(rect(0, 0, 1, 1), source.get(), nullptr);
    source->replaceCharactersInRangeWithString(pf::makeRange(0, 1), QStringLiteral("changed"));
    EXPECT_EQ(cell->contents()->string(), QStringLiteral("z") + eotString());
}

// Rendering fills in what the style gives, and unrendering takes out again what equals the style
// at that place. The round trip is checked for a header cell, a cell with its own padding and a
// body cell.
TEST_F(TableStyleTest, RenderedCellsUnrenderToWhatTheyWere)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto definition = makeDefinition(style, 1);
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "head"}, {rect(1, 0, 1, 1), "own", nullptr, paddingOverride("inner_padding", 7)}}},
                            {{20}, {{rect(0, 0, 2, 1), "body"}}}});
    for (const auto& group : table)
        for (uint64_t i = 0; i < group->cellCount(); ++i) {
            pf::Ref<VXNewTableCell> rendered = group->renderedCellCopyAtIndex(i);
            ASSERT_NE(rendered->overrides(), nullptr);
            // The count is the same for cells with and without an override of their own, because
            // an override replaces the style's value under the same key and adds no entry.
            EXPECT_EQ(rendered->overrides()->count(), 17u);
            EXPECT_NE(rendered->contents()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
            EXPECT_EQ(rendered->contents()->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());

            // Unrendered in place of the original, it is the original again.
            auto copy = group->copyGroup();
            // The rendered text and overrides go into the same index of a copied group. The place
            // matters: header and body can get different values from the style, so unrendering
            // elsewhere could leave differences behind as overrides.
            copy->cellAtIndex(i)->contents()->setAttributedString(rendered->contents());
            if (rendered->overrides())
                for (const auto& entry : *rendered->overrides())
                    copy->cellAtIndex(i)->setOverrideForKey(entry.value, pf::stringValue(entry.key.get()));
            copy->unrenderCellAtIndex(i);
            EXPECT_TRUE(copy->cellAtIndex(i)->isDeeplyEqualIgnoreStyleIDs(group->cellAtIndex(i), false))
                << copy->cellAtIndex(i)->description().toStdString();
        }
    // The first group has cells 0 and 1, so index 2 is one past the end. Rendering throws for it,
    // while asking for the resolved attributes answers null.
    EXPECT_THROW(table[0]->renderedCellCopyAtIndex(2), pf::Exception);
    EXPECT_EQ(table[0]->resolvedAttributesForCellAtIndex(2), nullptr);
}

TEST_F(TableStyleTest, ShownCellTextsAreTheRenderedCopiesTextsAndLeaveTheCellsAlone)
{
    // A header cell, one with overrides of its own and body cells, one of
    // them already holding the text as shown, which it is handed itself.
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1);
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "head"}, {rect(1, 0, 1, 1), "own", nullptr, paddingOverride("inner_padding", 7)}}},
                            {{20}, {{rect(0, 0, 1, 1), "body"}, {rect(1, 0, 1, 1), "shown"}}}});
    VXNewTableRowGroup* body = table[1].get();
    // This cell's text is replaced by its rendered form, so rendering it again has nothing to fill
    // in. The address checks at the end rely on that.
    body->cellAtIndex(1)->contents()->setAttributedString(body->renderedCellCopyAtIndex(1)->contents());
    for (const auto& group : table) {
        // A copy taken before the pass is what the cells are compared with afterwards, to show
        // that showing a text writes nothing back.
        const auto before = group->copyGroup();
        std::vector<pf::Ref<pf::AttributedString>> handed;
        group->forEachShownCellText([&](const pf::AttributedString* text) {
            // The text is copied within the call, so that the comparison after the pass does not
            // depend on how long the object handed over lives.
            handed.push_back(pf::dynamicCast<pf::AttributedString>(text->copy()));
        });
        ASSERT_EQ(handed.size(), group->cellCount());
        for (uint64_t i = 0; i < group->cellCount(); ++i) {
            pf::Ref<VXNewTableCell> rendered = group->renderedCellCopyAtIndex(i);
            EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(handed[i].get(), rendered->contents(), false))
                << "cell " << i << ": " << handed[i]->description().toStdString();
            EXPECT_TRUE(group->cellAtIndex(i)->isDeeplyEqualIgnoreStyleIDs(before->cellAtIndex(i), false)) << "cell " << i;
        }
    }
    // These pointers are compared by address and not read, since a text made for showing may be
    // gone once the call returns.
    std::vector<const pf::AttributedString*> addresses;
    body->forEachShownCellText([&](const pf::AttributedString* text) { addresses.push_back(text); });
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_NE(addresses[0], body->cellAtIndex(0)->contents()) << "a text the rendering changes is shown from a copy";
    EXPECT_EQ(addresses[1], body->cellAtIndex(1)->contents()) << "a text already as shown is handed as it is";
}

TEST_F(TableStyleTest, CellsUnrenderedTogetherAsOneByOne)
{
    // Unrendering a whole group answers cells that bring sets met before
    // from what it made of them. One set given to cells of different places
    // (a body cell's rendered overrides, also on the header and beside a
    // cell with its own padding) must come out of each as unrendering that
    // cell alone makes it.
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1);
    auto own = paddingOverride("inner_padding", 7);
    auto table = makeTable(definition, {50, 50},
                           {{{20, 20, 20},
                             {{rect(0, 0, 1, 1), "head", nullptr, own}, {rect(1, 0, 1, 1), "top"},
                              {rect(0, 1, 1, 1), "a", nullptr, own}, {rect(1, 1, 1, 1), "b"},
                              {rect(0, 2, 1, 1), "c"}, {rect(1, 2, 1, 1), "d", nullptr, own}}}});
    const auto& group = table[0];
    VXTableCellResolutionCache rendering(definition.get());
    // Index 3 is the cell b in row 1. Its rendered set is an ordinary body set, without the
    // padding of 7 that some of its neighbours have.
    pf::Ref<pf::Dictionary> bodySet(group->renderedCellCopyAtIndex(3, &rendering)->overrides());
    ASSERT_NE(bodySet, nullptr);
    auto together = group->copyGroup();
    auto alone = group->copyGroup();
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        pf::Ref<VXNewTableCell> rendered = group->renderedCellCopyAtIndex(i, &rendering);
        for (const auto& copy : {together, alone}) {
            copy->cellAtIndex(i)->contents()->setAttributedString(rendered->contents());
            // Cells 1, 3 and 5 all get the set rendered for cell 3, the others their own. The
            // header cell 1 thus carries a set made for a body row, and cell 5 loses its own
            // padding of 7.
            copy->cellAtIndex(i)->setOverrides(i % 2 ? bodySet.get() : rendered->overrides());
        }
    }
    VXTableCellResolutionCache unrendering(definition.get());
    together->unrenderCells(&unrendering);
    // More than one resolution shows that the cache was used and that the cells were not all
    // answered from a single result, although three of them bring the same set.
    ASSERT_GT(unrendering.resolutionCount(), 1u);
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        alone->unrenderCellAtIndex(i);
        EXPECT_TRUE(together->cellAtIndex(i)->isDeeplyEqualIgnoreStyleIDs(alone->cellAtIndex(i), false))
            << i << ": " << together->cellAtIndex(i)->description().toStdString();
        // Cells of even index kept their own rendered set and must return to the original. The odd
        // ones took a set from elsewhere, so they are compared just with the copy unrendered one
        // by one.
        if (i % 2 == 0) {
            EXPECT_TRUE(together->cellAtIndex(i)->isDeeplyEqualIgnoreStyleIDs(group->cellAtIndex(i), false)) << i;
        }
    }
}

// Cells that share an override set (as an import gives them) render from
// the cache's resolution of the set as each does alone, and alike cells
// share their rendered override set; a cell given a changed set is
// resolved with what it holds now.
TEST_F(TableStyleTest, CellsOfASharedSetRenderFromTheCacheAsEachAlone)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 1);
    auto shared = paddingOverride("inner_padding", 7);
    auto changing = pf::MutableDictionary::create();
    changing->setObjectForKey(pf::numDouble(5), QStringLiteral("inner_padding"));
    // A header row and four body rows of one column, a row group each:
    // the middle two body rows stand alike.
    std::vector<GroupSpecification> groups = {{{20}, {{rect(0, 0, 1, 1), "head", nullptr, shared}}}};
    for (const char* text : {"a", "b", "c"})
        groups.push_back({{20}, {{rect(0, 0, 1, 1), text, nullptr, shared}}});
    // The last cell gets a mutable set, of which it keeps a copy holding 5. The change to 9
    // further down does not reach it until the set is given again.
    groups.push_back({{20}, {{rect(0, 0, 1, 1), "own", nullptr, changing}}});
    auto table = makeTable(definition, {50}, groups);
    VXTableCellResolutionCache cache(definition.get());
    std::vector<pf::Ref<VXNewTableCell>> cached;
    for (const auto& group : table) {
        pf::Ref<VXNewTableCell> fromCache = group->renderedCellCopyAtIndex(0, &cache);
        pf::Ref<VXNewTableCell> alone = group->renderedCellCopyAtIndex(0);
        EXPECT_TRUE(fromCache->isDeeplyEqualIgnoreStyleIDs(alone.get(), false)) << fromCache->description().toStdString();
        cached.push_back(fromCache);
        // A pass over the cells shows each the text it shows alone.
        pf::Ref<pf::AttributedString> shownAlone, shownFromCache;
        // The block returns false, so no changed group is made; the pass serves just to see the
        // text. The same is done with the cache next, and both must show equal texts.
        group->tableRowGroupByModifyingCellContentsInRangeWithBlock(
            pf::makeRange(0, 1), [&](uint64_t, pf::MutableAttributedString* shown) {
                shownAlone = pf::dynamicCast<pf::AttributedString>(shown->copy());
                return false;
            });
        group->tableRowGroupByModifyingCellContentsInRangeWithBlockCache(
            pf::makeRange(0, 1),
            [&](uint64_t, pf::MutableAttributedString* shown) {
                shownFromCache = pf::dynamicCast<pf::AttributedString>(shown->copy());
                return false;
            },
            &cache);
        ASSERT_TRUE(shownAlone && shownFromCache);
        EXPECT_TRUE(shownFromCache->isEqual(shownAlone.get())) << fromCache->description().toStdString();
    }
    // Indices 2 and 3 are the rows b and c, which have the same set and stand alike, so the very
    // same rendered object is expected. Row a at index 1 has that set too, but its place below the
    // header calls for another.
    EXPECT_EQ(cached[2]->overrides(), cached[3]->overrides());
    EXPECT_NE(cached[1]->overrides(), cached[2]->overrides());   // below the header
    changing->setObjectForKey(pf::numDouble(9), QStringLiteral("inner_padding"));
    // The cache has already answered for this cell with 5, and the dictionary given now is the
    // same object as before. An answer of 5 below would mean that the cache went by the object or
    // the place and not by what the cell holds.
    table.back()->cellAtIndex(0)->setOverrides(changing.get());
    pf::Ref<VXNewTableCell> again = table.back()->renderedCellCopyAtIndex(0, &cache);
    EXPECT_EQ(pf::integerValue(again->overrides()->objectForKey(QStringLiteral("inner_padding"))), 9);
}

// The result is an array of rows, each an array of texts. A cell spanning down is listed once, in
// the row it starts in, and leaves no gap in the rows below.
TEST_F(TableStyleTest, RowsOfRenderedTextsGroupCellsByTheRowTheyStartIn)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = makeTable(definition, {50, 50},
                           {{{20, 20}, {{rect(0, 0, 1, 2), "tall"}, {rect(1, 0, 1, 1), "b"}, {rect(1, 1, 1, 1), "d"}}}});
    auto rows = pf::dynamicCast<pf::Array>(table[0]->rowArrayOfStrings());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 2u);
    // The second number counts the cells that start in the row, not grid columns: d stands in
    // column 1, but is entry 0 of row 1, as the tall cell is not repeated there.
    auto textAt = [&](uint64_t row, uint64_t column) {
        return pf::as<pf::AttributedString>(pf::as<pf::Array>(rows->objectAtIndex(row))->objectAtIndex(column));
    };
    ASSERT_EQ(pf::as<pf::Array>(rows->objectAtIndex(0))->count(), 2u);
    ASSERT_EQ(pf::as<pf::Array>(rows->objectAtIndex(1))->count(), 1u);
    EXPECT_TRUE(textAt(0, 0)->string().startsWith(QStringLiteral("tall")));
    EXPECT_TRUE(textAt(0, 1)->string().startsWith(QStringLiteral("b")));
    EXPECT_TRUE(textAt(1, 0)->string().startsWith(QStringLiteral("d")));
    // Rendered: what the style gives is filled in.
    EXPECT_NE(textAt(1, 0)->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
}

TEST_F(TableStyleTest, CellEditsOfTheTextModelGoThroughRenderedText)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    auto table = makeTable(definition, {50, 50}, {{{20}, {{rect(0, 0, 1, 1), "a"}, {rect(1, 0, 1, 1), "b"}}}});
    VXNewTableRowGroup* group = table[0].get();

    std::vector<uint64_t> seen;
    // The range asks for five cells where the group has two. It is cut to the cells there are, so
    // the block sees 0 and 1. Since it returns false each time, the result is null and not an
    // equal copy.
    pf::Ref<pf::Object> unchanged = group->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::makeRange(0, 5), [&](uint64_t index, pf::MutableAttributedString* shown) {
            seen.push_back(index);
            EXPECT_NE(shown->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
            return false;
        });
    EXPECT_EQ(unchanged, nullptr);
    EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1}));

    // A location of 1 and a length of 1 reach just the second cell. Returning true makes the
    // method give back a new group with the edited text.
    auto changed = pf::dynamicCast<VXNewTableRowGroup>(group->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::makeRange(1, 1), [](uint64_t, pf::MutableAttributedString* shown) {
            shown->insertAttributedStringAtIndex(formulaText(VXTableFormula::tableFormulatWithCode("1+1")).get(), 0);
            return true;
        }));
    ASSERT_TRUE(changed);
    EXPECT_EQ(group->cellAtIndex(1)->contents()->string(), QStringLiteral("b") + eotString());   // the original stays
    EXPECT_TRUE(changed->cellAtIndex(1)->containsFormulas());
    // The block saw the text with the style's character style filled in. The changed cell does not
    // hold it, so the edited text is unrendered before it is stored; otherwise each edit would fix
    // the style's values in the cell.
    EXPECT_EQ(changed->cellAtIndex(1)->contents()->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
    EXPECT_EQ(changed->tableDefinition(), group->tableDefinition());
}

// A reader appends a table's run with the attributes around it merged into
// each placeholder's set; the text must be what the model string with those
// attributes added over it afterwards gives, key order and value objects
// included.
TEST_F(TableStyleTest, ATableRunAppendedWithItsEnclosingAttributesIsTheModelStringWithThemAdded)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle());
    VXTableRowGroupArray table = makeTextTable(definition, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    VXTableRowGroupArray oneGroup{table.front()};
    // One object is kept for the value because the comparison at the end goes by address, not just
    // by equal numbers.
    auto bold = pf::num(1);
    auto span = pf::Dictionary::withStringKeys({{"c-weight", bold}, {"lang", pf::num(7)}});
    struct Case {
        const char* name;
        pf::Ref<pf::Dictionary> span;
        // Null and an empty set both mean that nothing is added. Where a key is also in the span,
        // the enclosing value wins: 8 replaces the span's 7 for lang. With a row group among the
        // values, the same rule puts that one group on every placeholder of the run.
        pf::Ref<pf::Dictionary> enclosing;
        const VXTableRowGroupArray* groups;
    } cases[] = {
        {"no enclosing set", span, nullptr, &table},
        {"an empty enclosing set", span, pf::Dictionary::create(), &table},
        {"enclosing keys of their own", span, pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}, {"dir", pf::num(1)}}), &table},
        {"an enclosing value over the span's", span, pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}, {"lang", pf::num(8)}}), &table},
        {"enclosing values the span holds already", span, pf::Dictionary::withStringKeys({{"lang", pf::num(7)}}), &table},
        {"one group", span, pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}}), &oneGroup},
        {"no span set", nullptr, pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}}), &table},
        {"an enclosing set naming a group", span,
         pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}, {kInlineTableRowGroupKey, table.back()}}), &table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = pf::AttributedString::create(QStringLiteral("xy"), pf::Dictionary::withStringKeys({{"p-style", pf::num(3)}}));
        auto general = before->mutableCopy();
        // The run starts at 2, after the two plain characters. The enclosing attributes are added
        // from here on, so the text in front keeps its own set.
        const uint64_t start = general->length();
        general->appendAttributedString(
            VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(*c.groups, c.span.get()).get());
        if (c.enclosing)
            general->addAttributesRange(c.enclosing.get(), pf::makeRange(start, general->length() - start));
        // The second way starts from its own copy of the same text, and does in one call what the
        // first does by appending and then adding.
        auto appended = before->mutableCopy();
        VXNewTableRowGroup::appendRunOfRowGroupArraySurroundingAttributesEnclosing(appended.get(), *c.groups, c.span.get(),
                                                                                   c.enclosing.get());
        // An assertion that stops the test, as the loop below uses positions of one text to read
        // the other.
        ASSERT_EQ(appended->string(), general->string());
        // The loop goes from run to run of the expected text. Comparing where each run starts and
        // how long it is also catches runs that were split or joined differently, even if the
        // attributes at each position agree.
        for (uint64_t at = 0; at < general->length();) {
            pf::Range expectedRun, run;
            pf::Dictionary* expected = general->attributesAtIndex(at, &expectedRun);
            pf::Dictionary* got = appended->attributesAtIndex(at, &run);
            EXPECT_EQ(run.location, expectedRun.location) << "at " << at;
            EXPECT_EQ(run.length, expectedRun.length) << "at " << at;
            // The counts must agree before the entries are walked, since the second iterator moves
            // in step with the first and would otherwise run past its end.
            ASSERT_EQ(got->count(), expected->count()) << "at " << at;
            auto theirs = expected->begin();
            for (const auto& entry : *got) {
                EXPECT_TRUE(entry.key->isEqual(theirs->key.get())) << "key order at " << at;
                EXPECT_EQ(entry.value.get(), theirs->value.get()) << "the same value objects at " << at;
                ++theirs;
            }
            at = pf::maxRange(expectedRun);
        }
    }
}
