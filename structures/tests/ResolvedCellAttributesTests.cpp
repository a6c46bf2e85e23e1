// Resolved cell attributes: background colours of alternate rows, the
// borders chosen where cells of two types meet or are set apart by outer
// padding, text attributes along the fallback chain, and rendering text.

#include "structures/testing/TableTestSupport.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "foundation/testing/LogCapture.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"

using namespace tabletest;

namespace {

// Within a test each border gets a width of its own, so the width read back from a cell tells
// which definition won.
pf::Ref<VXCellBorder> borderOfWidth(double width)
{
    return VXCellBorder::cellBorderWithBorderTypeWidthColor(1, width, VXColor::blackColor());
}

pf::Ref<VXBackgroundColor> cellBackgroundOf(double red, double green, double blue)
{
    return VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(red, green, blue, 1));
}

// Adds entries to one cell type's dictionary of the style.
void setTypeAttributes(VXTableStyle* style, VXTableCellType type,
                       std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    // The entries are merged into a copy of whatever the type already has, and the copy is stored
    // under the type's key. Other entries of the type survive, while an entry with the same key is
    // replaced.
    const QString key = VXTableCellTypeKey(type);
    auto* existing = pf::as<pf::Dictionary>(style->attributes()->objectForKey(key));
    auto dictionary = existing ? existing->mutableCopy() : pf::MutableDictionary::create();
    for (const auto& [k, v] : entries)
        dictionary->setObjectForKey(v, k);
    style->attributes()->setObjectForKey(dictionary, key);
}

// A missing border reads as -1, a width no test gives, so an expectation fails with a number
// instead of a null pointer being followed.
double borderWidthOf(const VXCellBorder* border)
{
    return border ? border->width() : -1;
}

// The resolved attributes of the cell at (x, y) of a one-row-per-group table.
pf::Ref<VXResolvedTableCellAttributes> resolvedAt(const VXTableRowGroupArray& table, size_t group, size_t cell)
{
    // The tests call this again after each change of the style or of an override, because they
    // expect the new answer and not the one resolved before.
    return table.at(group)->resolvedAttributesForCellAtIndex(cell);
}

} // namespace

class ResolvedCellAttributesTest : public TableStyleTest {
protected:
    // A definition is built with this style, and the tests go on changing the style afterwards
    // through this reference. They rely on the table seeing those later changes.
    pf::Ref<VXTableStyle> style_ = VXTableStyle::defaultTableStyle();
};

TEST_F(ResolvedCellAttributesTest, AlternateBodyRowsTakeTheAlternateColour)
{
    auto blue = cellBackgroundOf(0, 0, 1), red = cellBackgroundOf(1, 0, 0), own = cellBackgroundOf(0, 1, 0);
    setTypeAttributes(style_.get(), VXTableCellTypeBody, {{"cell-background-color", blue}});
    // With a count of 1, one row in the body colour is followed by one in the alternate colour:
    // body rows 0, 2 and 4 are blue, and 1, 3 and 5 are red.
    style_->attributes()->setObjectForKey(pf::num(1), "alternate-row-count");
    style_->attributes()->setObjectForKey(red, "alternate-row-color");
    auto definition = makeDefinition(style_, 1);
    std::vector<GroupSpecification> groups;
    for (int row = 0; row < 7; ++row)
        groups.push_back({{20}, {{rect(0, 0, 1, 1), "plain"},
                                 {rect(1, 0, 1, 1), "own", nullptr,
                                  pf::Dictionary::withStringKeys({{"cell-background-color", own}})}}});
    auto table = makeTable(definition, {50, 50}, groups);
    // The loop starts at 1 because row 0 is the header row, and the alternation counts from the
    // first body row. Row 1 is body row 0 and blue, row 2 is body row 1 and red.
    for (size_t row = 1; row < 7; ++row) {
        const VXBackgroundColor* expected = (row - 1) % 2 == 0 ? blue.get() : red.get();
        EXPECT_TRUE(pf::isEqual(resolvedAt(table, row, 0)->backgroundColor(), expected)) << "body row " << row - 1;
        // The second column sets its own colour, which has to win on blue and red rows alike.
        EXPECT_TRUE(pf::isEqual(resolvedAt(table, row, 1)->backgroundColor(), own.get()));
    }
    // Every third body row with a count of 2.
    style_->attributes()->setObjectForKey(pf::num(2), "alternate-row-count");
    // With a count of 2 the pattern is blue, blue, red, so rows 3 and 6 are red. Comparing two
    // truth values also checks that rows 1, 2, 4 and 5 are not red.
    for (size_t row = 1; row < 7; ++row)
        EXPECT_EQ(pf::isEqual(resolvedAt(table, row, 0)->backgroundColor(), red.get()), row % 3 == 0) << row;
}

TEST_F(ResolvedCellAttributesTest, APaddingSideOfItsOwnIsOptionalAndItsAbsenceIsNoFault)
{
    // The capture is set up before the table is built, so that lines logged while building count
    // as well as those logged while resolving.
    LogCapture logged;
    auto definition = makeDefinition(style_, 1);
    auto table = makeTable(definition, {50, 50},
                           {{{20}, {{rect(0, 0, 1, 1), "plain"},
                                    {rect(1, 0, 1, 1), "own", nullptr,
                                     pf::Dictionary::withStringKeys({{"inner-padding-top", pf::num(7)}})}}}});
    const auto plain = resolvedAt(table, 0, 0);
    // This general value is what each side without an entry of its own falls back to. It is read
    // from the plain cell and also serves as the expected bottom padding of the other cell.
    const double all = plain->innerPadding();
    for (double side : {plain->innerPaddingInset().top, plain->innerPaddingInset().bottom,
                        plain->innerPaddingInset().leading, plain->innerPaddingInset().trailing})
        EXPECT_EQ(side, all);
    const auto own = resolvedAt(table, 0, 1);
    EXPECT_EQ(own->innerPaddingInset().top, 7);
    EXPECT_EQ(own->innerPaddingInset().bottom, all);
    // Every cell of a table asks: a missing side is not worth a word.
    EXPECT_EQ(logged.lines(), QStringList{}) << logged.lines().join(u'\n').toStdString();
}

TEST_F(ResolvedCellAttributesTest, BordersBetweenTypesFollowTheMoreSpecificDefinition)
{
    // Row 0 is a header row and rows 1 and 2 are body rows, which gives one boundary between two
    // types and one within a type.
    auto definition = makeDefinition(style_, 1);
    auto table = makeTextTable(definition, {{"head"}, {"body"}, {"more"}});

    // Header and body dictionaries both define the boundary: equal strength,
    // the header (the greater type) wins on both sides.
    setTypeAttributes(style_.get(), VXTableCellTypeHeaderRow, {{"cell-border-intertype-horizontal", borderOfWidth(3)}});
    setTypeAttributes(style_.get(), VXTableCellTypeBody, {{"cell-border-intertype-horizontal", borderOfWidth(5)}});
    // The same boundary is asked for from the cell above and from the cell below. Both have to
    // answer 3, or the two neighbours would disagree about the line they share.
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 0, 0)->bottomBorder()), 3);
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 1, 0)->topBorder()), 3);

    // Only the body defines it: it is more specific than the table-wide one.
    auto header = pf::as<pf::Dictionary>(style_->attributes()->objectForKey(VXTableCellTypeKey(8)))->mutableCopy();
    header->removeObjectForKey("cell-border-intertype-horizontal");
    // The entry was removed from a copy, so the style keeps the header's width of 3 until the copy
    // is stored again.
    style_->attributes()->setObjectForKey(header, VXTableCellTypeKey(8));
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 0, 0)->bottomBorder()), 5);
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 1, 0)->topBorder()), 5);

    // Between two body cells the inner border; at the table's edge the outer.
    setTypeAttributes(style_.get(), VXTableCellTypeTable, {{"cell-border-inner-horizontal", borderOfWidth(7)},
                                                           {"cell-border-outer-horizontal", borderOfWidth(9)}});
    // The body's boundary entry of 5 is still in the style, but rows 1 and 2 are of the same type,
    // so the table-wide inner border applies instead.
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 1, 0)->bottomBorder()), 7);
    // The upper edge of row 0 and the lower edge of row 2 have no neighbour, so both take the
    // outer border.
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 0, 0)->topBorder()), 9);
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 2, 0)->bottomBorder()), 9);
    // A border the cell sets itself wins even at the edge.
    cellOf(table, 0, 0)->setOverrideForKey(borderOfWidth(11), QStringLiteral("cell-border-top"));
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 0, 0)->topBorder()), 11);
}

TEST_F(ResolvedCellAttributesTest, OuterPaddingOfANeighbourGivesTheOuterBorder)
{
    setTypeAttributes(style_.get(), VXTableCellTypeTable, {{"cell-border-inner-horizontal", borderOfWidth(7)},
                                                           {"cell-border-outer-horizontal", borderOfWidth(9)}});
    auto definition = makeDefinition(style_);
    auto table = makeTextTable(definition, {{"above"}, {"below"}});
    cellOf(table, 0, 0)->setOverrideForKey(pf::num(3), QStringLiteral("outer-padding-bottom"));
    // The padding is an override of the upper cell; this pass hands the lower cell a hint about
    // it. It has to run after the override is set, and again after each change, as below.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 1, 0)->topBorder()), 9);   // hint 2
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 0, 0)->bottomBorder()), 9);   // its own padding

    // The padding is set to zero rather than removed, which is a case of its own: the lower cell
    // then gets hint 1, and the inner border of 7 comes back in place of the outer one.
    cellOf(table, 0, 0)->setOverrideForKey(pf::num(0), QStringLiteral("outer-padding-bottom"));
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    EXPECT_EQ(borderWidthOf(resolvedAt(table, 1, 0)->topBorder()), 7);   // hint 1: overridden to zero
}

TEST_F(ResolvedCellAttributesTest, CornersTakeTheRowStyleWithTheirOwnOverrides)
{
    auto headerStyle = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Header"));
    setTypeAttributes(style_.get(), VXTableCellTypeHeaderRow,
                      {{kCharacterStyleKey, headerStyle}, {kCharacterMainSizeKey, pf::num(20)}});
    // The leading column sets a size but names no character style, so the corner cell shows
    // separately where its style and where its size come from.
    setTypeAttributes(style_.get(), VXTableCellTypeLeadingColumnHeader, {{kCharacterMainSizeKey, pf::num(30)}});
    // One header row and one leading header column put cell (0, 0) in both. Cells (0, 1) and (1,
    // 0) belong to one of them each, and (1, 1) to neither.
    auto definition = makeDefinition(style_, 1, 0, 1, 0, VXParagraphDirection::rightToLeft());
    auto table = makeTextTable(definition, {{"corner", "head"}, {"lead", "body"}});

    pf::Ref<pf::Dictionary> corner(resolvedAt(table, 0, 0)->characterAttributes());
    EXPECT_EQ(corner->objectForKey(kCharacterStyleKey), headerStyle.get());
    // The corner takes the style object from the header row but the size from the leading column:
    // 30, not the header's 20.
    EXPECT_TRUE(pf::isEqual(corner->objectForKey(kCharacterMainSizeKey), pf::num(30).get()));
    pf::Ref<pf::Dictionary> head(resolvedAt(table, 0, 1)->characterAttributes());
    // This cell lies in the header row alone, so the 30 of the leading column must not reach it.
    EXPECT_TRUE(pf::isEqual(head->objectForKey(kCharacterMainSizeKey), pf::num(20).get()));
    // A body cell falls back to the table-wide style and takes no header override.
    pf::Ref<pf::Dictionary> body(resolvedAt(table, 1, 1)->characterAttributes());
    EXPECT_EQ(body->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(body->objectForKey(kCharacterMainSizeKey), nullptr);
    // Paragraphs take the table's direction.
    EXPECT_EQ(resolvedAt(table, 1, 1)->paragraphAttributes()->objectForKey(xml_direction), VXParagraphDirection::rightToLeft());

    // Without any style dictionary naming a style, the text attributes are empty.
    VXAttributeResolutionArray overridesOnly{pf::Dictionary::withStringKeys({{kCharacterStyleKey, headerStyle}})};
    // The one dictionary in the array does name a character style, but no override keys and no
    // default dictionary are passed, so that name alone must not produce any attributes.
    EXPECT_TRUE(VXResolvedTableCellAttributes::resolveTextAttributesWithStyleKeyOverrideKeysDefaultDictionaryInAttributeResolutionArray(
                    kCharacterStyleKey, {}, nullptr, overridesOnly)
                    ->isEmpty());
}

TEST_F(ResolvedCellAttributesTest, RenderingFillsOnlyRunsWithoutTheirOwnStyle)
{
    auto definition = makeDefinition(style_);
    auto table = makeTextTable(definition, {{"x"}});
    pf::Ref<VXResolvedTableCellAttributes> resolved = resolvedAt(table, 0, 0);
    auto mine = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Mine"));
    auto text = pf::MutableAttributedString::create(QStringLiteral("plain"));
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("styled"),
                                                              pf::Dictionary::withStringKeys({{kCharacterStyleKey, mine}}))
                                     .get());
    // The text now has "plain" at 0 to 4 and "styled" at 5 to 10, so index 0 below tests a run
    // without a style and index 6 a run with one.
    text->appendAttributedString(cellText(QString()).get());

    auto rendered = resolved->renderCellContents(text.get());
    EXPECT_EQ(rendered->attributeAtIndex(kCharacterStyleKey, 0, nullptr), VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(rendered->attributeAtIndex(kCharacterStyleKey, 6, nullptr), mine.get());
    // A run without a style takes the whole set of resolved character attributes, not just the
    // style key.
    for (const auto& entry : *resolved->characterAttributes())
        EXPECT_NE(rendered->attributeAtIndex(pf::stringValue(entry.key.get()), 0, nullptr), nullptr);
    EXPECT_NE(rendered->attributeAtIndex(xml_paragraph_style, 6, nullptr), nullptr);   // paragraphs are filled separately

    auto unrendered = resolved->unrenderCellContents(rendered.get());
    // Taking the rendering back must remove what it added to "plain" and leave the style that
    // "styled" brought along, so the result is compared with the text as it was before.
    EXPECT_TRUE(unrendered->isEqualToAttributedString(text.get()));

    // The seventeen cell attributes, with defaults where nothing resolves.
    pf::Ref<pf::Dictionary> all = resolved->attributes();
    EXPECT_EQ(all->count(), 17u);
    // Four values are combined in the set and two borders come back, so callers cannot count on
    // one border for each value they pass.
    EXPECT_EQ(resolved->bordersInSet(VXCellSideTop | VXCellSideAscendingDiagonal | 16 | 32).size(), 2u);
    // A lower bound is checked here, not an exact width: whatever border resolves, the bleed must
    // not fall under half a unit.
    EXPECT_GE(resolved->leadingBleed(), 0.5);
}
