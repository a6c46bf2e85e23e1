// The tables of older documents: read from both archive forms with their
// cells, grids and cell texts; searched, copied, compared; their cells'
// texts reached by the conversions that reach row groups.

#include "structures/testing/StructuresTestSupport.h"

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "structures/shared/VXStructureArchiveClasses.h"
#include "structures/tables/VXTable.h"
#include "document/format/VXTextCompatibility.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using TF = ArchiveFixtureValue;

// Builds archives of an older table by hand, reads them back and checks the tables that result.
// The fixture helpers nest: borders go into cells, and cells and a grid go into a table whose
// groups stand in the order the reader takes them. One helper then picks the reader that suits the
// bytes and returns the table, or null if reading failed. Other tests make cells directly, where
// searching or text conversion is the point and no archive is needed.
TF legacyTableBorder(int type, double width)
{
    return TF::object({{"VXCellBorder", 0}}, {{TF::scalar('i', type)}, {TF::scalar('f', width)}, {TF::color(2, {0, 0, 0, 1})}});
}

// A cell record of the version: the grid rectangle, a text holding a page
// attribute and the older date character, the alignment, the background,
// six borders and the padding.
TF legacyTableCell(int version, int x, int y, TF background)
{
    // The groups carry no names, so their order alone says what each value is. Moving one would
    // make the reader take it for another.
    std::vector<std::vector<TF>> groups;
    // The cell starts at the given column and row and covers one grid position each way.
    for (int v : {x, y, 1, 1})
        groups.push_back({TF::scalar('i', v)});
    // The text is seven characters long: "cell " takes five, then come the date character and
    // U+0003. The single run of 7 puts the page attribute on all of them.
    groups.push_back({TF::attributed(QStringLiteral("cell \u06FC\u0003"),
                                     {TF::dictionary({TF::string("pageNumberingRestartOn"), TF::object({{"VXBool", 0}}, {{TF::scalar('i', 1)}})})},
                                     {{7, 0}})});
    groups.push_back({TF::scalar('i', 2)});
    groups.push_back({std::move(background)});
    // The first four borders are lines of width 1.5 and the last two are nil, which is why the
    // diagonals of a cell read from this fixture are null.
    for (int i = 0; i < 6; ++i)
        groups.push_back({i < 4 ? legacyTableBorder(1, 1.5) : TF::nil()});
    groups.push_back({TF::scalar('f', 4)});
    return TF::object({{"VXTableCell", version}}, std::move(groups));
}

// Makes two cells side by side, at columns 0 and 1 of row 0, over a grid with columns of 100 and
// 50 and one row of 20. Both cells get the same background, which must be in the form the cell
// version expects.
TF legacyTableFixture(int cellVersion, TF background)
{
    const TF grid = TF::object({{"VXTableGrid", 0}}, {{TF::array({TF::real32(100), TF::real32(50)})},
                                                       {TF::array({TF::real32(20)})},
                                                       {TF::scalar('f', 6)},
                                                       {TF::scalar('c', 1)}});
    return TF::object({{"VXTable", 0}}, {{TF::array({legacyTableCell(cellVersion, 0, 0, background),
                                                     legacyTableCell(cellVersion, 1, 0, background)})},
                                         {grid},
                                         {TF::scalar('f', 0.5)},
                                         {TF::scalar('f', 0.75)},
                                         {TF::scalar('I', 77)}});
}

pf::Ref<VXTable> readLegacyTable(const QByteArray& bytes)
{
    // The class list is built on the first call and shared by the later ones.
    static const pf::ArchiveClassList classes = VXStructureArchiveClasses();
    // The file name carries a hash of the bytes, so the different archive forms of one fixture do
    // not write over each other.
    writeArchiveFixtureFile(QStringLiteral("legacy-table-%1.archive").arg(qHash(bytes), 0, 16), bytes);
    pf::Ref<pf::Error> error;
    // The bytes themselves decide which reader is used, so callers can pass either form without
    // saying which.
    pf::Ref<pf::Object> read = pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                                         : pf::unarchiveSequentialArchive(bytes, classes, &error);
    // A fatal assertion cannot be used in a function that returns a value, so a failure is only
    // recorded here. Callers must check the result for null before using it.
    EXPECT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    return pf::dynamicCast<VXTable>(read);
}

TEST(LegacyTables, ReadWithTheirCellsAndGrid)
{
    // From version 2 the fixture's background is an object of its own, a gray of 0.25 and a flag
    // that it is drawn; the version 0 fixtures below pass a bare colour.
    const TF drawnGray = TF::object({{"VXBackgroundColor", 0}}, {{TF::color(4, {0.25, 1})}, {TF::scalar('c', 1)}});
    const TF fixture = legacyTableFixture(2, drawnGray);
    // The fixture is first read by other readers, so a mistake in writing it is not mistaken for
    // one in reading the table.
    expectOutsideReadersReadFixture(fixture, QStringLiteral("legacy-table-v2"));
    // The same fixture is written three ways, twice as a sequential archive and once as a keyed
    // one, and each must give the same table.
    for (const QByteArray& bytes : {writeTypedStreamFixture(fixture), writeTypedStreamFixture(fixture, true), writeKeyedArchiveFixture(fixture)}) {
        auto table = readLegacyTable(bytes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->identification(), 77u);
        // Exact comparison works although the values are stored as floats, since 0.5, 0.75 and the
        // other numbers used here have exact binary forms.
        EXPECT_EQ(table->leadingBleed(), 0.5);
        EXPECT_EQ(table->trailingBleed(), 0.75);
        EXPECT_EQ(table->grid()->columns(), (std::vector<double>{100, 50}));
        EXPECT_EQ(table->grid()->rows(), (std::vector<double>{20}));
        EXPECT_EQ(table->grid()->leadingSpace(), 6);
        EXPECT_TRUE(table->grid()->isRTL());
        ASSERT_EQ(table->cellCount(), 2u);
        // The point is column 1, row 0, so the second cell must be found. The pointer comparison
        // below shows that the cell itself is returned, not a copy.
        auto* cell = table->getCellAtGridPoint(VXGridPointMake(1, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell, table->cellAtIndex(1));
        EXPECT_EQ(cell->verticalAlignment(), VXCellVerticalAlignment::cellVerticalAlignmentWithValue(2));
        EXPECT_EQ(cell->cellPadding(), 4);
        EXPECT_TRUE(cell->backgroundColor()->isEqual(VXBackgroundColor::initWithColorIsDrawn(VXColor::colorWithWhite(0.25), true).get()));
        // The expected 0.75 is half of the 1.5 width that the fixture gives the top border.
        EXPECT_EQ(cell->calculateTopBleed(), 0.75);
        EXPECT_FALSE(cell->ascendingDiagonal());
        // A cell's text loses its page attributes; version 2 keeps its characters.
        EXPECT_EQ(cell->contents()->string(), QStringLiteral("cell \u06FC\u0003"));
        EXPECT_FALSE(cell->contents()->attributeAtIndex(kPageNumberingRestartOn, 0, nullptr));
        // The grid has columns 0 and 1 only, so column 2 finds no cell and gives null.
        EXPECT_FALSE(table->getCellAtGridPoint(VXGridPointMake(2, 0)));
    }
}

TEST(LegacyTables, OlderCellsKeptAPlatformColourWhiteForNoFill)
{
    // Both cases put a bare colour where version 2 has a background object. White has to become
    // the clear background, while for red it is only checked that it does not.
    const struct {
        const char* name;
        TF color;
        bool clear;
    } cases[] = {{"white", TF::color(4, {1, 1}), true}, {"red", TF::color(2, {1, 0, 0, 1}), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutsideReadersReadFixture(legacyTableFixture(0, c.color), QStringLiteral("legacy-table-v0-%1").arg(c.name));
        auto table = readLegacyTable(writeTypedStreamFixture(legacyTableFixture(0, c.color)));
        ASSERT_TRUE(table);
        auto* cell = pf::as<VXTableCell>(table->cells()->objectAtIndex(0));
        EXPECT_EQ(cell->backgroundColor()->isEqual(VXBackgroundColor::clearColor().get()), c.clear);
        // Version 0 texts knew the older date character.
        EXPECT_EQ(cell->contents()->string(), QStringLiteral("cell \uF6FC\u0003"));
    }
}

TEST(LegacyTables, SearchGoesFromCellToCell)
{
    // All three cells share these default values, so they differ in their text alone.
    VXTableCell::Values v;
    auto cellWith = [&](const QString& text) {
        return VXTableCell::initWithValuesContentsCleanupContents(v, pf::AttributedString::create(text).get());
    };
    // The table has no grid, so the search can go only by the order of the cells in the array.
    auto table = VXTable::initWithCellsGridLeadingBleedTrailingBleedIdentification(
        pf::Array::withObjects({cellWith("Alpha beta"), cellWith("Gamma"), cellWith("beta BETA")}).get(), nullptr, 0, 0, 1);
    // The matches lie at offset 6 of cell 0 and offset 0 of cell 2, with "BETA" at offset 5 when
    // case is ignored. Starting forwards at 7 in cell 0 is past the match there, and cell 1 has
    // none, so cell 2 answers. Backwards a match must end by the starting offset: from 4 in cell 2
    // the match over 0 to 4 fits, but from 3 it does not, and the search goes back to cell 0.
    const struct {
        const char* name;
        VXTableCellLocation from;   // offset in the cell, cell index
        bool back, caseSensitive;
        // When nothing is found the cell is NotFound and the offset stays as it was passed in, so
        // callers must test the cell, not the offset.
        uint64_t offset, cell;
    } cases[] = {
        {"forwards within the first cell", {0, 0}, false, true, 6, 0},
        {"forwards into a later cell", {7, 0}, false, true, 0, 2},
        {"ignoring case", {1, 2}, false, false, 5, 2},
        {"past the last cell without looking", {3, 3}, false, true, 3, pf::NotFound},
        {"backwards within a cell", {4, 2}, true, true, 0, 2},
        {"backwards into an earlier cell", {3, 2}, true, true, 6, 0},
        {"backwards from cell 0 without a match", {4, 0}, true, true, 4, pf::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VXTableCellLocation found =
            table->searchStringLocationSearchBackCaseSensitive(QStringLiteral("beta"), c.from, c.back, c.caseSensitive);
        EXPECT_EQ(found.cellIndex, c.cell);
        EXPECT_EQ(found.tableOffset, c.offset);
    }
    // The last location is the end of the last cell's text: "beta BETA" has nine characters, so
    // the offset is 9, one past the final letter.
    EXPECT_EQ(table->lastTableTextLocation().cellIndex, 2u);
    EXPECT_EQ(table->lastTableTextLocation().tableOffset, 9u);
}

TEST(LegacyTables, CopiesAreDeeplyEqualAndOwnTheirTexts)
{
    auto table = readLegacyTable(writeTypedStreamFixture(legacyTableFixture(2, TF::nil())));
    ASSERT_TRUE(table);
    auto copied = pf::dynamicCast<VXTable>(table->copy());
    EXPECT_TRUE(table->isDeeplyEqualIgnoreStyleIDs(copied.get(), false));
    // Only the copy's text is changed, from "cell" to "Cell". The comparison must then fail, which
    // shows that it reaches into the cell texts, and the original must keep its small c, which
    // shows that the text is not shared.
    copied->cellAtIndex(0)->contents()->replaceCharactersInRangeWithString(pf::makeRange(0, 1), QStringLiteral("C"));
    EXPECT_FALSE(table->isDeeplyEqualIgnoreStyleIDs(copied.get(), false));
    EXPECT_EQ(table->cellAtIndex(0)->contents()->characterAtIndex(0), QChar('c'));
}

TEST(LegacyTables, EqualValuesKeepTheRenderingAndIdentifiersCountOn)
{
    auto table = readLegacyTable(writeTypedStreamFixture(legacyTableFixture(2, TF::nil())));
    ASSERT_TRUE(table);
    auto* cell = pf::as<VXTableCell>(table->cells()->objectAtIndex(0));
    // Any object will do as the rendering, since the test asks only whether the cell still holds
    // one.
    cell->setRenderingCacheOriginalWidthVariableProviderChangeCountPageNumberStringTotalPageNumberString(
        pf::make<pf::Object>(), 100, 1, "1", "2");
    // An equal border, not the same object, changes nothing.
    cell->setTopLine(VXCellBorder::initWithBorderTypeWidthColor(1, 1.5, pf::Ref<VXColor>(cell->topLine()->color())).get());
    // The fixture has no descending diagonal and a padding of 4, so this call and the next set
    // what is already there.
    cell->setDescendingDiagonal(nullptr);
    cell->setCellPadding(4);
    EXPECT_TRUE(cell->renderingCache());
    // The padding really changes from 4 to 5, so the kept rendering no longer fits the cell and is
    // dropped.
    cell->setCellPadding(5);
    EXPECT_FALSE(cell->renderingCache());

    const uint64_t first = VXTable::getUniqueIdentification();
    // Identifiers start from the seconds since the beginning of 2001. The clock is read after the
    // identifier was taken, so the checks allow it to lie up to four seconds behind, or one ahead.
    const uint64_t secondsSince2001 = uint64_t(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc()));
    EXPECT_GT(first, secondsSince2001 - 5);
    EXPECT_LE(first, secondsSince2001 + 1);
    // Asked again at once, the next identifier is one higher, so two tables made within the same
    // second still differ.
    EXPECT_EQ(VXTable::getUniqueIdentification(), first + 1);
}

TEST(LegacyTables, CellsRoundTripThroughTheirXMLForm)
{
    auto table = readLegacyTable(writeTypedStreamFixture(legacyTableFixture(2, TF::nil())));
    ASSERT_TRUE(table);
    auto* cell = pf::as<VXTableCell>(table->cells()->objectAtIndex(1));
    // The fixture's text is replaced before writing, so the round trip covers this paragraph
    // together with the cell's borders, padding and other values.
    cell->contents()->setAttributedString(structurestest::paragraphText(QStringLiteral("Cell")).get());
    auto read = structurestest::roundTrip(pf::Ref<pf::Object>(cell), VXTableCell::xmlBuilder());
    ASSERT_TRUE(read);
    EXPECT_TRUE(cell->isDeeplyEqualIgnoreStyleIDs(read.get(), false)) << pf::describe(read.get()).toStdString();
}

TEST(LegacyTables, TextConversionsReachTheirCellsAsThoseOfRowGroups)
{
    VXTableCell::Values v;
    // The text carries its direction under the older string key, which the conversion has to
    // rename.
    auto cell = VXTableCell::initWithValuesContentsCleanupContents(
        v, pf::AttributedString::create(QStringLiteral("x\u0003"),
                                        pf::Dictionary::withStringKeys({{QStringLiteral("paragraphDirection"),
                                                                         pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}}))
               .get());
    auto table = VXTable::initWithCellsGridLeadingBleedTrailingBleedIdentification(pf::Array::withObjects({cell}).get(), nullptr, 0, 0, 1);
    auto text = pf::MutableAttributedString::create(QStringLiteral("\uF401\u0003"));
    // The table hangs on the first character under the key used for row groups. The conversion is
    // given only this outer text and must find the cell through the attribute.
    text->addAttributeValueRange(kInlineTableRowGroupKey, table, pf::makeRange(0, 1));
    compatibilityProcessTextForTypeVersion(text.get(), VXTextTypeTextModelLegacy, 7);
    // The result is read through the cell made above, so the conversion must have changed that
    // cell's text in place. The value moves to the new key and the older key goes.
    EXPECT_EQ(cell->contents()->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::rightToLeft());
    EXPECT_FALSE(cell->contents()->attributeAtIndex(QStringLiteral("paragraphDirection"), 0, nullptr));
}

} // namespace
