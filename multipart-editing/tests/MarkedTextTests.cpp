// An input method composing in the pane's main text: updates replace what
// it composed, the commit keeps one undo step, a composition over a
// selection replaces it, and an insertion during a composition removes the
// composed characters without a tracked deletion.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

constexpr uint64_t kAt = 3;

class MarkedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        doc.model->undoManager()->closeAllOpenGroups();
        doc.model->undoManager()->setIgnoreNextLeaveOpen(false);
        // Borrowed from the pane's editor, so it may be used only until TearDown releases that
        // editor.
        text = editor->mainFlowEditor();
        before = main();
    }
    void TearDown() override
    {
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    QString main() const { return doc.model->mainTextString()->string(); }
    // One update from the input method, with the caret behind the composed text. The replacement
    // range is pf::NotFound, so no place is named and the editor has to work out itself what the
    // update replaces.
    void compose(const QString& composed)
    {
        text->setMarkedTextSelectedRangeReplacementRangeTextLanguage(
            composed, pf::makeRange(uint64_t(composed.size()), 0), pf::makeRange(pf::NotFound, 0), nullptr);
    }

    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    VXTextEditor* text = nullptr;
    QString before;
};

TEST_F(MarkedText, ACompositionCommittedIsOneUndoStep)
{
    text->setSelectedRange(pf::makeRange(kAt, 0));
    compose(QStringLiteral("k"));
    compose(QStringLiteral("ka"));
    compose(QStringLiteral("kan"));
    // Three characters and not the six of "k", "ka" and "kan" together: each update took the place
    // of the one before.
    EXPECT_EQ(text->markedRange(), pf::makeRange(kAt, 3));
    EXPECT_EQ(text->selectedRange(), pf::makeRange(kAt + 3, 0));
    EXPECT_EQ(main(), QString(before).insert(qsizetype(kAt), QStringLiteral("kan")));
    // The method commits with its final text.
    compose(QStringLiteral("漢"));
    text->unmarkText();
    EXPECT_FALSE(text->hasMarkedText());
    EXPECT_EQ(main(), QString(before).insert(qsizetype(kAt), QStringLiteral("漢")));
    doc.model->undoManager()->idleBeat();
    // Four updates and the commit are taken back by this single undo.
    doc.model->undoManager()->undo();
    EXPECT_EQ(main(), before);
}

TEST_F(MarkedText, ACompositionOverASelectionReplacesIt)
{
    text->setSelectedRange(pf::makeRange(kAt, 4));
    compose(QStringLiteral("x"));
    // The expected text is built on a copy, because replace() changes the string it is called on
    // and `before` is needed again. Four selected characters become one, so the text is three
    // shorter.
    EXPECT_EQ(main(), QString(before).replace(qsizetype(kAt), 4, QStringLiteral("x")));
    EXPECT_EQ(text->markedRange(), pf::makeRange(kAt, 1));
    EXPECT_TRUE(editor->mainFlowEditor()->markedText()->isReplace());
    compose(QStringLiteral("xy"));
    // The second update replaces only the "x" and takes no further four characters of the
    // document, yet the composition still counts as a replacement.
    EXPECT_TRUE(editor->mainFlowEditor()->markedText()->isReplace());
    EXPECT_EQ(main(), QString(before).replace(qsizetype(kAt), 4, QStringLiteral("xy")));
}

TEST_F(MarkedText, AnInsertionDuringACompositionRemovesItUntracked)
{
    // With tracking on, removing text could leave it in place marked as deleted. That makes this
    // the mode in which an untracked removal can be told from a tracked one.
    doc.model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    text->setSelectedRange(pf::makeRange(kAt, 0));
    compose(QStringLiteral("abc"));
    ASSERT_TRUE(text->hasMarkedText());
    // The fourth flag leaves change tracking unblocked for this insertion, so the missing deletion
    // mark below is due to how the composition is removed.
    text->insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        pf::AttributedString::create(QStringLiteral("Z"), doc.model->mainTextString()->attributesAtIndex(kAt, nullptr)).get(),
        false, false, true, false, false);
    EXPECT_FALSE(text->hasMarkedText());
    EXPECT_EQ(main(), QString(before).insert(qsizetype(kAt), QStringLiteral("Z")));
    // No struck "abc" stays behind.
    EXPECT_FALSE(doc.model->mainTextString()->attributeAtIndex(kCharacterDeletionKey, kAt + 1, nullptr));

    // Aborting without a composition changes nothing.
    const QString now = main();
    text->abortMarkedText();
    EXPECT_EQ(main(), now);
}

} // namespace
