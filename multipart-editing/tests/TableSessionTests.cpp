// A person's session over the committed sample's table: a click into a
// cell, typing, Shift+arrows from one cell into the next (a cell selection
// of the table editor), Delete on the selected cells, a row and a column
// added from the cell being typed in with the caret kept in that cell, more
// typing; the package written and read back holds the grid a model of the
// script predicts, and undo takes the grid back step by step, each time
// with the editor that made the change current again.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "multipart-editing/tables/VXTableCellPasteboardOverPasteboard.h"
#include "table-editing/editor/VXTableEditorImp.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/testing/DocumentPackageBytes.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXTableGrid.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "text/ranges/VXQuantizing.h"
#include "unicode/database/VXUDB.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace tablesession {

using namespace multiparttest;

// The texts of a table's cells, row by row; the sample's table merges none.
using Grid = std::vector<std::vector<QString>>;

// Scans the main text from its start and returns the index of the first character that carries a
// row group attribute, or pf::NotFound when there is none. The other helpers take this index as
// the start of the table, so a second table placed earlier in the sample would move every test
// onto it.
uint64_t firstTableOffset(VXTarsinDocumentModel* model)
{
    const pf::AttributedString* main = model->mainTextString();
    for (uint64_t i = 0; i < main->length(); ++i)
        if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
            return i;
    return pf::NotFound;
}

// Rebuilds an editable table from the row groups in the main text and copies out the cell strings,
// so the result reflects what the model stores now rather than what an editor holds. The strings
// include the character that closes a cell, which is why an empty cell compares equal to U+0003
// and not to an empty string. Without a table the grid is empty.
Grid gridOf(VXTarsinDocumentModel* model)
{
    const uint64_t at = firstTableOffset(model);
    if (at == pf::NotFound)
        return {};
    pf::Ref<VXEditableTable> table =
        VXEditableTable::initWithRowGroups(VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), at));
    const VXGridSize size = table->gridSize();
    // Sized by height first, so the grid is indexed [row][column], while the table is asked with
    // {x, y}, that is {column, row}. A grid point for which the table returns no cell keeps its
    // null string.
    Grid grid(size_t(size.height), std::vector<QString>(size_t(size.width)));
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            if (VXNewTableCell* cell = table->cellAtGridPoint({x, y}))
                grid[size_t(y)][size_t(x)] = cell->contents()->string();
    return grid;
}

// Each recorded change records the pane's editing state too.
class OnePaneOwner : public SampleDocumentOwner {
public:
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager, VXTarsinDocumentModel*) override
    {
        // The model can take this owner before a pane is set, so the pointer is checked. It is not
        // owning: the fixture holds the editor and puts the model's former owner back before it
        // stops that editor.
        if (editor)
            editor->takeSnapshot(undoManager);
    }
    VXMultipartEditor* editor = nullptr;
};

// Opens the sample with one working pane for each test and offers the gestures the tests are
// written in. A test changes the document through the pane, makes the same change by hand in
// predicted, and compares the two with gridOf.
class TableSession : public ::testing::Test {
protected:
    // The assertions on the grid guarantee at least two rows and two columns in the first row,
    // which the tests rely on when they index predicted. A fatal failure here skips the test body
    // but still runs TearDown, so TearDown has to cope with a fixture that is half built.
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        tableAt = firstTableOffset(doc.model.get());
        ASSERT_NE(tableAt, pf::NotFound);
        predicted = gridOf(doc.model.get());
        ASSERT_GE(predicted.size(), 2u);
        ASSERT_GE(predicted[0].size(), 2u);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        paneOwner.editor = editor.get();
        // From here on recorded changes also snapshot this pane, which is what lets undo bring
        // back the editor and selection that belonged to a change. The pane must already be set in
        // paneOwner, or the first snapshots would hold no editing state.
        doc.model->setOwner(&paneOwner);
        // Closes whatever group opening the document and starting the pane may have left open, so
        // that the first change of a test begins its own undo step.
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    // Members are destroyed in reverse order of declaration, so paneOwner goes before doc. The
    // model gets its former owner back first so that it does not keep the address of a destroyed
    // object. The pane is stopped while its owner and the document still exist, then released.
    void TearDown() override
    {
        if (doc.model)
            doc.model->setOwner(doc.owner.get());
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // The cell's row group offset and index in it, as the model keeps cells.
    pf::Ref<VXDocumentTextRange> cell(int64_t row, int64_t column, uint64_t offset)
    {
        const uint64_t at = firstTableOffset(doc.model.get());
        pf::Ref<VXEditableTable> table = VXEditableTable::initWithRowGroups(
            VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), at));
        const VXTableCellLocation location = table->cellLocationAtGridPoint({column, row});
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeTableCell(at + location.tableOffset, location.cellIndex, offset), 0));
    }
    // Selects the place and requires that the pane has switched to its cell editor. The function
    // returns void because the fatal assertions of GoogleTest can be used in void functions only.
    void click(pf::Ref<VXDocumentTextRange> at)
    {
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(at.get(), 1)) << at->description().toStdString();
        ASSERT_TRUE(editor->isEditingTableCell());
    }
    // Types through whichever text editor is current and closes the change as one step. The step
    // stores predicted as it stands before the caller has added the typed text, so a test that
    // compares history must update predicted afterwards and assign it to history.back().
    void type(const QString& text)
    {
        editor->currentEditor()->typeStringAtSelectionTextLanguage(text, nullptr);
        step();
    }
    // Ends a change: the open undo groups are closed, so the next change becomes a separate step,
    // and the text is flowed again, so that drawn sizes are current. Then predicted goes into
    // history, which makes the entry right at once if the caller updated predicted beforehand.
    void step()
    {
        doc.model->undoManager()->idleBeat();
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->flowTextAndUpdateXrefs();
        history.push_back(predicted);
    }
    // Shift and an arrow key, as the document view handles them.
    void shiftPress(int32_t direction)
    {
        pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(direction, false);
        ASSERT_TRUE(end);
        pf::Ref<VXDocumentTextRange> moved =
            editor->moveLocationInDirectionGranularityMaintainLocationFit(end.get(), direction, VXMoveByCharacter, true);
        ASSERT_TRUE(moved);
        editor->setSelectionEndLocationExtend(moved.get(), true);
    }
    // Undoes one step with the pane's triggers held, so that whatever they would update waits
    // until the document and the restored selection are both in place. Open groups are closed
    // first, so that undo takes back a complete step.
    void undoInPane()
    {
        doc.model->undoManager()->closeAllOpenGroups();
        editor->disableTriggers();
        doc.model->undoManager()->undo();
        editor->enableTriggers();
    }
    // The text of the cell being edited, read from the cell editor's own string and including the
    // closing character. Comparing it with an entry of the grid shows which cell the caret is in,
    // provided the cells' texts differ.
    QString cellText() { return editor->cellEditor()->stringModel()->attributedString()->string(); }

    // Declared first and therefore destroyed last: the owners and the pane below refer to this
    // document.
    OpenedDocument doc;
    OnePaneOwner paneOwner;
    // The owner of the pane, as paneOwner is the owner of the model. It is declared before the
    // editor, so it outlives it, and tests reach the palettes through its uiProvider.
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    // Measured once in SetUp. It stays right as long as a test changes nothing in the main text
    // before the table.
    uint64_t tableAt = 0;
    // The grid the document should hold, kept by hand in the tests. It starts as the sample's
    // grid, closing characters included.
    Grid predicted;
    // The grid after each change, oldest first.
    std::vector<Grid> history;
};

TEST_F(TableSession, CellsTypedInSelectedClearedAndGrownAreSavedAndUndoneStepByStep)
{
    // Entry 0 is the untouched sample. The script then adds six steps: typing A, the deletion, the
    // row, typing Z, the column and typing Y.
    history.push_back(predicted);
    const QString firstCell = predicted[0][0];
    // A cell without text still holds its closing character, so this is what a cleared or newly
    // added cell reads as.
    const QString emptyCell = QString(QChar(0x0003));

    // "A" at the start of the first cell.
    click(cell(0, 0, 0));
    type(QStringLiteral("A"));
    predicted[0][0].prepend(QLatin1Char('A'));
    // Replaces the entry that type() stored before the letter was added to predicted. Left as it
    // was, the undo loop would compare the state after this change with the grid before it.
    history.back() = predicted;
    EXPECT_EQ(gridOf(doc.model.get()), predicted);

    // From the end of its text Shift+Right reaches the second cell: the two
    // are selected as cells; Delete empties both.
    click(cell(0, 0, uint64_t(predicted[0][0].length() - 1)));
    shiftPress(VXMoveRight);
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    EXPECT_FALSE(editor->currentEditor());
    // Anchor and end are cell indexes. The selection runs from cell 0 to cell 1, and its fine
    // range below has length 1, the distance between the two, although it covers two cells.
    EXPECT_EQ(editor->tableEditor()->selectionAnchor(), 0u);
    EXPECT_EQ(editor->tableEditor()->selectionEnd(), 1u);
    const pf::Ref<VXDocumentTextRange> selection = editor->currentDocumentTextRange();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->inlineType(), kILT_Table);
    EXPECT_EQ(selection->fineRange().location, 0u);
    EXPECT_EQ(selection->fineRange().length, 1u);
    editor->tableEditor()->deleteForward();
    // Updated before step(), so the history entry is right without a correction afterwards.
    predicted[0][0] = predicted[0][1] = emptyCell;
    step();
    EXPECT_EQ(gridOf(doc.model.get()), predicted);

    // A row above the second row from its first cell: the caret stays in
    // that cell, now one row lower, where "Z" goes.
    const QString secondRow = predicted[1][0];
    click(cell(1, 0, 0));
    ASSERT_TRUE(editor->cellEditor()->canPerformTableCommand(VXTableCommandAddRowAbove));
    editor->cellEditor()->performTableCommand(VXTableCommandAddRowAbove);
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(cellText(), secondRow);
    // The new row takes index 1 and the old second row moves to index 2, so the letter typed next
    // is expected in predicted[2][0].
    predicted.insert(predicted.begin() + 1, std::vector<QString>(predicted[0].size(), emptyCell));
    step();
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
    type(QStringLiteral("Z"));
    predicted[2][0].prepend(QLatin1Char('Z'));
    history.back() = predicted;
    EXPECT_EQ(gridOf(doc.model.get()), predicted);

    // A column before it: the caret moves along with its cell; "Y".
    editor->cellEditor()->performTableCommand(VXTableCommandAddColumnBefore);
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(cellText(), predicted[2][0]);
    // The new column takes index 0 in every row, so the edited cell moves from [2][0] to [2][1].
    for (std::vector<QString>& row : predicted)
        row.insert(row.begin(), emptyCell);
    step();
    type(QStringLiteral("Y"));
    // The caret still stands behind the Z typed earlier, so the new letter goes in at index 1 and
    // the cell now begins with "ZY".
    predicted[2][1].insert(1, QLatin1Char('Y'));
    history.back() = predicted;
    EXPECT_EQ(gridOf(doc.model.get()), predicted);

    // Written while all six changes are in place, before undo takes them away, so that the package
    // has to carry the added row, the added column and the cleared cells.
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(gridOf(reopened.model.get()), predicted);

    // Undo, step by step, back to the sample's own grid; after each step an
    // editor is current and its range is in the document.
    ASSERT_EQ(history.size(), 7u);
    // The test in the loop head also lowers the counter: back is 6 at first, and the first pass
    // runs with 5, the state before the last letter. Six passes follow, down to 0. Starting at the
    // last entry itself would compare the grid before the first undo was due.
    for (size_t back = history.size() - 1; back-- > 0;) {
        undoInPane();
        EXPECT_EQ(gridOf(doc.model.get()), history[back]) << "after undoing to step " << back;
        ASSERT_TRUE(editor->hasCurrentEditor());
        pf::Ref<VXDocumentTextRange> at = editor->currentDocumentTextRange();
        ASSERT_TRUE(at);
        EXPECT_TRUE(at->inTableCell() || at->inlineType() == kILT_Table) << at->description().toStdString();
        // The cells cleared together are selected again as they were.
        if (back == 1) {
            EXPECT_EQ(editor->currentTableEditor(), editor->tableEditor());
            EXPECT_EQ(at->fineRange().location, 0u);
            EXPECT_EQ(at->fineRange().length, 1u);
        } else {
            EXPECT_TRUE(editor->isEditingTableCell()) << "after undoing to step " << back;
        }
    }
    EXPECT_EQ(gridOf(doc.model.get())[0][0], firstCell);
}


// The characters of the main text that the table takes up. Without a table the location is
// pf::NotFound and the length 0.
pf::Range tableRun(VXTarsinDocumentModel* model)
{
    const uint64_t at = firstTableOffset(model);
    return at == pf::NotFound ? pf::makeRange(pf::NotFound, 0) : getTableRangeAtOffset(model->mainTextString(), at);
}

TEST_F(TableSession, ReturnOnTheTableSelectedAsTextSelectsItAsAnObjectThenEntersItsFirstCell)
{
    const pf::Range run = tableRun(doc.model.get());
    // A fine range over the table's characters is an ordinary text selection in the main text, so
    // the main text's editor is current and the table is not yet selected as an object.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), run).get(), 1));
    ASSERT_TRUE(editor->isEditingMainFlow());
    // The command goes through the pane and must come back as handled. Otherwise the text editor
    // would carry it out itself, and a new line would replace the selected table.
    EXPECT_TRUE(editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline));
    ASSERT_EQ(editor->currentTableEditor(), editor->tableObjectEditor());
    pf::Ref<VXDocumentTextRange> object = editor->currentDocumentTextRange();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->inlineType(), kILT_TableObject);
    EXPECT_EQ(editor->currentMainDocumentRange().location, run.location);
    EXPECT_EQ(editor->currentMainDocumentRange().length, run.length);

    // The second Return goes to the object editor, which passes the caret on to the start of cell
    // 0 in the table's first row group.
    EXPECT_TRUE(editor->tableObjectEditor()->insertNewline());
    ASSERT_TRUE(editor->isEditingTableCell());
    pf::Ref<VXDocumentTextRange> caret = editor->currentDocumentTextRange();
    EXPECT_EQ(caret->tableOffset(), run.location);
    EXPECT_EQ(caret->cellIndex(), 0u);
    EXPECT_EQ(caret->fineRange().location, 0u);
    // The text around the table did not change.
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
}

TEST_F(TableSession, DeletingTheTableObjectTakesTheParagraphBreakOfItsOwnParagraphAlong)
{
    const QString before = doc.model->mainTextString()->string();
    const pf::Range run = tableRun(doc.model.get());
    // The table has a paragraph of its own when it starts the text or follows a paragraph break,
    // and a carriage return comes after it. The text has to go on past the table, since the
    // character behind the run is read here.
    const bool ownParagraph = run.location == 0 || VXUDBCharacterIsParagraphBreak(before.at(qsizetype(run.location - 1)).unicode());
    const bool breakAfter = before.at(qsizetype(pf::maxRange(run))) == QChar(0x000D);
    QString expected = before;
    // For "a", a break, a table of two characters, a break and "b", the run starts at 2 and three
    // characters go, leaving "a", one break and "b". If text stood directly before the table, only
    // its two characters would go and the break would still end that paragraph.
    expected.remove(qsizetype(run.location), qsizetype(run.length + (ownParagraph && breakAfter ? 1 : 0)));

    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(run.location)), 0))
            .get(),
        1));
    ASSERT_EQ(editor->currentTableEditor(), editor->tableObjectEditor());
    editor->tableObjectEditor()->deleteForward();
    step();
    EXPECT_EQ(firstTableOffset(doc.model.get()), pf::NotFound);
    EXPECT_EQ(doc.model->mainTextString()->string(), expected);
    // The deletion went through the main text's editor, which stays.
    EXPECT_TRUE(editor->isEditingMainFlow());
    // The caret is left where the table began, now in front of the text that followed it.
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, run.location);

    undoInPane();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
}

TEST_F(TableSession, TheCellEditorOffersTheCommandsOfOneCellAndHandsTheRestToThePane)
{
    click(cell(0, 0, 0));
    // The same pointer is used after later clicks into other cells: the test relies on the pane
    // having one cell editor that moves from cell to cell.
    VXTableCellEditor* cells = editor->cellEditor();
    // Merging, deleting and equalising need a selection of cells.
    const std::vector<std::pair<int32_t, bool>> offered = {
        {0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, true}, {7, true}, {8, false},
        {9, false}, {10, false}, {11, true}, {12, true}, {13, true}, {14, true}, {15, true}, {16, true}, {17, false},
    };
    for (const auto& [command, enabled] : offered)
        EXPECT_EQ(cells->canPerformTableCommand(command), enabled) << "command " << command;
    EXPECT_EQ(cells->tableSelectionGridSize().width, 1);
    EXPECT_EQ(cells->tableSelectionGridSize().height, 1);
    // Both start as true, so a call that left them unwritten would fail the check below. A single
    // cell has no inner lines in either direction.
    bool vertical = true, horizontal = true;
    cells->hasEdgesVerticalHorizontal(&vertical, &horizontal);
    EXPECT_FALSE(vertical || horizontal);

    // Select Row from a cell: the table editor holds that row as cells.
    click(cell(1, 0, 0));
    cells->performTableCommand(VXTableCommandSelectRow);
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    const VXGridRect row = editor->tableEditor()->selectionGridRect();
    EXPECT_EQ(row.size.height, 1);
    EXPECT_EQ(row.size.width, editor->tableEditor()->tableGridSize().width);

    // Split Horizontally splits the edited cell only: one cell more.
    const size_t before = VXEditableTable::initWithRowGroups(
                              VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), tableAt))
                              ->cells()
                              .size();
    // Selecting the row made the table editor current. The click returns to a single cell, so that
    // the split applies to that cell alone.
    click(cell(0, 0, 0));
    cells->performTableCommand(VXTableCommandSplitHorizontally);
    const size_t after = VXEditableTable::initWithRowGroups(
                             VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), tableAt))
                             ->cells()
                             .size();
    EXPECT_EQ(after, before + 1);
}

TEST_F(TableSession, AGridSizeSetFromACellKeepsTheCaretInItsCell)
{
    const VXGridSize size{int64_t(predicted[0].size()), int64_t(predicted.size())};
    click(cell(1, 1, 0));
    const QString own = cellText();
    // A width of 0 makes the whole call have no effect: the two extra rows asked for in the same
    // call are not added either.
    editor->cellEditor()->setTableGridSize({0, size.height + 2});
    EXPECT_EQ(gridOf(doc.model.get()), predicted);

    // One column and one row more than the sample's grid. The caret's cell at row 1, column 1
    // keeps its text, which shows that the caret was not moved to another cell.
    editor->cellEditor()->setTableGridSize({size.width + 1, size.height + 1});
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(cellText(), own);
    EXPECT_EQ(editor->cellEditor()->tableGridSize().width, size.width + 1);
    EXPECT_EQ(editor->cellEditor()->tableGridSize().height, size.height + 1);

    // Shrunk to one cell, the grid keeps the cell's place in it: the caret
    // is in the table's only cell.
    editor->cellEditor()->setTableGridSize({1, 1});
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(editor->currentDocumentTextRange()->cellIndex(), 0u);
    EXPECT_EQ(gridOf(doc.model.get()).size(), 1u);
}

TEST_F(TableSession, CellsCopiedAndPastedFromACellFillTheCellsFromThereOn)
{
    // The first row's first two cells, selected and copied as cells.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableInline(tableAt, 0), 1))
            .get(),
        1));
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
    // The table editor writes cells through this adapter over the same pasteboard that the cell
    // editor later reads directly. The test has its own pasteboard, so it does not depend on what
    // the system's clipboard holds.
    VXTableCellPasteboardOverPasteboard cells(pasteboard.get());
    // The copy is called on the implementation class, which the pane's table editor must be for
    // this cast to hold.
    static_cast<VXTableEditorImp*>(editor->tableEditor())->copyToPasteboardPlainTextOnly(&cells, false);

    click(cell(1, 0, 0));
    const QString own = cellText();
    EXPECT_TRUE(editor->cellEditor()->pasteFromPasteboardSelect(pasteboard.get(), true));
    // The paste starts at the cell with the caret and goes to the right: the two copied cells
    // replace columns 0 and 1 of row 1, and the rest of the grid stays.
    predicted[1][0] = predicted[0][0];
    predicted[1][1] = predicted[0][1];
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
    // The caret is back in the cell it was pasted from.
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(cellText(), predicted[1][0]);
    // Guards the test itself: if both cells had read the same from the start, the comparisons
    // above would hold without any paste.
    EXPECT_NE(own, predicted[1][0]);
}

TEST_F(TableSession, TextPastedIntoACellArrivesWithoutItsTable)
{
    const pf::Range run = tableRun(doc.model.get());
    // A mutable copy of the table's own characters stands in for copied text that brings a table
    // along. Filtering changes this copy and leaves the document as it is.
    pf::Ref<pf::MutableAttributedString> pasted =
        doc.model->mainTextString()->attributedSubstringFromRange(pf::makeRange(run.location, run.length))->mutableCopy();
    click(cell(0, 0, 0));
    editor->cellEditor()->filterMutableAttributedStringForPaste(pasted.get());
    for (uint64_t i = 0; i < pasted->length(); ++i)
        ASSERT_FALSE(pasted->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)) << "at " << i;
    // The first cell's words are among what arrives.
    const QString words = predicted[0][0].left(predicted[0][0].length() - 1).trimmed();
    // Any string contains the empty string, so without this check the last expectation would pass
    // even if the words had been lost.
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(pasted->string().contains(words)) << pasted->string().toStdString();
}

TEST_F(TableSession, CenteringFromACellPutsHalfTheFreeSpaceBeforeTheTable)
{
    // Positions are worked out from the drawn table, so the text is flowed before the first
    // request and again after each change below.
    doc.model->flowTextAndUpdateXrefs();
    click(cell(0, 0, 0));
    ASSERT_TRUE(editor->tableRowGroupRenderingForTableLocation(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(tableAt, 0)).get()))
        << "the table is drawn";
    editor->cellEditor()->performTableCommand(VXTableCommandCenterHorizontally);
    doc.model->flowTextAndUpdateXrefs();
    // The position is a percentage of the free space that lies before the table: 50 is centred. A
    // request for 140 is held to 100, which puts all of the free space before it.
    EXPECT_EQ(editor->cellEditor()->relativeTablePosition(), 50.0);
    editor->cellEditor()->setRelativeTablePosition(140);
    doc.model->flowTextAndUpdateXrefs();
    EXPECT_EQ(editor->cellEditor()->relativeTablePosition(), 100.0);
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
}

TEST_F(TableSession, CellCharacterAttributesOfSeveralKeysUndoAsOneStep)
{
    click(cell(0, 1, 0));
    // Two keys are set in one call. Were they recorded as two steps, the single undo below would
    // take back one of them and leave the other.
    editor->cellEditor()->setCellCharacterAttributes(
        pf::Dictionary::withStringKeys({{kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2))},
                                        {kCharacterTrackingKey, pf::Number::withInteger(40)}})
            .get());
    // Builds the table from the model on each call, so the answers before and after the undo both
    // come from the stored text. The grid point {1, 0} is column 1 of row 0, the same cell that
    // cell(0, 1, 0) names with its row first.
    const auto edited = [this](const QString& key) {
        pf::Ref<VXEditableTable> table = VXEditableTable::initWithRowGroups(
            VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), tableAt));
        return table->cellAtGridPoint({1, 0})->contents()->attributeAtIndex(key, 0, nullptr) != nullptr;
    };
    ASSERT_TRUE(edited(kCharacterLineTypeKey));
    ASSERT_TRUE(edited(kCharacterTrackingKey));
    doc.model->undoManager()->idleBeat();
    undoInPane();
    EXPECT_FALSE(edited(kCharacterLineTypeKey));
    EXPECT_FALSE(edited(kCharacterTrackingKey));
}

TEST_F(TableSession, CellAttributesCoverTheWholeCellAndTheCellsMenuRunsTableCommands)
{
    click(cell(0, 1, 0));
    const QString own = cellText();
    editor->cellEditor()->setCellCharacterAttributes(pf::Dictionary::withStringKeys(
                                                         {{kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(2))}})
                                                         .get());
    pf::Ref<VXEditableTable> table =
        VXEditableTable::initWithRowGroups(VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), tableAt));
    VXNewTableCell* edited = table->cellAtGridPoint({1, 0});
    ASSERT_TRUE(edited);
    ASSERT_EQ(edited->contents()->string(), own);
    // Runs to the character before the closing one. The caret was a mere insertion point, so
    // attributes on all of these characters show that the whole cell was covered.
    for (uint64_t i = 0; i + 1 < edited->contents()->length(); ++i)
        EXPECT_TRUE(edited->contents()->attributeAtIndex(kCharacterLineTypeKey, i, nullptr)) << "at " << i;
    EXPECT_TRUE(editor->cellEditor()->cellCharacterAttributes()->objectForKey(kCharacterLineTypeKey));
    // The neighbour to the left must not have the attribute, otherwise the change would have
    // reached beyond the edited cell.
    EXPECT_FALSE(table->cellAtGridPoint({0, 0})->contents()->attributeAtIndex(kCharacterLineTypeKey, 0, nullptr));

    // The cell's menu: its table commands go to the cell editor.
    auto items = pf::MutableArray::create();
    editor->cellEditor()->addTableContextActions(items.get());
    ASSERT_EQ(items->count(), 3u);
    auto* commands = pf::as<VXContextualActionItem>(items->objectAtIndex(1));
    ASSERT_TRUE(commands && commands->subitems());
    VXContextualActionItem* addRow = nullptr;
    for (uint64_t i = 0; i < commands->subitems()->count(); ++i) {
        auto* entry = pf::as<VXContextualActionItem>(commands->subitems()->objectAtIndex(i));
        // An entry is recognised by the command number it carries, not by its title. Entries
        // without a number are passed over.
        auto* number = entry ? pf::as<pf::Number>(entry->representedObject()) : nullptr;
        if (number && number->unsignedLongLongValue() == uint64_t(VXTableCommandAddRowBelow))
            addRow = entry;
    }
    ASSERT_TRUE(addRow);
    // The entry is validated before it is run, and running it must reach the cell editor: the grid
    // gains a row and the caret stays in its cell.
    addRow->validate();
    addRow->performAction();
    EXPECT_EQ(gridOf(doc.model.get()).size(), predicted.size() + 1);
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(cellText(), own);
}

// The table palettes as the application gives them: what each was told, in
// order, naming its client by what it is.
class RecordingTablePalettes : public VXEditUIProvider, public VXTableUI, public VXTableStyleUI {
public:
    explicit RecordingTablePalettes(VXTableCellEditor* cellEditor) : cellEditor_(cellEditor) {}
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return nullptr; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXTableUI* tableUI() override { return this; }
    VXTableStyleUI* tableStylesUI() override { return this; }

    void registerFrontTableUIClient(VXTableUIClient* client) override { record("table register", client); }
    void resignFrontTableUIClient(VXTableUIClient* client) override { record("table resign", client); }
    void adjustForTableUIClient(VXTableUIClient* client) override { record("table adjust", client); }
    void registerFrontTableStyleUIClient(VXTableStyleUIClient* client) override { record("styles register", client); }
    void resignFrontTableStyleUIClient(VXTableStyleUIClient* client) override { record("styles resign", client); }
    void privateTableStylesChanged(VXTableStyleUIClient* client) override { record("styles private", client); }
    void selectedTableStylesChanged(VXTableStyleUIClient* client) override { record("styles selected", client); }

    QStringList told;

private:
    void record(const char* what, const void* client)
    {
        // The cell editor is a client of both palettes through two base classes, and their
        // addresses within the object can differ. Each is computed with its own cast before the
        // untyped pointers are compared; a single address would let one palette's calls be
        // recorded as "other".
        const void* cell = static_cast<const VXTableUIClient*>(cellEditor_);
        const void* cellStyles = static_cast<const VXTableStyleUIClient*>(cellEditor_);
        const char* who = !client ? "none" : (client == cell || client == cellStyles) ? "cell" : "other";
        told << QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(who));
    }
    VXTableCellEditor* cellEditor_;
};

TEST_F(TableSession, TheTablePalettesFollowTheCellEditorAndWaitWhileTheTriggersAreHeld)
{
    RecordingTablePalettes palettes(editor->cellEditor());
    // Set after the palettes exist and taken back at the end of the test, because they live in
    // this function while the owner belongs to the fixture.
    owner->uiProvider = &palettes;
    owner->focusAfterSwitch = true;

    // Entering a cell with the keyboard: both palettes take the cell editor.
    click(cell(0, 0, 0));
    EXPECT_TRUE(palettes.told.contains(QStringLiteral("table register cell")));
    EXPECT_TRUE(palettes.told.contains(QStringLiteral("styles register cell")));
    EXPECT_FALSE(palettes.told.contains(QStringLiteral("table register none")));

    // A change reads the palettes again, once the triggers are let go.
    palettes.told.clear();
    // While the triggers are held the text changes but the palettes hear nothing. The calls arrive
    // when enableTriggers lets them go.
    editor->disableTriggers();
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("A"), nullptr);
    EXPECT_TRUE(palettes.told.isEmpty()) << palettes.told.join(QStringLiteral(", ")).toStdString();
    editor->enableTriggers();
    EXPECT_TRUE(palettes.told.contains(QStringLiteral("table adjust cell")));
    const qsizetype privateAt = palettes.told.indexOf(QStringLiteral("styles private cell"));
    // indexOf gives -1 when an entry is missing, so this both demands the call and makes the next
    // comparison meaningful: the private styles must be told before the selected ones.
    ASSERT_GE(privateAt, 0);
    EXPECT_GT(palettes.told.indexOf(QStringLiteral("styles selected cell")), privateAt);

    // Leaving for the main text: the cell editor resigns from both, and the
    // main text's editor leaves the table palette without a client.
    palettes.told.clear();
    pf::Ref<VXDocumentTextRange> text = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(text.get(), 1));
    ASSERT_FALSE(editor->isEditingTableCell());
    const qsizetype resigned = palettes.told.indexOf(QStringLiteral("table resign cell"));
    ASSERT_GE(resigned, 0) << palettes.told.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(palettes.told.contains(QStringLiteral("styles resign cell")));
    // The order matters: if the main text's editor registered first, the cell editor's later
    // resignation could end a registration that was no longer its own.
    EXPECT_GT(palettes.told.indexOf(QStringLiteral("table register none")), resigned);
    // The filter matches the end of both "table register cell" and "styles register cell", so
    // leaving the cell must not register it again with either palette.
    EXPECT_FALSE(palettes.told.filter(QStringLiteral("register cell")).size());
    owner->uiProvider = nullptr;
}

} // namespace tablesession

namespace tablesession {

// The rows of the table as the pane draws them, top row first.
std::vector<double> drawnRowHeights(VXMultipartEditor* editor, VXTarsinDocumentModel* model, uint64_t tableAt)
{
    std::vector<double> rows;
    const size_t groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), tableAt).size();
    for (size_t group = 0; group < groups; ++group) {
        VXNewTableRowGroupRendering* drawn = editor->tableRowGroupRenderingForTableLocation(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(tableAt + group, 0))
                .get());
        if (!drawn || !drawn->grid())
            return {};
        rows.insert(rows.end(), drawn->grid()->rows().begin(), drawn->grid()->rows().end());
    }
    return rows;
}

// Equalising from a pane gives every row the height of the tallest row drawn.
TEST_F(TableSession, EqualisingRowHeightsFromAPaneGivesEveryRowTheTallestDrawnRowsHeight)
{
    click(cell(0, 0, 0));
    type(QStringLiteral("A first cell that is long enough to wrap onto several lines in its narrow column. "));
    const std::vector<double> before = drawnRowHeights(editor.get(), doc.model.get(), tableAt);
    ASSERT_EQ(before.size(), predicted.size()) << "every row is drawn";
    const double tallest = *std::max_element(before.begin(), before.end());
    // The rows must differ by more than 1 to begin with. The check after the command allows a
    // tolerance of 1, so nearly equal rows would pass it without being equalised.
    ASSERT_GT(tallest, *std::min_element(before.begin(), before.end()) + 1) << "the first row is the tallest";

    // Taken from the editor instead of being predicted, because this test is about heights. The
    // new length also places the next click at the end of the long text.
    predicted[0][0] = cellText();
    click(cell(0, 0, uint64_t(predicted[0][0].length() - 1)));
    shiftPress(VXMoveRight);
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    // Equalising needs a selection of cells. Shift+Right made the table editor current with two
    // cells selected, and this extends the selection to the whole table, starting from its first
    // cell.
    editor->tableEditor()->selectAllCellsStartingFrom(
        VXCellSpec::cellSpecWithTableOffsetGridRect(tableAt, VXGridRectMake(0, 0, 1, 1)).get());
    ASSERT_TRUE(editor->tableEditor()->canPerformTableCommand(VXTableCommandEqualizeRowHeights));
    editor->tableEditor()->performTableCommand(VXTableCommandEqualizeRowHeights);
    step();

    const std::vector<double> after = drawnRowHeights(editor.get(), doc.model.get(), tableAt);
    ASSERT_EQ(after.size(), before.size());
    for (size_t row = 0; row < after.size(); ++row) {
        // The common height may be off from the tallest drawn row by up to 1, but the rows must
        // match one another exactly.
        EXPECT_NEAR(after[row], tallest, 1.0) << "row " << row;
        EXPECT_EQ(after[row], after[0]) << "row " << row;
    }
    EXPECT_EQ(gridOf(doc.model.get()), predicted) << "the texts stay";
}

// Half the width of the whole table, asked of a pane, is half the width the
// pane draws it at, not half the width it is stored with.
TEST_F(TableSession, APercentOfTheWholeTablesWidthIsTakenOfItsDrawnWidth)
{
    click(cell(0, 0, uint64_t(predicted[0][0].length() - 1)));
    shiftPress(VXMoveRight);
    ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
    editor->tableEditor()->selectAllCellsStartingFrom(
        VXCellSpec::cellSpecWithTableOffsetGridRect(tableAt, VXGridRectMake(0, 0, 1, 1)).get());
    // Stored wider than the frame, the table is drawn fitted to it.
    static_cast<VXTableEditorImp*>(editor->tableEditor())->setTableSelectionPointWidth(3000, false);
    step();
    VXNewTableRowGroupRendering* drawn = editor->tableRowGroupRenderingForTableLocation(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                       pf::makeRange(tableAt, 0))
            .get());
    ASSERT_TRUE(drawn && drawn->grid());
    const double drawnWidth = drawn->grid()->totalColumnsWidth();
    // Shows that the table really is drawn narrower than it is stored. Half of the stored 3000
    // would be 1500, half of the drawn width is below 1000, so the last comparison can tell which
    // of the two was used.
    ASSERT_LT(drawnWidth, 2000);
    static_cast<VXTableEditorImp*>(editor->tableEditor())->setTableSelectionPointWidth(50, true);
    step();
    pf::Ref<VXEditableTable> table = VXEditableTable::initWithRowGroups(
        VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(doc.model->mainTextString(), tableAt));
    // Reads the stored width from the model. Had the table been drawn 500 wide, 250 would be
    // expected here.
    EXPECT_NEAR(table->grid()->totalColumnsWidth(), drawnWidth / 2, 0.5);
    EXPECT_EQ(gridOf(doc.model.get()), predicted);
}

// The cell's own formatting saved into the table style, or a new style made
// from it, from a cell: one step that undo takes back to the same package.
TEST_F(TableSession, TableStylesSavedOrMadeFromACellAreOneStepThatUndoTakesBackByteForByte)
{
    click(cell(0, 0, 0));
    EXPECT_FALSE(editor->cellEditor()->hasTableStyleChanges());
    EXPECT_FALSE(editor->cellEditor()->saveTableStyleChanges()) << "nothing to save";
    // A table overrides its style where all cells of a kind agree: every
    // cell gets the same background, one at a time.
    pf::Ref<pf::Dictionary> blue = pf::Dictionary::withStringKeys(
        {{QStringLiteral("cell-background-color"),
          VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1))}});
    // Each cell is clicked, changed and closed as a step of its own, so the pane holds no
    // selection of cells at any point of the loop. With one cell left out the table would not
    // count as overriding its style.
    for (size_t row = 0; row < predicted.size(); ++row)
        for (size_t column = 0; column < predicted[row].size(); ++column) {
            click(cell(int64_t(row), int64_t(column), 0));
            editor->cellEditor()->addMulticellAttributes(blue.get());
            step();
        }
    ASSERT_TRUE(editor->cellEditor()->hasTableStyleChanges());
    // Every style change drops the text's overrides that repeat their style
    // (the sample's contents carry some); that is done once here, so that
    // the packages compare byte for byte.
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    // The package that both undo steps below have to bring back, taken after the notification so
    // that its clean-up is already contained in it.
    const QByteArray overridden = documentPackageBytes(doc.model.get());
    VXStyleSet* set = doc.model->styleEnvironment()->styleSet();
    ASSERT_TRUE(set && set->tableStylesArray());
    const size_t styles = set->tableStylesArray()->count();

    ASSERT_TRUE(editor->cellEditor()->saveTableStyleChanges());
    step();
    EXPECT_FALSE(editor->cellEditor()->hasTableStyleChanges());
    const QByteArray saved = documentPackageBytes(doc.model.get());
    // Saving has to change the package, otherwise the undo check that follows would hold without
    // anything being undone.
    EXPECT_NE(saved, overridden);
    undoInPane();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), overridden);
    EXPECT_TRUE(editor->cellEditor()->hasTableStyleChanges());

    click(cell(0, 0, 0));
    VXTableStyle* old = editor->cellEditor()->tableStyle();
    ASSERT_TRUE(old);
    // Asked before a new style is made, while the set holds its original styles. The expected name
    // depends on it: " copy" is added to the name of a style that the set lists.
    const bool shared = set->tableStylesArray()->containsStyle(old);
    // Asking for the style editor as well yields no style, since the owner refuses. The call with
    // false that follows is the one that makes it.
    EXPECT_FALSE(editor->cellEditor()->createNewTableStyleOpenEditor(true)) << "the owner refuses the style editor";
    // Held by reference, so the style can still be compared after undo has taken it out of the
    // document.
    pf::Ref<VXTableStyle> made = editor->cellEditor()->createNewTableStyleOpenEditor(false);
    ASSERT_TRUE(made);
    step();
    EXPECT_EQ(editor->cellEditor()->tableStyle(), made.get());
    EXPECT_TRUE(set->tableStylesArray()->containsStyle(made.get()));
    if (shared) {
        EXPECT_EQ(made->styleName(), old->styleName() + QStringLiteral(" copy"));
    }
    EXPECT_FALSE(editor->cellEditor()->hasTableStyleChanges()) << "the overrides went into the new style";
    undoInPane();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), overridden);
    EXPECT_EQ(set->tableStylesArray()->count(), styles);
    EXPECT_FALSE(set->tableStylesArray()->containsStyle(made.get()) && shared);
}

} // namespace tablesession

namespace tablesession {

// The table palette as the application gives it: the client in front, and
// how often it was told to read that client again.
class FrontTablePalette : public VXEditUIProvider, public VXTableUI {
public:
    VXCharacterAttributesUI* characterAttributesUI() override { return nullptr; }
    VXCharacterStyleUI* characterStyleUI() override { return nullptr; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXTableUI* tableUI() override { return this; }
    void registerFrontTableUIClient(VXTableUIClient* client) override { front = client; }
    void resignFrontTableUIClient(VXTableUIClient* client) override
    {
        // A resignation counts only if it comes from the client in front. An editor that resigns
        // after its successor has registered therefore does not remove the successor.
        if (front == client)
            front = nullptr;
    }
    void adjustForTableUIClient(VXTableUIClient* client) override
    {
        if (client == front)
            ++adjustments;
    }
    VXTableUIClient* front = nullptr;
    int adjustments = 0;
};

// Each side of each cell of the table, as one cell's borders answer it, by
// (row, column, side).
using SideBorders = std::map<std::tuple<int64_t, int64_t, VXTableBorderSet>, QString>;

// Asks for the borders of one cell at a time and keeps their descriptions as text, so that two
// states of the table can be compared with no regard to object identity. A line between two cells
// appears twice, as the right side of one and the left side of the other. A missing border reads
// "none".
SideBorders sideBordersOf(VXTarsinDocumentModel* model, uint64_t tableAt)
{
    pf::Ref<VXEditableTable> table =
        VXEditableTable::initWithRowGroups(VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(model->mainTextString(), tableAt));
    SideBorders sides;
    const VXGridSize size = table->gridSize();
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            for (VXTableBorderSet side : {VXTableBorderTop, VXTableBorderBottom, VXTableBorderLeft, VXTableBorderRight}) {
                QStringList found;
                for (const pf::Ref<VXCellBorder>& border : table->bordersInGridRectBorderSet(VXGridRectMake(x, y, 1, 1), side))
                    found << (border ? border->description() : QStringLiteral("none"));
                sides[{y, x, side}] = found.join(QLatin1Char(','));
            }
    return sides;
}

class TableSelectionPalette : public TableSession {
protected:
    // The base class comes first, because it creates the owner that receives the palette.
    void SetUp() override
    {
        TableSession::SetUp();
        owner->uiProvider = &palette;
        owner->focusAfterSwitch = true;
    }
    // The palette belongs to this class and is destroyed before the members of the base class, so
    // the owner must forget it. The owner can be missing when the base SetUp stopped early.
    void TearDown() override
    {
        if (owner)
            owner->uiProvider = nullptr;
        TableSession::TearDown();
    }
    // From the end of the first cell, Shift+Right and Shift+Down: the four
    // cells at the table's top left.
    void selectTopLeftFourCells()
    {
        click(cell(0, 0, uint64_t(predicted[0][0].length() - 1)));
        shiftPress(VXMoveRight);
        shiftPress(VXMoveDown);
        ASSERT_EQ(editor->currentTableEditor(), editor->tableEditor());
        ASSERT_TRUE(VXGridRectsEqual(editor->tableEditor()->selectionGridRect(), VXGridRectMake(0, 0, 2, 2)));
    }
    // The cast passes through the implementation class, which has VXTableUIClient as a base, so
    // the resulting address can be compared with the one the palette was given.
    VXTableUIClient* tableClient() { return static_cast<VXTableEditorImp*>(editor->tableEditor()); }

    FrontTablePalette palette;
};

TEST_F(TableSelectionPalette, TheTableEditorOfACellSelectionIsThePalettesClientUntilItStops)
{
    click(cell(0, 0, 0));
    EXPECT_EQ(palette.front, static_cast<VXTableUIClient*>(editor->cellEditor()));

    selectTopLeftFourCells();
    ASSERT_EQ(palette.front, tableClient());
    EXPECT_TRUE(VXGridSizesEqual(palette.front->tableGridSize(), VXGridSizeMake(int64_t(predicted[0].size()), int64_t(predicted.size()))));
    EXPECT_TRUE(VXGridSizesEqual(palette.front->tableSelectionGridSize(), VXGridSizeMake(2, 2)));
    // These start as false here, so true has to be written by the call. For the two by one
    // selection further down they still hold true, so there the false for horizontal must be
    // written too.
    bool vertical = false;
    bool horizontal = false;
    palette.front->hasEdgesVerticalHorizontal(&vertical, &horizontal);
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(horizontal);

    // One row of two cells has inner lines one way only.
    click(cell(0, 0, uint64_t(predicted[0][0].length() - 1)));
    shiftPress(VXMoveRight);
    ASSERT_EQ(palette.front, tableClient());
    EXPECT_TRUE(VXGridSizesEqual(palette.front->tableSelectionGridSize(), VXGridSizeMake(2, 1)));
    palette.front->hasEdgesVerticalHorizontal(&vertical, &horizontal);
    EXPECT_TRUE(vertical);
    EXPECT_FALSE(horizontal);

    // The table as an object: the whole table is the selection.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                       tableRun(doc.model.get()))
            .get(),
        1));
    ASSERT_TRUE(editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline));
    ASSERT_EQ(editor->currentTableEditor(), editor->tableObjectEditor());
    ASSERT_EQ(palette.front, static_cast<VXTableUIClient*>(static_cast<VXTableEditorImp*>(editor->tableObjectEditor())));
    // For the table selected as an object the selection has no size in cells, and -1 by -1 stands
    // for the whole table.
    EXPECT_TRUE(VXGridSizesEqual(palette.front->tableSelectionGridSize(), VXGridSizeMake(-1, -1)));

    // Back in the main text the palette has no client.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0))
            .get(),
        1));
    EXPECT_EQ(palette.front, nullptr);
}

TEST_F(TableSelectionPalette, ABorderOnTheInnerLinesAndAPaddingChangeOnlyTheSelectionEachOneUndoStep)
{
    // The borders and the package before any change: the first shows which sides changed, the
    // second is what the two undo steps must return to.
    const SideBorders before = sideBordersOf(doc.model.get(), tableAt);
    const QByteArray original = documentPackageBytes(doc.model.get());
    selectTopLeftFourCells();
    ASSERT_EQ(palette.front, tableClient());

    const pf::Ref<VXCellBorder> red = VXCellBorder::initWithBorderTypeWidthColor(
        1, 3, VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    const int adjustments = palette.adjustments;
    // The callback is given the present border of a line and returns the one to put there. It
    // ignores its argument, so the lines inside the selection all become red.
    palette.front->applyCellBordersOnBordersInSet([&](const VXCellBorder*) { return red; },
                                                  VXTableBorderInnerHorizontal | VXTableBorderInnerVertical);
    step();
    EXPECT_GT(palette.adjustments, adjustments) << "the palette reads the change";
    const std::vector<pf::Ref<VXCellBorder>> inner =
        palette.front->cellBordersInBorderSet(VXTableBorderInnerHorizontal | VXTableBorderInnerVertical);
    // The palette gets the differing borders of the lines it asks about. A single entry means that
    // the inner lines agree.
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(inner[0]->isEqual(red.get()));

    // The sides that face the inside of the selection have the new border;
    // every other side of every cell keeps its own.
    const SideBorders after = sideBordersOf(doc.model.get(), tableAt);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [where, border] : after) {
        const auto [y, x, side] = where;
        // Of the first cell the right and bottom sides face inwards, of the cell at (1, 1) the top
        // and left ones. Four cells with two such sides make eight entries that must be red. The
        // outer sides, for instance the top of the first cell, must read as before.
        const bool inside = x < 2 && y < 2 &&
                            ((side == VXTableBorderRight && x == 0) || (side == VXTableBorderLeft && x == 1) ||
                             (side == VXTableBorderBottom && y == 0) || (side == VXTableBorderTop && y == 1));
        if (inside)
            EXPECT_EQ(border, red->description()) << "row " << y << " column " << x << " side " << side;
        else
            EXPECT_EQ(border, before.at(where)) << "row " << y << " column " << x << " side " << side;
    }
    const QByteArray bordered = documentPackageBytes(doc.model.get());
    ASSERT_NE(bordered, original);

    // The inner padding of the four cells.
    palette.front->addMulticellAttributes(
        pf::Dictionary::withStringKeys({{QStringLiteral("inner_padding"), pf::numDouble(11)}}).get());
    step();
    pf::Ref<pf::Dictionary> cells = palette.front->multicellAttributes();
    ASSERT_TRUE(cells);
    auto* paddings = pf::as<pf::Array>(cells->objectForKey(QStringLiteral("inner_padding")));
    ASSERT_TRUE(paddings);
    // For each key the answer is an array of the values found in the selected cells, so a single
    // 11 means that the four cells agree.
    ASSERT_EQ(paddings->count(), 1u);
    EXPECT_EQ(pf::doubleValue(paddings->objectAtIndex(0)), 11.0);
    EXPECT_NE(documentPackageBytes(doc.model.get()), bordered);
    EXPECT_EQ(gridOf(doc.model.get()), predicted) << "the texts stay";

    // Each change is one step of undo.
    undoInPane();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), bordered);
    undoInPane();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), original);
}

} // namespace tablesession
