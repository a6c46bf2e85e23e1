// The table editor on a table of a real document: its selection kept as
// cell indices, the trigger level that batches refreshes, and the table
// commands, each one undoable change that undo takes back to the very bytes
// the package saved before.
#include "editing/tables/editor/VXTableEditorImp.h"

#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/DocumentPackageBytes.h"
#include "model/structures/testing/ChangesTestSupport.h"
#include "model/structures/testing/TableTestSupport.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "model/structures/changes/VXChangeAuthor.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"

#include "model/text/ranges/VXQuantizing.h"

#include <gtest/gtest.h>

using tabletest::rect;

namespace {

// An owner that records what the editor tells it.
class RecordingTableOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    // Null unless a test assigns an author.
    VXChangeAuthor* changeAuthor() override { return author.get(); }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override { ++edits; }
    void adjustStatusForTableEditor(VXTableEditorImp*) override { ++statusAdjustments; }
    void refreshSelectionForTableEditor(VXTableEditorImp*) override { ++refreshes; }
    // Counts the request and answers the table's own range; the document is left as it is.
    pf::Range deleteTableForTableEditor(VXTableEditorImp* editor) override
    {
        ++tableDeletions;
        return editor->tableRange()->fineRange();
    }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return position; }
    void setRelativeTablePositionForTableEditor(double value, VXTableEditorImp*) override
    {
        position = value;
        ++positionChanges;
    }
    VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForTableEditor(VXTableEditorImp*) override
    {
        return addition;
    }
    // Without a value set by the test the editor is told that no rendered heights are available.
    std::optional<std::vector<VXRenderedCellHeight>> renderedCellsForSpecsForTableEditor(
        const std::vector<pf::Ref<VXCellSpec>>&, VXTableEditorImp*) override
    {
        return renderedCells;
    }
    std::optional<double> renderedTableWidthForTableEditor(VXTableEditorImp*) override { return renderedWidth; }

    pf::Ref<VXChangeAuthor> author;
    // The counters are shared by both editors of the fixture and also count what happens during
    // set-up, so a test sets them to zero just before the step it measures.
    int edits = 0, statusAdjustments = 0, refreshes = 0, tableDeletions = 0, positionChanges = 0;
    // The width case below expects to find this value unchanged.
    double position = 20;
    VXTableRowColumnAdditionDetails addition;
    std::optional<std::vector<VXRenderedCellHeight>> renderedCells;
    std::optional<double> renderedWidth;
};

// Seven characters, so the table starts at text offset 7 and its row y is the character at 7 + y.
const QString kBefore = QStringLiteral("Before\r");

class TableEditorTest : public DocumentModelTest {
public:
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        useTable(grid(3, 3));
    }

    // Cells named by column and row ("a1" is column 0, row 1).
    static std::vector<std::vector<QString>> grid(int columns, int rows)
    {
        // The braces give a count and a value, not two elements, because a size_t does not convert
        // implicitly to a row. The result is addressed row first: texts[y][x].
        std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns))};
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                texts[size_t(y)][size_t(x)] = QStringLiteral("%1%2").arg(QChar('a' + x)).arg(y);
        return texts;
    }

    void useTable(const std::vector<std::vector<QString>>& rows, uint64_t headerRows = 0)
    {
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
            tabletest::GroupSpecification group{{20}, {}};
            // Every row is a group of its own and cell rectangles count from the top of their
            // group, so y is 0 in each of them.
            for (int64_t x = 0; x < 3; ++x)
                group.cells.push_back({rect(x, 0, 1, 1), row[size_t(x)]});
            groups.push_back(group);
        }
        useRowGroups(tabletest::makeTable(definition, {20, 40, 60}, groups));
    }

    // Builds a document with one placeholder character per row group between two pieces of plain
    // text. Both the model and the editors are replaced, so nothing from an earlier table carries
    // over, undo steps included.
    void useRowGroups(const VXTableRowGroupArray& groups)
    {
        const QString plain = kBefore + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("After");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // A group belongs to exactly one character, which is why each attribute range has length
        // 1.
        for (size_t row = 0; row < groups.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(uint64_t(kBefore.size()) + row, 1));
        model_ = VXTarsinDocumentModel::initWithText(text.get());
        model_->setOwner(&owner_);
        // Must be set before makeEditors, which reaches it through tableRange().
        tableRows_ = groups.size();
        makeEditors();
    }

    // Puts two editors on the same table and the same owner, one selecting cells and one treating
    // the table as an object. Each gets its adapter before it starts working.
    void makeEditors()
    {
        cells_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, false);
        object_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, true);
        for (auto* editor : {cells_.get(), object_.get()}) {
            editor->setModelFocusedSectionHint(VXNewTableEditorAdapter::initWithDocumentModelTableRange(model_.get(), tableRange().get()), 0);
            editor->startWorking();
        }
    }

    // The range as the table was built, one character per row group. It does not follow rows added
    // or removed later; documentTable() looks the run up afresh for that.
    pf::Ref<VXDocumentTextRange> tableRange() const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(kBefore.size())), tableRows_));
    }

    // The table as the document now holds it.
    pf::Ref<VXEditableTable> documentTable() const
    {
        // The table is rebuilt from the text's attributes at each call, so the checks see what a
        // command wrote to the document and not what an editor holds in memory.
        const pf::Range run = getTableRangeAtOffset(model_->mainTextString(), uint64_t(kBefore.size()));
        VXTableRowGroupArray groups;
        for (uint64_t offset = run.location; offset < run.location + run.length; ++offset)
            groups.emplace_back(pf::as<VXNewTableRowGroup>(
                model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)));
        return VXEditableTable::initWithRowGroups(groups);
    }

    QString textAt(int64_t x, int64_t y) const
    {
        // Cuts off the cell's terminator, so an empty cell answers an empty string.
        QString text = documentTable()->cellAtGridPoint({x, y})->contents()->string();
        return text.left(text.size() - 1);
    }

    QByteArray saved() { return documentPackageBytes(model_.get()); }

    // Closes the step the command opened and answers how many steps undo
    // took to empty the stack.
    int undoAll()
    {
        model_->undoManager()->closeAllOpenGroups();
        int steps = 0;
        // Runs until nothing is left, so a command that recorded two steps answers 2 and fails the
        // expectation of one.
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
    // Declared before the editors, which hold its address, so it is destroyed after them.
    RecordingTableOwner tableOwner_;
    pf::Ref<VXTableEditorImp> cells_;
    pf::Ref<VXTableEditorImp> object_;
    uint64_t tableRows_ = 0;
};

} // namespace

TEST_F(TableEditorTest, ClicksAndDragsSetTheIndicesAndObjectModeHasNone)
{
    // Cell indices run row by row through the 3 × 3 grid: column 1 of row 1 is 1 * 3 + 1 = 4. A
    // clicked cell is named by its row's text offset and a rectangle inside that row's group,
    // hence start + 1 together with y = 0.
    const uint64_t start = uint64_t(kBefore.size());
    cells_->userClickedCell(VXCellSpec::cellSpecWithTableOffsetGridRect(start + 1, rect(1, 0, 1, 1)).get());
    EXPECT_EQ(cells_->selectionAnchor(), 4u);
    EXPECT_EQ(cells_->selectionEnd(), 4u);
    // The range's length is the distance from anchor to end, so a single cell has length 0.
    EXPECT_EQ(cells_->selectedRange(), pf::makeRange(4, 0));
    // A drag leaves the anchor at 4 and moves the end to column 2 of row 2, index 8. The selection
    // is the block between the two corners, not the run of indices from 4 to 8.
    cells_->userDraggedToCell(VXCellSpec::cellSpecWithTableOffsetGridRect(start + 2, rect(2, 0, 1, 1)).get());
    EXPECT_EQ(cells_->selectionAnchor(), 4u);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(1, 1, 2, 2)));
    // The specs views get back are absolute in the text again.
    const auto specs = cells_->selectionAsAbsoluteSpecs();
    ASSERT_EQ(specs.size(), 4u);
    EXPECT_EQ(specs.front()->tableOffset(), start + 1);

    // In object mode there are no indices, yet the grid rectangle covers the whole table, and an
    // attempt to select a cell changes nothing.
    EXPECT_FALSE(object_->hasSelection());
    EXPECT_EQ(object_->selectedRange(), pf::makeRange(0, 0));
    EXPECT_EQ(object_->selectionEnd(), 0u);
    EXPECT_FALSE(object_->snapshotDictionary());
    EXPECT_TRUE(VXGridRectsEqual(object_->selectionGridRect(), rect(0, 0, 3, 3)));
    object_->selectGridRect(rect(0, 0, 1, 1));
    EXPECT_FALSE(object_->hasSelection());

    // A snapshot gives the selection back.
    auto snapshot = cells_->snapshotDictionary();
    // The selection is moved away first, so that the restored block can come from nowhere but the
    // snapshot.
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
    // The same cell is selected again after the counters are cleared: a selection that does not
    // change must not tell the owner anything.
    tableOwner_.refreshes = tableOwner_.statusAdjustments = 0;
    cells_->selectGridRect(rect(0, 0, 1, 1));
    EXPECT_EQ(tableOwner_.refreshes, 0);
    EXPECT_EQ(tableOwner_.statusAdjustments, 0);

    cells_->disableEditorTriggers();
    // With triggers disabled a new selection is held back. The anchor still reads 0 and there are
    // no absolute specs until triggers are enabled again.
    cells_->setSelectedRange(pf::makeRange(1, 2));
    cells_->setSelectedRange(pf::makeRange(2, 3));
    cells_->triggerStatusAdjust();
    EXPECT_EQ(cells_->selectionAnchor(), 0u);
    EXPECT_TRUE(cells_->selectionAsAbsoluteSpecs().empty());
    cells_->enableEditorTriggers();
    // The range (2, 3) replaced (1, 2), so the anchor is 2 and the end 2 + 3 = 5. Two selections
    // and one status request reach the owner as a single refresh and a single status adjustment.
    EXPECT_EQ(cells_->selectionAnchor(), 2u);
    EXPECT_EQ(cells_->selectionEnd(), 5u);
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
    // The grid stays 3 × 3, because column 2 and row 2 still have separate cells on every line.
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(0, 0, 2, 2)));
    // The texts are joined row by row with a return between them.
    EXPECT_EQ(textAt(0, 0), QStringLiteral("a0\rb0\ra1\rb1"));
    // Select Row inside a cell over two rows selects both rows.
    cells_->performTableCommand(VXTableCommandSelectRow);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(0, 0, 3, 2)));
    // The bottom right cell was not part of the merge; its column is still three single cells
    // high.
    cells_->selectGridRect(rect(2, 2, 1, 1));
    cells_->performTableCommand(VXTableCommandSelectColumn);
    EXPECT_TRUE(VXGridRectsEqual(cells_->selectionGridRect(), rect(2, 0, 1, 3)));
}

TEST_F(TableEditorTest, EveryCommandIsOneChangeThatUndoTakesBackToTheSavedBytes)
{
    // A case selects, performs and checks. The check receives the fixture as an argument, since
    // the lambdas capture nothing.
    struct Case {
        const char* name;
        VXGridRect selection;
        std::function<void(VXTableEditorImp*)> perform;
        std::function<void(TableEditorTest*)> check;
    };
    auto command = [](int32_t number) { return [number](VXTableEditorImp* editor) { editor->performTableCommand(number); }; };
    // The start is the uneven grid each time, so expected positions and widths refer to texts a0
    // to c2 and columns of 20, 40 and 60 points.
    const std::vector<Case> cases = {
        {"merge", rect(0, 0, 2, 1), command(VXTableCommandMergeCells),
         [](TableEditorTest* t) { EXPECT_EQ(t->textAt(0, 0), QStringLiteral("a0\rb0")); }},
        {"split horizontally", rect(0, 0, 1, 1), command(VXTableCommandSplitHorizontally),
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().height, 4); }},
        {"split vertically", rect(1, 1, 1, 1), command(VXTableCommandSplitVertically),
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().width, 4); }},
        {"delete cells", rect(0, 1, 3, 1), command(VXTableCommandDeleteCells),
         [](TableEditorTest* t) {
             // Deleting all the cells of row 1 removes the row itself, and the text of row 2 moves
             // up into its place.
             EXPECT_EQ(t->documentTable()->gridSize().height, 2);
             EXPECT_EQ(t->textAt(0, 1), QStringLiteral("a2"));
         }},
        {"add row above", rect(0, 1, 1, 2), command(VXTableCommandAddRowAbove),
         [](TableEditorTest* t) {
             // The new row goes in above the selected rows 1 and 2. The selection stays on the
             // same cells, which are now rows 2 and 3.
             EXPECT_EQ(t->textAt(0, 2), QStringLiteral("a1"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(0, 2, 1, 2)));
         }},
        {"add row below", rect(0, 1, 1, 2), command(VXTableCommandAddRowBelow),
         [](TableEditorTest* t) {
             // Two selected rows still add one row. It goes in after them, so a2 keeps its place
             // and the selection does not move.
             EXPECT_EQ(t->documentTable()->gridSize().height, 4);
             EXPECT_EQ(t->textAt(0, 2), QStringLiteral("a2"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(0, 1, 1, 2)));
         }},
        {"add column before", rect(1, 0, 1, 1), command(VXTableCommandAddColumnBefore),
         [](TableEditorTest* t) {
             // The new column takes position 1 and pushes b0 to 2, and the selection goes with it.
             EXPECT_EQ(t->textAt(2, 0), QStringLiteral("b0"));
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(2, 0, 1, 1)));
         }},
        {"add column after", rect(1, 0, 1, 1), command(VXTableCommandAddColumnAfter),
         [](TableEditorTest* t) { EXPECT_EQ(t->textAt(3, 0), QStringLiteral("c0")); }},
        {"add three rows at the end", rect(0, 0, 1, 1),
         [](VXTableEditorImp* editor) {
             editor->insertRowsColumnsWithDetails({3, true, 2});
         },
         [](TableEditorTest* t) { EXPECT_EQ(t->documentTable()->gridSize().height, 6); }},
        {"grid size", rect(2, 0, 1, 1), [](VXTableEditorImp* editor) { editor->setTableGridSize({2, 5}); },
         [](TableEditorTest* t) {
             EXPECT_EQ(t->documentTable()->gridSize().width, 2);
             EXPECT_EQ(t->documentTable()->gridSize().height, 5);
             // The selected cell was in column 2, which no longer exists with two columns, so the
             // selection ends up in the last remaining one.
             EXPECT_TRUE(VXGridRectsEqual(t->cells_->selectionGridRect(), rect(1, 0, 1, 1)));
         }},
        {"equalise columns", rect(0, 0, 2, 2), command(VXTableCommandEqualizeColumnWidths),
         [](TableEditorTest* t) {
             // The selected columns share their own total, (20 + 40) / 2 = 30 each; the third is
             // outside the selection and keeps its 60.
             EXPECT_EQ(t->documentTable()->grid()->columns(), (std::vector<double>{30, 30, 60}));
         }},
        {"width of the selected columns", rect(2, 0, 1, 1),
         [](VXTableEditorImp* editor) { editor->setTableSelectionPointWidth(80, false); },
         [](TableEditorTest* t) {
             // The selected column grows from 60 to 80 points without moving the table.
             EXPECT_DOUBLE_EQ(t->cells_->tableSelectionPointWidth(), 80);
             EXPECT_DOUBLE_EQ(t->tableOwner_.position, 20);
         }},
        {"clear cells", rect(0, 0, 2, 1), [](VXTableEditorImp* editor) { editor->clear(); },
         [](TableEditorTest* t) {
             // Clearing empties the selected cells but leaves them in the grid, and the cell
             // beside them keeps its text.
             EXPECT_EQ(t->textAt(0, 0), QString());
             EXPECT_EQ(t->textAt(1, 0), QString());
             EXPECT_EQ(t->textAt(2, 0), QStringLiteral("c0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case also means a fresh undo stack, so the steps counted below
        // belong to this command alone.
        useUnevenTable();
        const QByteArray before = saved();
        cells_->selectGridRect(c.selection);
        // Cleared after the selection is made, so that it counts the command's own edits.
        tableOwner_.edits = 0;
        c.perform(cells_.get());
        c.check(this);
        EXPECT_GE(tableOwner_.edits, 1);
        const QByteArray after = saved();
        // Without this a command that did nothing would pass the comparison after undo.
        EXPECT_NE(after, before);
        EXPECT_EQ(undoAll(), 1);
        EXPECT_EQ(saved(), before);
        // Redo has to reproduce the same bytes as the first run, not merely an equivalent table.
        redoAll();
        EXPECT_EQ(saved(), after);
    }
}
