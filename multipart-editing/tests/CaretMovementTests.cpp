// Arrow keys driven as the document view drives them, on the committed
// sample laid out: out of a table cell into the neighbouring cell and out
// of the table, the keys of lines and of the document kept to a cell's own
// text, an extension
// that steps over a table, the end of a note that holds the caret, and the
// typing that follows each move landing where the moves predict.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "foundation/testing/LogCapture.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

pf::Ref<VXDocumentTextRange> cellAt(uint64_t tableOffset, uint64_t cell, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cell, offset), 0));
}

pf::Ref<VXDocumentTextRange> mainAt(uint64_t offset, uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(offset, length));
}

class CaretMovement : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        startEditing();
    }
    void TearDown() override { stopEditing(); }
    void startEditing()
    {
        const pf::AttributedString* main = doc.model->mainTextString();
        table = pf::makeRange(0, 0);
        for (uint64_t i = 0; i < main->length() && !table.length; ++i)
            if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
                table = getTableRangeAtOffset(main, i);
        ASSERT_GT(table.length, 0u);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
    }
    void stopEditing()
    {
        if (editor)
            editor->stop();
        editor = nullptr;
        owner.reset();
    }
    // One key as the document view handles it; false when it beeped.
    bool press(int32_t direction, int32_t granularity = VXMoveByCharacter, bool extend = false)
    {
        pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(direction, false);
        if (!end)
            return false;
        if (editor->currentEditor()->hasSelection() && !extend) {
            editor->setSelectionEndLocationExtend(end.get(), false);
            return true;
        }
        pf::Ref<VXDocumentTextRange> moved =
            editor->moveLocationInDirectionGranularityMaintainLocationFit(end.get(), direction, granularity, extend);
        if (!moved)
            return false;
        editor->setSelectionEndLocationExtend(moved.get(), extend);
        return true;
    }
    QString cellText(uint64_t tableOffset, uint64_t cell)
    {
        pf::Ref<pf::AttributedString> text = doc.model->attributedStringAtRange(cellAt(tableOffset, cell, 0).get());
        return text ? text->string() : QString();
    }
    // Where leaving the table forwards lands: after the paragraph break that
    // ends the table's paragraph, else right after the table.
    uint64_t afterTable() const
    {
        const QString& main = doc.model->mainTextString()->string();
        const uint64_t end = pf::maxRange(table);
        return VXUDBCharacterIsParagraphBreak(main.at(qsizetype(end)).unicode()) ? end + 1 : end;
    }

    OpenedDocument doc;
    pf::Range table;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(CaretMovement, SteppingOutOfCellsGoesToTheNeighbourOrAroundTheTable)
{
    const uint64_t first = table.location;
    const QString cell0 = cellText(first, 0);
    ASSERT_GT(cell0.length(), 1);

    // Forward into the next cell's start, backward before its neighbour's
    // end-of-text character.
    VXTextLocationEdge next =
        editor->textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(cellAt(first, 0, 0).get(), VXMoveRight);
    ASSERT_TRUE(VXTextLocationInTableCell(next.location));
    EXPECT_EQ(VXTextLocationGetCellIndex(next.location), 1u);
    EXPECT_EQ(VXTextLocationGetFineOffset(next.location), 0u);
    VXTextLocationEdge back =
        editor->textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(cellAt(first, 1, 0).get(), VXMoveLeft);
    ASSERT_TRUE(VXTextLocationInTableCell(back.location));
    EXPECT_EQ(VXTextLocationGetCellIndex(back.location), 0u);
    EXPECT_EQ(VXTextLocationGetFineOffset(back.location), uint64_t(cell0.length() - 1));

    // Up out of the first row: the end of the paragraph before the table.
    VXTextLocationEdge above =
        editor->textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(cellAt(first, 0, 0).get(), VXMoveUp);
    EXPECT_FALSE(VXTextLocationInTableCell(above.location));
    const QString& main = doc.model->mainTextString()->string();
    const bool breakBefore = VXUDBCharacterIsParagraphBreak(main.at(qsizetype(first - 1)).unicode());
    EXPECT_EQ(VXTextLocationRootOffset(above.location), breakBefore ? first - 1 : first);
    EXPECT_TRUE(above.leadingEdge);
}

TEST_F(CaretMovement, TypingAfterArrowingOutOfTheLastCellLandsAfterTheTable)
{
    // Down from the first cell, row by row, until the table is left.
    VXTextLocationEdge down = VXTextLocationEdgeMake(VXTextLocationMakeTableCell(table.location, 0, 0), true);
    int rows = 0;
    while (VXTextLocationInTableCell(down.location) && rows < 100) {
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            VXDocumentPart::mainColumnPart(), down);
        down = editor->textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(at.get(), VXMoveDown);
        ++rows;
    }
    ASSERT_LT(rows, 100);
    EXPECT_GT(rows, 1);
    EXPECT_EQ(VXTextLocationRootOffset(down.location), afterTable());

    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellAt(table.location, 0, 0).get(), 0));
    ASSERT_TRUE(editor->isEditingTableCell());
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Q"), nullptr);
    doc.model->undoManager()->idleBeat();
    EXPECT_TRUE(cellText(table.location, 0).startsWith(QStringLiteral("Q")));

    // Up out of the first row leaves the table; the main text is edited.
    ASSERT_TRUE(press(VXMoveUp));
    EXPECT_TRUE(editor->isEditingMainFlow());
    const uint64_t landed = editor->currentEditor()->selectedRange().location;
    EXPECT_LT(landed, table.location);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Z"), nullptr);
    doc.model->undoManager()->idleBeat();

    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(reopened.model->mainTextString()->string().at(qsizetype(landed)), QChar(u'Z'));
    pf::Ref<pf::AttributedString> cell = reopened.model->attributedStringAtRange(cellAt(table.location + 1, 0, 0).get());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->string().startsWith(QStringLiteral("Q")));
}

// The sample's table (English, Hello / Hebrew, Hebrew / Arabic, Arabic)
// with its second cell made long enough to wrap: the keys of lines and of
// the document in a cell keep to that cell's text.
class CellTextMoves : public CaretMovement {
protected:
    static constexpr uint64_t kLongCell = 1;
    void SetUp() override
    {
        CaretMovement::SetUp();
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellAt(table.location, kLongCell, 0).get(), 0));
        editor->currentEditor()->typeStringAtSelectionTextLanguage(
            QStringLiteral("A cell whose words run on past the width of its column, so that it wraps onto a "
                           "second line and a third before it ends. "),
            nullptr);
        doc.model->undoManager()->idleBeat();
        OpenedDocument reopened = saveAndReopen(doc.model.get());
        ASSERT_TRUE(reopened.model);
        stopEditing();
        doc.documentView.reset();
        doc = std::move(reopened);
        startEditing();
    }
    // The cells in reading order, each row group a table inline of its own:
    // where the arrows step from the first cell on.
    std::vector<VXTextLocation> cells()
    {
        std::vector<VXTextLocation> found;
        VXTextLocationEdge at = VXTextLocationEdgeMake(VXTextLocationMakeTableCell(table.location, 0, 0), true);
        while (VXTextLocationInTableCell(at.location) && found.size() < 100) {
            found.push_back(at.location);
            at = editor->textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(
                VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(),
                                                                                       VXTextLocationEdgeMake(at.location, true))
                    .get(),
                VXMoveRight);
        }
        return found;
    }
    pf::Ref<VXDocumentTextRange> cellRange(uint64_t cell, uint64_t offset)
    {
        const VXTextLocation at = cells().at(cell);
        return cellAt(VXTextLocationGetTableOffset(at), VXTextLocationGetCellIndex(at), offset);
    }
    QString textOf(uint64_t cell)
    {
        pf::Ref<pf::AttributedString> text = doc.model->attributedStringAtRange(cellRange(cell, 0).get());
        return text ? text->string() : QString();
    }
    // The last place a caret can take in the cell (before its end mark).
    uint64_t cellEnd(uint64_t cell) { return uint64_t(textOf(cell).length() - 1); }
    pf::Ref<VXDocumentTextRange> move(uint64_t cell, uint64_t offset, int32_t direction, int32_t granularity,
                                      bool extending)
    {
        return editor->moveLocationInDirectionGranularityMaintainLocationFit(cellRange(cell, offset).get(), direction,
                                                                            granularity, extending);
    }
    // The moved location is in the same cell as the cell-th.
    void expectInCell(const VXDocumentTextRange* moved, uint64_t cell)
    {
        ASSERT_TRUE(moved);
        ASSERT_TRUE(moved->inTableCell());
        const VXTextLocation at = cells().at(cell);
        EXPECT_EQ(moved->tableOffset(), VXTextLocationGetTableOffset(at));
        EXPECT_EQ(moved->cellIndex(), VXTextLocationGetCellIndex(at));
    }
};

TEST_F(CellTextMoves, TheDocumentKeysGoToTheCellTextsStartAndEnd)
{
    struct Case {
        const char* what;
        uint64_t cell;
        int32_t direction;
    };
    // First, long, right-to-left middle and last cells; the direction names
    // the start (left, up) or the end (right, down).
    const Case cases[] = {
        {"first cell to its end", 0, VXMoveDown},      {"first cell to its start", 0, VXMoveUp},
        {"long cell to its end", kLongCell, VXMoveDown}, {"long cell to its start", kLongCell, VXMoveUp},
        {"Hebrew cell to its end", 2, VXMoveRight},    {"Hebrew cell to its start", 2, VXMoveLeft},
        {"last cell to its end", 5, VXMoveDown},       {"last cell to its start", 5, VXMoveUp},
    };
    for (const Case& c : cases) {
        const bool toEnd = c.direction == VXMoveDown || c.direction == VXMoveRight;
        const uint64_t middle = cellEnd(c.cell) / 2;
        for (bool extending : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (extending ? " with Shift" : ""));
            pf::Ref<VXDocumentTextRange> moved = move(c.cell, middle, c.direction, VXMoveByTableCell, extending);
            expectInCell(moved.get(), c.cell);
            ASSERT_TRUE(moved);
            EXPECT_EQ(moved->fineRange(), pf::makeRange(toEnd ? cellEnd(c.cell) : 0, 0));
        }
    }
}

TEST_F(CellTextMoves, TheLineKeysKeepToTheCellsOwnLine)
{
    ASSERT_EQ(cells().size(), 6u);
    const QString text = textOf(kLongCell);
    const uint64_t end = cellEnd(kLongCell);
    // End on the first line stops at a word's edge before the cell's end.
    pf::Ref<VXDocumentTextRange> first = move(kLongCell, 0, VXMoveRight, VXMoveToLineEdge, false);
    expectInCell(first.get(), kLongCell);
    ASSERT_TRUE(first);
    const uint64_t lineEnd = first->fineOffset();
    ASSERT_GT(lineEnd, 0u);
    ASSERT_LT(lineEnd, end) << "the cell did not wrap";
    EXPECT_TRUE(text.at(qsizetype(lineEnd - 1)) == u' ' || text.at(qsizetype(lineEnd)) == u' ') << lineEnd;
    // Home from the cell's end stops at its last line's start, after the
    // first line; End there goes back to the cell's end.
    pf::Ref<VXDocumentTextRange> last = move(kLongCell, end, VXMoveLeft, VXMoveToLineEdge, false);
    expectInCell(last.get(), kLongCell);
    ASSERT_TRUE(last);
    EXPECT_GE(last->fineOffset(), lineEnd);
    EXPECT_LT(last->fineOffset(), end);
    pf::Ref<VXDocumentTextRange> back = move(kLongCell, last->fineOffset(), VXMoveRight, VXMoveToLineEdge, true);
    expectInCell(back.get(), kLongCell);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fineOffset(), end);
    // One-line cells, left-to-right and right-to-left, with and without
    // Shift: the logical start and end of their one line.
    for (uint64_t cell : {uint64_t(0), uint64_t(2), uint64_t(4), uint64_t(5)}) {
        for (bool extending : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << (extending ? " with Shift" : ""));
            pf::Ref<VXDocumentTextRange> right = move(cell, 1, VXMoveRight, VXMoveToLineEdge, extending);
            pf::Ref<VXDocumentTextRange> left = move(cell, 1, VXMoveLeft, VXMoveToLineEdge, extending);
            expectInCell(right.get(), cell);
            expectInCell(left.get(), cell);
            ASSERT_TRUE(right && left);
            EXPECT_EQ(right->fineOffset(), cellEnd(cell));
            EXPECT_EQ(left->fineOffset(), 0u);
        }
    }
}

TEST_F(CellTextMoves, AnExtensionToTheCellsEndSelectsWithinTheCellAndTypingReplacesIt)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellAt(table.location, 0, 2).get(), 0));
    ASSERT_TRUE(press(VXMoveDown, VXMoveByTableCell, true));
    ASSERT_TRUE(editor->isEditingTableCell());
    expectInCell(editor->currentDocumentTextRange().get(), 0);
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(2, cellEnd(0) - 2));
    const QString neighbour = textOf(1);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Q"), nullptr);
    doc.model->undoManager()->idleBeat();
    EXPECT_EQ(textOf(0).chopped(1), QStringLiteral("EnQ"));
    EXPECT_EQ(textOf(1), neighbour);
}

TEST_F(CellTextMoves, TheCellsTextHasNoEdgeOutsideACell)
{
    // Nowhere to go (the view beeps): from the main text, or from the
    // table selected as an object.
    EXPECT_FALSE(editor->moveLocationInDirectionGranularityMaintainLocationFit(mainAt(0).get(), VXMoveDown,
                                                                               VXMoveByTableCell, false));
    pf::Ref<VXDocumentTextRange> asObject = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableInline(table.location, 0), 0));
    EXPECT_FALSE(editor->moveLocationInDirectionGranularityMaintainLocationFit(asObject.get(), VXMoveDown,
                                                                               VXMoveByTableCell, false));
}

TEST_F(CaretMovement, AnExtensionNeverEntersOrLeavesATable)
{
    // From just before the table downwards with the fit kept: the table is
    // stepped over, or the move stops short of it; never a cell.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(mainAt(table.location - 1).get(), 0));
    for (int32_t direction : {VXMoveRight, VXMoveDown}) {
        pf::Ref<VXDocumentTextRange> from = mainAt(table.location - 1);
        pf::Ref<VXDocumentTextRange> moved =
            editor->moveLocationInDirectionGranularityMaintainLocationFit(from.get(), direction, VXMoveByCharacter, true);
        ASSERT_TRUE(moved) << direction;
        EXPECT_FALSE(moved->inTableCell()) << direction;
        EXPECT_TRUE(moved->rootOffset() < table.location || moved->rootOffset() >= pf::maxRange(table)
                    || moved->rootOffset() == table.location)
            << direction;
    }
    // From inside a cell a fitting extension out of the table has no answer.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(cellAt(table.location, 0, 0).get(), 0));
    EXPECT_FALSE(editor->moveLocationInDirectionGranularityMaintainLocationFit(cellAt(table.location, 0, 0).get(), VXMoveUp,
                                                                               VXMoveByCharacter, true));
}

TEST_F(CaretMovement, TheEndOfANoteHoldsTheCaretAndTypingStaysInTheNote)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    const qsizetype anchor = main->string().indexOf(QChar(VXNoteCharacter));
    ASSERT_GE(anchor, 0);
    VXNote* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(anchor), nullptr));
    ASSERT_TRUE(note);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(uint64_t(anchor))));
    const uint64_t end = note->text()->length() - 1;
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(end, 0)).get(), 0));
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    press(VXMoveRight);
    press(VXMoveDown);
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, end);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("!"), nullptr);
    QString expected = note->text()->string();
    EXPECT_EQ(expected.at(qsizetype(end)), QChar(u'!'));

    // Left twice, then Shift+Left: a range of one character before the caret.
    ASSERT_TRUE(press(VXMoveLeft));
    ASSERT_TRUE(press(VXMoveLeft, VXMoveByCharacter, true));
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(end - 1, 1));
    // An arrow without Shift collapses the range at its end in the direction.
    ASSERT_TRUE(press(VXMoveRight));
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(end, 0));
}

TEST_F(CaretMovement, MarkingALocationThatIsNoEdgeChangesNothing)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(mainAt(4, 3).get(), 0));
    LogCapture log;
    editor->markLocationAsSelectionEnd(mainAt(5).get());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(4, 3));
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().contains(QStringLiteral("is not one of the current selection edges")));
    // The start made the end: the anchor is now the other edge.
    editor->markLocationAsSelectionEnd(editor->currentDocumentTextRange()->startLocation().get());
    EXPECT_EQ(editor->currentEditor()->selection()->end(), 4u);
    EXPECT_EQ(editor->currentEditor()->selection()->anchore(), 7u);
}

} // namespace
