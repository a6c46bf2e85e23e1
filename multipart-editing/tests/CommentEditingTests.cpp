// A comment put on the sample's main text, edited through the pane's
// editor: typing reaches the model's copy of the comment, leaving the
// comment (or flushing) writes it back once, and the saved package read
// back holds the new words.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/Set.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using namespace multiparttest;

constexpr uint64_t kCommentStart = 10;
constexpr uint64_t kCommentID = 4242;

pf::Ref<VXDocumentTextRange> inComment(uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(
            VXTextLocationMakeByMakingAnnotation(kCommentID, offset, VXTextLocationMakePlain(kCommentStart)), 0));
}

// The words of the comment on the character, read from the text itself.
QString commentWordsAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    auto* comments = pf::as<pf::Set>(model->mainTextString()->attributeAtIndex(kAnnotationsKey, offset, nullptr));
    auto* comment = comments ? pf::as<VXAnnotation>(comments->anyObject()) : nullptr;
    return comment && comment->content() ? comment->content()->string() : QString();
}

class CommentEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Remark").get(), kCommentID);
        addAnnotationToRange(doc.model->mainTextWrapper(), comment.get(), pf::makeRange(kCommentStart, 6));
        doc.model->flowTextAndUpdateXrefs();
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
    void type(const QString& text)
    {
        ASSERT_TRUE(editor->currentEditor());
        editor->currentEditor()->typeStringAtSelectionTextLanguage(text, nullptr);
        doc.model->undoManager()->idleBeat();
    }

    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(CommentEditing, TypingGoesToTheCopyAndLeavingWritesItBack)
{
    const QString before = commentWordsAt(doc.model.get(), kCommentStart);
    ASSERT_TRUE(before.startsWith(QStringLiteral("Remark")));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inComment(0).get(), 0));
    EXPECT_EQ(editor->currentEditor(), editor->annotationEditor());
    EXPECT_TRUE(owner->events.contains(QStringLiteral("atomic")));
    type(QStringLiteral("Re: "));

    ASSERT_TRUE(doc.model->annotationOverrideTextWrapper());
    EXPECT_TRUE(doc.model->annotationOverrideTextWrapper()->attributedString()->string().startsWith(QStringLiteral("Re: Remark")));
    EXPECT_EQ(commentWordsAt(doc.model.get(), kCommentStart), before);   // not yet written back
    pf::Ref<VXDocumentTextRange> here = editor->currentDocumentTextRange();
    ASSERT_TRUE(here);
    EXPECT_EQ(here->inlineType(), kILT_Annotation);
    EXPECT_EQ(here->annotationID(), kCommentID);
    EXPECT_EQ(here->fineOffset(), 4u);
    EXPECT_EQ(editor->currentMainDocumentRange(), pf::makeRange(kCommentStart, 0));

    // A click into the main text leaves the comment.
    owner->events.clear();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(),
        0));
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_FALSE(doc.model->annotationOverride());
    EXPECT_TRUE(owner->events.contains(QStringLiteral("atomic")));
    EXPECT_EQ(commentWordsAt(doc.model.get(), kCommentStart), QStringLiteral("Re: ") + before);

    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(commentWordsAt(reopened.model.get(), kCommentStart), QStringLiteral("Re: ") + before);
}

TEST_F(CommentEditing, FlushingWritesTheCopyBackAndKeepsEditingIt)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inComment(6).get(), 0));
    type(QStringLiteral("!"));
    editor->flushPendingChanges();
    EXPECT_TRUE(commentWordsAt(doc.model.get(), kCommentStart).startsWith(QStringLiteral("Remark!")));
    EXPECT_EQ(editor->currentEditor(), editor->annotationEditor());
    type(QStringLiteral("?"));
    EXPECT_TRUE(doc.model->annotationOverrideTextWrapper()->attributedString()->string().startsWith(QStringLiteral("Remark!?")));
}

// Undo and redo as the document's window runs them: pending edits written
// back first, then the last step taken back or made again. Each step of
// the comment (the typing, each paste) is its own, in the copy and in the
// comment the model keeps, and a redo stays possible after an undo.
TEST_F(CommentEditing, UndoAndRedoAfterPastesTakeBackOneStepInTheCopyAndTheModel)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inComment(6).get(), 0));
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
    pasteboard->startAdd();
    pasteboard->addStringForType(QStringLiteral("+P"), VXStringPboardType);
    pasteboard->endAdd();
    VXUndoManager* undo = doc.model->undoManager();
    type(QStringLiteral("!"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(editor->currentEditor()->pasteFromPasteboardSelect(pasteboard.get(), false));
        undo->idleBeat();
    }
    auto copy = [&] { return doc.model->annotationOverrideTextWrapper()->attributedString()->string(); };
    auto step = [&](bool back) {
        editor->flushPendingChanges();
        back ? undo->undoManager()->undo() : undo->undoManager()->redo();
        undo->idleBeat();
        editor->flushPendingChanges();
    };
    ASSERT_TRUE(copy().startsWith(QStringLiteral("Remark!+P+P")));

    struct Expected {
        bool back;
        const char* words;
    };
    for (const Expected& e : {Expected{true, "Remark!+P"}, Expected{true, "Remark!"}, Expected{false, "Remark!+P"},
                              Expected{false, "Remark!+P+P"}}) {
        SCOPED_TRACE(e.words);
        step(e.back);
        EXPECT_TRUE(copy().startsWith(QLatin1String(e.words))) << copy().toStdString();
        EXPECT_FALSE(copy().startsWith(QLatin1String(e.words) + QStringLiteral("+P"))) << copy().toStdString();
        EXPECT_EQ(commentWordsAt(doc.model.get(), kCommentStart), copy());
    }
}

TEST_F(CommentEditing, ALocationWithoutItsCommentIsRefusedOrLeavesNoEditor)
{
    pf::Ref<VXDocumentTextRange> nowhere = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingAnnotation(99, 0, VXTextLocationMakePlain(kCommentStart)), 0));
    editor->selectDocumentTextRangeScroll(nowhere.get(), 0);
    EXPECT_NE(editor->currentEditor(), editor->annotationEditor());
    EXPECT_FALSE(doc.model->annotationOverride());
    // Typing afterwards goes where the caret was, never into a comment.
    if (editor->currentEditor()) {
        EXPECT_EQ(editor->currentEditor(), editor->mainFlowEditor());
        type(QStringLiteral("x"));
    }
    EXPECT_TRUE(commentWordsAt(doc.model.get(), kCommentStart + 1).startsWith(QStringLiteral("Remark")));
}


// Add Comment as the window runs it: a comment over the word at the caret,
// the caret in its text, the words typed there. Undo as the window runs it
// (pending edits written back first) takes back the typing, copy and text
// alike, then the comment; redo makes both again.
TEST_F(CommentEditing, AnAddedCommentsWordsThenTheCommentAreEachOneStepOfUndo)
{
    VXUndoManager* undo = doc.model->undoManager();
    // The comments over the first word ("-" where there is none), and the
    // copy being edited.
    // A comment's words without the marks that end its text.
    auto plain = [](QString words) {
        words.remove(QRegularExpression(QStringLiteral("[\\x{0000}-\\x{001f}\\x{2029}]")));
        return words;
    };
    auto state = [&] {
        const pf::AttributedString* text = doc.model->mainTextString();
        QStringList found;
        for (uint64_t i = 0; i < 7; ++i)
            found << (text->attributeAtIndex(kAnnotationsKey, i, nullptr) ? plain(commentWordsAt(doc.model.get(), i))
                                                                           : QStringLiteral("-"));
        VXString* copy = doc.model->annotationOverrideTextWrapper();
        return found.join(QLatin1Char('|')) + QStringLiteral(" / ")
               + (copy ? plain(copy->attributedString()->string()) : QStringLiteral("none"));
    };
    auto step = [&](bool back) {
        editor->flushPendingChanges();
        back ? undo->undoManager()->undo() : undo->undoManager()->redo();
        undo->idleBeat();
        editor->flushPendingChanges();
    };
    editor->mainFlowEditor()->setSelectedRange(pf::makeRange(1, 0));
    ASSERT_TRUE(editor->mainFlowEditor()->canAddAnnotation());
    editor->mainFlowEditor()->addAnnotation();
    undo->idleBeat();
    ASSERT_EQ(editor->currentEditor(), editor->annotationEditor());
    type(QStringLiteral("New words"));
    const QString typed = QStringLiteral("New words|New words|New words|New words|New words|New words|-");
    editor->flushPendingChanges();
    EXPECT_EQ(state(), typed + QStringLiteral(" / New words"));

    struct Expected {
        bool back;
        QString comments;
    };
    for (const Expected& e : {Expected{true, QStringLiteral("||||||-")}, Expected{true, QStringLiteral("-|-|-|-|-|-|-")},
                              Expected{false, QStringLiteral("||||||-")}, Expected{false, typed}}) {
        SCOPED_TRACE(e.comments.toStdString());
        step(e.back);
        const QString now = state();
        EXPECT_EQ(now.section(QStringLiteral(" / "), 0, 0), e.comments);
        // The copy in the bubble holds what the text holds.
        if (doc.model->annotationOverrideTextWrapper() && e.comments != QStringLiteral("-|-|-|-|-|-|-"))
            EXPECT_EQ(now.section(QStringLiteral(" / "), 1), e.comments.section(QLatin1Char('|'), 0, 0));
    }
}

} // namespace
