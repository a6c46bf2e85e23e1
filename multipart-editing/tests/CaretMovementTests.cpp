// Arrow keys driven as the document view drives them, on the committed
// sample laid out: out of a table cell into the neighbouring cell and out
// of the table, the selection of a whole neighbouring cell, an extension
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
        const pf::AttributedString* main = doc.model->mainTextString();
        for (uint64_t i = 0; i < main->length() && !table.length; ++i)
            if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
                table = getTableRangeAtOffset(main, i);
        ASSERT_GT(table.length, 0u);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
    }
    void TearDown() override
    {
        if (editor)
            editor->stop();
        editor = nullptr;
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

TEST_F(CaretMovement, TheCellGranularitySelectsTheWholeNeighbourAndStopsAtTheTablesEdge)
{
    pf::Ref<VXDocumentTextRange> moved = editor->moveLocationInDirectionGranularityMaintainLocationFit(
        cellAt(table.location, 0, 0).get(), VXMoveRight, VXMoveByTableCell, false);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->cellIndex(), 1u);
    EXPECT_EQ(moved->fineRange().location, 0u);
    EXPECT_EQ(moved->fineRange().length, uint64_t(cellText(table.location, 1).length() - 1));
    // Up from the first row would leave the table.
    EXPECT_FALSE(editor->moveLocationInDirectionGranularityMaintainLocationFit(cellAt(table.location, 0, 0).get(), VXMoveUp,
                                                                               VXMoveByTableCell, false));
    // Outside a cell there is no neighbour.
    EXPECT_FALSE(editor->moveLocationInDirectionGranularityMaintainLocationFit(mainAt(0).get(), VXMoveRight,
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
