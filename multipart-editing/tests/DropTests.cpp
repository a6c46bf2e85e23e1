// Drops on a pane, as its view hands them on: the contents go in at the drop
// place in whichever part it lies, selected, in one undo step; the pane's
// own selection dragged elsewhere moves there; a citation dropped on a
// citation joins its group.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "document/testing/DocumentPackageBytes.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNote.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace droptest {

using namespace multiparttest;

// Each test gets its own sample document, editor and pasteboard. The tests compare the bytes of
// the whole document package before a drop and after its undo, so the document has to have no open
// undo group and no pending change at those moments; endOfEvent, undo and flushPendingChanges see
// to that.
class Drops : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
        // Whatever starting the editor left open in the undo manager ends here, so the first undo
        // of a test takes back only the test's own step.
        endOfEvent();
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its assertion, and then there is no editor yet.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Replaces the pasteboard's contents with one string of one type. Clearing first matters
    // because a test may offer several times, and an earlier type left behind could be picked
    // instead.
    void offer(const QString& type, const QString& string)
    {
        pasteboard->clear();
        pasteboard->startAdd();
        pasteboard->addStringForType(string, type);
        pasteboard->endAdd();
    }
    // Does by hand what the end of an event would do in a running program. Without it two actions
    // of a test could fall into one undo group and be undone together.
    void endOfEvent()
    {
        doc.model->undoManager()->idleBeat();
        doc.model->undoManager()->closeAllOpenGroups();
    }
    // Closes the open group first, so that the last action is a step of its own to undo. The
    // editor's triggers are off while the undo changes the text and come on again afterwards.
    void undo()
    {
        endOfEvent();
        editor->disableTriggers();
        doc.model->undoManager()->undo();
        editor->enableTriggers();
    }
    QString mainText() const { return doc.model->mainTextString()->string(); }
    // Words that are not found fail the test but give 0, since a -1 turned into uint64_t would
    // become a huge offset. ASSERT_GE cannot be used in a function that returns a value.
    uint64_t offsetOf(const QString& words) const
    {
        const qsizetype at = mainText().indexOf(words);
        EXPECT_GE(at, 0) << words.toStdString();
        return uint64_t(std::max<qsizetype>(at, 0));
    }

    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    pf::Ref<VXPasteboard> pasteboard;
};

TEST_F(Drops, DroppedTextGoesInWhereItLandsSelectedAndOneUndoTakesItOut)
{
    const pf::AttributedString* main = doc.model->mainTextString();
    const uint64_t noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
    ASSERT_TRUE(note);
    uint64_t table = 0;
    while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    struct Case {
        const char* place;
        pf::Ref<VXDocumentTextRange> at;
    };
    // The places are worked out once for all rounds. They stay right only because each round
    // undoes its drop and checks that the document is back byte for byte.
    const Case cases[] = {
        {"the main text", VXDocumentTextRange::plainLocation(offsetOf(QStringLiteral("sample")))},
        {"a footnote", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                           VXDocumentPart::documentPartWithNotePointer(
                               VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAnchor))),
                           pf::makeRange(1, 0))},
        {"a table cell", VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                             VXDocumentPart::mainColumnPart(),
                             VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0))},
    };
    const QString dropped = QStringLiteral("Dropped ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const QByteArray before = documentPackageBytes(doc.model.get());
        offer(VXStringPboardType, dropped);
        ASSERT_TRUE(editor->userDroppedPasteboardAtDocumentTextRange(pasteboard.get(), c.at.get(), false));
        ASSERT_TRUE(editor->currentEditor());
        pf::Ref<VXDocumentTextRange> selection = editor->currentDocumentTextRange();
        ASSERT_TRUE(selection);
        EXPECT_TRUE(selection->documentPart()->isEqual(c.at->documentPart()));
        EXPECT_EQ(selection->fineRange().location, c.at->fineOffset());
        EXPECT_EQ(selection->length(), uint64_t(dropped.size())) << "what went in is selected";
        // Reads the selected characters from the editor of the part itself, so a selection of the
        // right length over the wrong text is caught too.
        const pf::Range inEditor = editor->currentEditor()->selectedRange();
        EXPECT_EQ(editor->currentEditor()->stringModel()->attributedString()->string().mid(qsizetype(inEditor.location),
                                                                                           qsizetype(inEditor.length)),
                  dropped);
        editor->flushPendingChanges();
        undo();
        editor->flushPendingChanges();
        EXPECT_EQ(documentPackageBytes(doc.model.get()), before);
        // Leaves the footnote or cell, so that each round starts from a caret in the main text and
        // the drop has to find its part by itself.
        editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0);
        endOfEvent();
    }
}

TEST_F(Drops, ThePanesOwnSelectionMovesToTheDropPlaceInOneStepButNotIntoItself)
{
    const QString word = QStringLiteral("sample");
    const uint64_t from = offsetOf(word);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainRange(pf::makeRange(from, uint64_t(word.size()))).get(), 0));
    // The drag carries what is selected; the selection stays in place, for the drop to move when
    // its last argument is true.
    editor->currentEditor()->copyToPasteboard(pasteboard.get());
    endOfEvent();
    const QByteArray before = documentPackageBytes(doc.model.get());
    const QString original = mainText();

    // Onto itself: nothing happens.
    EXPECT_FALSE(editor->userDroppedPasteboardAtDocumentTextRange(
        pasteboard.get(), VXDocumentTextRange::plainLocation(from + 2).get(), true));
    endOfEvent();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), before);

    // Further on: gone from its place, in at the drop place, selected there.
    const uint64_t to = uint64_t(original.indexOf(QLatin1Char(' '), qsizetype(from) + word.size() + 20));
    ASSERT_GT(to, from + word.size());
    ASSERT_TRUE(editor->userDroppedPasteboardAtDocumentTextRange(pasteboard.get(),
                                                                 VXDocumentTextRange::plainLocation(to).get(), true));
    // The word is put in first and taken out after: as the drop place lies behind it, the
    // insertion does not shift its old place. The other way round the insertion would have to go
    // to the drop place less six.
    QString expected = original;
    expected.insert(qsizetype(to), word);
    expected.remove(qsizetype(from), word.size());
    EXPECT_EQ(mainText(), expected);
    pf::Ref<VXDocumentTextRange> selection = editor->currentDocumentTextRange();
    ASSERT_TRUE(selection);
    // Taking the word out in front pulls the drop place back by its length: from 100 to 130, the
    // six letters end up at 124 and reach up to 130.
    EXPECT_EQ(selection->fineRange().location, to - word.size());
    EXPECT_EQ(selection->length(), uint64_t(word.size()));
    undo();
    // A single undo has to bring back both halves of the move, the removal and the insertion.
    EXPECT_EQ(documentPackageBytes(doc.model.get()), before) << "one step";
}

TEST_F(Drops, ACitationDroppedOnACitationJoinsItsGroupWhereAskedAndElsewhereDoesNothing)
{
    const uint64_t place = offsetOf(QStringLiteral("sample"));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(place).get(), 0));
    auto citation = VXExternalCitation::initWithTempCitation(pf::AttributedString::create(QStringLiteral("Atlas, 2001 #12")).get());
    editor->currentEditor()->insertExternalCitationAtSelectionAllowMergeWithGroup(citation.get(), false);
    endOfEvent();
    // Taken with the first citation already in the text, so the undo at the end has to bring back
    // a group of one, not the untouched sample.
    const QByteArray before = documentPackageBytes(doc.model.get());

    offer(VXTarsinExternalCitationPasteboardType, QStringLiteral("{Baker, 1999 #3}"));
    const uint64_t elsewhere = offsetOf(QStringLiteral("English"));
    EXPECT_FALSE(editor->userDroppedPasteboardAtDocumentTextRange(
        pasteboard.get(), VXDocumentTextRange::plainLocation(elsewhere).get(), false, true, 0));
    endOfEvent();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), before) << "no citation there";

    // Given 1 here, the dropped citation has to become the second member, behind the one already
    // there.
    ASSERT_TRUE(editor->userDroppedPasteboardAtDocumentTextRange(
        pasteboard.get(), VXDocumentTextRange::plainLocation(place).get(), false, true, 1));
    auto* group = pf::as<VXExternalCitation>(doc.model->mainTextString()->attributeAtIndex(kInlineExternalCitationKey, place, nullptr));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->groupCount(), 2u);
    const QStringList members = group->allGroupMembers();
    // Guards the two reads by index below.
    ASSERT_EQ(members.size(), 2);
    EXPECT_TRUE(members[0].contains(QStringLiteral("Atlas"))) << members[0].toStdString();
    EXPECT_TRUE(members[1].contains(QStringLiteral("Baker"))) << members[1].toStdString();
    EXPECT_EQ(editor->currentEditor()->selectedRange(), getCitationRangeAtOffset(doc.model->mainTextString(), place))
        << "the merged citation is selected";
    undo();
    EXPECT_EQ(documentPackageBytes(doc.model.get()), before);
}

} // namespace droptest
