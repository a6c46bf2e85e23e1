// The table editor on a table of a real document: its selection kept as
// cell indices, the trigger level that batches refreshes, and the table
// commands, each one undoable change that undo takes back to the very bytes
// the package saved before.
#include "table-editing/editor/VXTableEditorImp.h"
#include "foundation/undo/VXUndoManager.h"
#include "table-editing/editor/VXTableCommandItems.h"

#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/tests/TableEditingTestSupport.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structure-operations/statistics/VXTextStatistics.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "text/ranges/VXQuantizing.h"
#include "text/editing/VXString.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "pf/Number.h"
#include "pf/NotificationCenter.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using tabletest::rect;

namespace {

// An owner that records what the editor tells it.
class RecordingTableOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    // With no author set this answers null, and clearing a cell empties it. The tracked deletion
    // test sets the author first, and the same clear then leaves the text in place under deletion
    // marks.
    VXChangeAuthor* changeAuthor() override { return author.get(); }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override { ++edits; }
    void adjustStatusForTableEditor(VXTableEditorImp*) override { ++statusAdjustments; }
    void refreshSelectionForTableEditor(VXTableEditorImp*) override { ++refreshes; }
    // The request is counted and answered with the table's own range, but the text is left alone.
    // The table still stands afterwards, so one test can ask for several deletions in a row.
    pf::Range deleteTableForTableEditor(VXTableEditorImp* editor) override
    {
        ++tableDeletions;
        return editor->tableRange()->fineRange();
    }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return position; }
    // Stores the position and counts the call even when the value is unchanged, so a test can tell
    // an editor that wrote 20 back from one that wrote nothing.
    void setRelativeTablePositionForTableEditor(double value, VXTableEditorImp*) override
    {
        position = value;
        ++positionChanges;
    }
    // Stands for the dialog and answers whatever the test put in addition. Left as constructed,
    // that is the answer of a cancelled dialog, and the command must then do nothing.
    VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForTableEditor(VXTableEditorImp*) override
    {
        return addition;
    }
    // The specs asked for are ignored: the test supplies the heights itself. An empty optional
    // says that there are no drawn cells.
    std::optional<std::vector<VXRenderedCellHeight>> renderedCellsForSpecsForTableEditor(
        const std::vector<pf::Ref<VXCellSpec>>&, VXTableEditorImp*) override
    {
        return renderedCells;
    }
    std::optional<double> renderedTableWidthForTableEditor(VXTableEditorImp*) override { return renderedWidth; }
    void beepForTableEditor(VXTableEditorImp*) override { ++beeps; }
    // The style is kept before the answer goes back, so that a test can also look at the style
    // offered to an editor that was then cancelled.
    bool editStyleForTableEditor(VXStyle* style, VXTableEditorImp*) override
    {
        edited.push_back(pf::Ref<VXStyle>(style));
        return acceptStyleEditor;
    }
    VXSpellChecker* spellCheckerForTableEditor(VXTableEditorImp*) override { return spellChecker; }
    void showLockedStyleSetAlertForTableEditor(VXTableEditorImp*) override { ++lockedAlerts; }

    pf::Ref<VXChangeAuthor> author;
    int beeps = 0;
    int lockedAlerts = 0;
    bool acceptStyleEditor = false;
    std::vector<pf::Ref<VXStyle>> edited;
    // Borrowed, not owned: the test that sets it must keep the checker alive while the editors may
    // ask for it.
    VXSpellChecker* spellChecker = nullptr;
    // The counters run on through a whole test, across makeEditors too. A test that wants the
    // count of one command sets the counter to zero first.
    int edits = 0, statusAdjustments = 0, refreshes = 0, tableDeletions = 0, positionChanges = 0;
    // Not zero, so an editor that reset the position would be noticed by the checks that expect 20
    // again.
    double position = 20;
    VXTableRowColumnAdditionDetails addition;
    std::optional<std::vector<VXRenderedCellHeight>> renderedCells;
    std::optional<double> renderedWidth;
};

// Seven characters, so the first row group of the table stands at offset 7.
const QString kBefore = QStringLiteral("Before\r");

// The fixture puts a table between two runs of plain text in a document and opens two editors on
// it, one in cell mode and one in object mode. Building goes from row groups to text to model to
// editors. Reading back goes through the model's text and not through the editors, so a check sees
// what was really written.
class TableEditorTest : public TableDocumentTest {
public:
    void SetUp() override
    {
        TableDocumentTest::SetUp();
        // A test that needs another table builds it over this one: useRowGroups replaces the
        // model, with its undo history, and both editors.
        useTable(grid(3, 3));
    }

    // Cells named by column and row ("a1" is column 0, row 1).
    static std::vector<std::vector<QString>> grid(int columns, int rows)
    {
        std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns))};
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                texts[size_t(y)][size_t(x)] = QStringLiteral("%1%2").arg(QChar('a' + x)).arg(y);
        return texts;
    }

    void useTable(const std::vector<std::vector<QString>>& rows, uint64_t headerRows = 0)
    {
        // The definition is made with tableStyle_ as it stands now, so a test that wants another
        // style has to set it before building the table.
        pf::Ref<VXNewTableDefinition> definition = tabletest::makeDefinition(tableStyle_, headerRows);
        definition->setStoredIdentification(3);
        useRowGroups(tabletest::makeTextTable(definition, rows));
    }

    // The 3 × 3 grid with columns 20, 40 and 60 points wide.
    void useUnevenTable()
    {
        pf::Ref<VXNewTableDefinition> definition = tabletest::makeDefinition(tableStyle_);
        definition->setStoredIdentification(3);
        std::vector<tabletest::GroupSpecification> groups;
        for (const auto& row : grid(3, 3)) {
            // Each row is a row group of its own, 20 points high. Cell rectangles count from the
            // top of their group, so y is 0 in every row.
            tabletest::GroupSpecification group{{20}, {}};
            for (int64_t x = 0; x < 3; ++x)
                group.cells.push_back({rect(x, 0, 1, 1), row[size_t(x)]});
            groups.push_back(group);
        }
        // Uneven widths make the column commands show: equalising the first two gives (20 + 40) /
        // 2 = 30 points each, where equal columns would stay as they were.
        useRowGroups(tabletest::makeTable(definition, {20, 40, 60}, groups));
    }

    void useRowGroups(const VXTableRowGroupArray& groups)
    {
        // A row group is one character of the text. Three groups give "Before\r", group characters
        // at offsets 7, 8 and 9, and "After" from offset 10.
        const QString plain = kBefore + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("After");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // The character alone is a placeholder; the row group hangs on it as an attribute. The
        // range is one character long, so that no two characters share a group: row 2 goes to
        // offset 7 + 2 = 9.
        for (size_t row = 0; row < groups.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(uint64_t(kBefore.size()) + row, 1));
        model_ = VXTarsinDocumentModel::initWithText(text.get());
        model_->setOwner(&owner_);
        // Must be set before makeEditors, whose range is built from it. Commands that add or
        // remove rows do not update it.
        tableRows_ = groups.size();
        makeEditors();
    }

    void makeEditors()
    {
        // Both editors share the owner and the model, but each gets an adapter and a selection of
        // its own.
        cells_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, false);
        object_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, true);
        for (auto* editor : {cells_.get(), object_.get()}) {
            editor->setModelFocusedSectionHint(VXNewTableEditorAdapter::initWithDocumentModelTableRange(model_.get(), tableRange().get()), 0);
            editor->startWorking();
        }
    }

    pf::Ref<VXDocumentTextRange> tableRange() const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(kBefore.size())), tableRows_));
    }

    // The table as the document now holds it.
    pf::Ref<VXEditableTable> documentTable() const
    {
        // The run is looked up in the text rather than taken from tableRange, so it has its
        // present length: after three rows are added to three it covers six groups.
        const pf::Range run = getTableRangeAtOffset(model_->mainTextString(), uint64_t(kBefore.size()));
        VXTableRowGroupArray groups;
        for (uint64_t offset = run.location; offset < run.location + run.length; ++offset)
            groups.emplace_back(pf::as<VXNewTableRowGroup>(
                model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)));
        // A new table is built on each call and shows the document at that moment. A caller that
        // keeps a cell or its text should keep the returned reference as well.
        return VXEditableTable::initWithRowGroups(groups);
    }

    QString textAt(int64_t x, int64_t y) const
    {
        QString text = documentTable()->cellAtGridPoint({x, y})->contents()->string();
        // The stored string ends in a one-character end-of-text mark, which is dropped here: "a0"
        // comes back without it, and an emptied cell reads as an empty string.
        return text.left(text.size() - 1);
    }

    // Undo puts back row groups the editors never wrote: as the window
    // does, they are handed the table afresh.
    void reselect(VXGridRect selection)
    {
        // New editors start without the old selection, so the selecting has to come second.
        makeEditors();
        cells_->selectGridRect(selection);
    }

    QByteArray saved() { return documentPackageBytes(model_.get()); }

    // Closes the step the command opened and answers how many steps undo
    // took to empty the stack.
    int undoAll()
    {
        model_->undoManager()->closeAllOpenGroups();
        // One means that the command reached the stack as a single change, zero that a refused
        // command left nothing behind, not even an empty step. Two or more would mean a command
        // split into parts.
        int steps = 0;
        while (model_->undoManager()->undoManager()->canUndo()) {
            model_->undoManager()->undo();
            ++steps;
        }
        return steps;
    }

    void redoAll()
    {
        while (model_->undoManager()->undoManager()->canRedo())
            model_->undoManager()->redo();
    }

    pf::Ref<VXTableStyle> tableStyle_ = VXTableStyle::defaultTableStyle();
    pf::Ref<VXTarsinDocumentModel> model_;
    // Declared before the editors, which were given a pointer to it: members are destroyed in
    // reverse order, so the owner outlives them.
    RecordingTableOwner tableOwner_;
    pf::Ref<VXTableEditorImp> cells_;
    pf::Ref<VXTableEditorImp> object_;
    uint64_t tableRows_ = 0;
};

} // namespace

// Selection indices count the cells row by row. In the 3 × 3 grid the cell in column 1, row 1 is 1
// × 3 + 1 = 4, and the last cell is 8.
TEST_F(TableEditorTest, ClicksAndDragsSetTheIndicesAndObjectModeHasNone)
{
    const uint64_t start = uint64_t(kBefore.size());
    // The spec names the row group by its offset in the text and the cell by its rectangle inside
    // that group, so a cell of row 1 is start + 1 with y 0.
    cells_->userClickedCell(VXCellSpec::cellSpecWithTableOffsetGridRect(start + 1, rect(1, 0, 1, 1)).get());
    EXPECT_EQ(cells_->selectionAnchor(), 4u);
    EXPECT_EQ(cells_->selectionEnd(), 4u);
    // The range runs from the anchor to the end cell, and the end cell is included: length 0 is
    // one selected cell, not none.
    EXPECT_EQ(cells_->selectedRange(), pf::makeRange(4, 0));
    cells_->userDraggedToCell(VXCellSpec::cellSpecWithTableOffsetGridRect(start + 2, rect(2, 0, 1, 1)).get());
    EXPECT_EQ(cells_->selectionAnchor(), 4u);
    // The two indices are opposite corners: 4 is column 1, row 1 and 8 is column 2, row 2. That
    // makes two columns by two rows, and the four specs below.
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(1, 1, 2, 2)));
    // The specs views get back are absolute in the text again.
    const auto specs = cells_->selectionAsAbsoluteSpecs();
    ASSERT_EQ(specs.size(), 4u);
    EXPECT_EQ(specs.front()->tableOffset(), start + 1);

    EXPECT_FALSE(object_->hasSelection());
    EXPECT_EQ(object_->selectedRange(), pf::makeRange(0, 0));
    EXPECT_EQ(object_->selectionEnd(), 0u);
    EXPECT_FALSE(object_->snapshotDictionary());
    // Object mode stands for the whole table: the rectangle covers all nine cells although there
    // is no selection and no snapshot, and the request to select one cell is ignored.
    EXPECT_TRUE(VXGridRectsEqual(object_->selectionGridRect(), rect(0, 0, 3, 3)));
    object_->selectGridRect(rect(0, 0, 1, 1));
    EXPECT_FALSE(object_->hasSelection());

    // A snapshot gives the selection back.
    auto snapshot = cells_->snapshotDictionary();
    // Another selection goes in between, so that the rectangle found afterwards can come from the
    // snapshot alone.
    cells_->selectGridRect(rect(0, 0, 1, 1));
    cells_->setSnapshotDictionary(snapshot.get());
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(1, 1, 2, 2)));
    // Marking the anchor as the end swaps the two; any other index is refused.
    cells_->markOffsetAsSelectionEnd(4);
    EXPECT_EQ(cells_->selectionAnchor(), 8u);
    EXPECT_EQ(cells_->selectionEnd(), 4u);
    cells_->markOffsetAsSelectionEnd(0);
    EXPECT_EQ(cells_->selectionAnchor(), 8u);
}

TEST_F(TableEditorTest, TriggersBatchRefreshesAndTheLastSelectionWins)
{
    cells_->selectGridRect(rect(0, 0, 1, 1));
    // The first selection was a real change and may have been reported. From zero, selecting the
    // same cell again must tell the owner nothing.
    tableOwner_.refreshes = tableOwner_.statusAdjustments = 0;
    cells_->selectGridRect(rect(0, 0, 1, 1));
    EXPECT_EQ(tableOwner_.refreshes, 0);
    EXPECT_EQ(tableOwner_.statusAdjustments, 0);

    cells_->disableEditorTriggers();
    // While triggers are disabled the requested selection is set aside: the anchor still reads 0
    // and views get no specs. On enabling, the last request applies: location 2 and length 3 give
    // anchor 2 and end 2 + 3 = 5.
    cells_->setSelectedRange(pf::makeRange(1, 2));
    cells_->setSelectedRange(pf::makeRange(2, 3));
    cells_->triggerStatusAdjust();
    EXPECT_EQ(cells_->selectionAnchor(), 0u);
    EXPECT_TRUE(cells_->selectionAsAbsoluteSpecs().empty());
    cells_->enableEditorTriggers();
    EXPECT_EQ(cells_->selectionAnchor(), 2u);
    EXPECT_EQ(cells_->selectionEnd(), 5u);
    // Two selections and an explicit status request come out as one refresh and one adjustment.
    EXPECT_EQ(tableOwner_.refreshes, 1);
    EXPECT_EQ(tableOwner_.statusAdjustments, 1);

    // An unbalanced enable goes on with the level below zero.
    cells_->enableEditorTriggers();
    EXPECT_EQ(cells_->triggerNestingLevel(), -1);
    // Brings the level back from -1 to 0.
    cells_->disableEditorTriggers();
}

TEST_F(TableEditorTest, TheSelectionFollowsTheGridThroughAMerge)
{
    cells_->selectGridRect(rect(1, 1, 1, 1));
    // Merging the block above and left swallows the anchor's cell: the
    // indices now name the merged cell and the selection covers it.
    cells_->selectGridRect(rect(0, 0, 2, 2));
    cells_->performTableCommand(VXTableCommandMergeCells);
    // Four of the nine cells became one, which leaves six. The selection is the merged cell's full
    // rectangle, not a single grid square.
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(0, 0, 2, 2)));
    // The texts are joined row by row, left to right, with a paragraph break between them.
    EXPECT_EQ(textAt(0, 0), QStringLiteral("a0\rb0\ra1\rb1"));
    // Select Row inside a cell over two rows selects both rows.
    cells_->performTableCommand(VXTableCommandSelectRow);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(0, 0, 3, 2)));
    cells_->selectGridRect(rect(2, 2, 1, 1));
    // Column 2 lies outside the merged block, so the selection grows from one cell to three rows
    // of a single column.
    cells_->performTableCommand(VXTableCommandSelectColumn);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(2, 0, 1, 3)));
}

// The row groups standing in the text at the table, in order.
VXTableRowGroupArray groupsInText(VXTarsinDocumentModel* model)
{
    // Reads the text as documentTable does, but hands out the groups themselves, so that they can
    // be compared with groups taken before or after an edit.
    const pf::Range run = getTableRangeAtOffset(model->mainTextString(), uint64_t(kBefore.size()));
    VXTableRowGroupArray groups;
    for (uint64_t offset = run.location; offset < run.location + run.length; ++offset)
        groups.emplace_back(pf::as<VXNewTableRowGroup>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)));
    return groups;
}

// Writing back keeps every row group the edit did not change, so that the
// text, the saved bytes and what layout set for them stay: an unchanged
// table written back saves the same bytes, and a merge in the middle keeps
// the rows above and below it as the very groups they were.
TEST_F(TableEditorTest, WritingBackKeepsTheRowGroupsThatDidNotChange)
{
    useTable(grid(3, 5), 1);
    const QByteArray before = saved();
    const VXTableRowGroupArray original = groupsInText(model_.get());
    ASSERT_TRUE(cells_->adapter()->editableTable());
    // Nothing was edited between reading the table and writing it back. The write still succeeds
    // and makes one undo step, although the bytes do not differ.
    ASSERT_TRUE(cells_->adapter()->flushChangesInEditableTable());
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(groupsInText(model_.get()), original);
    EXPECT_EQ(undoAll(), 1) << "still one change";
    EXPECT_EQ(saved(), before);

    // The merge joins two cells of the third row and leaves the row standing, so there are still
    // five groups, and only the one at index 2 is replaced.
    reselect(rect(0, 2, 2, 1));
    cells_->performTableCommand(VXTableCommandMergeCells);
    const VXTableRowGroupArray merged = groupsInText(model_.get());
    ASSERT_EQ(merged.size(), original.size());
    for (size_t row : {0, 1, 3, 4})
        EXPECT_EQ(merged[row], original[row]) << "row " << row;
    EXPECT_NE(merged[2], original[2]);
    EXPECT_EQ(textAt(0, 2), QStringLiteral("a2\rb2"));
    const QByteArray after = saved();
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);
    redoAll();
    EXPECT_EQ(saved(), after);

    // A row added changes every group's row count: all are written anew,
    // and share one definition.
    reselect(rect(0, 1, 1, 1));
    // Five groups become six, and the row count stored in each of them has to be 6.
    cells_->performTableCommand(VXTableCommandAddRowBelow);
    const VXTableRowGroupArray added = groupsInText(model_.get());
    ASSERT_EQ(added.size(), original.size() + 1);
    for (const auto& group : added) {
        EXPECT_EQ(group->tableRowCount(), added.size());
        EXPECT_EQ(group->tableDefinition(), added.front()->tableDefinition());
    }
}

TEST_F(TableEditorTest, EveryCommandIsOneChangeThatUndoTakesBackToTheSavedBytes)
{
    // perform gets the editor it acts on. check gets the fixture, because it reads both the
    // document and the selection the command left.
    struct Case {
        const char* name;
        VXGridRect selection;
        std::function<void(VXTableEditorImp*)> perform;
        std::function<void(TableEditorTest*)> check;
    };
    // The number is captured by value: the returned closure is called long after this call's
    // parameter is gone.
    auto command = [](int32_t number) { return [number](VXTableEditorImp* editor) { editor->performTableCommand(number); }; };
    const std::vector<Case> cases = {
        {"merge", rect(0, 0, 2, 1), command(VXTableCommandMergeCells),
         [](TableEditorTest* t) { EXPECT_EQ(t->textAt(0, 0), QStringLiteral("a0\rb0")); }},
        {"split horizontally", rect(0, 0, 1, 1), command(VXTableCommandSplitHorizontally),
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().height, 4); }},
        {"split vertically", rect(1, 1, 1, 1), command(VXTableCommandSplitVertically),
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().width, 4); }},
        {"delete cells", rect(0, 1, 3, 1), command(VXTableCommandDeleteCells),
         [](TableEditorTest* t) {
             EXPECT_EQ(t->documentTable()->gridSize().height, 2);
             EXPECT_EQ(t->textAt(0, 1), QStringLiteral("a2"));
         }},
        {"add row above", rect(0, 1, 1, 2), command(VXTableCommandAddRowAbove),
         [](TableEditorTest* t) {
             // The new row takes index 1 and pushes a1 down to row 2. The selection stays on the
             // same cells, so its rectangle moves down with them.
             EXPECT_EQ(t->textAt(0, 2), QStringLiteral("a1"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(0, 2, 1, 2)));
         }},
        {"add row below", rect(0, 1, 1, 2), command(VXTableCommandAddRowBelow),
         [](TableEditorTest* t) {
             // The new row goes below the last selected row, to index 3, so a2 is still in row 2
             // and the rectangle does not move.
             EXPECT_EQ(t->documentTable()->gridSize().height, 4);
             EXPECT_EQ(t->textAt(0, 2), QStringLiteral("a2"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(0, 1, 1, 2)));
         }},
        {"add column before", rect(1, 0, 1, 1), command(VXTableCommandAddColumnBefore),
         [](TableEditorTest* t) {
             // The new column takes index 1; b0 moves from column 1 to column 2 and the selection
             // goes with it.
             EXPECT_EQ(t->textAt(2, 0), QStringLiteral("b0"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(2, 0, 1, 1)));
         }},
        {"add column after", rect(1, 0, 1, 1), command(VXTableCommandAddColumnAfter),
         [](TableEditorTest* t) { EXPECT_EQ(t->textAt(3, 0), QStringLiteral("c0")); }},
        {"add three rows at the end", rect(0, 0, 1, 1),
         [](VXTableEditorImp* editor) {
             // The details are the count, true for rows rather than columns, and 2 for the place
             // at the end: 3 + 3 rows make 6.
             editor->insertRowsColumnsWithDetails({3, true, 2});
         },
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().height, 6); }},
        {"grid size", rect(2, 0, 1, 1), [](VXTableEditorImp* editor) { editor->setTableGridSize({2, 5}); },
         [](TableEditorTest* t) {
             // One call takes a column away and adds two rows. The selected cell goes with its
             // column 2, and the selection falls back to column 1, the last one left.
             EXPECT_EQ(t->documentTable()->gridSize().width, 2);
             EXPECT_EQ(t->documentTable()->gridSize().height, 5);
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(1, 0, 1, 1)));
         }},
        {"equalise columns", rect(0, 0, 2, 2), command(VXTableCommandEqualizeColumnWidths),
         [](TableEditorTest* t) {
             // The two selected columns share their 20 + 40 points equally; the third is not
             // selected and keeps its 60.
             EXPECT_EQ(t->documentTable()->grid()->columns(), (std::vector<double>{30, 30, 60}));
         }},
        {"width of the selected columns", rect(2, 0, 1, 1),
         [](VXTableEditorImp* editor) { editor->setTableSelectionPointWidth(80, false); },
         [](TableEditorTest* t) {
             // Column 2 grows from 60 to 80 points while the table keeps its place at 20.
             EXPECT_DOUBLE_EQ(t->cells_->tableSelectionPointWidth(), 80);
             EXPECT_DOUBLE_EQ(t->tableOwner_.position, 20);
         }},
        {"clear cells", rect(0, 0, 2, 1), [](VXTableEditorImp* editor) { editor->clear(); },
         [](TableEditorTest* t) {
             // Two cells lose their text but stay in the grid, and c0 just outside the selection
             // keeps its own.
             EXPECT_EQ(t->textAt(0, 0), QString());
             EXPECT_EQ(t->textAt(1, 0), QString());
             EXPECT_EQ(t->textAt(2, 0), QStringLiteral("c0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case has an empty undo stack, so the one step counted below
        // belongs to this command alone.
        useUnevenTable();
        const QByteArray before = saved();
        cells_->selectGridRect(c.selection);
        // The owner is shared by the cases, so the count starts again here, after the selecting
        // and before the command.
        tableOwner_.edits = 0;
        c.perform(cells_.get());
        c.check(this);
        // At least one and not exactly one: a command may announce itself more than once and still
        // be a single undo step.
        EXPECT_GE(tableOwner_.edits, 1);
        const QByteArray after = saved();
        // A command that did nothing would pass the comparison after undo as well, so the bytes
        // must first be seen to differ.
        EXPECT_NE(after, before);
        EXPECT_EQ(undoAll(), 1);
        EXPECT_EQ(saved(), before);
        redoAll();
        EXPECT_EQ(saved(), after);
    }
}

TEST_F(TableEditorTest, AvailabilityFollowsTheSelectionAndTheMode)
{
    struct Case {
        VXGridRect selection;
        int32_t command;
        bool cellMode, objectMode;
    };
    // Cell mode judges the selection, object mode the table as a whole. Merging needs more than
    // one cell, equalising two columns or two rows in its direction, and deleting takes a full row
    // but not the middle cell. Commands run from 1 to 16; 0 and 17 lie just outside and are
    // refused in both modes.
    for (const Case& c : {Case{rect(0, 0, 2, 2), VXTableCommandMergeCells, true, true},
                          Case{rect(0, 0, 1, 1), VXTableCommandMergeCells, false, true},
                          Case{rect(0, 0, 1, 1), VXTableCommandSelectRow, true, false},
                          Case{rect(0, 0, 2, 1), VXTableCommandEqualizeColumnWidths, true, true},
                          Case{rect(0, 0, 1, 2), VXTableCommandEqualizeColumnWidths, false, true},
                          Case{rect(0, 0, 1, 2), VXTableCommandEqualizeRowHeights, true, true},
                          Case{rect(0, 1, 3, 1), VXTableCommandDeleteCells, true, true},
                          Case{rect(1, 1, 1, 1), VXTableCommandDeleteCells, false, true},
                          Case{rect(0, 0, 1, 1), VXTableCommandRemoveTextFormatting, true, true},
                          Case{rect(0, 0, 1, 1), 0, false, false},
                          Case{rect(0, 0, 1, 1), 17, false, false}}) {
        SCOPED_TRACE(c.command);
        cells_->selectGridRect(c.selection);
        EXPECT_EQ(cells_->canPerformTableCommand(c.command), c.cellMode);
        EXPECT_EQ(object_->canPerformTableCommand(c.command), c.objectMode);
    }
}

TEST_F(TableEditorTest, RefusedCommandsChangeNothing)
{
    const QByteArray before = saved();
    struct Case {
        const char* name;
        std::function<void()> perform;
    };
    // The loop keeps the temporary vector alive while it runs. The closures reach the fixture by
    // reference, and some change the selection before their command.
    for (const Case& c : std::vector<Case>{
             {"grid of no size", [&] { cells_->setTableGridSize({0, 0}); }},
             {"grid past the bound", [&] { cells_->setTableGridSize({1000000, 1000000}); }},
             {"rows past the bound", [&] { cells_->insertRowsColumnsWithDetails({uint64_t(1) << 40, true, 2}); }},
             {"merge of one cell", [&] { cells_->performTableCommand(VXTableCommandMergeCells); }},
             {"cancelled dialog", [&] { cells_->performTableCommand(VXTableCommandAddRowsOrColumns); }},
             // Without drawn cells the rows keep their heights: they must not
             // collapse to a height of nothing.
             {"row heights without drawn cells",
              [&] {
                  // Three rows are selected, enough for the command to be available, so what stops
                  // it is that the owner has no drawn cells to offer.
                  cells_->selectGridRect(rect(0, 0, 1, 3));
                  cells_->performTableCommand(VXTableCommandEqualizeRowHeights);
              }},
             {"row heights of drawn cells of no height",
              [&] {
                  // One drawn cell, 0 points high over one row: the largest height per row is 0,
                  // which must not be written to the rows.
                  tableOwner_.renderedCells = std::vector<VXRenderedCellHeight>{{0, 1}};
                  cells_->selectGridRect(rect(0, 0, 1, 3));
                  cells_->performTableCommand(VXTableCommandEqualizeRowHeights);
                  // Taken away again, so that a case added after this one starts without drawn
                  // cells.
                  tableOwner_.renderedCells.reset();
              }},
         }) {
        SCOPED_TRACE(c.name);
        // The middle cell alone is selected before each case, which is what makes the merge a
        // merge of one cell.
        cells_->selectGridRect(rect(1, 1, 1, 1));
        c.perform();
        EXPECT_EQ(saved(), before);
        // No step at all is expected, not one that changes nothing: an empty step would cost the
        // user an undo without effect.
        EXPECT_EQ(undoAll(), 0);
        EXPECT_EQ(documentTable()->gridSize().width, 3);
    }
}

TEST_F(TableEditorTest, ADeletedTableRefusesEveryCommand)
{
    // Selected while the table still stands, so the editor holds a selection in a grid that is
    // then taken from under it.
    cells_->selectGridRect(rect(0, 0, 2, 2));
    model_->disableTriggers();
    // The replacement goes through the model and past the editors. The three row group characters
    // become plain text, so no table is left where the adapters look for one.
    model_->replaceTextInRangeWithAttributedString(tableRange().get(), pf::AttributedString::create(QStringLiteral("gone")).get());
    model_->enableTriggers();
    // Makes the deletion a finished step, which undoAll further down takes back.
    model_->undoManager()->closeAllOpenGroups();
    const QByteArray before = saved();
    tableOwner_.edits = 0;
    // All command numbers from 1 to 16, with one number on either side.
    for (int32_t command = 0; command <= 17; ++command) {
        EXPECT_FALSE(cells_->canPerformTableCommand(command));
        cells_->performTableCommand(command);
        object_->performTableCommand(command);
    }
    cells_->setTableGridSize({4, 4});
    cells_->clear();
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(tableOwner_.edits, 0);
    // The loop gave the object editor the delete command too. With a table standing that goes to
    // the owner; here the owner must not be asked.
    EXPECT_EQ(tableOwner_.tableDeletions, 0);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), VXGridRect{}));
    // Undo brings the very row groups back: the table is there again.
    undoAll();
    ASSERT_TRUE(cells_->adapter()->editableTable());
    // Undoing the editor's own change puts row groups it never wrote there:
    // its grid is stale and refused; a new adapter edits.
    cells_->selectGridRect(rect(0, 0, 2, 1));
    cells_->performTableCommand(VXTableCommandMergeCells);
    undoAll();
    EXPECT_FALSE(cells_->adapter()->editableTable());
    EXPECT_EQ(textAt(0, 0), QStringLiteral("a0"));
    // Only the editors are new; the model and its text stay as the undo left them, and a merge of
    // two other cells goes through.
    makeEditors();
    cells_->selectGridRect(rect(1, 0, 2, 1));
    cells_->performTableCommand(VXTableCommandMergeCells);
    EXPECT_EQ(textAt(1, 0), QStringLiteral("b0\rc0"));
}

TEST_F(TableEditorTest, TheWholeTableOrTheObjectIsDeletedByTheOwner)
{
    // With the whole grid selected, deleting the cells means deleting the table, so the owner is
    // asked instead of the rows being removed.
    cells_->selectGridRect(rect(0, 0, 3, 3));
    cells_->performTableCommand(VXTableCommandDeleteCells);
    EXPECT_EQ(tableOwner_.tableDeletions, 1);
    object_->performTableCommand(VXTableCommandDeleteCells);
    EXPECT_EQ(tableOwner_.tableDeletions, 2);
    // In object mode clear goes to the owner as well and passes on the range it answers. This is
    // the third deletion, and deleteAction makes the fourth.
    EXPECT_EQ(object_->clear(), tableRange()->fineRange());
    object_->deleteAction();
    EXPECT_EQ(tableOwner_.tableDeletions, 4);
    // In cell mode delete empties the cells and keeps the table.
    cells_->selectGridRect(rect(1, 1, 1, 1));
    cells_->deleteAction();
    EXPECT_EQ(tableOwner_.tableDeletions, 4);
    EXPECT_EQ(textAt(1, 1), QString());
    // An emptied cell is not a string of length zero: the end-of-text mark stays.
    EXPECT_EQ(documentTable()->cellAtGridPoint({1, 1})->contents()->string(), eotString());
}

TEST_F(TableEditorTest, TrackedDeletionKeepsTheTextMarked)
{
    // The author is set after the editors were made, so clear has to ask for it at the time of the
    // edit.
    tableOwner_.author = changestest::author(QStringLiteral("Rahel"));
    const QByteArray before = saved();
    cells_->selectGridRect(rect(0, 0, 1, 1));
    cells_->clear();
    // Held in a named reference because text points into a cell of this table.
    pf::Ref<VXEditableTable> table = documentTable();
    const pf::AttributedString* text = table->cellAtGridPoint({0, 0})->contents();
    EXPECT_EQ(text->string(), QStringLiteral("a0") + eotString());
    // "a0" has its two characters at indices 0 and 1; both carry the deletion mark while the
    // string reads as before.
    EXPECT_TRUE(text->attributeAtIndex(kCharacterDeletionKey, 0, nullptr));
    EXPECT_TRUE(text->attributeAtIndex(kCharacterDeletionKey, 1, nullptr));
    EXPECT_FALSE(table->cellAtGridPoint({1, 0})->contents()->attributeAtIndex(kCharacterDeletionKey, 0, nullptr));
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);
}

TEST_F(TableEditorTest, RemovingTextFormattingIsAnEditLikeAnyOther)
{
    // A cell whose text has a size of its own.
    const QString key = allCharacterOverrideKeys()[1];
    cells_->selectGridRect(rect(0, 0, 1, 1));
    // The attribute goes straight into the cell's text, so that the command has something to
    // remove.
    cells_->modifySelectedCellsContents([&](VXString* text) {
        text->skankyGetMutableAttributedString()->addAttributeValueRange(key, pf::Number::withLongLong(30),
                                                                       pf::makeRange(0, text->length()));
    });
    // Closes the preparation as a step of its own. The single undo at the end then takes back the
    // removal alone; undoAll would go on and take the attribute away too.
    model_->undoManager()->closeAllOpenGroups();
    ASSERT_TRUE(documentTable()->cellAtGridPoint({0, 0})->contents()->attributeAtIndex(key, 0, nullptr));
    const QByteArray before = saved();
    tableOwner_.edits = 0;
    cells_->performTableCommand(VXTableCommandRemoveTextFormatting);
    EXPECT_EQ(tableOwner_.edits, 1);
    EXPECT_FALSE(documentTable()->cellAtGridPoint({0, 0})->contents()->attributeAtIndex(key, 0, nullptr));
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(saved(), before);
}

TEST_F(TableEditorTest, RowHeightsOfTheDrawnCellsAndPercentagesOfTheDrawnTable)
{
    // Cells drawn 31.2 and 50 points high over one and two rows: the rows
    // take 32 (rounded up), the largest per-row height.
    tableOwner_.renderedCells = std::vector<VXRenderedCellHeight>{{31.2, 1}, {50, 2}};
    cells_->selectGridRect(rect(0, 0, 1, 2));
    // The heights per row are 31.2 / 1 = 31.2 and 50 / 2 = 25; the larger one rounds up to 32. The
    // third row is not selected and keeps 20.
    cells_->performTableCommand(VXTableCommandEqualizeRowHeights);
    EXPECT_EQ(documentTable()->grid()->rows(), (std::vector<double>{32, 32, 20}));

    // Half of every column of a table drawn 400 points wide: 200 points,
    // and the table stays where it stood.
    tableOwner_.renderedWidth = 400;
    // Extends the selection over all three columns, so that the percentage below applies to the
    // full width of the table.
    cells_->performTableCommand(VXTableCommandSelectRow);
    tableOwner_.positionChanges = 0;
    // With true the number is a percentage of the drawn width: 50 of 100 times 400 points is 200.
    cells_->setTableSelectionPointWidth(50, true);
    EXPECT_DOUBLE_EQ(documentTable()->grid()->totalColumnsWidth(), 200);
    EXPECT_DOUBLE_EQ(tableOwner_.position, 20);
    // The position is written once although its value stays the same.
    EXPECT_EQ(tableOwner_.positionChanges, 1);
    cells_->performTableCommand(VXTableCommandCenterHorizontally);
    EXPECT_DOUBLE_EQ(tableOwner_.position, 50);
}

TEST_F(TableEditorTest, AddingRowsOrColumnsAsTheDialogSays)
{
    useTable(grid(4, 5));
    // Three rows at the end: 5 + 3 = 8. They come after the selected cell, so the selection stays
    // where it is.
    tableOwner_.addition = {3, true, 2};
    cells_->selectGridRect(rect(3, 4, 1, 1));
    cells_->performTableCommand(VXTableCommandAddRowsOrColumns);
    EXPECT_EQ(documentTable()->gridSize().width, 4);
    EXPECT_EQ(documentTable()->gridSize().height, 8);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(3, 4, 1, 1)));
    // Two columns, placed ahead of the selected one: 4 + 2 = 6. The selected d4 moves from column
    // 3 to column 5 and the selection follows it.
    tableOwner_.addition = {2, false, 0};
    cells_->performTableCommand(VXTableCommandAddRowsOrColumns);
    EXPECT_EQ(documentTable()->gridSize().width, 6);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(5, 4, 1, 1)));
    EXPECT_EQ(textAt(5, 4), QStringLiteral("d4"));
}

TEST_F(TableEditorTest, TextAttributesReachEverySelectedCellButItsEndOfText)
{
    const QString size = allCharacterOverrideKeys()[1];
    const QByteArray before = saved();
    // Covers b1, c1, b2 and c2; a0 is left out and serves as the cell that must not change.
    cells_->selectGridRect(rect(1, 1, 2, 2));
    cells_->setCurrentCharacterAttributeValue(size, pf::Number::withLongLong(17));
    pf::Ref<VXEditableTable> table = documentTable();
    for (VXNewTableCell* cell : table->cellsInGridRect(rect(1, 1, 2, 2)))
        EXPECT_TRUE(cell->contents()->attributeAtIndex(size, 0, nullptr)->isEqual(pf::Number::withLongLong(17).get()));
    EXPECT_FALSE(table->cellAtGridPoint({0, 0})->contents()->attributeAtIndex(size, 0, nullptr));
    // Reading goes by the selection too: the editor reports the value it has just set.
    EXPECT_TRUE(cells_->cellCharacterAttributes()->objectForKey(size)->isEqual(pf::Number::withLongLong(17).get()));
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);

    // A language set and taken away again: the attribute goes, it is not
    // set to nothing.
    reselect(rect(1, 1, 2, 2));
    cells_->setCurrentTextLanguage(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he")));
    EXPECT_TRUE(documentTable()->cellAtGridPoint({1, 1})->contents()->attributeAtIndex(kTextLanguageKey, 0, nullptr));
    cells_->setCurrentTextLanguage(nullptr);
    EXPECT_FALSE(documentTable()->cellAtGridPoint({1, 1})->contents()->attributeAtIndex(kTextLanguageKey, 0, nullptr));
    EXPECT_FALSE(documentTable()->cellAtGridPoint({1, 1})->contents()->attributesAtIndex(0, nullptr)->containsKey(kTextLanguageKey));
}

TEST_F(TableEditorTest, TheFirstCellIsReadAsShownAndMarkersAsOftenAsTheyStand)
{
    // The style gives every cell a size; the first selected cell is empty.
    const QString size = allCharacterOverrideKeys()[1];
    // The style is replaced and changed before useTable, which puts it into the table's
    // definition.
    tableStyle_ = VXTableStyle::defaultTableStyle();
    // The nested dictionary is copied, changed and put back under its key; changing the copy alone
    // would leave the style as it was.
    auto common = pf::as<pf::Dictionary>(tableStyle_->attributes()->objectForKey("common-cell-attributes"))->mutableCopy();
    common->setObjectForKey(pf::Number::withLongLong(13), size);
    tableStyle_->attributes()->setObjectForKey(common, "common-cell-attributes");
    auto rows = grid(2, 2);
    // The first selected cell has no text of its own, so the 13 found below has to come from the
    // table style.
    rows[0][0].clear();
    useTable(rows);
    cells_->selectGridRect(rect(0, 0, 2, 1));
    ASSERT_TRUE(cells_->cellCharacterAttributes());
    EXPECT_TRUE(cells_->cellCharacterAttributes()->objectForKey(size)->isEqual(pf::Number::withLongLong(13).get()));

    cells_->selectGridRect(rect(0, 1, 2, 1));
    // Both cells of the lower row get an equal marker. Selecting the whole table then gives two
    // markings: equal ones are not folded into one, and the upper row adds none.
    cells_->applyMarker(pf::str(QStringLiteral("m")));
    cells_->selectGridRect(rect(0, 0, 2, 2));
    EXPECT_EQ(cells_->selectedMarkings().size(), 2u);
}

TEST_F(TableEditorTest, BordersAndCellAttributesOfTheSelection)
{
    // Both start as true, so the two false answers must have been written by the call. A single
    // cell has no edges inside the selection.
    bool vertical = true, horizontal = true;
    cells_->selectGridRect(rect(1, 1, 1, 1));
    cells_->hasEdgesVerticalHorizontal(&vertical, &horizontal);
    EXPECT_FALSE(vertical);
    EXPECT_FALSE(horizontal);

    const QByteArray before = saved();
    cells_->selectGridRect(rect(0, 0, 2, 2));
    tableOwner_.positionChanges = 0;
    // The function is given the border that stands there and returns the one to take its place;
    // the set limits it to the top side of the selection.
    cells_->applyCellBordersOnBordersInSet(
        [](const VXCellBorder*) { return VXCellBorder::cellBorder()->borderWithNewWidth(4); }, VXTableBorderTop);
    EXPECT_EQ(tableOwner_.positionChanges, 1);
    EXPECT_DOUBLE_EQ(tableOwner_.position, 20);
    const auto borders = cells_->cellBordersInBorderSet(VXTableBorderTop);
    // The top side runs over two cells, yet it is reported as one border.
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders.front()->width(), 4);
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);

    // A padding set over the selection reaches only its outer sides.
    reselect(rect(0, 0, 2, 2));
    // Cell (1, 0) is in the top row of the selection and takes the padding. Cell (1, 1) has a
    // selected cell above it, so its top is an inner side and it gets no overrides.
    cells_->addMulticellAttributes(
        pf::Dictionary::withStringKeys({{QStringLiteral("outer-padding-top"), pf::Number::withLongLong(6)}}).get());
    pf::Ref<VXEditableTable> table = documentTable();
    EXPECT_TRUE(table->cellAtGridPoint({1, 0})->overrides());
    EXPECT_FALSE(table->cellAtGridPoint({1, 1})->overrides());
    // The value comes back wrapped in an array; here the selection yields a single value for the
    // key.
    EXPECT_EQ(pf::as<pf::Array>(cells_->multicellAttributes()->objectForKey("outer-padding-top"))->count(), 1u);
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);

    // Configuration: one header row more, as one change.
    reselect(rect(0, 0, 2, 2));
    cells_->addTableConfigurationAttributes(
        pf::Dictionary::withStringKeys({{QStringLiteral("header-row-count"), pf::Number::withLongLong(1)}}).get());
    EXPECT_EQ(documentTable()->tableDefinition()->headerRowCount(), 1u);
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(saved(), before);
}

TEST_F(TableEditorTest, SavingTheCellsFormattingIntoTheTableStyleIsUndoneWithIt)
{
    const QString background = QStringLiteral("cell-background-color");
    cells_->selectGridRect(rect(0, 0, 3, 3));
    EXPECT_FALSE(cells_->hasTableStyleChanges());
    // With no formatting in the cells there is nothing to save, and the call answers false.
    EXPECT_FALSE(cells_->saveTableStyleChanges());
    cells_->addMulticellAttributes(pf::Dictionary::withStringKeys(
        {{background, VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1))}}).get());
    // Closes the formatting as its own step, so that the bytes taken next hold the coloured cells
    // and one undo takes back the saving alone.
    model_->undoManager()->closeAllOpenGroups();
    EXPECT_TRUE(cells_->hasTableStyleChanges());
    const QByteArray before = saved();
    // The library hears of the change (it writes the set), and the document's
    // answer to that is undone with the step too.
    int modified = 0;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXStylesHasBeenModifiedNotification, nullptr, [&modified](const pf::Notification&) { ++modified; });
    const bool savedStyle = cells_->saveTableStyleChanges();
    // Removed before the assertion: a failed ASSERT_TRUE leaves the test at once, and the observer
    // would stay behind with a reference to a counter that is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_TRUE(savedStyle);
    EXPECT_EQ(modified, 1);
    pf::Ref<VXEditableTable> table = documentTable();
    // The background now comes from the table style, so no cell keeps overrides and there is
    // nothing more to save.
    for (const auto& cell : table->cells())
        EXPECT_EQ(cell->overrides(), nullptr);
    EXPECT_FALSE(cells_->hasTableStyleChanges());
    const QByteArray after = saved();
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(saved(), before);
    model_->undoManager()->redo();
    EXPECT_EQ(saved(), after);
}

// Statistics count the stored texts of the selected cells, every cell of
// the table in object mode, and add to what the record already holds.
TEST_F(TableEditorTest, StatisticsCountTheSelectedCellsTexts)
{
    useTable({{QStringLiteral("one"), QStringLiteral("two words")}, {QStringLiteral("three"), QStringLiteral("four")}});
    cells_->selectGridRect(rect(0, 0, 2, 1));
    VXDocumentStatistics selected;
    // The upper row holds "one" and "two words": 1 + 2 = 3 words and 3 + 3 + 5 = 11 characters.
    cells_->collectGeneralStatisticsInSelection(&selected, nullptr, 0);
    EXPECT_EQ(selected.words, 3u);
    EXPECT_EQ(selected.characters, 11u) << "no blanks, no end-of-text marks";

    VXDocumentStatistics whole;
    // Starts at 5 to show that counting adds. The whole table has 1 + 2 + 1 + 1 = 5 words and 3 +
    // 8 + 5 + 4 = 20 characters.
    whole.words = 5;
    object_->collectGeneralStatisticsInSelection(&whole, nullptr, 0);
    EXPECT_EQ(whole.words, 5u + 5u);
    EXPECT_EQ(whole.characters, 20u);

    VXDocumentStatistics none;
    // Takes the selection away altogether; in cell mode that counts nothing and does not fall back
    // to the whole table.
    cells_->setSelectionAnchorSelectionEnd(VXTableEditorNotFound, VXTableEditorNotFound);
    cells_->collectGeneralStatisticsInSelection(&none, nullptr, 0);
    EXPECT_EQ(none, VXDocumentStatistics{});
}

TEST_F(TableEditorTest, TheCommandsSubmenuInItsOrderEnabledAsTheEditorAnswers)
{
    cells_->selectGridRect(rect(0, 0, 1, 1));
    const auto items = VXTableCommandItemsWithTargetCommandValidation(
        cells_.get(), VXCommand::PerformTableCommand,
        [&](int32_t command) { return cells_->canPerformTableCommand(command); });
    // Sixteen commands and six separators.
    ASSERT_EQ(items.size(), 22u);
    std::vector<int32_t> commands;
    int separators = 0;
    for (const auto& item : items) {
        if (item->isSeparatorItem()) {
            ++separators;
            // Zero is no command number, so it can stand for a separator in the expected list.
            commands.push_back(0);
            continue;
        }
        auto* number = dynamic_cast<const pf::Number*>(item->representedObject());
        // Stops the test here rather than reading the number through a null pointer.
        ASSERT_TRUE(number);
        commands.push_back(number->intValue());
        EXPECT_EQ(item->imageName(), VXTableCommandImageName(number->intValue()));
        EXPECT_EQ(item->isEnabled(), cells_->canPerformTableCommand(number->intValue()));
    }
    EXPECT_EQ(separators, 6);
    EXPECT_EQ(commands, (std::vector<int32_t>{1, 2, 3, 0, 4, 0, 11, 12, 13, 14, 0, 15, 0, 6, 7, 0, 5, 9, 10, 8, 0, 16}));
    // Index 16 holds command 5, the merge, which is disabled because one cell is selected.
    EXPECT_FALSE(items[16]->isEnabled());   // merging one cell
    EXPECT_EQ(VXTableCommandTitleKey(15), QStringLiteral("Add Rows or Columns..."));
    EXPECT_TRUE(VXTableCommandTitleKey(17).isEmpty());
}

TEST_F(TableEditorTest, CommandUTogglesTheUnderlineFromTheFirstCell)
{
    auto lineTypeAt = [&](int64_t x, int64_t y) {
        auto* line = dynamic_cast<const VXLineType*>(
            documentTable()->cellAtGridPoint({x, y})->contents()->attributeAtIndex(kCharacterLineTypeKey, 0, nullptr));
        // -1 tells a cell without the attribute from one with line type 0, which is what switching
        // the underline off leaves behind.
        return line ? line->value() : -1;
    };
    cells_->selectGridRect(rect(0, 0, 2, 1));
    // The second argument has to be true for the key to count, and even then x is not taken. A
    // capital U further down works like the small one.
    EXPECT_FALSE(cells_->performKeyEquivalent(u'u', false));
    EXPECT_FALSE(cells_->performKeyEquivalent(u'x', true));
    ASSERT_TRUE(cells_->performKeyEquivalent(u'u', true));
    EXPECT_EQ(lineTypeAt(0, 0), 1);
    EXPECT_EQ(lineTypeAt(1, 0), 1);
    // Underlined with line type 1: the underline goes. Any other line type
    // in the first cell becomes 1.
    ASSERT_TRUE(cells_->performKeyEquivalent(u'U', true));
    EXPECT_EQ(lineTypeAt(0, 0), 0);
    // Gives both selected cells line type 2, so the next key press has to set 1 and not 0.
    cells_->setCurrentCharacterAttributeValue(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2)));
    ASSERT_TRUE(cells_->performKeyEquivalent(u'u', true));
    EXPECT_EQ(lineTypeAt(1, 0), 1);
    // The cell below the selection was not touched by any of this.
    EXPECT_EQ(lineTypeAt(0, 1), -1);
}

// Styles made from the first selected cell: a paragraph style from the
// set's style is a new "… copy" style (or the name given) that joins the set
// and every selected cell; without a name the style editor names it, and
// cancelling it changes nothing. Saving without overrides beeps.
TEST_F(TableEditorTest, StylesMadeFromTheSelectionJoinTheStyleSetAndTheSelectedCells)
{
    VXStyleSet* set = model_->styleEnvironment()->styleSet();
    ASSERT_TRUE(set && set->paragraphStylesArray() && set->characterStylesArray());
    EXPECT_FALSE(cells_->saveParagraphStyleChanges(QString()));
    EXPECT_EQ(tableOwner_.beeps, 1) << "no overrides to save";

    const QString indent = allParagraphOverrideKeys()[0];
    cells_->selectGridRect(rect(0, 0, 2, 1));
    cells_->setCurrentParagraphAttributeValue(indent, pf::Number::withLongLong(12));
    // The first cell's style is the base of the new one, so its name is what " copy" is added to.
    auto* base = pf::as<VXParagraphStyle>(cells_->firstCellTextAttributes()->objectForKey(xml_paragraph_style));
    ASSERT_TRUE(base && set->paragraphStylesArray()->containsStyle(base));

    EXPECT_FALSE(cells_->createNewParagraphStyle(QString())) << "the style editor was cancelled";
    // The owner declines unless told otherwise. The style was offered once and must not have
    // reached the set.
    ASSERT_EQ(tableOwner_.edited.size(), 1u);
    EXPECT_EQ(tableOwner_.edited[0]->styleName(), base->styleName() + " copy");
    EXPECT_FALSE(set->paragraphStylesArray()->containsStyle(tableOwner_.edited[0].get()));

    // The owner would still decline the style editor, yet with a name given the style is made.
    pf::Ref<VXParagraphStyle> made = cells_->createNewParagraphStyle(QStringLiteral("Cell body"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), QStringLiteral("Cell body"));
    EXPECT_TRUE(set->paragraphStylesArray()->containsStyle(made.get()));
    EXPECT_TRUE(pf::isEqual(made->attributeForKey(indent), pf::Number::withLongLong(12).get())) << "the overrides went in";
    // The two selected cells have the very style just made; the cell below them keeps another.
    for (const auto& [x, y, chosen] : {std::tuple{0, 0, true}, std::tuple{1, 0, true}, std::tuple{0, 1, false}}) {
        auto* style = pf::as<VXParagraphStyle>(
            documentTable()->cellAtGridPoint({x, y})->contents()->attributeAtIndex(xml_paragraph_style, 0, nullptr));
        EXPECT_EQ(style == made.get(), chosen) << x << "," << y;
    }

    // A character style the same way, named by the editor. (The changed
    // style set made the document set its texts again: as the window does,
    // the editor is handed the table afresh.)
    reselect(rect(0, 0, 2, 1));
    ASSERT_TRUE(set->characterStylesArray()->defaultStyle());
    // Gives the cells a character style from the set as the base before the override is added.
    cells_->setCurrentCharacterAttributeValue(kCharacterStyleKey, pf::Ref<pf::Object>(set->characterStylesArray()->defaultStyle()));
    const QString size = allCharacterOverrideKeys()[1];
    cells_->setCurrentCharacterAttributeValue(size, pf::Number::withLongLong(17));
    // Without a name the outcome lies with the style editor, so the owner has to accept for this
    // call to return a style.
    tableOwner_.acceptStyleEditor = true;
    pf::Ref<VXCharacterStyle> character = cells_->createNewCharacterStyle(QString());
    ASSERT_TRUE(character);
    EXPECT_TRUE(set->characterStylesArray()->containsStyle(character.get()));
    EXPECT_TRUE(pf::isEqual(character->attributeForKeyVariation(size, 0), pf::Number::withLongLong(17).get()));
    EXPECT_EQ(pf::as<VXCharacterStyle>(documentTable()->cellAtGridPoint({1, 0})->contents()->attributeAtIndex(kCharacterStyleKey, 0, nullptr)),
              character.get());
}

// What the table style palette reads of the table editor: the table's style,
// overridden once the cells have formatting of their own, and private while
// the set lacks it; a locked set keeps the style as it is.
TEST_F(TableEditorTest, TheStylePaletteSeesTheTablesStyleAndALockedSetKeepsIt)
{
    // Filled in by the call and left null while no cell has formatting of its own.
    pf::Ref<pf::Array> overridden;
    pf::Ref<pf::Array> selected = object_->selectedTableStyles(&overridden);
    ASSERT_EQ(selected->count(), 1u);
    EXPECT_EQ(selected->objectAtIndex(0), tableStyle_.get());
    EXPECT_FALSE(overridden);
    pf::Ref<pf::Array> own = object_->privateTableStyles();
    ASSERT_TRUE(own && own->count() == 1);
    EXPECT_EQ(own->objectAtIndex(0), tableStyle_.get());
    VXStyleSet* set = model_->styleEnvironment()->styleSet();
    // Once the set contains the style it is no longer private, and the next call answers null.
    set->tableStylesArray()->addStyle(tableStyle_.get());
    EXPECT_FALSE(object_->privateTableStyles());

    cells_->selectGridRect(rect(0, 0, 3, 3));
    cells_->addMulticellAttributes(pf::Dictionary::withStringKeys(
        {{QStringLiteral("cell-background-color"),
          VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1))}}).get());
    cells_->selectedTableStyles(&overridden);
    ASSERT_TRUE(overridden);
    EXPECT_EQ(overridden->objectAtIndex(0), tableStyle_.get());

    // Locked after the cells were formatted, so there is something to save and the refusal comes
    // from the lock. The owner shows its alert once and the formatting stays in the cells.
    set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    const QByteArray before = saved();
    EXPECT_FALSE(cells_->saveTableStyleChanges());
    EXPECT_EQ(tableOwner_.lockedAlerts, 1);
    EXPECT_TRUE(cells_->hasTableStyleChanges());
    EXPECT_EQ(saved(), before);
}

// A table style made from the table's: "… copy" joins the set and the table.
TEST_F(TableEditorTest, ATableStyleMadeFromTheTablesJoinsTheSetAndTheTable)
{
    VXStyleSet* set = model_->styleEnvironment()->styleSet();
    ASSERT_TRUE(set && set->tableStylesArray());
    // The table's style joins the set first, so the new style is made from one that the set knows.
    set->tableStylesArray()->addStyle(tableStyle_.get());
    EXPECT_FALSE(object_->createNewTableStyleOpenEditor(true)) << "the style editor was cancelled";
    // Ends whatever step is still open, so that the undo below takes back the making of the style
    // and nothing before it.
    model_->undoManager()->closeAllOpenGroups();
    const QByteArray before = saved();
    // With false the style editor is not opened, so the owner's refusal has no say.
    pf::Ref<VXTableStyle> made = object_->createNewTableStyleOpenEditor(false);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->styleName(), tableStyle_->styleName() + " copy");
    EXPECT_TRUE(set->tableStylesArray()->containsStyle(made.get()));
    EXPECT_EQ(documentTable()->tableDefinition()->tableStyle(), made.get());
    // The set gets the style in the step that gives it to the table.
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_FALSE(set->tableStylesArray()->containsStyle(made.get()));
    EXPECT_EQ(saved(), before);
}

namespace {

// The words `hunspell -l` lists for the text with the dictionary.
QSet<QString> hunspellListsMisspelled(const QString& text, const QString& dictionary)
{
    QProcess hunspell;
    // The input encoding named here matches the UTF-8 bytes written next.
    hunspell.start(QStringLiteral("hunspell"), {"-l", "-i", "utf-8", "-d", "/usr/share/hunspell/" + dictionary});
    hunspell.write(text.toUtf8() + "\n");
    // End of input lets hunspell finish; with the channel open it would wait for more text.
    hunspell.closeWriteChannel();
    // EXPECT_TRUE and not ASSERT_TRUE, because an ASSERT needs a function that returns nothing. If
    // the program cannot run, the check fails here.
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    // In a set, the order of the words and repeated ones do not count in the comparison.
    QSet<QString> words;
    for (const QString& line : QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        words.insert(line.trimmed());
    return words;
}

// The marked words of a cell's text.
QSet<QString> markedWords(const pf::AttributedString* text)
{
    QSet<QString> words;
    for (uint64_t at = 0; at < text->length();) {
        // Searches the rest of the text from where the last marked range ended, until no further
        // range is found.
        const pf::Range marked = getNextMispelledRangeInRange(text, pf::makeRange(at, text->length() - at));
        if (marked.location == pf::NotFound)
            break;
        words.insert(text->string().mid(qsizetype(marked.location), qsizetype(marked.length)));
        at = pf::maxRange(marked);
    }
    return words;
}

} // namespace

// Spell checking marks in the selected cells (every cell of the table in
// object mode) exactly the words hunspell lists for the same words, and
// nothing in the cells left out.
TEST_F(TableEditorTest, SpellCheckingMarksTheSelectedCellsAsHunspellDoes)
{
    const std::vector<std::vector<QString>> words = {{QStringLiteral("The quick brwn fox"), QStringLiteral("jumsp over")},
                                                     {QStringLiteral("the lazzy dog"), QStringLiteral("recieve tehm")}};
    useTable(words);
    // The owner is given a bare pointer to this local, so it stays in scope for both checks below.
    VXSpellCheckerImp checker;
    tableOwner_.spellChecker = &checker;
    // Set through the object editor, so that the language reaches all four cells. Its spelling
    // language has the name of the dictionary given to hunspell.
    object_->setCurrentTextLanguage(VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("English"), QStringLiteral("test-en"), 0, QStringLiteral("en_US"), QString()));
    makeEditors();
    // Selects the first column in both rows. "jumsp" and "tehm" in the second column must stay
    // unmarked although they are misspelled.
    cells_->selectGridRect(rect(0, 0, 1, 2));
    cells_->checkSpellingInSelection();
    for (int64_t y = 0; y < 2; ++y)
        for (int64_t x = 0; x < 2; ++x) {
            SCOPED_TRACE(words[size_t(y)][size_t(x)].toStdString());
            const QSet<QString> marked = markedWords(documentTable()->cellAtGridPoint({x, y})->contents());
            EXPECT_EQ(marked, x == 0 ? hunspellListsMisspelled(words[size_t(y)][size_t(x)], QStringLiteral("en_US")) : QSet<QString>{});
            // Two empty sets would also be equal, so the first column must really have marks and
            // the second none.
            EXPECT_EQ(marked.isEmpty(), x != 0) << "each cell has a misspelled word";
        }
    // Now the cells left out before are checked as well, the last one standing for them.
    object_->checkSpellingInSelection();
    const QSet<QString> everywhere = markedWords(documentTable()->cellAtGridPoint({1, 1})->contents());
    EXPECT_EQ(everywhere, hunspellListsMisspelled(words[1][1], QStringLiteral("en_US")));
    EXPECT_FALSE(everywhere.isEmpty());
}
