// The footnote of the committed sample being edited moves to another note
// stream of the document (one added beside its own) through its editor: the note keeps its text and
// the caret stays in it; its own stream changes nothing and records no
// undo; one undo takes it back.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace notestreamtest {

using namespace multiparttest;

// Runs through three changes in order: to the stream the note is already in, to the other one, and
// back by undo. Open undo groups are closed between them, so that each change can be judged by
// itself.
TEST(NoteStreams, TheEditedNoteMovesToAnotherStreamInOneUndoStepAndItsOwnStreamChangesNothing)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t at = uint64_t(main->string().indexOf(QChar(0xF600)));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, at, nullptr));
    ASSERT_TRUE(note);
    // Holds a reference of its own, as the stream is still needed for comparison after the note
    // has moved away from it.
    pf::Ref<VXNoteStream> own = note->stream();
    const QString text = note->text()->string();
    // A second stream of the same style beside the sample's own.
    pf::Ref<VXNoteStream> second = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Second"), own->noteStyle());
    // The container takes a complete list, so the existing streams are copied into a new array
    // first; setting the second stream alone would drop them.
    pf::Ref<pf::MutableArray> streams = pf::MutableArray::create();
    streams->addObjectsFromArray(doc.model->noteStreamContainer()->streams());
    streams->addObject(second);
    doc.model->noteStreamContainer()->setStreams(streams.get());
    VXNoteStream* other = second.get();

    RecordingOwner owner(&doc);
    pf::Ref<VXMultipartEditor> editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(&owner, doc.model.get(), 15);
    editor->mainFlowEditor()->startWorking();
    // The caret goes to 1 and not to 0, so that a caret kept in its place can be told from one
    // reset to the start of the note.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(at))),
            pf::makeRange(1, 0))
            .get(),
        1));
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    doc.model->undoManager()->closeAllOpenGroups();
    // Earlier steps may already be there to undo, so the state is remembered and compared instead
    // of being expected to be false.
    const bool couldUndo = doc.model->undoManager()->undoManager()->canUndo();

    editor->changeStreamForEditedNoteForTextEditor(own.get(), editor->noteEditor());
    doc.model->undoManager()->closeAllOpenGroups();
    EXPECT_EQ(doc.model->undoManager()->undoManager()->canUndo(), couldUndo) << "its own stream records nothing";

    editor->changeStreamForEditedNoteForTextEditor(other, editor->noteEditor());
    doc.model->undoManager()->closeAllOpenGroups();
    // The note is fetched again from the text, since the move may put another object there. The
    // offset still holds because the reference keeps its place in the main text.
    auto* moved = pf::as<VXNote>(doc.model->mainTextString()->attributeAtIndex(kInlineNoteKey, at, nullptr));
    ASSERT_TRUE(moved);
    ASSERT_TRUE(moved->stream());
    EXPECT_EQ(moved->stream()->identification(), other->identification());
    EXPECT_EQ(moved->text()->string(), text);
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, 1u);

    editor->disableTriggers();
    // A single undo has to suffice: the groups were closed before and after the move, so it is a
    // step of its own.
    doc.model->undoManager()->undo();
    editor->enableTriggers();
    auto* back = pf::as<VXNote>(doc.model->mainTextString()->attributeAtIndex(kInlineNoteKey, at, nullptr));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->stream());
    EXPECT_EQ(back->stream()->identification(), own->identification());
    // Stopped while the owner and the document, both locals of this test, are still alive.
    editor->stop();
}

} // namespace notestreamtest
