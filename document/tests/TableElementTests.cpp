// The "table" element of the text XML: tables written with their cells
// rendered and read back as they were, tables repaired on reading, and
// tables whose formulas are worked out as they are read.

#include "structures/testing/TableTestSupport.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXBookmark.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "document/format/VXTarsinXMLTableBuilder.h"
#include "structures/tables/VXTableStyleResolutions.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

using namespace tabletest;

namespace {

// The comma expression gives the registration call a value to store, so it runs while the
// program's static objects are initialised, ahead of the test bodies. Reading and writing below
// then find the format registered without a call in each test.
[[maybe_unused]] const bool tableElementFormatRegistered = (VXTarsinDocumentFormat::registerShared(), true);

// Writes the children of a "table" element for a table's row groups, as the
// text encoder does inside the element.
class TableElementWriter : public pf::Object, public VXXMLCoding {
public:
    // Takes the row groups by value and moves them in, so the writer has an array of its own.
    // Encoding happens later, when the archive reaches this object inside the root dictionary, and
    // by then the caller's array need not exist.
    explicit TableElementWriter(VXTableRowGroupArray rowGroups) : rowGroups_(std::move(rowGroups)) {}
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override { VXTarsinXMLEncodeTable(rowGroups_, encoder); }
    const char* className() const override { return "TableElementWriter"; }

private:
    VXTableRowGroupArray rowGroups_;
};

// Puts a writer in the root dictionary where a table would stand. The archive opens an element
// named after the key and lets the writer fill it, which gives the same "table" element that
// readTableElement takes apart again.
QString tableElementXML(const VXTableRowGroupArray& table)
{
    return tableArchiveXML(pf::Dictionary::withStringKeys({{"table", pf::make<TableElementWriter>(table)}}).get());
}

// Registers the table builder for the key "table", whose result is an array of row groups. A root
// that could not be built gives the same empty array as a table without rows, so callers check the
// size before they index into the result.
VXTableRowGroupArray readTableElement(const QString& xml)
{
    VXTableRowGroupArray groups;
    auto root = tableUnarchivedXML(xml, {{"table", VXTarsinXMLTableBuilder::create()}});
    if (auto* array = root ? pf::as<pf::Array>(root->objectForKey("table")) : nullptr)
        for (const auto& member : *array)
            groups.emplace_back(pf::as<VXNewTableRowGroup>(member));
    return groups;
}

// Compares table by table and row group by row group. The size check is fatal because the loop
// indexes both arrays with one counter. It ends only this helper, though: a calling test goes on
// after it.
void expectTablesDeeplyEqual(const VXTableRowGroupArray& read, const VXTableRowGroupArray& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i]->isDeeplyEqualIgnoreStyleIDs(written[i].get(), false))
            << "row group " << i << ":\n" << read[i]->description().toStdString() << "\nwritten:\n"
            << written[i]->description().toStdString();
        // Compares the objects themselves, not their contents: a reader that gave each row group
        // an equal definition of its own would fail here. For the first row group the check
        // compares it with itself, so it tells something from the second one on.
        EXPECT_EQ(read[i]->tableDefinition(), read[0]->tableDefinition());   // one definition per table
        EXPECT_EQ(read[i]->horizontalMetrics(), read[0]->horizontalMetrics());
    }
}

// Writes the cells of a table's row groups under "cell", through rendered
// copies of each or as the row group writes them without copies.
class TableCellsWriter : public pf::Object, public VXXMLCoding {
public:
    // The flag chooses the route and nothing else. With true the cells are rendered to copies,
    // which are then written; with false the row group writes its rendered form directly. Both
    // routes must give the same text.
    TableCellsWriter(VXTableRowGroupArray rowGroups, bool throughCopies)
        : rowGroups_(std::move(rowGroups)), throughCopies_(throughCopies)
    {
    }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override
    {
        // The table must have at least one row group, since the first one's definition serves for
        // the whole table. Cache and pool are made anew for each encoding and shared by its row
        // groups, so attribute set numbers run on from group to group and start afresh in the next
        // document. That is what lets two documents be compared as text.
        VXTableCellResolutionCache resolutions(rowGroups_.front()->tableDefinition());
        VXCellAttributeSetPool pool;
        for (const auto& group : rowGroups_) {
            if (!throughCopies_) {
                // The row group gets the tag and opens and closes the element of each cell itself,
                // while the route through copies below has to do so by hand. Both must put the
                // same wrapper around a cell.
                group->encodeRenderedCellsWithTag(encoder, QStringLiteral("cell"), &resolutions, &pool);
                continue;
            }
            const pf::Ref<pf::Array> copies = group->renderedCells(&resolutions);
            for (const auto& member : *copies) {
                encoder->startChildWithTag(QStringLiteral("cell"));
                // The pool goes along with each cell, so that a cell whose attributes were met
                // before refers to the set already numbered instead of getting another.
                pf::as<VXNewTableCell>(member)->encodeWithVXXMLCoderSetPool(encoder, &pool);
                encoder->endChild();
            }
        }
    }
    const char* className() const override { return "TableCellsWriter"; }

private:
    VXTableRowGroupArray rowGroups_;
    bool throughCopies_;
};

// Everything but the flag is the same for both routes: the root, the key and the writer class. Any
// difference between two results for one table therefore comes from how its cells were rendered.
QString tableCellsXML(const VXTableRowGroupArray& table, bool throughCopies)
{
    return tableArchiveXML(pf::Dictionary::withStringKeys({{"cells", pf::make<TableCellsWriter>(table, throughCopies)}}).get());
}

// Green, blue and alpha are fixed, so two backgrounds from here differ exactly when their red
// values do. The tests use this to give a style, a definition and a cell colours that can be told
// apart.
pf::Ref<VXBackgroundColor> tableBackground(double red)
{
    return VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(red, 0.5, 0.25, 1));
}

} // namespace

class TableElementTest : public TableStyleTest {
protected:
    // The test framework makes a new fixture for each test, so each starts from a style of its
    // own. Several tests change this style's attributes in place, which relies on
    // defaultTableStyle() returning a separate object on each call; the last test asserts that it
    // does.
    pf::Ref<VXTableStyle> style_ = VXTableStyle::defaultTableStyle();
};

TEST_F(TableElementTest, TablesRoundTripWithTheirNames)
{
    // The four counts are all 1 and the direction is right to left, so these values have to pass
    // through the XML; the header row count and the direction are also looked for by name below.
    auto definition = makeDefinition(style_, 1, 1, 1, 1, VXParagraphDirection::rightToLeft());
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    // These attributes go to the definition and not to the style, so the round trip also covers
    // styling that a table holds beside its style.
    definition->addStylingAttributes(pf::Dictionary::withStringKeys({{"alternate-row-count", pf::num(1)},
                                                                     {"alternate-row-color", tableBackground(0.9)}})
                                         .get());
    auto sized = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(18)}});
    auto styledText = pf::MutableAttributedString::create(QStringLiteral("plain "));
    styledText->appendAttributedString(pf::AttributedString::create(QString::fromUtf8("גדול"), sized).get());
    styledText->appendAttributedString(cellText(QString()).get());
    // Rectangles count rows from the top of their own row group, so both groups start at y 0. The
    // cells cover their groups exactly: 2 + 2 + 1 + 1 + 1 + 1 = 8 squares of 4 by 2, and 3 + 3 + 1
    // + 1 + 2 + 2 = 12 of 4 by 3. With a square left open, the reader would add a filler cell and
    // the tables would no longer match.
    auto table = makeTable(definition, {40.5, 60, 30, 25},
                           {{{20, 22},
                             {{rect(0, 0, 1, 2), "corner"}, {rect(1, 0, 2, 1), "head", nullptr,
                                                              pf::Dictionary::withStringKeys({{"inner_padding", pf::num(6)}})},
                              {rect(3, 0, 1, 1), "end"}, {rect(1, 1, 1, 1), "", styledText},
                              {rect(2, 1, 1, 1), "shaded", nullptr,
                               pf::Dictionary::withStringKeys({{"cell-background-color", tableBackground(0.1)}})},
                              {rect(3, 1, 1, 1), "4"}}},
                            {{18, 30, 12},
                             {{rect(0, 0, 1, 3), "lead"}, {rect(1, 0, 3, 1), "wide"}, {rect(1, 1, 1, 1), "a"},
                              {rect(2, 1, 1, 1), "b"}, {rect(3, 1, 1, 2), "tall"}, {rect(1, 2, 2, 1), "foot"}}}});
    table[0]->horizontalMetrics()->setLeadingSpace(12);
    table[0]->horizontalMetrics()->setLeadingOverrideBleed(1.5);
    table[0]->horizontalMetrics()->setTrailingOverrideBleed(0.5);

    // Looking for the names in the text is needed beside the round trip: a name changed alike in
    // writer and reader would still read back, but files written earlier would not. The cell
    // fragment is that of "corner", one column wide and two rows high, and the padding of 6 is the
    // one "head" overrides.
    const QString xml = tableElementXML(table);
    for (const char* name : {"<identification value=", "<attributes>", "<table-style>tas-0</table-style>",
                             "<direction value='rtl'/>", "<header-row-count value='1'/>",
                             "<repeating-header-mode value='all'/>", "<column-widths><column-width value='40.5'/>",
                             "<leading-space value='12'/>", "<rows><row-group><row-heights><row-height",
                             "<cell v='2'><grid-rect x='0' y='0' w='1' h='2'/><contents>", "<attributes>ca-",
                             "<cell-attributes ref='ca-0'>", "<padding value='6'/>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(name))) << name << "\n" << xml.toStdString();
    // Cells that resolve alike share one pooled attribute set.
    EXPECT_LT(xml.count(QStringLiteral("<cell-attributes ref=")), 12);

    expectTablesDeeplyEqual(readTableElement(xml), table);
}

TEST_F(TableElementTest, OuterPaddingsAndTheBordersTheyChooseRoundTrip)
{
    // This is a reference to the style's own attributes, so what is stored through it below
    // changes the style that the definition is made with.
    auto& common = *style_->attributes();
    // The entry for this type is copied, given the new border and stored back, so its other
    // attributes stay as they were, among them the inner border that is fetched from it further
    // down.
    auto tableWide = pf::as<pf::Dictionary>(common.objectForKey(VXTableCellTypeKey(2)))->mutableCopy();
    tableWide->setObjectForKey(VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 3, VXColor::blackColor()),
                            "cell-border-outer-horizontal");
    common.setObjectForKey(tableWide, VXTableCellTypeKey(2));
    auto definition = makeDefinition(style_);
    // The cell above sets itself apart, so the one below takes the outer
    // border on its top side without overriding it; the third cell sets an
    // inner-looking border of its own where the outer one would be.
    auto inner = pf::as<VXCellBorder>(pf::as<pf::Dictionary>(common.objectForKey(VXTableCellTypeKey(2)))->objectForKey("cell-border-inner-horizontal"));
    // One column and three row groups of one row each, so neighbouring cells lie in different row
    // groups. Whether "below" shows an outer border on top depends on the padding of "apart" in
    // the group before it, which a row group cannot tell from its own cells.
    auto table = makeTable(definition, {50},
                           {{{20}, {{rect(0, 0, 1, 1), "apart", nullptr, pf::Dictionary::withStringKeys({{"outer-padding-bottom", pf::num(3)}})}}},
                            {{20}, {{rect(0, 0, 1, 1), "below", nullptr, pf::Dictionary::withStringKeys({{"outer-padding-bottom", pf::num(2)}})}}},
                            {{20}, {{rect(0, 0, 1, 1), "own", nullptr,
                                     pf::Dictionary::withStringKeys({{"cell-border-top", pf::Ref<pf::Object>(inner)}})}}}});
    // This passes what a cell's padding means for its neighbour across the row groups. It has to
    // run before borders are resolved, as the second cell gets its top border through it.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
    // The width of 3 is that of the outer border stored in the style above; that the padding of
    // "apart" is also 3 is a coincidence. The check is fatal because the same check after reading
    // would prove nothing if the table did not start out this way.
    ASSERT_EQ(table[1]->resolvedAttributesForCellAtIndex(0)->topBorder()->width(), 3);

    VXTableRowGroupArray read = readTableElement(tableElementXML(table));
    expectTablesDeeplyEqual(read, table);
    // The test does not process the padding hints of the table it has read. For the width to be 3
    // again, the reader must have left the row groups with their hints in place.
    EXPECT_EQ(read[1]->resolvedAttributesForCellAtIndex(0)->topBorder()->width(), 3);
    // The border read is another object than the one written, so it is compared by content.
    EXPECT_TRUE(pf::isEqual(read[2]->resolvedAttributesForCellAtIndex(0)->topBorder(), inner));

    // Side by side, a cell that sets itself apart and one that does not:
    // each shows the borders its own paddings choose, in either order.
    auto apart = pf::Dictionary::withStringKeys({{"outer-padding-bottom", pf::num(3)}});
    // Each order is written and read as a table of its own. A reader that took the borders chosen
    // by one cell for its neighbour in the same row could be right in one order by chance, but not
    // in both.
    for (bool apartFirst : {true, false}) {
        auto sideBySide = makeTable(definition, {50, 50},
                                    {{{20}, {{rect(0, 0, 1, 1), "first", nullptr, apartFirst ? apart : nullptr},
                                             {rect(1, 0, 1, 1), "second", nullptr, apartFirst ? nullptr : apart}}},
                                     {{20}, {{rect(0, 0, 2, 1), "below"}}}});
        VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(sideBySide);
        expectTablesDeeplyEqual(readTableElement(tableElementXML(sideBySide)), sideBySide);
    }
}

TEST_F(TableElementTest, CellsBeyondTheStoredWidthsAddColumnsAndHolesAreFilled)
{
    auto definition = makeDefinition(style_);
    // Three widths are stored, but "wide" spans five columns. In the first group "a" leaves four
    // squares open in its row, and the last row has no cell at all; in the second group "b" covers
    // two columns of five.
    auto table = makeTable(definition, {40, 40, 40},
                           {{{20, 20, 20}, {{rect(0, 0, 5, 1), "wide"}, {rect(0, 1, 1, 1), "a"}}},
                            {{20, 20}, {{rect(0, 0, 2, 2), "b"}}}});
    VXTableRowGroupArray read = readTableElement(tableElementXML(table));
    ASSERT_EQ(read.size(), 2u);
    // The stored widths stay as they are, and each of the two columns added for "wide" gets a
    // width of 2.
    EXPECT_EQ(read[0]->horizontalMetrics()->columnWidthValues(), (std::vector<double>{40, 40, 40, 2, 2}));
    // Offsets count the rows of the groups before: 0 for the first and 3 for the second. Both
    // groups give the same total of 3 + 2 = 5 rows.
    EXPECT_EQ(read[0]->rowOffset(), 0u);
    EXPECT_EQ(read[1]->rowOffset(), 3u);
    EXPECT_EQ(read[0]->tableRowCount(), 5u);
    EXPECT_EQ(read[1]->tableRowCount(), 5u);
    for (const auto& group : read) {
        // Each group is laid out alone, so a hole in one cannot be hidden by the other. The second
        // group must be five columns wide too, although its own cell ends after two: the columns
        // added for the first group count for the whole table.
        auto grid = VXNewTableRowGroup::cellGridWithRowGroupArray({group});
        EXPECT_EQ(grid->gridSize().width, 5);
        EXPECT_TRUE(grid->allNilRects().empty());
    }
    // A hole is filled with one cell as large as the open area, not with one per square: two cells
    // written and two added make four, where single squares would have made 2 + 4 + 5 = 11.
    EXPECT_EQ(read[0]->cellCount(), 4u);   // wide, a, and the holes (1..4, 1) and (0..4, 2)
}

TEST_F(TableElementTest, HostileCellsAndEmptyTablesDoNotBreakTheReader)
{
    // A table with columns but no rows reads as no row groups at all, and not as one empty row
    // group.
    auto read = readTableElement(archiveWithRootForTables(QStringLiteral("<table><column-widths><column-width value='10'/></column-widths></table>")));
    EXPECT_TRUE(read.empty());

    // Cells with negative or empty rectangles go; a span beyond the column
    // limit is cut to it instead of adding columns without end.
    const QString rows = QStringLiteral(
        "<rows><row-group><row-heights><row-height value='20'/></row-heights><cells>"
        "<cell v='2'><grid-rect x='-1' y='0' w='1' h='1'/></cell>"
        "<cell v='2'><grid-rect x='0' y='0' w='0' h='1'/></cell>"
        "<cell v='2'><grid-rect x='1' y='0' w='2147483647' h='1'/></cell>"
        "<cell v='2'><grid-rect x='0' y='0' w='1' h='2147483647'/></cell>"
        "<cell v='2'><grid-rect x='2147483647' y='2147483647' w='2147483647' h='2147483647'/></cell>"
        "</cells></row-group></rows>");
    // The largest spans are 2147483647, the top of the signed 32-bit range, and one starts at x 1,
    // so its far edge of 1 + 2147483647 no longer fits that range. The fifth cell has such values
    // in every field. One column width and one row height are stored.
    read = readTableElement(archiveWithRootForTables(QStringLiteral("<table><column-widths><column-width value='10'/></column-widths>") + rows +
                                                     QStringLiteral("</table>")));
    ASSERT_EQ(read.size(), 1u);
    // The span that starts at x 1 forces columns to be added to the single stored one, and adding
    // stops exactly at the reader's limit.
    EXPECT_EQ(read[0]->horizontalMetrics()->columnCount(), uint64_t(VXTableReaderColumnLimit));
    auto grid = VXNewTableRowGroup::cellGridWithRowGroupArray(read);
    // Even with most of its cells dropped or cut, the row group must come out fully covered.
    EXPECT_TRUE(grid->allNilRects().empty());
    EXPECT_EQ(read[0]->tableDefinition()->tableStyle() != nullptr, true);   // no attributes: a default style
}

TEST_F(TableElementTest, CellRectanglesReadAsTheGridRectangleHelperReadsThem)
{
    // Digits as files hold them, and what the plain digits' shortcut must
    // hand on: signs, spaces, other characters, other digits and values
    // past 32 bits. Each value stands in every field in turn.
    const char* values[] = {"7", "0012", "123456789", "1234567890", "99999999999", "+4", "-3", " 5", "6 ", "8x", "", "\u0663"};
    const char* fields[] = {"x", "y", "w", "h"};
    // Twelve values in four fields make 48 elements. The long numbers stand on either side of the
    // 32-bit limit: 1234567890 still fits, with ten digits, while 99999999999 does not.
    for (const char* value : values)
        for (int field = 0; field < 4; ++field) {
            QString element = QStringLiteral("<cell v='2'><grid-rect");
            auto stored = pf::MutableDictionary::create();
            for (int f = 0; f < 4; ++f) {
                // The fields not under test hold 1, 2, 3 and 4 for x, y, w and h, so each is valid
                // and differs from the others. With "7" in w the element reads x='1' y='2' w='7'
                // h='4', and a value put into the wrong field would show.
                const QString text = f == field ? QString::fromUtf8(value) : QString::number(f + 1);
                element += QStringLiteral(" %1='%2'").arg(QLatin1String(fields[f]), text);
                // The same texts go into a dictionary, from which the helper makes the expected
                // rectangle. The test thus fixes no result of its own for a text such as "8x"; it
                // asks that both ways agree on it.
                stored->setObjectForKey(pf::str(text), QLatin1String(fields[f]));
            }
            element += QStringLiteral("/></cell>");
            // The cell is read by its own builder, outside a table. Inside one, the table reader's
            // repairs would drop cells with negative or empty rectangles before they could be
            // compared.
            auto root = tableUnarchivedXML(archiveWithRootForTables(element), {{"cell", VXNewTableCell::xmlBuilder()}});
            auto* cell = root ? pf::as<VXNewTableCell>(root->objectForKey("cell")) : nullptr;
            // Malformed numbers must still give a cell: the rectangle may be odd, but it has to be
            // there to compare.
            ASSERT_NE(cell, nullptr) << element.toStdString();
            EXPECT_TRUE(VXGridRectsEqual(cell->gridRect(), VXGridRectFromDictionary(stored.get()))) << element.toStdString();
        }
}

TEST_F(TableElementTest, TablesWithoutAttributesTakeTheContextsDefaultStyle)
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    auto existing = VXTableStyle::defaultTableStyle();
    set->tableStylesArray()->addStyle(existing.get());
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    // The scope has to be a named variable that lives until the table is read, since the
    // environment counts as the current context only as long as the scope exists.
    VXStyleContextOverrideScope scope(environment.get());
    // The dictionary is handed to the builder directly, without XML. It holds column widths and
    // one row height but neither attributes nor cells, so nothing in it names a style.
    auto read = VXTarsinXMLTableBuilder::rowGroupsWithTableDictionary(pf::Dictionary::withStringKeys({
        {"column-widths", VXTableFloatArray({30})},
        {"rows", pf::Array::withObjects({pf::Dictionary::withStringKeys({{"row-heights", VXTableFloatArray({20})}})})},
    }).get());
    ASSERT_EQ(read.size(), 1u);
    // Compares pointers: the table must take the very style in the set, and an equal default style
    // made on the spot would fail.
    EXPECT_EQ(read[0]->tableDefinition()->tableStyle(), existing.get());
}

TEST_F(TableElementTest, FormulasAreWorkedOutAsTablesAreRead)
{
    auto cell = [](int64_t y, const pf::Ref<pf::AttributedString>& text) {
        return VXNewTableCell::initWithGridRectContentsOverrides(rect(0, y, 1, 1), text.get(), nullptr);
    };
    // The parentheses around rows and 20 matter: they make as many heights of 20 as there are
    // rows, where braces would mean a list of two numbers.
    auto rowGroup = [](const std::vector<pf::Ref<VXNewTableCell>>& cells, size_t rows) {
        auto array = pf::MutableArray::create();
        for (const auto& c : cells)
            array->addObject(c);
        return pf::Dictionary::withStringKeys({{"row-heights", VXTableFloatArray(std::vector<double>(rows, 20))}, {"cells", array}});
    };
    // The formula stands in the second row group and sums cells of the first, so it can be worked
    // out only once the row groups are put together as one table.
    auto withFormulas = VXTarsinXMLTableBuilder::rowGroupsWithTableDictionary(pf::Dictionary::withStringKeys({
        {"column-widths", VXTableFloatArray({30})},
        {"rows", pf::Array::withObjects({rowGroup({cell(0, cellText("2")), cell(1, cellText("5"))}, 2),
                                         rowGroup({cell(0, formulaText(VXTableFormula::tableFormulatWithCode("SUM(col_all)*2")))}, 1)})},
    }).get());
    ASSERT_EQ(withFormulas.size(), 2u);
    EXPECT_TRUE(withFormulas[0]->tableDefinition()->containsFormulas());
    // The column holds 2 and 5 above the formula: (2 + 5) * 2 = 14. The formula's own cell does
    // not count in the sum.
    EXPECT_EQ(formulaOf(cellOf(withFormulas, 1, 0))->value(), 14);

    auto without = VXTarsinXMLTableBuilder::rowGroupsWithTableDictionary(pf::Dictionary::withStringKeys({
        {"column-widths", VXTableFloatArray({30})},
        {"rows", pf::Array::withObjects({rowGroup({cell(0, cellText("2"))}, 1)})},
    }).get());
    // The flag has to follow from the cells that were read: the same kind of table without a
    // formula must leave it unset.
    EXPECT_FALSE(without[0]->tableDefinition()->containsFormulas());
}

TEST_F(TableElementTest, SharedResolutionsRenderAndUnrenderAsEachCellResolvedAlone)
{
    // Cell types of every kind, alternate rows, a style that differs by
    // type, and cells with overrides of their own (paddings among them, which
    // change the borders they show).
    auto setForType = [&](VXTableCellType type, const char* key, const pf::Ref<pf::Object>& value) {
        // A type may have no entry yet, in which case a new dictionary is started. An existing one
        // is copied and not changed in place, so its other keys are kept and another holder of the
        // same dictionary is not affected.
        auto* existing = pf::as<pf::Dictionary>(style_->attributes()->objectForKey(VXTableCellTypeKey(type)));
        auto changed = existing ? existing->mutableCopy() : pf::MutableDictionary::create();
        changed->setObjectForKey(value, key);
        style_->attributes()->setObjectForKey(changed, VXTableCellTypeKey(type));
    };
    setForType(VXTableCellTypeHeaderRow, "cell-background-color", tableBackground(0.7));
    setForType(VXTableCellTypeLeadingColumn, "inner_padding", pf::num(9));
    auto definition = makeDefinition(style_, 1, 1, 1, 1, VXParagraphDirection::rightToLeft());
    definition->addStylingAttributes(pf::Dictionary::withStringKeys({{"alternate-row-count", pf::num(1)},
                                                                     {"alternate-row-color", tableBackground(0.3)}})
                                         .get());
    auto sized = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(15)}});
    auto styledText = pf::MutableAttributedString::create(QStringLiteral("x "));
    styledText->appendAttributedString(pf::AttributedString::create(QString::fromUtf8("ܫ"), sized).get());
    styledText->appendAttributedString(cellText(QString()).get());
    std::vector<GroupSpecification> groups;
    // Twelve row groups of one row and eight columns give 96 cells, enough for many of them to
    // stand in like places. Single-row groups also make the shared cache serve across row groups
    // and not just inside one.
    for (int64_t y = 0; y < 12; ++y) {
        GroupSpecification g{{20}, {}};
        for (int64_t x = 0; x < 8; ++x) {
            pf::Ref<pf::Dictionary> overrides;
            if (x == 2 && y == 3)
                overrides = pf::Dictionary::withStringKeys({{"outer-padding-bottom", pf::num(4)}, {"inner_padding", pf::num(5)}});
            else if (x == 3 && y == 2)
                overrides = pf::Dictionary::withStringKeys({{"cell-background-color", tableBackground(0.1)}});
            g.cells.push_back({rect(x, 0, 1, 1), QString::number(x * 10 + y), x == 1 && y == 4 ? styledText : nullptr, overrides});
        }
        groups.push_back(g);
    }
    VXTableRowGroupArray table = makeTable(definition, std::vector<double>(8, 30), groups);
    // Has to come before rendering, since the borders a rendered cell gets depend on the paddings
    // of its neighbours.
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);

    // Two rendered copies, as a file holds them, unrendered each way.
    auto renderedCopy = [&]() {
        // The copies keep the definition, metrics, heights and offsets of the table and differ in
        // holding rendered cells. The row groups are new, so their padding hints are worked out
        // again before they are handed back.
        VXTableRowGroupArray copy;
        for (const auto& group : table)
            copy.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
                definition, group->horizontalMetrics(), group->rowHeights(), group->renderedCells().get(),
                group->rowOffset(), group->tableRowCount()));
        VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(copy);
        return copy;
    };
    // Two copies are needed because unrendering changes a row group in place. The first is
    // unrendered without a cache and serves as the measure for the second.
    VXTableRowGroupArray alone = renderedCopy();
    VXTableRowGroupArray shared = renderedCopy();
    VXTableCellResolutionCache cache(definition.get());
    // One cache serves all rows of the shared copy, so a resolution made for one row is open to
    // the next. A cache that confused two kinds of cell would show up as a difference from the
    // copy resolved alone.
    for (size_t i = 0; i < table.size(); ++i) {
        alone[i]->unrenderCells();
        shared[i]->unrenderCells(&cache);
    }
    for (size_t i = 0; i < table.size(); ++i)
        for (uint64_t c = 0; c < table[i]->cellCount(); ++c)
            EXPECT_TRUE(shared[i]->cellAtIndex(c)->isDeeplyEqualIgnoreStyleIDs(alone[i]->cellAtIndex(c), false))
                << "cell " << c << " of row " << i << ":\n" << shared[i]->cellAtIndex(c)->description().toStdString()
                << "\nresolved alone:\n" << alone[i]->cellAtIndex(c)->description().toStdString();
    // The bound is half the number of cells: 96 cells must need fewer than 48 resolutions. Without
    // it the test would also pass with a cache that shares nothing.
    EXPECT_LT(cache.resolutionCount(), 12u * 8 / 2);   // cells that stand alike share one

    // Writing: the rendered copies made with shared resolutions are those
    // each cell renders alone.
    VXTableCellResolutionCache writing(definition.get());
    // Rendering starts with an empty cache of its own, so it does not profit from what unrendering
    // resolved before.
    for (size_t i = 0; i < table.size(); ++i) {
        pf::Ref<pf::Array> plain = table[i]->renderedCells();
        pf::Ref<pf::Array> cached = table[i]->renderedCells(&writing);
        ASSERT_EQ(cached->count(), plain->count());
        for (uint64_t c = 0; c < plain->count(); ++c)
            EXPECT_TRUE(pf::as<VXNewTableCell>(cached->objectAtIndex(c))->isDeeplyEqualIgnoreStyleIDs(plain->objectAtIndex(c), false))
                << "cell " << c << " of row " << i;
    }
    expectTablesDeeplyEqual(readTableElement(tableElementXML(table)), table);
}

// Cells are written without rendered copies: those whose runs name their
// styles with their own text, those whose runs lack them with the sets the
// rendering memo gives their runs. Beside them stand cells that rendering
// changes in part, cells with overrides of their own (copied as before) and,
// in the last column, texts whose runs lack their styles and hold more than
// one paragraph, tabs and breaks, runs that render alike, a comment's
// markers, and an object (its text is rendered before it is written).
TEST_F(TableElementTest, CellsAreWrittenAsTheirRenderedCopiesWouldBe)
{
    auto styled = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
         {xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())}});
    // Its second paragraph lacks the styles: rendering gives it a direction.
    auto partly = pf::MutableAttributedString::create(QStringLiteral("named\r"), styled.get());
    // The carriage return ends the first paragraph, so the cell holds one paragraph whose run
    // names its styles and one whose run names none. The cell as a whole is neither of the two
    // plain cases.
    partly->appendAttributedString(cellText(QStringLiteral("plain")).get());

    // A style that gives every cell's characters a size of their own, so
    // that rendering shows in the characters' overrides.
    auto attributes = VXTableStyle::defaultAttributesWithCharacterStyleParagraphStyle(
                          VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle())
                          ->mutableCopy();
    const QString common = allCellTypeAttributeKeys()[0];
    // The entry is copied, given a size of 15 and stored back under the same key, with its other
    // attributes kept. The size comes back as "main-font-size" in the text checked at the end.
    auto sized = pf::as<pf::Dictionary>(attributes->objectForKey(common))->mutableCopy();
    sized->setObjectForKey(pf::num(15), kCharacterMainSizeKey);
    attributes->setObjectForKey(sized->moveToDictionary(), common);
    auto definition = makeDefinition(VXTableStyle::initWithNameStyleIDAttributesTemplates(
                                          QStringLiteral("Sized"), VXTableStyle::generateUniqueStyleID(), attributes.get(), nullptr),
                                      1);
    // Four columns and five rows. The loops below build the table from this same size, so the
    // place resolved next is judged in the grid that the cell really ends up in.
    const VXGridSize size{4, 5};
    // What the style gives a body cell's characters, less the style itself:
    // a run holding that renders as a run holding nothing does.
    auto body = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        definition->cellTypeRecordForCellGridRectInGridSize(rect(3, 1, 1, 1), size), nullptr, 0, definition.get());
    // The place resolved is column 3, row 1, just where the text built from it is put, as the
    // second entry of the last column. Row 0 is the header row and could resolve differently.
    // Without the character style the run still lacks a style, yet holds what rendering would give
    // it.
    auto alike = body->characterAttributes()->mutableCopy();
    alike->removeObjectForKey(kCharacterStyleKey);
    // Three runs that differ before rendering: one bare, one holding the style's own values, and
    // one of size 30. The first two become alike when rendered and the third does not, so both
    // routes must treat the runs as they are after rendering.
    auto rendersAlike = pf::MutableAttributedString::create(QStringLiteral("one "));
    rendersAlike->appendAttributedString(pf::AttributedString::create(QStringLiteral("two "), alike->moveToDictionary()).get());
    rendersAlike->appendAttributedString(cellText(QStringLiteral("three"),
                                                  pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(30)}})).get());
    auto commented = pf::MutableAttributedString::create(QStringLiteral("see "));
    commented->appendAttributedString(pf::AttributedString::create(
        QStringLiteral("this"), pf::Dictionary::withStringKeys({{kAnnotationsKey, pf::Set::withObjects({VXAnnotation::initWithAuthorTimeStampContent(
                                                                    nullptr, 3.5, cellText(QStringLiteral("why")).get())})}})).get());
    commented->appendAttributedString(cellText(QStringLiteral(" now")).get());
    auto marked = pf::MutableAttributedString::create(QStringLiteral("at "));
    marked->appendAttributedString(pf::AttributedString::create(
        QString(QChar(0xF6FB)), pf::Dictionary::withStringKeys({{kInlineBookmarkKey, VXBookmark::bookmarkWithTargetID(QStringLiteral("b1"))}})).get());
    marked->appendAttributedString(cellText(QStringLiteral(" here")).get());
    // A hidden insertion's characters are written expanded.
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(QStringLiteral("Noa"),
                                                                         VXAuthorColor::authorColorWithValue(2), 3, true);
    auto hiddenInsertion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, author.get(), 20, true,
        pf::AttributedString::create(QStringLiteral("gone")).get(), nullptr);
    auto hidden = pf::MutableAttributedString::create(QStringLiteral("was "));
    // The text holds a single character in place of the insertion, whose contents "gone" are kept
    // in the attribute. That the word appears in the XML shows that the contents were written out.
    hidden->appendAttributedString(pf::AttributedString::create(
        QString(QChar(0xF40E)), pf::Dictionary::withStringKeys({{kCharacterInsertionKey, hiddenInsertion}})).get());
    hidden->appendAttributedString(cellText(QStringLiteral(" here")).get());
    // The position here is the row the text goes to, so the list needs one entry for each of the
    // five rows. The first lands in the header row, the others in body rows.
    const pf::Ref<pf::AttributedString> unstyled[] = {
        cellText(QString::fromUtf8("a\tb\u2028c\rשלום\rd")), rendersAlike, commented, marked, hidden};

    std::vector<GroupSpecification> groups;
    for (int64_t y = 0; y < size.height; ++y) {
        GroupSpecification g{{20}, {}};
        for (int64_t x = 0; x < size.width; ++x) {
            const QString text = QString::number(x * 10 + y);
            // The column decides the kind of text: column 0 names its styles, column 1 lacks them,
            // and the other columns start without contents of their own. Column 3 then takes the
            // special texts, and column 2 keeps the plain text but for row 3.
            pf::Ref<pf::AttributedString> contents = x == 0 ? cellText(text, styled) : x == 1 ? cellText(text) : nullptr;
            if (x == 2 && y == 3)
                contents = partly;
            if (x == 3)
                contents = unstyled[y];
            pf::Ref<pf::Dictionary> overrides;
            if (x == 2 && y == 1)
                overrides = pf::Dictionary::withStringKeys({{"cell-background-color", tableBackground(0.1)}});
            g.cells.push_back({rect(x, 0, 1, 1), text, contents, overrides});
        }
        groups.push_back(g);
    }
    VXTableRowGroupArray table = makeTable(definition, std::vector<double>(size_t(size.width), 30), groups);
    const QString copied = tableCellsXML(table, true);
    // Equality as text is stricter than equality of the cells read back: it also covers the order
    // of elements, how runs are divided and the numbers of the attribute sets. Both routes must
    // therefore ask the pool for sets in the same order.
    EXPECT_EQ(tableCellsXML(table, false), copied);
    // What the last column shows when it is written right.
    for (const char* shown : {"<tab/>", "<line-break/>", "<annotation-start-marker", "<annotation-end-marker",
                              "<bookmark", "<main-font-size value='15'/>", ">gone<"})
        EXPECT_TRUE(copied.contains(QString::fromUtf8(shown))) << shown;
    // Every cell names the set its place resolves to; the one with overrides
    // has a set of its own.
    EXPECT_EQ(copied.count(QStringLiteral("</contents><attributes>ca-")), 20) << copied.toStdString();
    // Of the 20 cells only the one at column 2, row 1 has overrides, so its set is named once.
    EXPECT_EQ(copied.count(QStringLiteral("<attributes>ca-2</attributes>")), 1) << copied.toStdString();
}

TEST_F(TableElementTest, CopiesOfAStyleShareResolutionsOnlyWhileTheyHoldTheSameAttributes)
{
    // Each table may hold a copy of the style of its own, under another
    // identifier; a copy given another alternate colour must not take the
    // others' resolutions.
    style_->attributes()->setObjectForKey(pf::num(1), "alternate-row-count");
    style_->attributes()->setObjectForKey(tableBackground(0.6), "alternate-row-color");
    // The copies are made after the alternate colour is set, so they start with the same
    // attributes as the original. Only the line that recolours one of them makes a difference.
    auto copy = pf::dynamicCast<VXTableStyle>(style_->copyStyle(true));
    auto changed = pf::dynamicCast<VXTableStyle>(style_->copyStyle(true));
    ASSERT_TRUE(copy && changed);
    changed->attributes()->setObjectForKey(tableBackground(0.2), "alternate-row-color");
    // The recoloured style comes last, when the shared store already holds the resolutions of the
    // other two that it could take by mistake.
    const pf::Ref<VXNewTableDefinition> definitions[] = {makeDefinition(style_, 1), makeDefinition(copy, 1),
                                                         makeDefinition(changed, 1)};
    const std::vector<std::vector<QString>> rows = {{"h1", "h2"}, {"a", "b"}, {"c", "d"}, {"e", "f"}};
    VXTableStyleResolutions writing;
    for (const auto& definition : definitions) {
        // Each table has a cache of its own, tied to its definition and backed by the common
        // store. The caches get a pointer to the store, which is declared outside the loop and so
        // outlives them.
        VXTableCellResolutionCache cache(definition.get(), &writing);
        for (const auto& group : makeTextTable(definition, rows)) {
            pf::Ref<pf::Array> alone = group->renderedCells();
            pf::Ref<pf::Array> shared = group->renderedCells(&cache);
            for (uint64_t c = 0; c < alone->count(); ++c)
                EXPECT_TRUE(pf::as<VXNewTableCell>(shared->objectAtIndex(c))->isDeeplyEqualIgnoreStyleIDs(alone->objectAtIndex(c), false))
                    << "cell " << c << " of a table of style " << definition->tableStyle()->styleID().toStdString();
        }
    }
    // Compares the resolution objects themselves: the original and its true copy lead to one
    // object despite their different identifiers, the recoloured copy to another.
    EXPECT_EQ(writing.resolutionsFor(definitions[0].get()), writing.resolutionsFor(definitions[1].get()));
    EXPECT_NE(writing.resolutionsFor(definitions[0].get()), writing.resolutionsFor(definitions[2].get()));
}

TEST_F(TableElementTest, TablesOfOneStyleShareResolutionsUnlessTheirDefinitionsStyleThemselves)
{
    // Alternate rows of the style's colour; one definition takes a colour
    // of its own, another a second header row.
    style_->attributes()->setObjectForKey(pf::num(1), "alternate-row-count");
    style_->attributes()->setObjectForKey(tableBackground(0.6), "alternate-row-color");
    // The colour is set on the definition and the style stays untouched, so the style alone does
    // not show that this table's alternate rows look different.
    auto ownColour = makeDefinition(style_, 1);
    ownColour->addStylingAttributes(pf::Dictionary::withStringKeys({{"alternate-row-color", tableBackground(0.2)}}).get());
    const pf::Ref<VXNewTableDefinition> definitions[] = {makeDefinition(style_, 1), ownColour, makeDefinition(style_, 1),
                                                         makeDefinition(style_, 2)};
    const std::vector<std::vector<QString>> rows = {{"h1", "h2"}, {"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}};
    std::vector<VXTableRowGroupArray> tables;
    for (const auto& definition : definitions)
        tables.push_back(makeTextTable(definition, rows));

    // Writing and reading get separate stores, so what is resolved for one cannot hide a mistake
    // in the other.
    VXTableStyleResolutions writing;
    VXTableStyleResolutions reading;
    for (size_t t = 0; t < tables.size(); ++t) {
        VXTableCellResolutionCache written(definitions[t].get(), &writing);
        VXTableCellResolutionCache read(definitions[t].get(), &reading);
        for (size_t g = 0; g < tables[t].size(); ++g) {
            const VXNewTableRowGroup* group = tables[t][g].get();
            pf::Ref<pf::Array> alone = group->renderedCells();
            pf::Ref<pf::Array> shared = group->renderedCells(&written);
            auto asStored = pf::MutableArray::create();
            // Unrendering changes cells in place, and the rendered cells are compared with those
            // rendered alone only afterwards. The copies keep that comparison from seeing cells
            // already unrendered.
            for (const auto& cell : *shared)
                asStored->addObject(pf::as<VXNewTableCell>(cell)->copyCell());
            auto unrendered = VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
                definitions[t], group->horizontalMetrics(), group->rowHeights(), asStored.get(), group->rowOffset(),
                group->tableRowCount());
            // Brings the stored copies back to what the original row group holds, which is what
            // they are compared with below.
            unrendered->unrenderCells(&read);
            for (uint64_t c = 0; c < alone->count(); ++c) {
                EXPECT_TRUE(pf::as<VXNewTableCell>(shared->objectAtIndex(c))->isDeeplyEqualIgnoreStyleIDs(alone->objectAtIndex(c), false))
                    << "table " << t << " row " << g << " cell " << c << " rendered:\n"
                    << pf::as<VXNewTableCell>(shared->objectAtIndex(c))->description().toStdString();
                EXPECT_TRUE(unrendered->cellAtIndex(c)->isDeeplyEqualIgnoreStyleIDs(group->cellAtIndex(c), false))
                    << "table " << t << " row " << g << " cell " << c << " read:\n"
                    << unrendered->cellAtIndex(c)->description().toStdString();
            }
        }
    }
    // Four tables, two kinds: the first and third share one, the table with two header rows is the
    // second, and the table with its own colour does not count.
    EXPECT_EQ(writing.kindCount(), 2u) << "one header row or two; the definition with its own colour resolves alone";

    // All four in one archive, written and read with the archive's sharing.
    auto root = pf::MutableDictionary::create();
    VXXMLBuilderMap builders;
    for (size_t t = 0; t < tables.size(); ++t) {
        const QString key = QStringLiteral("t%1").arg(t);
        // Each table gets its own key and its own builder, but all are read in a single pass.
        // Whatever the archive shares between tables comes into play here, unlike in
        // readTableElement with its one table.
        root->setObjectForKey(pf::make<TableElementWriter>(tables[t]), key);
        builders[key] = VXTarsinXMLTableBuilder::create();
    }
    auto read = tableUnarchivedXML(tableArchiveXML(root.get()), builders);
    ASSERT_TRUE(read);
    std::vector<VXTableRowGroupArray> readTables;
    for (size_t t = 0; t < tables.size(); ++t) {
        VXTableRowGroupArray groups;
        if (auto* array = pf::as<pf::Array>(read->objectForKey(QStringLiteral("t%1").arg(t))))
            for (const auto& member : *array)
                groups.emplace_back(pf::as<VXNewTableRowGroup>(member));
        SCOPED_TRACE(t);
        expectTablesDeeplyEqual(groups, tables[t]);
        // Keeps the row groups alive: the list of sets below holds bare pointers into their cells.
        readTables.push_back(groups);
    }
    // Equal run sets of the cells read are one set, also across the tables
    // that share resolutions.
    std::vector<pf::Dictionary*> sets;
    // The first and third tables have the same style and header count and no styling of their own,
    // so they are the ones that share.
    for (size_t t : {0, 2})
        for (const auto& group : readTables[t])
            for (uint64_t c = 0; c < group->cellCount(); ++c) {
                const pf::AttributedString* text = group->cellAtIndex(c)->contents();
                // Walks the text run by run: the call reports the run around the position, and the
                // next step starts at its end. Runs without attributes are passed over.
                for (uint64_t at = 0; at < text->length();) {
                    pf::Range run;
                    pf::Dictionary* set = text->attributesAtIndex(at, &run);
                    if (set && !set->isEmpty())
                        sets.push_back(set);
                    at = pf::maxRange(run);
                }
            }
    // With nothing collected the comparison below would pass without comparing anything.
    ASSERT_GT(sets.size(), 0u);
    // Compares each set with each other one. The same object met twice is what sharing should
    // give, so it is skipped; two different objects with equal contents are the failure.
    for (pf::Dictionary* set : sets)
        for (pf::Dictionary* other : sets) {
            if (set == other)
                continue;
            EXPECT_FALSE(set->isEqual(other)) << "equal run sets left apart:\n" << set->description().toStdString();
        }
}

// Tables of one style read in one archive share the override sets cut of
// the paddings their style gives; a table of another style cuts its own.
// Two styles give header and body cells opposite top paddings, and every
// cell overrides its top padding alike, so that the header cells of all
// tables are written with one pooled set: read together, each table must be
// what it is read alone.
TEST_F(TableElementTest, TablesReadTogetherCutTheirStylesPaddingsAsEachReadAlone)
{
    auto setTopPadding = [](VXTableStyle* style, VXTableCellType type, int value) {
        auto* existing = pf::as<pf::Dictionary>(style->attributes()->objectForKey(VXTableCellTypeKey(type)));
        auto changed = existing ? existing->mutableCopy() : pf::MutableDictionary::create();
        changed->setObjectForKey(pf::num(value), "outer-padding-top");
        style->attributes()->setObjectForKey(changed, VXTableCellTypeKey(type));
    };
    pf::Ref<VXTableStyle> other = VXTableStyle::defaultTableStyle();
    // The two styles are given opposite paddings next. Were they one object, the second pair of
    // values would overwrite the first and the test would lose its point.
    ASSERT_NE(other.get(), style_.get());
    setTopPadding(style_.get(), VXTableCellTypeHeaderRow, 4);
    setTopPadding(style_.get(), VXTableCellTypeBody, 6);
    setTopPadding(other.get(), VXTableCellTypeHeaderRow, 6);
    setTopPadding(other.get(), VXTableCellTypeBody, 4);
    // The override of 4 equals the header padding of the first style and the body padding of the
    // other. On reading it is superfluous in those places, while against a padding of 6 it has to
    // stay.
    auto own = pf::Dictionary::withStringKeys({{"outer-padding-top", pf::num(4)}});
    auto tableOf = [&](const pf::Ref<VXTableStyle>& style) {
        VXTableRowGroupArray table = makeTable(makeDefinition(style, 1), {50, 50},
                                               {{{20}, {{rect(0, 0, 1, 1), "h1", nullptr, own}, {rect(1, 0, 1, 1), "h2", nullptr, own}}},
                                                {{20}, {{rect(0, 0, 1, 1), "b1", nullptr, own}, {rect(1, 0, 1, 1), "b2", nullptr, own}}}});
        VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(table);
        return table;
    };
    // The other style stands between two tables of the first. Results carried over from table to
    // table would thus do harm in either direction: from the first style to the other, and back
    // again.
    const std::vector<VXTableRowGroupArray> tables = {tableOf(style_), tableOf(other), tableOf(style_)};

    auto root = pf::MutableDictionary::create();
    VXXMLBuilderMap builders;
    for (size_t t = 0; t < tables.size(); ++t) {
        root->setObjectForKey(pf::make<TableElementWriter>(tables[t]), QStringLiteral("t%1").arg(t));
        builders[QStringLiteral("t%1").arg(t)] = VXTarsinXMLTableBuilder::create();
    }
    auto read = tableUnarchivedXML(tableArchiveXML(root.get()), builders);
    ASSERT_TRUE(read);
    for (size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE(t);
        VXTableRowGroupArray together;
        if (auto* array = pf::as<pf::Array>(read->objectForKey(QStringLiteral("t%1").arg(t))))
            for (const auto& member : *array)
                together.emplace_back(pf::as<VXNewTableRowGroup>(member));
        // The same table written and read in an archive of its own is the measure, as nothing from
        // another table can reach it there.
        const VXTableRowGroupArray alone = readTableElement(tableElementXML(tables[t]));
        ASSERT_EQ(together.size(), alone.size());
        for (size_t g = 0; g < alone.size(); ++g)
            for (uint64_t c = 0; c < alone[g]->cellCount(); ++c)
                EXPECT_TRUE(together[g]->cellAtIndex(c)->isDeeplyEqualIgnoreStyleIDs(alone[g]->cellAtIndex(c), false))
                    << "row " << g << " cell " << c << " read together:\n"
                    << together[g]->cellAtIndex(c)->description().toStdString() << "\nread alone:\n"
                    << alone[g]->cellAtIndex(c)->description().toStdString();
    }
    // The header cells of the first style lose their padding, those of the
    // other keep it.
    auto topPaddingOf = [](const VXTableRowGroupArray& table) {
        // A cell whose overrides were cut away entirely may have no dictionary, which counts as
        // having no padding of its own.
        pf::Dictionary* overrides = table[0]->cellAtIndex(0)->overrides();
        return overrides ? overrides->objectForKey("outer-padding-top") : nullptr;
    };
    // The header cell's override of 4 matches the first style's 4 and goes; against the other
    // style's 6 it stays. This keeps the comparison above from passing with a reader that cuts in
    // neither case or in both. The pointer returned belongs to a temporary table, so it is just
    // compared with null and not kept.
    EXPECT_EQ(topPaddingOf(readTableElement(tableElementXML(tables[0]))), nullptr);
    EXPECT_NE(topPaddingOf(readTableElement(tableElementXML(tables[1]))), nullptr);
}
