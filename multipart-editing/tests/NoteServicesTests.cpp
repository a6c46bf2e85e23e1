// A text editor asking to go into the sample's footnote (at its start or its
// end), back to the note's reference, and into a comment's text.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "extensions/sample/SampleDocument.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Set.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Opens the sample afresh for each test and notes where its footnote is referred to, so that the
// tests can go into the note and compare the way back with that place.
class NoteServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        const pf::AttributedString* main = doc.model->mainTextString();
        // The reference is a single placeholder character in the main text, and the note object
        // hangs on it as an attribute; its offset leads to both.
        anchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, anchor, nullptr));
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
    }
    void TearDown() override
    {
        if (editor)
            editor->stop();
        editor = nullptr;
    }

    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    uint64_t anchor = 0;
    // Not owned here: the note belongs to the attributes of the main text. The test that uses it
    // checks for null first.
    VXNote* note = nullptr;
};

TEST_F(NoteServices, IntoTheNoteAtItsStartOrEndAndBackToItsReference)
{
    ASSERT_TRUE(note);
    EXPECT_EQ(editor->enclosingNoteForTextEditor(editor->mainFlowEditor()), nullptr);
    // Called with the note alone, the switch puts the caret at the start of its text; the variant
    // that also takes a text editor, used further down, goes to the end.
    editor->switchToEditNote(note);
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentDocumentTextRange()->fineRange(), pf::makeRange(0, 0));
    EXPECT_EQ(editor->enclosingNoteForTextEditor(editor->noteEditor()), note);

    editor->gotoNoteReferenceForTextEditor(editor->noteEditor());
    ASSERT_TRUE(editor->isEditingMainFlow());
    // The way back ends behind the reference, not on it: with the reference at 20, the caret is at
    // 21.
    EXPECT_EQ(editor->currentDocumentTextRange()->fineRange(), pf::makeRange(anchor + 1, 0));

    // From the main text, to the end of the note's text.
    editor->switchToEditNoteForTextEditor(note, editor->mainFlowEditor());
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    const uint64_t end = editor->noteEditor()->stringModel()->length();
    const pf::Range at = editor->currentDocumentTextRange()->fineRange();
    EXPECT_EQ(at.length, 0u);
    // The end is before the text's closing character.
    EXPECT_GT(at.location, 0u);
    // With a text of 10 characters including the closing one, the caret has to be at 9 or later.
    EXPECT_GE(at.location + 1, end);
    // No reference to go back to from the main text.
    editor->gotoNoteReferenceForTextEditor(editor->noteEditor());
    // The call before has already returned to the main text; this one starts there and must change
    // nothing.
    editor->gotoNoteReferenceForTextEditor(editor->mainFlowEditor());
    EXPECT_TRUE(editor->isEditingMainFlow());
}

TEST_F(NoteServices, IntoACommentsText)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t words = uint64_t(main->string().indexOf(sample::kCommentedWords));
    // Comments are kept as a set on each character they cover, because several can overlap.
    auto* comments = pf::as<pf::Set>(main->attributeAtIndex(kAnnotationsKey, words, nullptr));
    auto* comment = comments ? pf::as<VXAnnotation>(comments->anyObject()) : nullptr;
    ASSERT_TRUE(comment);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(words).get(), 0));
    editor->switchToEditAnnotationRangeForEditor(comment, pf::makeRange(words, 0), editor->mainFlowEditor());
    EXPECT_EQ(editor->currentEditor(), editor->annotationEditor());
    EXPECT_EQ(editor->currentDocumentTextRange()->inlineType(), kILT_Annotation);
    // The comment is recognised by its ID, which does not depend on the editor working on the same
    // object.
    EXPECT_EQ(editor->currentDocumentTextRange()->annotationID(), comment->annotationID());
}

} // namespace
