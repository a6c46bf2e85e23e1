// Undo and redo bring the user back to where the undone change was made:
// the part, the editor and the selection recorded beside the change, applied
// once the model is whole again.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/editor/VXEditingState.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"
#include "document/adaptors/VXHooterAdaptor.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// The model's owner as a document with one pane: each recorded change
// records the pane's editing state too.
class OnePaneOwner : public SampleDocumentOwner {
public:
    void snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager, VXTarsinDocumentModel*) override
    {
        // The pointer is null until SetUp assigns it, and a change recorded before then simply
        // carries no editing state.
        if (editor)
            editor->takeSnapshot(undoManager);
    }
    // Not owned: the fixture's reference keeps the editor alive, so the model must stop using this
    // owner before that reference is dropped.
    VXMultipartEditor* editor = nullptr;
};

class EditingState : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        const pf::AttributedString* main = doc.model->mainTextString();
        // The index of the first note placeholder in the main text. It serves both to look up the
        // note's attribute here and to name the note's part in inNote.
        anchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, anchor, nullptr));
        ASSERT_TRUE(note);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        paneOwner.editor = editor.get();
        // Installed only once paneOwner has its editor, so that changes recorded from here on find
        // an editor to ask for its state.
        doc.model->setOwner(&paneOwner);
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, hence the null checks. The model
        // gets its first owner back before the editor stops, so nothing recorded during or after
        // the stop can reach paneOwner's raw pointer.
        if (doc.model)
            doc.model->setOwner(doc.owner.get());
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // A caret, not a selection: the range has length 0. The part is named by the note's runtime
    // identifier together with its anchor in the main text.
    pf::Ref<VXDocumentTextRange> inNote(uint64_t offset)
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(anchor))),
            pf::makeRange(offset, 0));
    }
    pf::Ref<VXDocumentTextRange> inMain(uint64_t offset)
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                              pf::makeRange(offset, 0));
    }
    // As a pane's document does: the undo step runs with triggers off.
    void undoInPane(bool redo = false)
    {
        // Closing the groups first makes the step a finished one, so undo takes back the whole of
        // the last edit.
        doc.model->undoManager()->closeAllOpenGroups();
        editor->disableTriggers();
        if (redo)
            doc.model->undoManager()->redo();
        else
            doc.model->undoManager()->undo();
        editor->enableTriggers();
    }

    // Members are destroyed in reverse order, so the document outlives the owner and the editor,
    // which were both built on pointers into it.
    OpenedDocument doc;
    OnePaneOwner paneOwner;
    uint64_t anchor = 0;
    VXNote* note = nullptr;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(EditingState, UndoReturnsToTheNoteAndItsSelectionRedoToWhereUndoWasAsked)
{
    const QString before = note->text()->string();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inNote(2).get(), 0));
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("tiny "), nullptr);
    doc.model->undoManager()->idleBeat();
    const QString typed = note->text()->string();
    ASSERT_NE(typed, before);
    // Moves the caret out of the note, so the undo has to switch editors and cannot pass by
    // staying where it was.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inMain(10).get(), 0));

    undoInPane();
    EXPECT_EQ(note->text()->string(), before);
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    // The caret from before the typing: 2, not the 7 that follows the five typed characters.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(2, 0));
    // The recorded state has been applied by now and is not left waiting.
    EXPECT_EQ(editor->pendingEditingState(), nullptr);

    undoInPane(true);
    EXPECT_EQ(note->text()->string(), typed);
    // Redo goes to the main text at 10, where the caret stood when undo was asked for, and not
    // back to the note where the text reappears.
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(10, 0));
}

TEST_F(EditingState, AStateOfAPartThatWentAwayLeavesTheSelection)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inMain(4).get(), 0));
    // Adding 100000 to the runtime identifier names a note the document does not have, while the
    // anchor is still a real one.
    pf::Ref<VXEditingState> gone = VXEditingState::initWithDocumentTextRangeSelectionStateCachedAdaptor(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID() + 100000, VXTextLocationMakePlain(anchor))),
            pf::makeRange(1, 0)),
        nullptr, nullptr);
    editor->setEditingState(gone.get());
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(4, 0));
    EXPECT_TRUE(gone->description().startsWith(QStringLiteral("editing state: dtr: ")));
}

// A part without a text wrapper gives an empty string, so callers can compare and concatenate
// without a null check.
QString headerText(VXTarsinDocumentModel* model, const VXDocumentPart* part)
{
    pf::Ref<VXString> text = model->textWrapperForDocumentPartUnsafeTemp(part, true);
    return text ? text->attributedString()->string() : QString();
}

TEST_F(EditingState, UndoReopensTheHeaderOnItsOwnCopyWithoutWritingItBack)
{
    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0);
    const QString before = headerText(doc.model.get(), header.get());
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(header, pf::makeRange(0, 0)).get(), 0));
    // Kept as a plain pointer to check identity later: the undo must bring back this very adaptor,
    // not a new one with equal text.
    VXHooterAdaptor* copy = doc.model->hooterAdaptor();
    ASSERT_TRUE(copy);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Top"), nullptr);
    doc.model->undoManager()->idleBeat();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inMain(3).get(), 0));
    ASSERT_EQ(headerText(doc.model.get(), header.get()), QStringLiteral("Top") + before);
    // Leaving the header has put its text into the model and let go of the adaptor, so the undo
    // starts with no header open.
    ASSERT_EQ(doc.model->hooterAdaptor(), nullptr);

    undoInPane();
    EXPECT_EQ(editor->currentEditor(), editor->hooterEditor());
    EXPECT_EQ(doc.model->hooterAdaptor(), copy);
    // The caret after the three letters of "Top". The main text's caret was at 3 as well, so it is
    // the editor check above that shows the header is current.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(3, 0));
    EXPECT_FALSE(copy->isDirty());
}

} // namespace
