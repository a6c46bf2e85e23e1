// A text box placed in a line of the committed sample, selected as text:
// Return hands it to the editor of objects placed in their line, Return
// again puts the caret just after it; deleting it from there removes its
// placeholder only, and undo brings it back. A floating box selected on its
// page is the floating element editor's, and its deletion is undone.

#include "multipart-editing/tests/MultipartTestSupport.h"
#include "text-editing/testing/EditScript.h"

#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/testing/GeneratedDocument.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"

#include <gtest/gtest.h>

namespace objecttest {

using namespace multiparttest;

// Offset in the main text at which the box's placeholder is inserted. The box is selected as (5,
// 1), and the place just behind it is 6.
constexpr uint64_t kBoxAt = 5;

// Puts a text box into the main text before the editor is made, so each test starts with the box
// as a settled part of the document and an editor that has not changed anything yet.
class ObjectEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        const pf::AttributedString* main = doc.model->mainTextString();
        // Copies the attributes of the character now at the offset, so that the placeholder
        // belongs to the paragraph it is inserted into; the box itself is added to this copy.
        pf::Ref<pf::MutableDictionary> attributes = main->attributesAtIndex(kBoxAt, nullptr)->mutableCopy();
        pf::Ref<pf::AttributedString> boxText = pf::AttributedString::create(
            QStringLiteral("Box\x03"), pf::Ref<pf::Dictionary>(main->attributesAtIndex(0, nullptr)));
        // Placed in its line, not wrapped.
        pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(boxText.get(), {120, 40});
        box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
        attributes->setObjectForKey(box, kInlineElementObjectKey);
        // The range is empty, so the replacement removes nothing and only inserts the placeholder.
        doc.model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(kBoxAt, 0)).get(),
            pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), attributes).get());
        doc.model->flowTextAndUpdateXrefs();
        // Separates the insertion of the box from what a test does next. In one group with the
        // deletion, a single undo would take back the insertion too, and the box would not return.
        doc.model->undoManager()->closeAllOpenGroups();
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
    // Selects the placeholder as one ordinary character, which leaves the main text's editor in
    // charge; the object's editor takes over only with Return. An assertion that fails in here
    // ends this helper, not the test calling it.
    void selectTheBoxAsText()
    {
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(kBoxAt, 1)).get(),
            1));
        ASSERT_TRUE(editor->isEditingMainFlow());
    }
    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(ObjectEditing, ReturnSelectsTheObjectUnderItsEditorAndReturnAgainLeavesItAfterIt)
{
    selectTheBoxAsText();
    // A true result says that the command has been dealt with here, so the text editor does not go
    // on to replace the selected box with a new paragraph.
    ASSERT_TRUE(editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline));
    ASSERT_EQ(editor->currentInlineEditor(), editor->inlineEditor());
    // While an object is selected there is no current text editor, so currentEditor() is null and
    // only currentInlineEditor() can be used.
    EXPECT_FALSE(editor->currentEditor());
    pf::Ref<VXDocumentTextRange> object = editor->currentDocumentTextRange();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->inlineType(), kILT_InlineElement);
    // The object's place in the main text is reported as an empty range at its placeholder, (5,
    // 0), although it was selected as (5, 1).
    EXPECT_EQ(editor->currentMainDocumentRange(), pf::makeRange(kBoxAt, 0));
    // Its paragraph commands go to the paragraph around it.
    EXPECT_EQ(editor->selectionRangeForAttributesEditor(editor->inlineEditor()->attributesEditorForKey(VXParagraphAttributesEditorKey)),
              pf::makeRange(kBoxAt, 0));

    editor->inlineEditor()->insertNewline();
    ASSERT_TRUE(editor->isEditingMainFlow());
    // The caret is at 6, behind the placeholder, and the box is no longer selected, so typing
    // would not replace it.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(kBoxAt + 1, 0));
}

TEST_F(ObjectEditing, DeletingTheSelectedObjectRemovesOnlyItsPlaceholderAndUndoBringsItBack)
{
    const QString before = doc.model->mainTextString()->string();
    selectTheBoxAsText();
    editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline);
    ASSERT_EQ(editor->currentInlineEditor(), editor->inlineEditor());
    editor->inlineEditor()->deleteElement();
    // Completes the deletion as an undo step, so that the undo below takes back exactly this.
    doc.model->undoManager()->closeAllOpenGroups();
    // Exactly one character may be gone: "abcdefg" without the one at 5 is "abcdeg".
    EXPECT_EQ(doc.model->mainTextString()->string(), QString(before).remove(qsizetype(kBoxAt), 1));
    editor->disableTriggers();
    doc.model->undoManager()->undo();
    editor->enableTriggers();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
    // Equal text proves only that the placeholder character is back; the attribute shows that the
    // box came back with it.
    EXPECT_TRUE(pf::as<VXTextBox>(doc.model->mainTextString()->attributeAtIndex(kInlineElementObjectKey, kBoxAt, nullptr)));
}

} // namespace objecttest

namespace floatingtest {

// A generated document whose first page carries one floating box, "box".
TEST(FloatingElementEditing, TheBoxSelectedOnItsPageIsTheFloatingEditorsAndItsDeletionIsUndone)
{
    editingtest::prepareEditScripts();
    gendoc::Document d = gendoc::generate(3);
    d.hasFloatingBox = true;
    d.floatingBox = pf::makeRect(100, 200, 80, 40);
    pf::Ref<VXTarsinDocumentModel> model =
        VXTarsinDocumentModel::initWithText(gendoc::makeText(d).text.get(), VXTarsinLayoutServices::documentServices());
    model->flowTextAndUpdateXrefs();
    model->undoManager()->closeAllOpenGroups();
    // A floating element is found by its identification together with the start of its page range,
    // here 0 for the first page. Checking this first makes the later absence meaningful.
    ASSERT_TRUE(model->floatingElementWithIdentificationPageRangeStart(QStringLiteral("box"), 0));

    // Overrides only the two callbacks given here and leaves the others to the base class. The
    // model is borrowed and has to be set before the editor gets this owner, as the undo callback
    // reads through it.
    struct Owner : VXMultipartEditorOwner {
        VXTarsinDocumentModel* model = nullptr;
        VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) override { return model->undoManager(); }
        pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(const VXDocumentTextRange*,
                                                                                                   VXMultipartEditor*) override
        {
            return nullptr;
        }
    } owner;
    owner.model = model.get();
    pf::Ref<VXMultipartEditor> editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(&owner, model.get(), 15);
    editor->mainFlowEditor()->startWorking();
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("box"));
    // In the part of a floating element, the plain place (0, 0) means the element as a whole, not
    // a place in its text.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0)).get(), 1));
    ASSERT_TRUE(editor->isEditingFloatingElement());
    EXPECT_FALSE(editor->currentEditor());
    pf::Ref<VXDocumentTextRange> at = editor->currentDocumentTextRange();
    ASSERT_TRUE(at && at->documentPart());
    // The selection is reported in the element's own document part, and the identification tells
    // which element it is.
    EXPECT_EQ(at->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(at->documentPart()->uniqueID(), QStringLiteral("box"));
    ASSERT_TRUE(editor->floatingElementEditor()->element());
    // The element selected whole is no inline object of a text.
    EXPECT_FALSE(editor->selectedInlineLocation());

    editor->floatingElementEditor()->deleteElement();
    // Closes the deletion's group so that one undo restores the box and nothing before it.
    model->undoManager()->closeAllOpenGroups();
    EXPECT_FALSE(model->floatingElementWithIdentificationPageRangeStart(QStringLiteral("box"), 0));
    editor->disableTriggers();
    model->undoManager()->undo();
    editor->enableTriggers();
    // The box must come back under the same identification and on the same page, or references to
    // it would no longer find it.
    EXPECT_TRUE(model->floatingElementWithIdentificationPageRangeStart(QStringLiteral("box"), 0));

    // A place inside the box's text is the text-box editor's: typed text
    // goes into the box, and one undo takes it out again.
    // The generated box is made without a text: give it one, ending as
    // every text does.
    pf::as<VXTextBox>(model->floatingElementWithIdentificationPageRangeStart(QStringLiteral("box"), 0)->graphicObject())
        ->mutableTextString()
        ->appendStringWithAttributes(QStringLiteral("Box") + QChar(0x0003), pf::Dictionary::create());
    // Starts from the same place that selected the whole box above and adds the step into its text
    // box. This inline type is what sends the selection to the text-box editor instead of the
    // floating element editor.
    pf::Ref<VXDocumentTextRange> inside =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0))->locationByMakingInline(kILT_TextBox);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inside.get(), 1));
    EXPECT_FALSE(editor->isEditingFloatingElement());
    ASSERT_EQ(editor->currentEditor(), editor->textBoxEditor());
    // Looks the box up at every call, so that the text compared is the one the model holds at that
    // moment, also after an undo. If the element's graphic is no text box, the substitute text
    // makes the comparison fail readably.
    auto boxText = [&] {
        auto* box = pf::as<VXTextBox>(model->floatingElementWithIdentificationPageRangeStart(QStringLiteral("box"), 0)->graphicObject());
        return box ? box->text()->string() : QStringLiteral("(no box)");
    };
    const QString before = boxText();
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("Q"), nullptr);
    model->undoManager()->closeAllOpenGroups();
    // The caret was at the start of the box's text, so "Box" becomes "QBox", with the closing
    // character still last.
    EXPECT_EQ(boxText(), QStringLiteral("Q") + before);
    // Both halves of the location matter: the part is still the floating element, and the inline
    // type says that the caret is inside its text.
    EXPECT_EQ(editor->currentDocumentTextRange()->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(editor->currentDocumentTextRange()->inlineType(), kILT_TextBox);
    editor->disableTriggers();
    model->undoManager()->undo();
    editor->enableTriggers();
    // Undo removes the typed letter only. The text given to the box above was appended directly
    // and not typed, so it remains.
    EXPECT_EQ(boxText(), before);

    // Leaving it for the main text stops the floating editor.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(), 1));
    EXPECT_FALSE(editor->isEditingFloatingElement());
    EXPECT_TRUE(editor->isEditingMainFlow());
    // Comes before the end of the test, where the owner and the model go out of scope.
    editor->stop();
}

} // namespace floatingtest
