// One session through every kind of text of the committed sample, as a
// person edits: a click into the main text, a footnote, a table cell, the
// first page's header, a text box and a comment; typing in each, arrow keys
// in each (out of the cell's table upwards), Tab out of the comment. A model
// of the script kept beside it predicts every text; the saved package, read
// back, holds exactly those texts.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXTextBox.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

namespace sessiontest {

using namespace multiparttest;

// Drives a multipart editor through one long session and mirrors each edit with a plain string
// insertion in Predicted. SetUp adds a text box and a comment to the sample, then records the
// starting texts and offsets. Later clicks take their main text offsets from Predicted, so a main
// text insertion has to be entered there before the next click. At the end the live main text is
// compared first, then the texts of the saved and reopened document, which tells an editing error
// from one in saving.
constexpr uint64_t kCommentID = 9001;

// What the script predicts, kept apart from the document.
struct Predicted {
    QString main, note, cell, header, box, comment;
    // The box and comment offsets repeat the places SetUp uses, 5 and 20; the note and table
    // offsets are read from the text after those insertions.
    uint64_t box_at = 5, comment_at = 20, note_at = 0, table_at = 0;
    // Text typed into the main text moves the places after it.
    void insertInMain(uint64_t at, const QString& text)
    {
        main.insert(qsizetype(at), text);
        // A place equal to the insertion point moves too, because the new text goes in front of
        // the character there. "Go " at 0 takes the box from 5 to 8 and the comment from 20 to 23;
        // "!" at 5 then takes them to 9 and 24.
        for (uint64_t* place : {&box_at, &comment_at, &note_at, &table_at})
            if (*place >= at)
                *place += uint64_t(text.length());
    }
};

pf::Ref<VXDocumentPart> headerPart() { return VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0); }

// A missing header and an empty one both give an empty string, which is why SetUp insists on a
// header with text.
QString headerOf(VXTarsinDocumentModel* model)
{
    pf::Ref<VXString> text = model->textWrapperForDocumentPartUnsafeTemp(headerPart().get(), true);
    return text ? text->attributedString()->string() : QString();
}

// The pointers own nothing: they point at objects held by the model's text, so the model must
// outlive their use. An offset of 0 for the table means none was found, so the table must not open
// the main text.
struct Found {
    VXNote* note = nullptr;
    uint64_t noteAt = 0, tableAt = 0;
    VXTextBox* box = nullptr;
    VXAnnotation* comment = nullptr;
};

// One pass over the main text that keeps the first hit of each kind. The offsets are true only
// until the next insertion, so callers search again after changing the text.
Found find(VXTarsinDocumentModel* model)
{
    Found found;
    const pf::AttributedString* main = model->mainTextString();
    for (uint64_t i = 0; i < main->length(); ++i) {
        if (!found.note && main->attributeAtIndex(kInlineNoteKey, i, nullptr)) {
            found.note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, i, nullptr));
            found.noteAt = i;
        }
        if (!found.tableAt && main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
            found.tableAt = i;
        // Other inline objects share this key; the cast gives null for them and the search goes
        // on.
        if (!found.box)
            found.box = pf::as<VXTextBox>(main->attributeAtIndex(kInlineElementObjectKey, i, nullptr));
        auto* comments = pf::as<pf::Set>(main->attributeAtIndex(kAnnotationsKey, i, nullptr));
        // Takes an arbitrary member of the first set that is not empty, which is definite only
        // while a single comment covers that character.
        if (!found.comment && comments && !comments->isEmpty())
            found.comment = pf::as<VXAnnotation>(comments->anyObject());
    }
    return found;
}

// Reads the first cell of the row at tableAt. The zero-length range names the cell; what comes
// back is the cell's text, not an empty stretch.
QString cellOf(VXTarsinDocumentModel* model, uint64_t tableAt)
{
    pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableAt, 0, 0), 0))
            .get());
    return text ? text->string() : QString();
}

class ScriptedSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        // A text box early in the first paragraph, its text laid out as a
        // footnote's; a comment on four characters after it.
        Found before = find(doc.model.get());
        // The note is needed before anything is inserted, since its text attributes are borrowed
        // for the box.
        ASSERT_TRUE(before.note);
        const pf::AttributedString* main = doc.model->mainTextString();
        pf::Ref<pf::AttributedString> boxText = pf::AttributedString::create(
            QStringLiteral("Box text\x03"), pf::Ref<pf::Dictionary>(before.note->text()->attributesAtIndex(0, nullptr)));
        // The placeholder copies the attributes of the character it is put before and adds the box
        // object, so it blends into the surrounding run.
        pf::Ref<pf::MutableDictionary> boxAttributes = main->attributesAtIndex(5, nullptr)->mutableCopy();
        boxAttributes->setObjectForKey(VXTextBox::initWithTextFrameSize(boxText.get(), {120, 40}), kInlineElementObjectKey);
        doc.model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(5, 0)).get(),
            pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), boxAttributes).get());
        auto remark = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Remark").get(), kCommentID);
        // Added after the box, whose placeholder moves the text behind it by one. Offset 20
        // therefore already counts the box and agrees with Predicted.
        addAnnotationToRange(doc.model->mainTextWrapper(), remark.get(), pf::makeRange(20, 4));
        doc.model->flowTextAndUpdateXrefs();
        // Closes the undo groups of these preparations before the session begins.
        doc.model->undoManager()->closeAllOpenGroups();

        // Searched afresh, since the box has moved the note and table if they lie behind it.
        Found at = find(doc.model.get());
        ASSERT_TRUE(at.note && at.box && at.comment && at.tableAt);
        // The texts are taken after the flow, so whatever it updates is part of the starting state
        // and not mistaken for a result of the script.
        predicted.main = doc.model->mainTextString()->string();
        predicted.note = at.note->text()->string();
        predicted.cell = cellOf(doc.model.get(), at.tableAt);
        predicted.header = headerOf(doc.model.get());
        predicted.box = at.box->text()->string();
        predicted.comment = at.comment->content()->string();
        predicted.note_at = at.noteAt;
        predicted.table_at = at.tableAt;
        ASSERT_FALSE(predicted.header.isEmpty());

        // The editor is given a bare pointer to the owner, and the owner one to doc, so both must
        // live longer than the editor.
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp gave up early, and then there is no editor to stop.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // A failed assertion in a helper ends only the helper, not the test; this is why the script
    // checks the current editor again after its clicks.
    void click(pf::Ref<VXDocumentTextRange> at)
    {
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(at.get(), 1)) << at->description().toStdString();
        ASSERT_TRUE(editor->currentEditor());
    }
    void clickIn(pf::Ref<VXDocumentPart> part, uint64_t offset)
    {
        click(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(std::move(part), pf::makeRange(offset, 0)));
    }
    // Addresses a text hanging from a main text character: placeholder is the offset in the main
    // text, offset the one inside the inner text. A comment is also named by its ID, since its
    // characters have no placeholder of their own; for other types the ID is ignored.
    void clickInline(VXInlineLocationType type, uint64_t placeholder, uint64_t offset, uint64_t id = 0)
    {
        const VXTextLocation location = type == kILT_Annotation
            ? VXTextLocationMakeByMakingAnnotation(id, offset, VXTextLocationMakePlain(placeholder))
            : VXTextLocationMakeByMakingInline(type, offset, VXTextLocationMakePlain(placeholder));
        click(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                          VXTextLocationRangeMake(location, 0)));
    }
    void type(const QString& text)
    {
        editor->currentEditor()->typeStringAtSelectionTextLanguage(text, nullptr);
        // The undo manager gets its idle beat by hand after each typed string.
        doc.model->undoManager()->idleBeat();
    }
    // One arrow key as the document view handles it.
    void press(int32_t direction)
    {
        // The text is flowed first so that the move is worked out on lines that include what was
        // just typed.
        doc.model->flowTextAndUpdateXrefs();
        pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(direction, false);
        ASSERT_TRUE(end);
        pf::Ref<VXDocumentTextRange> moved =
            editor->moveLocationInDirectionGranularityMaintainLocationFit(end.get(), direction, VXMoveByCharacter, false);
        ASSERT_TRUE(moved);
        // Not extending makes the moved end the new caret instead of stretching a selection.
        editor->setSelectionEndLocationExtend(moved.get(), false);
    }
    // Counts within the text now being edited, so the same number means different places in the
    // note and the main text.
    uint64_t caret() { return editor->currentEditor()->selectedRange().location; }
    // Members are destroyed in reverse order: the editor goes first, then its owner, then the
    // document both refer to.
    OpenedDocument doc;
    Predicted predicted;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(ScriptedSession, EveryPartTypedInAndLeftIsSavedAsTheScriptPredicts)
{
    // The main text: "Go " at the start, two characters on, "!".
    clickIn(VXDocumentPart::mainColumnPart(), 0);
    type(QStringLiteral("Go "));
    predicted.insertInMain(0, QStringLiteral("Go "));
    press(VXMoveRight);
    press(VXMoveRight);
    // Typing "Go " leaves the caret at 3, and two steps right make 5, still before the box
    // placeholder, which is now at 8.
    EXPECT_EQ(caret(), 5u);
    type(QStringLiteral("!"));
    predicted.insertInMain(5, QStringLiteral("!"));

    // The footnote: "tiny " after its second character, one back, "_".
    pf::Ref<VXDocumentPart> note = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(
        find(doc.model.get()).note->runtimeID(), VXTextLocationMakePlain(predicted.note_at)));
    clickIn(note, 2);
    ASSERT_EQ(editor->currentEditor(), editor->noteEditor());
    type(QStringLiteral("tiny "));
    predicted.note.insert(2, QStringLiteral("tiny "));
    press(VXMoveLeft);
    // The five characters of "tiny " take the caret from 2 to 7; one step left is 6, between "y"
    // and the space, so the note reads "tiny_ " there.
    EXPECT_EQ(caret(), 6u);
    type(QStringLiteral("_"));
    predicted.note.insert(6, QStringLiteral("_"));

    // The first cell: "Cell " at its start; up out of the table, "^".
    click(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(predicted.table_at, 0, 0), 0)));
    ASSERT_TRUE(editor->isEditingTableCell());
    type(QStringLiteral("Cell "));
    predicted.cell.insert(0, QStringLiteral("Cell "));
    press(VXMoveUp);
    ASSERT_TRUE(editor->isEditingMainFlow());
    // Looks at the character just before the table, so the table must not start the text. If that
    // is a paragraph break, the caret arrives in front of it, at the end of the paragraph above;
    // otherwise it arrives at the table's own offset. With a table at 40 and a break at 39, "^"
    // goes in at 39 and the table moves to 41.
    const bool breakBefore = VXUDBCharacterIsParagraphBreak(predicted.main.at(qsizetype(predicted.table_at - 1)).unicode());
    const uint64_t above = breakBefore ? predicted.table_at - 1 : predicted.table_at;
    EXPECT_EQ(caret(), above);
    type(QStringLiteral("^"));
    predicted.insertInMain(above, QStringLiteral("^"));

    // The header: "Head " at its start; a click after "He" (the headless
    // view lays out no line of a header being edited), "+".
    clickIn(headerPart(), 0);
    ASSERT_EQ(editor->currentEditor(), editor->hooterEditor());
    type(QStringLiteral("Head "));
    predicted.header.insert(0, QStringLiteral("Head "));
    clickIn(headerPart(), 2);
    // The second click must stay with the same editor; "+" then turns "Head " into "He+ad ".
    ASSERT_EQ(editor->currentEditor(), editor->hooterEditor());
    type(QStringLiteral("+"));
    predicted.header.insert(2, QStringLiteral("+"));

    // The text box: "B " at its start; a click one character on, "-".
    clickInline(kILT_TextBox, predicted.box_at, 0);
    ASSERT_EQ(editor->currentEditor(), editor->textBoxEditor());
    type(QStringLiteral("B "));
    predicted.box.insert(0, QStringLiteral("B "));
    // With "B " typed, the box begins "B Box"; offset 3 is after the second "B", giving "B B-ox".
    clickInline(kILT_TextBox, predicted.box_at, 3);
    type(QStringLiteral("-"));
    predicted.box.insert(3, QStringLiteral("-"));

    // The comment: "Re: " at its start; Tab leaves it for the main text
    // after the commented characters, where "~" goes.
    clickInline(kILT_Annotation, predicted.comment_at, 0, kCommentID);
    ASSERT_EQ(editor->currentEditor(), editor->annotationEditor());
    type(QStringLiteral("Re: "));
    predicted.comment.insert(0, QStringLiteral("Re: "));
    editor->currentEditor()->insertTab();
    ASSERT_TRUE(editor->isEditingMainFlow());
    // The comment covers four characters, so the place just behind it is comment_at + 4. Typing
    // there lies beyond comment_at and leaves that offset alone.
    EXPECT_EQ(caret(), predicted.comment_at + 4);
    type(QStringLiteral("~"));
    predicted.insertInMain(predicted.comment_at + 4, QStringLiteral("~"));

    EXPECT_EQ(doc.model->mainTextString()->string(), predicted.main);
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    // The pointers found here belong to the reopened model, which has to live until the
    // comparisons are done. The table offset is also taken from that model and not from the
    // prediction.
    Found again = find(reopened.model.get());
    ASSERT_TRUE(again.note && again.box && again.comment);
    EXPECT_EQ(reopened.model->mainTextString()->string(), predicted.main);
    EXPECT_EQ(again.note->text()->string(), predicted.note);
    EXPECT_EQ(cellOf(reopened.model.get(), again.tableAt), predicted.cell);
    EXPECT_EQ(headerOf(reopened.model.get()), predicted.header);
    EXPECT_EQ(again.box->text()->string(), predicted.box);
    EXPECT_EQ(again.comment->content()->string(), predicted.comment);
}

} // namespace sessiontest
