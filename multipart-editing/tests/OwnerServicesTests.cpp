// What the pane's sub-editors ask reaches the pane through the multipart
// editor and its controller: selection changes of the current editor only,
// status adjustments, the document's outline configuration and display
// mode; and comments are never edited with changes tracked.

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/tests/MultipartTestSupport.h"

#include "extensions/sample/SampleDocument.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/objects/VXAnnotation.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace multiparttest;

// Stands in for the pane that owns the controller. It keeps only the type of each change it is
// told of, not the object or the controller, so a test can count changes and see their order but
// not tell who sent them.
class ListeningPane : public VXEditorControllerOwner {
public:
    explicit ListeningPane(OpenedDocument* document) : document_(document) {}
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t type, pf::Object*, VXEditorController*) override
    {
        changes.push_back(type);
    }
    bool editingEnabledForEditorController(VXEditorController*) override { return editable; }
    // Each request gets a provider built anew for the asked range, on the one document view and
    // model of the test.
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange* range, VXEditorController*) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            document_->documentView.get(), document_->model.get(), range);
    }
    int count(int32_t type) const { return int(std::count(changes.begin(), changes.end(), type)); }

    std::vector<int32_t> changes;
    bool editable = true;

private:
    // Borrowed from the fixture, which declares its document before the pane and so destroys it
    // after the pane.
    OpenedDocument* document_;
};

class OwnerServices : public ::testing::Test {
protected:
    // The order matters: the pane takes the document's address, and the controller is handed bare
    // pointers to both the pane and the model, so each must exist before the next is made.
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        pane = std::make_unique<ListeningPane>(&doc);
        controller = VXEditorController::initWithOwnerDocumentModel(pane.get(), doc.model.get());
        editor()->mainFlowEditor()->startWorking();
        // Undo groups left open by the setup are closed, so that a test's typing is not joined to
        // them.
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
    }
    void TearDown() override { controller = nullptr; }
    VXMultipartEditor* editor() const { return controller->editor(); }
    // Types at the selection of whichever editor is current, so a test selects a range first. The
    // idle beat gives the undo manager its turn, as the end of a user event would.
    void type(const QString& text)
    {
        editor()->currentEditor()->typeStringAtSelectionTextLanguage(text, nullptr);
        doc.model->undoManager()->idleBeat();
    }
    // The words must be in the main text: indexOf answers -1 for missing words, which the cast
    // turns into the largest 64-bit offset.
    uint64_t offsetOf(const QString& words) const
    {
        return uint64_t(doc.model->mainTextString()->string().indexOf(words));
    }
    // Finds the comment through the main text: the annotation set on the first commented
    // character, then one object of that set. A missing set or an object of another class gives
    // null, which the caller has to check.
    const pf::AttributedString* commentText() const
    {
        auto* comments = pf::as<pf::Set>(
            doc.model->mainTextString()->attributeAtIndex(kAnnotationsKey, offsetOf(sample::kCommentedWords), nullptr));
        auto* comment = comments ? pf::as<VXAnnotation>(comments->anyObject()) : nullptr;
        return comment ? comment->content() : nullptr;
    }

    OpenedDocument doc;
    std::unique_ptr<ListeningPane> pane;
    pf::Ref<VXEditorController> controller;
};

TEST_F(OwnerServices, TheCurrentEditorsSelectionChangesReachThePane)
{
    // Selecting a place in the main text makes the main flow editor the current one, which the
    // rest of the test relies on.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(VXDocumentTextRange::plainLocation(3).get(),
                                                                            0, false));
    // The selection just made may have reported changes too; they must not count for the next
    // step.
    pane->changes.clear();
    editor()->mainFlowEditor()->setSelectedRange(pf::makeRange(5, 2));
    // At least one of each is asked for, not exactly one, so an extra report of the same change
    // does not fail the test.
    EXPECT_GE(pane->count(VXEditorControllerChangeSelectionChanging), 1);
    EXPECT_GE(pane->count(VXEditorControllerChangeSelectionChanged), 1);

    // An editor that is not current tells nobody.
    pane->changes.clear();
    editor()->noteEditor()->setSelectedRange(pf::makeRange(0, 0));
    EXPECT_EQ(pane->count(VXEditorControllerChangeSelectionChanging), 0);
    EXPECT_EQ(pane->count(VXEditorControllerChangeSelectionChanged), 0);

    // A status adjustment of the current editor is change type 0.
    pane->changes.clear();
    editor()->mainFlowEditor()->triggerStatusAdjust();
    EXPECT_GE(pane->count(VXEditorControllerChangeStatus), 1);
}

TEST_F(OwnerServices, TheEditorsSeeTheDocumentsSettings)
{
    // The answers are compared with the model's own values, so the test does not depend on which
    // settings the sample carries.
    EXPECT_EQ(editor()->autotitleConfigurationForTextEditor(editor()->mainFlowEditor()),
              doc.model->autotitleConfiguration());
    EXPECT_EQ(editor()->trackChangesDisplayModeForTextEditor(editor()->mainFlowEditor()),
              doc.model->trackChangesDisplayMode());
    // A pane that refuses editing refuses typing.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(VXDocumentTextRange::plainLocation(3).get(),
                                                                            0, false));
    // A copy, which keeps the old text while the model's string changes.
    const QString before = doc.model->mainTextString()->string();
    // The pane reads this flag at every question, so flipping it works at once, without a new
    // selection or controller.
    pane->editable = false;
    EXPECT_FALSE(editor()->editingEnabledForTextEditor(editor()->mainFlowEditor()));
    pane->editable = true;
    type(QStringLiteral("ok "));
    // The caret was put at offset 3, so a text "abcdef" would become "abcok def".
    EXPECT_EQ(doc.model->mainTextString()->string(), QString(before).insert(3, QStringLiteral("ok ")));
}

TEST_F(OwnerServices, TypingInACommentIsNeverTrackedTypingInTheTextIs)
{
    doc.model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    ASSERT_TRUE(doc.model->changeAuthor());
    // The caret starts at offset 0 so that the step to the next annotation searches from the
    // beginning of the text.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(VXDocumentTextRange::plainLocation(0).get(),
                                                                            0, false));
    controller->gotoNextAnnotation(false);
    ASSERT_EQ(editor()->currentEditor(), editor()->annotationEditor());
    // The comment's editor gets no provider of change information although the document's tracking
    // is on; the typing below checks the effect of that.
    EXPECT_EQ(editor()->trackChangesInfoProviderForTextEditor(editor()->annotationEditor()), nullptr);
    // Keeps the part of the current range, the comment, and changes only the offsets, so the caret
    // lands before the comment's first character.
    const pf::Ref<VXDocumentTextRange> start = controller->currentDocumentTextRange()->locationBySettingFineRange(
        pf::makeRange(0, 0));
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(start.get(), 0, false));
    type(QStringLiteral("Also "));
    // commentText() reads the annotation stored in the main text, so what the editor still holds
    // is written out first.
    editor()->flushPendingChanges();
    const pf::AttributedString* comment = commentText();
    ASSERT_TRUE(comment);
    ASSERT_TRUE(comment->string().startsWith(QStringLiteral("Also ")));
    // "Also " is five characters with its space, and each is checked, so a partly tracked
    // insertion fails as well.
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_FALSE(comment->attributeAtIndex(kCharacterInsertionKey, i, nullptr)) << i;

    // The same words typed into the main text are a tracked insertion.
    const uint64_t place = offsetOf(sample::kCommentedWords) + uint64_t(sample::kCommentedWords.size()) + 1;
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainLocation(place).get(), 0, false));
    // The caret stands at place, so the five characters take place to place + 4, the indexes the
    // loop reads. For commented words of 7 letters at offset 10, place is 18, one character clear
    // of the commented run.
    type(QStringLiteral("Also "));
    for (uint64_t i = place; i < place + 5; ++i)
        EXPECT_TRUE(pf::as<VXCharacterInsertionDeletion>(
            doc.model->mainTextString()->attributeAtIndex(kCharacterInsertionKey, i, nullptr)))
            << i;
}

} // namespace
