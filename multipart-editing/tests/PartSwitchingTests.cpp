// Scripted sessions of a pane's editor on the committed sample: into a
// footnote, a table cell and a header, typing in each and back to the main
// text; the saved package read back holds what the script predicts. And the
// refusals: a part that went away, a header whose write-back the owner
// finds invalidated.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"
#include "document/adaptors/VXHooterAdaptor.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Places in the main text that the scripts aim at, valid for the text as it was searched. An
// insertion before them moves them, and the tests then add the shift themselves.
struct Landmarks {
    uint64_t noteAnchor = 0;
    // Borrowed from the model's attribute; it stays useful only as long as that model does.
    VXNote* note = nullptr;
    uint64_t tableOffset = 0;
};

Landmarks findLandmarks(VXTarsinDocumentModel* model)
{
    Landmarks found;
    const pf::AttributedString* main = model->mainTextString();
    const qsizetype anchor = main->string().indexOf(QChar(VXNoteCharacter));
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and this
    // function returns one. A failure is recorded and the search goes on.
    EXPECT_GE(anchor, 0);
    found.noteAnchor = uint64_t(anchor);
    found.note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, found.noteAnchor, nullptr));
    // The first character that carries a row group attribute marks the table; its offset is what
    // cell locations are built on.
    for (uint64_t i = 0; i < main->length(); ++i)
        if (main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)) {
            found.tableOffset = i;
            break;
        }
    // 0 doubles as "not found", so the sample's table must not stand at the very start of the main
    // text.
    EXPECT_GT(found.tableOffset, 0u);
    return found;
}

// A note is named by its runtime ID together with its anchor in the main text. This uses the
// anchor as found, so it fits only while nothing has been inserted before it.
pf::Ref<VXDocumentPart> notePart(const Landmarks& at)
{
    return VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(at.note->runtimeID(), VXTextLocationMakePlain(at.noteAnchor)));
}

// A range of length 0: a caret at the offset counted within the part, not within the main text.
pf::Ref<VXDocumentTextRange> inPart(const pf::Ref<VXDocumentPart>& part, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(offset, 0));
}

// Cells have no part of their own here: the range lies in the main column, and its location
// carries the table's offset, the cell's index and the offset within the cell.
pf::Ref<VXDocumentTextRange> inCell(uint64_t tableOffset, uint64_t cell, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cell, offset), 0));
}

// An empty range at the start of the cell is enough to get the cell's whole text. A cell that
// cannot be read gives an empty string, so callers who need a real cell check for that first.
QString cellText(VXTarsinDocumentModel* model, uint64_t tableOffset, uint64_t cell)
{
    pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(inCell(tableOffset, cell, 0).get());
    return text ? text->string() : QString();
}

class PartSwitching : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        at = findLandmarks(doc.model.get());
        // The tests dereference the note without asking again, so a sample without one ends here.
        ASSERT_TRUE(at.note);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an assertion in SetUp failed, and then there may be no
        // editor yet. Otherwise the editor is stopped before the reference is dropped, while its
        // owner and document still exist.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    void type(const QString& text)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on after it, though it is
        // marked as failed.
        ASSERT_TRUE(editor->currentEditor());
        editor->currentEditor()->typeStringAtSelectionTextLanguage(text, nullptr);
        doc.model->undoManager()->idleBeat();
    }

    OpenedDocument doc;
    Landmarks at;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

// Three local strings take the same insertions as the document, so each step, and at the end the
// reopened package, is compared with a text worked out independently of the editors.
TEST_F(PartSwitching, ASessionThroughNoteCellAndBackSavesWhatTheScriptPredicts)
{
    QString main = doc.model->mainTextString()->string();
    QString note = at.note->text()->string();
    QString cell = cellText(doc.model.get(), at.tableOffset, 0);
    ASSERT_FALSE(cell.isEmpty());

    // The main text, at its start.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 0).get(), 0));
    type(QStringLiteral("Go "));
    main.insert(0, QStringLiteral("Go "));
    const uint64_t shift = 3;   // the main text's landmarks moved by the insertion

    // Into the footnote, after its first word.
    pf::Ref<VXDocumentPart> footnote = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(at.note->runtimeID(), VXTextLocationMakePlain(at.noteAnchor + shift)));
    // The anchor in the part had to be moved by 3, because "Go " now stands before it; the offset
    // 2 counts in the note's own text and needs no shift.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(footnote, 2).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentNoteObject(), at.note);
    type(QStringLiteral("tiny "));
    note.insert(2, QStringLiteral("tiny "));
    // Typing in a note reaches the note's stored text at once; no flush or switch is needed before
    // reading it.
    EXPECT_EQ(at.note->text()->string(), note);
    pf::Ref<VXDocumentTextRange> inNote = editor->currentDocumentTextRange();
    ASSERT_TRUE(inNote);
    EXPECT_TRUE(inNote->documentPart()->isEqualToDocumentPart(footnote.get()));
    // The caret stands after the typed word: 2 plus the 5 characters of "tiny ".
    EXPECT_EQ(inNote->fineOffset(), 7u);
    // For a position inside a note, the main document range is the note's anchor, not the offset
    // in the note.
    EXPECT_EQ(editor->currentMainDocumentRange().location, at.noteAnchor + shift);

    // Into the first cell of the table.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset + shift, 0, 0).get(), 0));
    EXPECT_TRUE(editor->isEditingTableCell());
    // Entering the cell also has to drop the note, or later questions would still be answered for
    // the footnote.
    EXPECT_EQ(editor->currentNoteObject(), nullptr);
    type(QStringLiteral("Cell "));
    cell.insert(0, QStringLiteral("Cell "));
    EXPECT_EQ(cellText(doc.model.get(), at.tableOffset + shift, 0), cell);
    // The shift is still 3: the words typed into the note did not move the table in the main text.
    // The range names the table's place and leaves out the offset in the cell.
    EXPECT_EQ(editor->currentMainDocumentRange().location, at.tableOffset + shift);

    // Back to the main text, at its end.
    const uint64_t end = uint64_t(main.length() - 1);
    // The end is the place before the last character, which stays last. With a text of 20
    // characters the caret goes to 19 and " End" takes 19 to 22. The local copy can be measured
    // because text typed in notes and cells does not count in the main string.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), end).get(), 0));
    EXPECT_TRUE(editor->isEditingMainFlow());
    type(QStringLiteral(" End"));
    main.insert(qsizetype(end), QStringLiteral(" End"));
    // Only lengths are compared, with the note placeholders taken out of both sides.
    EXPECT_EQ(doc.model->mainTextString()->string().remove(QChar(VXNoteCharacter)).length(),
              QString(main).remove(QChar(VXNoteCharacter)).length());

    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    // The reopened document has objects of its own, so its note and table are searched for again
    // instead of reusing the old pointers and offsets.
    Landmarks again = findLandmarks(reopened.model.get());
    ASSERT_TRUE(again.note);
    EXPECT_EQ(again.note->text()->string(), note);
    EXPECT_EQ(cellText(reopened.model.get(), again.tableOffset, 0), cell);
    EXPECT_TRUE(reopened.model->mainTextString()->string().startsWith(QStringLiteral("Go ")));
    const QString reread = reopened.model->mainTextString()->string();
    // Leaves out the last character, which the script typed in front of, and then looks at the
    // four before it.
    EXPECT_EQ(reread.left(reread.length() - 1).right(4), QStringLiteral(" End"));
}

TEST_F(PartSwitching, EachKeystrokeInACellIsWrittenBackOnceAndKeepsTheCellString)
{
    const QString original = cellText(doc.model.get(), at.tableOffset, 0);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset, 0, 0).get(), 0));
    VXNewTableCellEditorAdapter* adapter = editor->tableCellEditorAdapter();
    ASSERT_TRUE(adapter);
    VXString* before = adapter->provideStringModelForObject(nullptr);
    ASSERT_TRUE(before);
    // The generation tells whether the adapter has dropped its string since; it is compared after
    // the typing and again after the undo.
    const uint64_t generation = adapter->stringModelGeneration();
    EditCounter counter(doc.model.get());
    for (char16_t c : u"abc") {
        // The array behind u"abc" ends with a null character, which the loop would otherwise type
        // as a fourth key.
        if (c == 0)
            break;
        editor->currentEditor()->typeCharacterAtSelectionTextLanguage(c, nullptr);
    }
    // One edit of the model for each of the three keys: neither gathered into one nor written
    // twice.
    EXPECT_EQ(counter.edits, 3);
    // The adapter's own write-back must not make it drop its string. The same object at the same
    // generation shows that the editor goes on working on the string it already has.
    EXPECT_EQ(adapter->provideStringModelForObject(nullptr), before);
    EXPECT_EQ(adapter->stringModelGeneration(), generation);
    EXPECT_TRUE(cellText(doc.model.get(), at.tableOffset, 0).startsWith(QStringLiteral("abc")));

    // A change the adapter did not make drops its string; the next request
    // reads the stored cell again.
    doc.model->undoManager()->closeAllOpenGroups();
    // One undo takes back all three letters, as the comparison with the original text below shows.
    doc.model->undoManager()->undo();
    EXPECT_GT(adapter->stringModelGeneration(), generation);
    EXPECT_EQ(cellText(doc.model.get(), at.tableOffset, 0), original);
    VXString* rebuilt = adapter->provideStringModelForObject(nullptr);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->attributedString()->string(), original);
}

TEST_F(PartSwitching, MovingInsideOneTextOnlyMovesTheSelection)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(notePart(at), 1).get(), 0));
    // The first selection entered the note and may have left events; only those of the move within
    // it are of interest.
    owner->events.clear();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(notePart(at), 4).get(), 0));
    // A move inside the same text tells the owner nothing: no validation, no stop, no change of
    // editor.
    EXPECT_EQ(owner->events, QStringList());
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, 4u);
    // Whether a switch is needed depends on the part and not on the offset: another place in the
    // same note needs none, while the same offset 4 in the main text does.
    EXPECT_FALSE(editor->needToSwitchForDocumentTextRange(inPart(notePart(at), 0).get()));
    EXPECT_TRUE(editor->needToSwitchForDocumentTextRange(inPart(VXDocumentPart::mainColumnPart(), 4).get()));
}

TEST_F(PartSwitching, ANoteSymbolPutsTheCaretAfterThePlaceholder)
{
    pf::Ref<VXDocumentPart> symbol = VXDocumentPart::documentPartWithNoteSymbolPointer(
        VXNotePointerMake(at.note->runtimeID(), VXTextLocationMakePlain(at.noteAnchor)));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(symbol, 0).get(), 0));
    EXPECT_TRUE(editor->isEditingMainFlow());
    // The symbol is the placeholder character in the main text, so the main flow is edited and not
    // the note. The caret goes to the anchor plus 1, although the range asked for offset 0.
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, at.noteAnchor + 1);
}

TEST_F(PartSwitching, APartThatWentAwayIsRefusedAndTheEditorStays)
{
    // Offset 3 of the note is the state that each refusal below must leave alone; the last check
    // reads it again.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(notePart(at), 3).get(), 0));
    // The anchor is right but the runtime ID belongs to no note of the sample, so finding a
    // placeholder at the location is not enough. Both forms are tried, the symbol and the note
    // itself.
    pf::Ref<VXDocumentPart> gone = VXDocumentPart::documentPartWithNoteSymbolPointer(
        VXNotePointerMake(at.note->runtimeID() + 100000, VXTextLocationMakePlain(at.noteAnchor)));
    EXPECT_FALSE(editor->selectDocumentTextRangeScroll(inPart(gone, 0).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    pf::Ref<VXDocumentPart> goneNote = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(at.note->runtimeID() + 100000, VXTextLocationMakePlain(at.noteAnchor)));
    EXPECT_FALSE(editor->selectDocumentTextRangeScroll(inPart(goneNote, 0).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    // A cell past the table's last one.
    EXPECT_FALSE(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset, 100000, 0).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentDocumentTextRange()->fineOffset(), 3u);
}

TEST_F(PartSwitching, ANoneRangeStopsEditingAndReportsNoRange)
{
    // Starts in a cell so that there is a table cell adapter whose removal can be seen.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset, 0, 0).get(), 0));
    // No range is a valid request and succeeds; it leaves no current editor, so callers must
    // expect null from currentEditor() afterwards.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(nullptr, 0));
    EXPECT_EQ(editor->currentEditor(), nullptr);
    EXPECT_EQ(editor->currentDocumentTextRange(), nullptr);
    EXPECT_EQ(editor->tableCellEditorAdapter(), nullptr);
    // The way back from having no editor: the main flow with the caret at offset 0.
    editor->reset();
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, 0u);
}

// The header of the first page, as the page shows it: the sample's page
// style has no different first page, so the page is an odd one.
pf::Ref<VXDocumentPart> firstHeader() { return VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0); }

// Reads the header by its part, the same one the tests select. A header without a text gives an
// empty string.
QString headerText(VXTarsinDocumentModel* model)
{
    pf::Ref<VXString> text = model->textWrapperForDocumentPartUnsafeTemp(firstHeader().get(), true);
    return text ? text->attributedString()->string() : QString();
}

TEST_F(PartSwitching, AHeaderIsEditedInItsCopyAndWrittenBackOnLeaving)
{
    const QString before = headerText(doc.model.get());
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(firstHeader(), 0).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->hooterEditor());
    // While a header is edited, the model carries an override for it; the test sees it gone again
    // once the main text is current.
    ASSERT_TRUE(doc.model->hooterOverride());
    EXPECT_TRUE(owner->events.contains(QStringLiteral("atomic")));
    EXPECT_EQ(editor->currentMainDocumentRange().location, 0u);
    type(QStringLiteral("Head "));
    // Read from the editor's own string and not through headerText(), because the typing goes into
    // the copy until it is written back.
    EXPECT_TRUE(editor->currentEditor()->stringModel()->attributedString()->string().startsWith(QStringLiteral("Head ")));

    // The owner finds the target gone after the write-back: no switch.
    owner->refuseValidation = true;
    // The owner refuses, so the header's editor stays current and usable, which the next typing
    // shows: "more " goes in right after "Head ".
    EXPECT_FALSE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 5).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->hooterEditor());
    type(QStringLiteral("more "));
    owner->refuseValidation = false;
    owner->events.clear();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 5).get(), 0));
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(doc.model->hooterOverride(), nullptr);
    // The order is the rule: the owner is asked first and the old editor stopped only after it
    // agrees, which is why a refusal can leave the editor as it was. The change is reported last,
    // when the new editor is in place.
    EXPECT_EQ(owner->events, (QStringList{QStringLiteral("validate"), QStringLiteral("stop"), QStringLiteral("atomic"),
                                          QStringLiteral("changed")}));
    // Both typings end up in the header once and in order, although a refused switch came between
    // them.
    const QString expected = QStringLiteral("Head more ") + before;
    EXPECT_EQ(headerText(doc.model.get()), expected);

    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(headerText(reopened.model.get()), expected);
}

TEST_F(PartSwitching, ASwitchAskedForDuringASwitchIsRefused)
{
    // Leaving a header makes the editor ask its owner for validation, so a switch away from here
    // runs both hooks below.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(firstHeader(), 0).get(), 0));
    type(QStringLiteral("H"));
    std::vector<bool> nested;
    // The hooks run inside the outer switch and ask for targets that would be accepted at any
    // other time, a note here and a cell in the next one, so only the running switch can be the
    // reason for a refusal.
    owner->onValidate = [&] {
        nested.push_back(editor->selectDocumentTextRangeScroll(inPart(notePart(at), 0).get(), 0));
    };
    owner->onChange = [&] { nested.push_back(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset, 0, 0).get(), 0)); };
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 2).get(), 0));
    // Two entries also show that each hook ran exactly once. The outer switch is not disturbed and
    // ends at its own target, offset 2.
    EXPECT_EQ(nested, (std::vector<bool>{false, false}));
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, 2u);
    EXPECT_TRUE(headerText(doc.model.get()).startsWith(QStringLiteral("H")));
    // Otherwise the last switch would call this hook again and ask for the cell once more. That
    // last switch succeeds, so the refusal ends with the switch that caused it.
    owner->onChange = nullptr;
    EXPECT_TRUE(editor->selectDocumentTextRangeScroll(inPart(notePart(at), 0).get(), 0));
}

TEST_F(PartSwitching, ACellWhoseTableWentAwayGivesNoTextAndTakesNoTyping)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inCell(at.tableOffset, 0, 0).get(), 0));
    VXNewTableCellEditorAdapter* adapter = editor->tableCellEditorAdapter();
    ASSERT_TRUE(adapter->provideStringModelForObject(nullptr));
    const uint64_t generation = adapter->stringModelGeneration();
    pf::Ref<VXDocumentTextRange> table = adapter->tableRange();
    ASSERT_TRUE(table);
    // An empty range would delete nothing, and the checks below would then be made on a table that
    // is still there.
    ASSERT_GT(table->fineRange().length, 0u);
    // The table is removed through the model, behind the adapter's back, while its cell is still
    // being edited.
    doc.model->replaceTextInRangeWithAttributedString(table.get(), pf::AttributedString::create(QString()).get());
    const QString main = doc.model->mainTextString()->string();
    EXPECT_GT(adapter->stringModelGeneration(), generation);
    // With the cell gone the adapter answers null for both the string and the attributes; whoever
    // asks it must be ready for that at any time during editing.
    EXPECT_EQ(adapter->provideStringModelForObject(nullptr), nullptr);
    EXPECT_EQ(adapter->cellAttributes(), nullptr);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("lost?"), nullptr);
    // The main text was read after the deletion, so this shows that the typing was swallowed and
    // did not land where the table used to be.
    EXPECT_EQ(doc.model->mainTextString()->string(), main);
    // The editor still reports a range although its cell is gone, so a range alone does not prove
    // that there is text to edit.
    ASSERT_TRUE(editor->currentDocumentTextRange());
    // Leaving it works as from any cell.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 0).get(), 0));
    EXPECT_TRUE(editor->isEditingMainFlow());
}

TEST_F(PartSwitching, FlushingWritesTheHeaderCopyBackAndKeepsEditingIt)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(firstHeader(), 0).get(), 0));
    type(QStringLiteral("Kept"));
    VXHooterAdaptor* copy = doc.model->hooterAdaptor();
    // The typing has changed the copy only; the dirty mark says that the document's header is
    // still behind.
    ASSERT_TRUE(copy && copy->isDirty());
    editor->flushPendingChanges();
    EXPECT_FALSE(copy->isDirty());
    // The same copy stays in use after the flush, now clean, so editing goes on without a switch
    // or a new copy. Leaving a header, in contrast, ends its override.
    EXPECT_EQ(doc.model->hooterAdaptor(), copy);
    EXPECT_EQ(editor->currentEditor(), editor->hooterEditor());
    // In the main text there is nothing to flush.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inPart(VXDocumentPart::mainColumnPart(), 0).get(), 0));
    // A flush must be harmless in a part that has no copy; the package saved next still has to
    // hold the header text flushed before.
    editor->flushPendingChanges();
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_TRUE(headerText(reopened.model.get()).startsWith(QStringLiteral("Kept")));
}

} // namespace
