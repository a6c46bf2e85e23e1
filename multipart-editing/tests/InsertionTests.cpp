// What may be inserted in each kind of place of the sample, and the
// bookmark and link insertions made through the document: named after the
// selection, the panel opened on the new bookmark, a cancelled link dialog
// inserting nothing.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/story/VXStoryPoint.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace multiparttest;

// The sample's owner, with the object panels and dialogs of a pane.
class DialogOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    bool editingEnabledForMultipartEditor(VXMultipartEditor*) override { return true; }
    // Only notes where a panel was asked for, so the size of `panels` is the number of requests.
    // The cast is there because the reference held is to a non-const range.
    void editObjectAtLocationForMultipartEditor(const VXDocumentTextRange* location, VXMultipartEditor*) override
    {
        panels.push_back(pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location)));
    }
    // Plays the link dialog. The object is recorded before the cancel check, so a test can see
    // what was offered even when nothing is returned. A confirmed link keeps its display text and
    // gets a fixed address, and an object that is not a link counts as cancelled.
    pf::Ref<pf::Object> editInlineObjectSurroundingAttributesForMultipartEditor(pf::Object* object, const pf::Dictionary*,
                                                                               VXMultipartEditor*) override
    {
        shown = pf::Ref<pf::Object>(object);
        auto* link = pf::as<VXHyperlink>(object);
        if (cancel || !link)
            return nullptr;
        // The user typed the address.
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            link->displayText(), QStringLiteral("https://example.org/"), true, 0);
    }
    std::vector<pf::Ref<VXDocumentTextRange>> panels;
    pf::Ref<pf::Object> shown;
    bool cancel = false;
};

class Insertion : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<DialogOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
        // Closes the undo groups still open after the start, so that they do not run into the
        // edits a test makes.
        doc.model->undoManager()->closeAllOpenGroups();
        const pf::AttributedString* main = doc.model->mainTextString();
        // The note is found by its placeholder character, and the note object is then read from
        // the attribute at the same index. Tests use both: the anchor and the runtime ID together
        // make the note pointer.
        noteAnchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, noteAnchor, nullptr));
        // Stops at the first character of a table. Without a table the result equals the length of
        // the text, which is no valid index.
        while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
            ++table;
    }
    void TearDown() override
    {
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // The questions, in a fixed order, answered where the editor is.
    std::string answers()
    {
        // One digit per question, '1' for yes, in the order that the expected strings of the test
        // below rely on. A question added or moved here shifts the digits of all of them. The last
        // two ask about a line separator and a form feed.
        const bool values[] = {editor->canInsertNote(),        editor->canInsertTable(),
                               editor->canInsertBookmark(),    editor->canInsertHyperlink(),
                               editor->canInsertIndexMark(),   editor->canInsertExternalCitation(),
                               editor->canInsertStructureAutotitles(), editor->canInsertCaptionAutotitles(),
                               editor->canInsertBreak(QString(QChar(0x2028))), editor->canInsertBreak(QStringLiteral("\f"))};
        std::string out;
        for (bool value : values)
            out += value ? '1' : '0';
        return out;
    }

    OpenedDocument doc;
    std::unique_ptr<DialogOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
    uint64_t noteAnchor = 0;
    // Borrowed from the main text's attribute at `noteAnchor`, not owned by the fixture.
    VXNote* note = nullptr;
    uint64_t table = 0;
};

TEST_F(Insertion, WhatMayBeInsertedInEachKindOfPlace)
{
    ASSERT_TRUE(note);
    // note, table, bookmark, link, index mark, citation, structure title,
    // caption title, line break, page break.
    struct Case {
        const char* place;
        pf::Ref<VXDocumentTextRange> range;
        std::string expected;
    };
    // To read a row, take the footnote's 0111110010: no note inside a note; table, bookmark, link,
    // index mark and citation allowed; neither kind of title; a line break but no page break. The
    // line break is allowed in all four places, the page break only in the main text.
    const std::vector<Case> cases = {
        {"main text", VXDocumentTextRange::plainLocation(3), "1111111111"},
        {"footnote",
         VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
             VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAnchor))),
             pf::makeRange(1, 0)),
         "0111110010"},
        {"header",
         VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
             VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0), pf::makeRange(0, 0)),
         "0101001010"},
        {"table cell",
         VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
             VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0)),
         "1011110010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // The answers depend on where the editor is, so a selection that fails ends the test
        // rather than comparing the answers of the previous place.
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(c.range.get(), 0));
        EXPECT_EQ(answers(), c.expected);
    }
    // The caret is still in the table cell, the last row of the table above. A new row added at
    // the end would change what this line checks.
    EXPECT_FALSE(editor->canMakeSectionFromSelection());
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(3, 4)).get(), 0));
    EXPECT_TRUE(editor->canMakeSectionFromSelection());
}

TEST_F(Insertion, ABookmarkIsNamedAfterTheSelectionAndItsPanelOpens)
{
    const QString main = doc.model->mainTextString()->string();
    // The sample must contain this word, and the length 6 in the selection below is its number of
    // letters.
    const uint64_t at = uint64_t(main.indexOf(QStringLiteral("sample")));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(at, 6)).get(), 0));
    editor->insertBookmark();
    // Fatal on purpose, as the next lines read the first entry.
    ASSERT_EQ(owner->panels.size(), 1u);
    EXPECT_EQ(owner->panels[0]->inlineType(), kILT_Bookmark);
    // Looks the bookmark up at the offset the panel was given, which shows that the panel was
    // opened on the inserted object and not just somewhere near.
    auto* bookmark = pf::as<VXBookmark>(
        doc.model->mainTextString()->attributeAtIndex(kInlineBookmarkKey, owner->panels[0]->rootOffset(), nullptr));
    ASSERT_TRUE(bookmark);
    // Asks only that the word is part of the ID, so the ID may hold more than the selected text.
    EXPECT_TRUE(bookmark->xRefTargetID().contains(QStringLiteral("sample"))) << bookmark->xRefTargetID().toStdString();

    // In a header nothing is inserted and no panel opens.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0), pf::makeRange(0, 0))
            .get(),
        0));
    const QString before = doc.model->mainTextString()->string();
    editor->insertBookmark();
    // Still the one panel from the first insertion. This agrees with the header's row in the table
    // of places, where the bookmark digit is 0.
    EXPECT_EQ(owner->panels.size(), 1u);
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}

TEST_F(Insertion, ALinkGoesInOnlyWhenTheDialogGivesOne)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(3).get(), 0));
    const QString before = doc.model->mainTextString()->string();
    owner->cancel = true;
    editor->insertHyperlink();
    // The dialog was really asked, so the unchanged text below comes from the cancelled answer and
    // not from an insertion that never started.
    ASSERT_TRUE(pf::as<VXHyperlink>(owner->shown.get()));
    EXPECT_EQ(doc.model->mainTextString()->string(), before);

    owner->cancel = false;
    editor->insertHyperlink();
    EXPECT_NE(doc.model->mainTextString()->string(), before);
    // The link starts at 3, where the caret was, as the cancelled attempt inserted nothing. Its
    // address is the one the dialog returned, so the dialog's object went in and not the one
    // offered to it.
    auto* link = pf::as<VXHyperlink>(doc.model->mainTextString()->attributeAtIndex(kHyperlinkKey, 3, nullptr));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/"));
}

} // namespace

// A story point takes the selection's place, named after its words, and
// one undo gives the text back; a story point that is the whole selection
// is followed by the new one.
TEST_F(Insertion, AStoryPointIsNamedAfterTheSelectionInOneUndoStep)
{
    VXUndoManager* undo = doc.model->undoManager();
    const QString before = doc.model->mainTextString()->string();
    const uint64_t at = uint64_t(before.indexOf(QStringLiteral("sample")));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(pf::makeRange(at, 6)).get(), 0));
    // Groups are closed before and after each insertion, so each story point is an undo step of
    // its own.
    undo->closeAllOpenGroups();
    pf::Ref<VXDocumentTextRange> first = editor->insertStoryPoint();
    undo->closeAllOpenGroups();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->inlineType(), kILT_StoryPoint);
    auto* point = pf::as<VXStoryPoint>(doc.model->inlineAtLocation(first.get()).get());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->name(), QStringLiteral("sample"));
    // What a new point starts with: importance 5 and no story characters.
    EXPECT_EQ(point->importance(), 5u);
    EXPECT_EQ(point->storyCharacters()->count(), 0u);

    // The point is selected: the next one follows it, untitled.
    pf::Ref<VXDocumentTextRange> second = editor->insertStoryPoint();
    undo->closeAllOpenGroups();
    ASSERT_TRUE(second);
    auto* next = pf::as<VXStoryPoint>(doc.model->inlineAtLocation(second.get()).get());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name(), QStringLiteral("untitled story point"));
    EXPECT_GT(second->rootOffset(), first->rootOffset());
    EXPECT_TRUE(pf::as<VXStoryPoint>(doc.model->inlineAtLocation(first.get()).get())) << "the first point stays";

    // The first undo takes back the second point, the next one takes back the first and restores
    // the word it replaced, so the text equals `before` again.
    undo->undo();
    undo->undo();
    EXPECT_EQ(doc.model->mainTextString()->string(), before);

    // In a header nothing goes in.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0), pf::makeRange(0, 0))
            .get(),
        0));
    // Nothing inserted is reported as a null range, which callers have to expect.
    EXPECT_FALSE(editor->insertStoryPoint());
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}
