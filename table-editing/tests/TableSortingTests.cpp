// Sorting the rows and columns of a table selection through the sorting
// engine the text editor uses: by text in the key's language, by number,
// both ways, groups joined by merged cells kept
// together and header rows left where they are; one change for undo.
#include "table-editing/editor/VXTableEditorImp.h"
#include "foundation/undo/VXUndoManager.h"

#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/tests/TableEditingTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "attributes/language/VXTextLanguage.h"
#include "structure-operations/sorting/VXSortCommands.h"
#include "structure-operations/sorting/VXSortingOptions.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <gtest/gtest.h>

using tabletest::rect;

namespace {

// Stands in for the editor's surroundings: editing is enabled, the notifications do nothing, and
// the object serves as its own track-changes provider with a null author.
class SortOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

// Text placed ahead of the table. Its six characters, counting the return, put the first row group
// at offset 6, and both open() and table() find the table from that length.
const QString kFirst = QStringLiteral("Intro\r");

// Ascending text in a language without its own collation rules, by rows.
pf::Ref<VXSortingOptions> rowOptions()
{
    // The tests derive their variants from these options by calling sortingOptionsBySetting again,
    // so a test states just the values that differ.
    return VXSortingOptions::defaultAscendingSortOptions()->sortingOptionsBySetting([](VXSortingOptions::Values& v) {
        v.sortItemDelimterType = VXSortItemTableRow;
        v.languageIdentifier = QStringLiteral("en");
    });
}

// Each open() builds a new model and a new editor, so selection and undo history start afresh even
// when one test opens several tables. Results are read back from the model's text, not from the
// editor.
class TableSortTest : public TableDocumentTest {
protected:
    void open(const VXTableRowGroupArray& groups)
    {
        // One placeholder character stands for each row group, not for each row. Three groups
        // holding four rows take offsets 6 to 8, and "End" begins at 9.
        const QString plain = kFirst + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("End");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // The group itself travels as an attribute on its own placeholder, so the loop pairs index
        // and offset one to one.
        for (size_t row = 0; row < groups.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(uint64_t(kFirst.size()) + row, 1));
        model_ = VXTarsinDocumentModel::initWithText(text.get());
        model_->setOwner(&owner_);
        editor_ = VXTableEditorImp::initWithOwnerObjectMode(&sortOwner_, false);
        // The range handed to the adapter has to cover exactly the placeholders: it starts just
        // after the lead text and is as long as the number of groups.
        editor_->setModelFocusedSectionHint(
            VXNewTableEditorAdapter::initWithDocumentModelTableRange(
                model_.get(), VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                  VXDocumentPart::mainColumnPart(),
                                  VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(kFirst.size())), groups.size()))
                                  .get()),
            0);
    }

    // With the default of zero header rows the top row is sorted like the others; a header has to
    // be asked for.
    void open(const std::vector<std::vector<QString>>& rows, uint64_t headerRows = 0)
    {
        open(tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle(), headerRows), rows));
    }

    // Rebuilds a table from the row groups now stored in the document text, so an assertion on it
    // sees what the sort wrote to the model. Call it again after each edit, since the result is a
    // separate table made from that moment's groups.
    pf::Ref<VXEditableTable> table() const
    {
        const pf::Range run = getTableRangeAtOffset(model_->mainTextString(), uint64_t(kFirst.size()));
        VXTableRowGroupArray groups;
        for (uint64_t offset = run.location; offset < run.location + run.length; ++offset)
            groups.emplace_back(pf::as<VXNewTableRowGroup>(model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)));
        return VXEditableTable::initWithRowGroups(groups);
    }

    // Column x, top to bottom.
    QStringList column(int64_t x) const
    {
        // A cell's string ends with one extra character, which is cut off so that expected lists
        // hold the visible text alone.
        QStringList texts;
        pf::Ref<VXEditableTable> t = table();
        for (int64_t y = 0; y < t->gridSize().height; ++y) {
            const QString text = t->cellAtGridPoint({x, y})->contents()->string();
            texts << text.left(text.size() - 1);
        }
        return texts;
    }

    // Declared before the editor, which receives its address, so that it is destroyed after the
    // editor.
    SortOwner sortOwner_;
    pf::Ref<VXTarsinDocumentModel> model_;
    pf::Ref<VXTableEditorImp> editor_;
};

} // namespace

TEST_F(TableSortTest, RowsByTextAndByNumberBothWaysUnderTheirHeader)
{
    const std::vector<std::vector<QString>> rows = {
        {"Name", "Count"}, {"pear", "10"}, {"Apple", "9"}, {"banana", "-2.5"}, {"cherry", "n/a"}};
    // The expected names are always those of column 0, even when the key is column 1, which shows
    // that names travel with their counts.
    struct Case {
        const char* name;
        bool numeric, descending;
        int64_t keyColumn;
        QStringList names;
    };
    for (const Case& c : {Case{"text up", false, false, 0, {"Name", "Apple", "banana", "cherry", "pear"}},
                          Case{"text down", false, true, 0, {"Name", "pear", "cherry", "banana", "Apple"}},
                          // A key without a number comes before the numbers,
                          // and after them when the order is reversed.
                          Case{"numbers up", true, false, 1, {"Name", "cherry", "banana", "Apple", "pear"}},
                          Case{"numbers down", true, true, 1, {"Name", "pear", "Apple", "banana", "cherry"}}}) {
        SCOPED_TRACE(c.name);
        open(rows, 1);
        // Snapshot for the undo check below. With key column 1 the selection that follows is one
        // column wide, with key column 0 it is two.
        const QByteArray before = documentPackageBytes(model_.get());
        // The whole table is selected; the key is the selection's first
        // column, so the numbers sort from a selection that starts there.
        editor_->selectGridRect(rect(c.keyColumn, 0, 2 - c.keyColumn, 5));
        // Method 1 compares by number and 0 by text. Ascending by number gives n/a, -2.5, 9, 10,
        // hence cherry, banana, Apple, pear; as text "10" would come before "9".
        editor_->sortSelectionWithOptions(rowOptions()->sortingOptionsBySetting([&](VXSortingOptions::Values& v) {
            v.sortingMethod = c.numeric ? 1 : 0;
            v.sortAscending = !c.descending;
        }).get());
        EXPECT_EQ(column(0), c.names);
        // The rows moved whole, and the selection covers them.
        EXPECT_EQ(table()->cellAtGridPoint({1, 0})->contents()->string().left(5), QStringLiteral("Count"));
        // Row 0 is the header and drops out: the selection becomes rows 1 to 4 over both columns,
        // even if only the count column was selected before.
        EXPECT_TRUE(VXGridRectsEqual(editor_->selectionGridRect(), rect(0, 1, 2, 4)));
        // The groups are closed first so that the sort is a finished step. One undo must then
        // empty the undo stack and restore the package byte for byte.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undo();
        EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
        EXPECT_EQ(documentPackageBytes(model_.get()), before);
    }
}

// The window's sort commands reach the table editor as any sorting editor:
// a one-column selection sorts its rows, descending reverses them.
TEST_F(TableSortTest, TheSortCommandsSortTheSelectedRows)
{
    open({{"Name", "Count"}, {"pear", "10"}, {"Apple", "9"}, {"banana", "-2.5"}}, 1);
    // The commands work on the sorting interface, so the test goes through the base pointer as
    // they do.
    VXSortingEditor* sorting = editor_.get();
    editor_->selectGridRect(rect(0, 0, 1, 4));
    ASSERT_TRUE(sorting->canSort());
    EXPECT_EQ(sorting->preferredSortItemDelimiter(), VXSortItemTableRow);
    // The last used options are static state that outlives a test; clearing them keeps an earlier
    // sort from influencing this one.
    VXSortingOptions::setLastSortingOptions(nullptr);
    VXSortCommands::sortDescending(sorting);
    EXPECT_EQ(column(0), (QStringList{"Name", "pear", "banana", "Apple"}));
    // The sorted rows are selected whole afterwards; the column again.
    editor_->selectGridRect(rect(0, 0, 1, 4));
    VXSortCommands::sortAscending(sorting);
    EXPECT_EQ(column(0), (QStringList{"Name", "Apple", "banana", "pear"}));
    // A single body cell, unlike the one-column selections above, offers just one item.
    editor_->selectGridRect(rect(0, 1, 1, 1));
    EXPECT_FALSE(sorting->canSort()) << "one cell is nothing to sort";
}

TEST_F(TableSortTest, TheKeysLanguageCollates)
{
    // Swedish puts "ä" after "z"; German beside "a".
    for (const auto& [spelling, expected] :
         std::vector<std::pair<QString, QStringList>>{{"sv_SE", {"apa", "zebra", "\u00e4pple"}},
                                                      {"de_DE", {"apa", "\u00e4pple", "zebra"}}}) {
        SCOPED_TRACE(spelling.toStdString());
        auto language = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
            spelling, QStringLiteral("test-") + spelling, 0, spelling, QString());
        // The language is attached to the cell text itself. The sort below is given the same "en"
        // options in both rounds, so the differing orders can come only from this attribute.
        auto attributes = pf::Dictionary::withStringKeys({{kTextLanguageKey, language}});
        std::vector<tabletest::GroupSpecification> groups;
        for (const QString& word : {QStringLiteral("zebra"), QStringLiteral("\u00e4pple"), QStringLiteral("apa")})
            groups.push_back({{20}, {{rect(0, 0, 1, 1), "", tabletest::cellText(word, attributes)}}});
        open(tabletest::makeTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()), {60}, groups));
        editor_->selectGridRect(rect(0, 0, 1, 3));
        EXPECT_EQ(editor_->preferredSortItemDelimiter(), VXSortItemTableRow);
        editor_->sortSelectionWithOptions(rowOptions().get());
        EXPECT_EQ(column(0), expected);
    }
}

TEST_F(TableSortTest, MergedRowsMoveTogetherAndColumnsSortByTheTopRow)
{
    // Rows 1 and 2 are joined by the cell in column 0.
    open(tabletest::makeTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()), {40, 40},
                              {{{20}, {{rect(0, 0, 1, 1), "c"}, {rect(1, 0, 1, 1), "c1"}}},
                               {{20, 20}, {{rect(0, 0, 1, 2), "b"}, {rect(1, 0, 1, 1), "b1"}, {rect(1, 1, 1, 1), "b2"}}},
                               {{20}, {{rect(0, 0, 1, 1), "a"}, {rect(1, 0, 1, 1), "a1"}}}}));
    editor_->selectGridRect(rect(0, 0, 1, 4));
    // Four selected rows make three items: row 0, rows 1 and 2 together, and row 3.
    ASSERT_EQ(editor_->fetchSelectedSortItemsWithOptions(rowOptions().get())->count(), 3u);
    editor_->sortSelectionWithOptions(rowOptions().get());
    // The keys c, b, a reverse the items, but b1 stays above b2 because a joined item keeps its
    // inner order. Column 1 is read since it has a separate cell in every row.
    EXPECT_EQ(column(1), (QStringList{"a1", "b1", "b2", "c1"}));

    // Two rows joined by one merged cell are one item: nothing moves.
    const QByteArray before = documentPackageBytes(model_.get());
    editor_->selectGridRect(rect(0, 1, 1, 2));
    EXPECT_EQ(editor_->fetchSelectedSortItemsWithOptions(rowOptions().get())->count(), 1u);
    editor_->sortSelectionWithOptions(rowOptions().get());
    EXPECT_EQ(documentPackageBytes(model_.get()), before);

    // Columns, keyed by the selection's top row.
    open({{"x", "b", "a"}, {"1", "2", "3"}});
    // Two columns by two rows, leaving column 0 outside. The top-row keys are "b" and "a", so the
    // two columns trade places.
    editor_->selectGridRect(rect(1, 0, 2, 2));
    EXPECT_EQ(editor_->preferredSortItemDelimiter(), VXSortItemTableColumn);
    editor_->sortSelectionWithOptions(
        rowOptions()->sortingOptionsBySetting([](VXSortingOptions::Values& v) { v.sortItemDelimterType = VXSortItemTableColumn; }).get());
    // The "3" started under "a" in column 2, so finding it in column 1 shows that the lower cell
    // moved with its key; "x" confirms that the unselected column stayed.
    EXPECT_EQ(table()->cellAtGridPoint({1, 1})->contents()->string().left(1), QStringLiteral("3"));
    EXPECT_EQ(table()->cellAtGridPoint({0, 0})->contents()->string().left(1), QStringLiteral("x"));

    // One cell cannot be sorted.
    editor_->selectGridRect(rect(0, 0, 1, 1));
    EXPECT_FALSE(editor_->canSort());
    // A delimiter is still reported when nothing can be sorted, so it says nothing about whether
    // sorting is possible; canSort() answers that.
    EXPECT_EQ(editor_->preferredSortItemDelimiter(), VXSortItemTableColumn);
}
