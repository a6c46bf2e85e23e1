// A text box put into the sample's main text, edited through the pane's
// editor: each change reaches the box once, the saved package holds the new
// text, and a box deleted under its editor takes no more edits.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Main-text index at which SetUp puts the placeholder. The placeholder is one character long, so
// the character that stood at 5 moves to 6 and the box is found at exactly 5.
constexpr uint64_t kBoxOffset = 5;

// The box's text takes the attributes of a footnote's text: paragraphs
// without page or section attributes.
pf::Ref<pf::AttributedString> placeholderWithBox(VXTarsinDocumentModel* model, const QString& boxText)
{
    const pf::AttributedString* main = model->mainTextString();
    // The sample must hold a note: its anchor character leads to the note's text, whose attributes
    // at index 0 are borrowed for the box.
    const qsizetype anchor = main->string().indexOf(QChar(VXNoteCharacter));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(anchor), nullptr));
    // The text ends in U+0003, so "Box text" is stored as nine characters and the expected strings
    // below carry the same ending.
    pf::Ref<pf::AttributedString> text =
        pf::AttributedString::create(boxText + QChar(u'\x03'), pf::Ref<pf::Dictionary>(note->text()->attributesAtIndex(0, nullptr)));
    // The placeholder continues the formatting of the main text at the insertion point. The copy
    // is needed because the box is added to it, and the document's own dictionary must not gain
    // that key.
    pf::Ref<pf::MutableDictionary> attributes = main->attributesAtIndex(kBoxOffset, nullptr)->mutableCopy();
    attributes->setObjectForKey(VXTextBox::initWithTextFrameSize(text.get(), {120, 40}), kInlineElementObjectKey);
    return pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), attributes);
}

VXTextBox* boxAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    return pf::as<VXTextBox>(model->mainTextString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr));
}

// An insertion point in the box, since the length is 0. The offset counts in the box's own text,
// while kBoxOffset names the placeholder in the main text: inBox(4) stands between "Box " and
// "text".
pf::Ref<VXDocumentTextRange> inBox(uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TextBox, offset, VXTextLocationMakePlain(kBoxOffset)), 0));
}

class TextBoxEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        // The range has length 0, so the placeholder is inserted and no main text is lost.
        doc.model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                            pf::makeRange(kBoxOffset, 0))
                .get(),
            placeholderWithBox(doc.model.get(), QStringLiteral("Box text")).get());
        doc.model->flowTextAndUpdateXrefs();
        ASSERT_TRUE(boxAt(doc.model.get(), kBoxOffset));
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        // Undo groups still open from the set-up are closed here, so that a test's first edit does
        // not join them.
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no editor yet.
        // Stopping comes before the release, while owner and document still exist.
        if (editor)
            editor->stop();
        editor = nullptr;
    }

    // The order matters: the owner points to doc and the editor is made with both, and members are
    // destroyed from the last to the first.
    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(TextBoxEditing, TypingInABoxWritesEachChangeOnceAndIsSaved)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inBox(4).get(), 0));
    ASSERT_EQ(editor->currentEditor(), editor->textBoxEditor());
    EXPECT_EQ(editor->currentMainDocumentRange().location, kBoxOffset);
    VXTextBoxEditorAdapter* adapter = editor->textBoxAdapter();
    ASSERT_TRUE(adapter);
    VXString* string = adapter->provideStringModelForObject(nullptr);
    // Both are noted before typing; finding them unchanged afterwards shows that the box's own
    // edits do not make the adapter build a new string model.
    const uint64_t generation = adapter->stringModelGeneration();
    {
        EditCounter counter(doc.model.get());
        for (char16_t c : {u'b', u'i', u'g', u' '})
            editor->currentEditor()->typeCharacterAtSelectionTextLanguage(c, nullptr);
        // Four keystrokes must count as four edits; a change written to the box a second time
        // would raise the number.
        EXPECT_EQ(counter.edits, 4);
    }
    EXPECT_EQ(adapter->provideStringModelForObject(nullptr), string);
    EXPECT_EQ(adapter->stringModelGeneration(), generation);
    EXPECT_EQ(boxAt(doc.model.get(), kBoxOffset)->text()->string(), QStringLiteral("Box big text\x03"));
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->inlineType(), kILT_TextBox);
    // The caret started at 4 and moved past four typed characters, so it stands at 8 in the box's
    // text.
    EXPECT_EQ(current->fineOffset(), 8u);
    // Another offset in the same box is served by the current editor, so no switch is due although
    // the caret is elsewhere.
    EXPECT_FALSE(editor->needToSwitchForDocumentTextRange(inBox(0).get()));

    // Selecting in the main text ends the editing of the box, and the pane then has no box
    // adapter, so the pointer taken above is not used after this.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(), 0));
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->textBoxAdapter(), nullptr);

    // The text is read from the reopened package, not from the edited model. kBoxOffset still
    // holds there because typing in the box left the main text's length alone.
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    VXTextBox* saved = boxAt(reopened.model.get(), kBoxOffset);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text()->string(), QStringLiteral("Box big text\x03"));
}

TEST_F(TextBoxEditing, ABoxDeletedUnderItsEditorTakesNoMoreEdits)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inBox(0).get(), 0));
    // The string model is requested first, so that the adapter has one to give up when the box
    // goes.
    ASSERT_TRUE(editor->textBoxAdapter()->provideStringModelForObject(nullptr));
    // Replacing the placeholder's single character with an empty string deletes the box through
    // the document model, without the editor being asked.
    doc.model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                        pf::makeRange(kBoxOffset, 1))
            .get(),
        pf::AttributedString::create(QString()).get());
    // Taken after the deletion, so the later comparison fails only if "gone" ends up in the main
    // text.
    const QString main = doc.model->mainTextString()->string();
    // The adapter outlives the box, but answers null for both the box and its string.
    EXPECT_EQ(editor->textBoxAdapter()->textBox(), nullptr);
    EXPECT_EQ(editor->textBoxAdapter()->provideStringModelForObject(nullptr), nullptr);
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("gone"), nullptr);
    EXPECT_EQ(doc.model->mainTextString()->string(), main);
    // The box's range is refused from now on; the main text is not.
    EXPECT_FALSE(editor->selectDocumentTextRangeScroll(inBox(0).get(), 0));
    EXPECT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(), 0));
}

} // namespace
