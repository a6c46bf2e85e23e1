// The selection as a whole on the committed sample: its flattened text cut
// at a word, its comments deleted (those in notes only from a note), the
// places the editor keeps following text that changes length elsewhere, a
// note found again after its placeholder moved, and the back-and-forward
// history between the main text and a note.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"

#include "foundation/testing/LogCapture.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Exercises editor services that act on the whole selection or must keep up with changes made
// elsewhere. The fixture opens the sample, finds its first note and starts an editor on the main
// text. Tests that change text outside the editor do so in a fixed order: the model first, then a
// call telling the editor the old range and the change in length, then checks of caret and cached
// places. Typing a single character afterwards shows that the editor is bound to the right text
// and not merely reporting the right numbers.
pf::Ref<VXDocumentTextRange> plainAt(uint64_t offset, uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(offset, length));
}

// A missing set and an empty one both count as no comment.
bool commented(const pf::AttributedString* text, uint64_t offset)
{
    auto* set = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, offset, nullptr));
    return set && !set->isEmpty();
}

class SelectionServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        const pf::AttributedString* main = doc.model->mainTextString();
        // The note is found by its placeholder character, and the note object is then read from
        // the attribute at that same offset.
        noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
        ASSERT_TRUE(note);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
    }
    void TearDown() override
    {
        // An assertion failing in SetUp can leave the editor unset, and TearDown still runs.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Pairs the note's lasting runtime ID with a cached main text offset. The offset goes stale as
    // soon as text is inserted before the placeholder, while the ID still finds the note.
    pf::Ref<VXDocumentPart> notePart(uint64_t anchor) const
    {
        return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(anchor)));
    }
    // Each call in a test uses a fresh ID, so its comments stay distinct.
    void comment(VXString* text, pf::Range range, uint64_t id)
    {
        auto remark = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Remark").get(), id);
        addAnnotationToRange(text, remark.get(), range);
    }
    // Text put in by someone else than the editor, as a flow or a
    // renumbering would.
    void insertBehindTheEditor(uint64_t offset, const QString& text)
    {
        // The new text takes over the attributes of the character at offset, so offset must lie
        // before the end of the text. Inserting right at a placeholder would copy its object as
        // well. The reference keeps the dictionary alive while the text changes.
        pf::Ref<pf::Dictionary> attributes(doc.model->mainTextString()->attributesAtIndex(offset, nullptr));
        rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), pf::AttributedString::create(text, attributes).get(),
                                           pf::makeRange(offset, 0));
    }

    OpenedDocument doc;
    uint64_t noteAnchor = 0;
    // Owned by the document's text, not by the fixture; tests also compare this pointer to see
    // that the very same note was found.
    VXNote* note = nullptr;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(SelectionServices, TheFlattenedSelectionIsCutBeforeTheWordTheMaximumFallsIn)
{
    const QString main = doc.model->mainTextString()->string();
    ASSERT_TRUE(main.startsWith(QStringLiteral("Tarsin sample document")));
    // The 22 characters selected are exactly the title checked above, so the expected strings
    // depend on nothing behind it.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(0, 22).get(), 0));
    // A maximum of 0 means no limit. With 10 the cut would fall inside "sample", so it moves back
    // to 7 and leaves "Tarsin " with its space, which trimming removes. With 3 it falls in the
    // first word, and the result of 6 characters exceeds the maximum rather than being empty.
    struct Case {
        uint64_t maximum;
        bool trim;
        QString expected;
    } const cases[] = {
        {0, false, QStringLiteral("Tarsin sample document")},
        {10, false, QStringLiteral("Tarsin ")},   // "sample" spans 7 to 13
        {10, true, QStringLiteral("Tarsin")},
        {3, false, QStringLiteral("Tarsin")},     // the first word is kept whole
        {100, false, QStringLiteral("Tarsin sample document")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor->selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(c.maximum, c.trim, true), c.expected)
            << c.maximum << " " << c.trim;
    // A caret selects nothing, and the attributed variant then returns null instead of an empty
    // string.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(4).get(), 0));
    EXPECT_FALSE(editor->selectionAsFlattenedAttributedStringTrimWhitespaceFlattenParagraphs(0, false, true));
}

TEST_F(SelectionServices, DeletingCommentsKeepsThoseOfNotesUnlessAskedFromANote)
{
    comment(doc.model->mainTextWrapper(), pf::makeRange(2, 3), 501);
    // The wrapper gives access to the note's own text: the comment added through it is seen in
    // note->text() below.
    pf::Ref<VXString> noteText = doc.model->textWrapperForDocumentPartUnsafeTemp(notePart(noteAnchor).get(), false);
    ASSERT_TRUE(noteText);
    comment(noteText.get(), pf::makeRange(1, 2), 502);
    ASSERT_TRUE(commented(doc.model->mainTextString(), 3));
    ASSERT_TRUE(commented(note->text(), 1));

    // A selection of the main text from its start past the note's anchor.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(0, noteAnchor + 1).get(), 0));
    editor->deleteAllOrSelectedAnnotations();
    EXPECT_FALSE(commented(doc.model->mainTextString(), 3));
    EXPECT_TRUE(commented(note->text(), 1));

    // Without a selection every comment goes.
    comment(doc.model->mainTextWrapper(), pf::makeRange(2, 3), 503);
    // A caret counts as no selection, so the deletion covers the document: the new comment 503 in
    // the main text and the older 502 in the note both go.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(1).get(), 0));
    editor->deleteAllOrSelectedAnnotations();
    EXPECT_FALSE(commented(doc.model->mainTextString(), 3));
    EXPECT_FALSE(commented(note->text(), 1));
}

TEST_F(SelectionServices, TheEditedCellFollowsTextInsertedBeforeItsTable)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    uint64_t table = 0;
    // Stops at the table's first row; it relies on the sample containing a table.
    while (!main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 1), 0))
            .get(),
        0));
    insertBehindTheEditor(0, QStringLiteral("abc"));
    // Reports three characters more at offset 0, matching the insertion just made.
    editor->elementLengthChangedAtTextLocationRangeDelta(plainAt(0).get(), 3);
    ASSERT_TRUE(editor->tableCellEditorAdapter());
    // Only the table's place in the main text moves. The caret counts from the start of the cell,
    // so it remains at 1.
    EXPECT_EQ(editor->tableCellEditorAdapter()->tableCellLocation()->tableOffset(), table + 3);
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(1, 0));
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("@"), nullptr);
    pf::Ref<pf::AttributedString> cell = doc.model->attributedStringAtRange(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table + 3, 0, 0), 0))
            .get());
    ASSERT_TRUE(cell);
    // Typing at caret 1 puts "@" at index 1 of the cell read at the shifted offset, which proves
    // that the edit reached the same cell.
    EXPECT_EQ(cell->string().at(1), QChar(u'@'));
}

TEST_F(SelectionServices, ADeletionAroundTheCaretLeavesItAtAValidPlace)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(15).get(), 0));
    // Replacing with an empty string deletes offsets 10 to 20, around the caret at 15.
    doc.model->replaceTextInRangeWithAttributedString(plainAt(10, 10).get(),
                                                      pf::AttributedString::create(QString(), nullptr).get());
    // The range is given as it was before the deletion, with a negative delta for the ten
    // characters lost. The caret cannot stay at 15, whose text is gone, and falls back to the
    // start, 10.
    editor->elementLengthChangedAtTextLocationRangeDelta(plainAt(10, 10).get(), -10);
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(10, 0));
}

TEST_F(SelectionServices, ANoteWhosePlaceholderMovedIsFoundAgainAndAGoneOneIsLogged)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart(noteAnchor), pf::makeRange(2, 0)).get(), 0));
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    insertBehindTheEditor(0, QStringLiteral("xy"));
    // The snapshot's note place shifts with the text and is taken back.
    editor->elementLengthChangedAtTextLocationRangeDelta(plainAt(0).get(), 2);
    // Two characters were inserted before the anchor, so the cached place rises by 2. The caret at
    // 2 is counted inside the note and does not change.
    EXPECT_EQ(VXTextLocationRootOffset(editor->currentNotePointer().cache_noteTextLocation), noteAnchor + 2);
    pf::Ref<VXDocumentTextRange> here = editor->currentDocumentTextRange();
    ASSERT_TRUE(here);
    EXPECT_EQ(VXTextLocationRootOffset(here->documentPart()->notePointer().cache_noteTextLocation), noteAnchor + 2);
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(2, 0));

    // Rebinding finds the same note; typing reaches it.
    editor->updateCurrentNoteObject();
    // The same object is expected, not just an equal note, since the editor must go on writing to
    // the text the document holds.
    EXPECT_EQ(editor->currentNoteObject(), note);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("#"), nullptr);
    EXPECT_EQ(note->text()->string().at(2), QChar(u'#'));

    // The note's placeholder deleted: only logged.
    doc.model->replaceTextInRangeWithAttributedString(plainAt(noteAnchor + 2, 1).get(),
                                                      pf::AttributedString::create(QString(), nullptr).get());
    // Started after the deletion, so it captures what the rebinding logs. The editor was not told
    // of the deletion and still holds the pointer to the missing note.
    LogCapture log;
    editor->updateCurrentNoteObject();
    // Checked first because last() needs a list that is not empty.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().contains(QStringLiteral("unable to find note object for runtime id")));
}

TEST_F(SelectionServices, TheHistoryGoesBackFromANoteToTheMainText)
{
    VXNavigationHistory* history = editor->navigationHistory();
    ASSERT_TRUE(history);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(plainAt(5).get(), 0));
    // Each update follows its selection, so the history receives two places in order: the main
    // text at 5, then the note at 1.
    history->update();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(notePart(noteAnchor), pf::makeRange(1, 0)).get(), 0));
    history->update();
    ASSERT_TRUE(history->canMoveBack());
    // Going back must change the editor as well as the caret, and going forward must bring the
    // note editor back with its own offset.
    history->moveBack();
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(5, 0));
    ASSERT_TRUE(history->canMoveForward());
    history->moveForward();
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(1, 0));
}

} // namespace
