// Text inserted from outside into each kind of text of the committed
// sample, as a table of places: what each keeps of a note placeholder, the
// continuation of an outline and comments; a comment also takes tracked
// changes only in their accepted form. And the author of an edit of a
// link's text: none for the author whose tracked insertion made the link,
// that author for anyone else.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/testing/ChangesTestSupport.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace insertionfiltertest {

using namespace multiparttest;

// An owner whose change author the test picks. Until a test assigns one, `author` is null and so
// is the answer. The pointer handed out is borrowed: the owner's reference keeps the author alive
// until the next assignment.
class AuthoredOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    VXChangeAuthor* changeAuthorForMultipartEditor(VXMultipartEditor*) override { return author.get(); }
    pf::Ref<VXChangeAuthor> author;
};

// The editor is made with plain pointers to the owner and the model, and the owner with one to
// `doc`. The members are declared in that order so that they are destroyed in reverse, the
// document last.
class InsertionFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        owner = std::make_unique<AuthoredOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
    }
    void TearDown() override
    {
        // A document that fails to open ends SetUp before the editor is made, and TearDown still
        // runs, hence the check. Otherwise the editor is stopped and released while its owner and
        // document still exist.
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Walks the main text one character at a time and gives the first index that carries the
    // attribute, or pf::NotFound, which callers must check before they use the result as an
    // offset.
    uint64_t firstWith(const QString& key)
    {
        const pf::AttributedString* main = doc.model->mainTextString();
        for (uint64_t i = 0; i < main->length(); ++i)
            if (main->attributeAtIndex(key, i, nullptr))
                return i;
        return pf::NotFound;
    }
    OpenedDocument doc;
    std::unique_ptr<AuthoredOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

// Selects each place in turn, filters the same pasted text for the editor that is then current,
// and compares what is left with the flags of that row.
TEST_F(InsertionFilter, EachPartKeepsOfAPastedTextWhatItCanHold)
{
    const uint64_t noteAt = firstWith(kInlineNoteKey);
    const uint64_t tableAt = firstWith(kInlineTableRowGroupKey);
    ASSERT_NE(noteAt, pf::NotFound);
    ASSERT_NE(tableAt, pf::NotFound);
    auto* note = pf::as<VXNote>(doc.model->mainTextString()->attributeAtIndex(kInlineNoteKey, noteAt, nullptr));
    // A caret at an offset counted within the chosen part, so 0 is the start of the note or the
    // header, not of the main text.
    const auto plain = [](uint64_t offset) { return VXTextLocationRangeMake(VXTextLocationMakePlain(offset), 0); };
    struct Place {
        const char* name;
        pf::Ref<VXDocumentPart> part;
        VXTextLocationRange at;
        // What the filter should leave in this place. The two are independent: a table cell keeps
        // note placeholders but loses the continuation.
        bool keepsNotes, keepsContinuation;
    };
    // The note and the header are parts of their own. The cell belongs to the main column part and
    // is told apart by its location alone: the table's offset in the main text, then row and
    // column 0.
    const std::vector<Place> places = {
        {"main text", VXDocumentPart::mainColumnPart(), plain(0), true, true},
        {"note", VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(noteAt))),
         plain(0), false, false},
        {"header", VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0), plain(0), false, false},
        {"table cell", VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableAt, 0, 0), 0),
         true, false},
    };
    for (const Place& place : places) {
        // The selection decides which editor currentEditor() returns below, so a failed one ends
        // the test instead of filtering for the place before.
        ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(place.part, place.at).get(), 1))
            << place.name;
        pf::Ref<pf::MutableDictionary> attributes = doc.model->mainTextString()->attributesAtIndex(0, nullptr)->mutableCopy();
        // Every character of the pasted text gets the continuation. Its value is only a marker,
        // since the check below asks whether the attribute is present, not what it holds.
        attributes->setObjectForKey(pf::String::make(QStringLiteral("outline")), xml_continuation_stream);
        // Four characters, with one placeholder inside and one at the very end. Where notes are
        // refused both must go, which leaves "ab" and not "ab" with a trailing placeholder.
        pf::Ref<pf::MutableAttributedString> pasted = pf::MutableAttributedString::create(
            QStringLiteral("a") + QChar(VXNoteCharacter) + QStringLiteral("b") + QChar(VXNoteCharacter), attributes);
        editor->filterMutableAttributedStringForInsertionInTextEditor(pasted.get(), editor->currentEditor());
        EXPECT_EQ(pasted->string(), place.keepsNotes ? QStringLiteral("a") + QChar(VXNoteCharacter) + QStringLiteral("b") + QChar(VXNoteCharacter)
                                                     : QStringLiteral("ab"))
            << place.name;
        // Index 0 is the "a", which stays in all four places, so the attribute can be read there
        // whether or not the placeholders were removed.
        EXPECT_EQ(pasted->attributeAtIndex(xml_continuation_stream, 0, nullptr) != nullptr, place.keepsContinuation) << place.name;
    }
}

TEST_F(InsertionFilter, ALinksOwnInserterEditsItsTextUntrackedAnotherAuthorTracked)
{
    constexpr uint64_t kAt = 5;
    pf::Ref<VXChangeAuthor> inserter = changestest::author(QStringLiteral("Rahel"), 1, 7);
    // Starts from the attributes at the place of insertion and adds a tracked insertion by
    // `inserter`. The link's model string is built from these, which is what makes the link part
    // of that author's insertion.
    pf::Ref<pf::MutableDictionary> around = doc.model->mainTextString()->attributesAtIndex(kAt, nullptr)->mutableCopy();
    around->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                VXCharacterInsertionDeletionTypeInsertion, false, inserter.get(), 8.0e8),
                            kCharacterInsertionKey);
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Link"), dictionaryByExtractingCharacterAttributes(around.get())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    // The link goes straight into the main text's wrapper, not through the editor under test. The
    // document is flowed again afterwards, before a selection is made inside the link.
    rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(), pf::makeRange(kAt, 0));
    doc.model->flowTextAndUpdateXrefs();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_Hyperlink, 1, VXTextLocationMakePlain(kAt)), 0))
            .get(),
        0));
    ASSERT_EQ(editor->currentEditor(), editor->hyperlinkEditor());
    // The same author object as in the link's insertion mark. A null answer means that the edit is
    // not tracked separately, as the text around it is already this author's insertion.
    owner->author = inserter;
    EXPECT_EQ(editor->changeAuthor(), nullptr) << "part of the author's own insertion";
    owner->author = changestest::author(QStringLiteral("Yonah"), 2, 8);
    EXPECT_EQ(editor->changeAuthor(), owner->author.get());
    // In the main text the author is the document's.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(), 0));
    // Back to the link's inserter, but with the caret at 0, outside the link at 5. The answer is
    // now the author and not null, so the exception hangs on the place and not on the person.
    owner->author = inserter;
    EXPECT_EQ(editor->changeAuthor(), inserter.get());
}

TEST_F(InsertionFilter, TextPastedIntoACommentComesWithoutCommentsAndWithItsChangesAccepted)
{
    const uint64_t at = firstWith(kAnnotationsKey);
    ASSERT_NE(at, pf::NotFound) << "the sample has comments";
    // The attribute holds a set, as several comments may cover one character. Any member will do:
    // its ID is only needed to put the caret into a comment's text.
    auto* comments = pf::as<pf::Set>(doc.model->mainTextString()->attributeAtIndex(kAnnotationsKey, at, nullptr));
    auto* comment = comments ? pf::as<VXAnnotation>(comments->anyObject()) : nullptr;
    ASSERT_TRUE(comment);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeByMakingAnnotation(comment->annotationID(), 0, VXTextLocationMakePlain(at)), 0))
            .get(),
        1));
    ASSERT_EQ(editor->currentEditor(), editor->annotationEditor());

    // "kept" inserted and "gone" deleted with changes tracked, under a comment.
    pf::Ref<VXChangeAuthor> author = changestest::author(QStringLiteral("Rahel"), 1, 7);
    pf::Ref<pf::MutableDictionary> inserted = doc.model->mainTextString()->attributesAtIndex(0, nullptr)->mutableCopy();
    inserted->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                  VXCharacterInsertionDeletionTypeInsertion, false, author.get(), 8.0e8),
                              kCharacterInsertionKey);
    // Must come before the copy below, so that both pieces of the pasted text lie under the
    // comment.
    inserted->setObjectForKey(pf::Ref<pf::Object>(comments), kAnnotationsKey);
    pf::Ref<pf::MutableDictionary> deleted = inserted->mutableCopy();
    // The copy also took over the insertion mark. Without this line "gone" would be marked as
    // inserted and deleted at once, a different case from a plain tracked deletion.
    deleted->removeObjectForKey(kCharacterInsertionKey);
    deleted->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                 VXCharacterInsertionDeletionTypeDeletion, false, author.get(), 8.0e8),
                             kCharacterDeletionKey);
    pf::Ref<pf::MutableAttributedString> pasted = pf::MutableAttributedString::create(QStringLiteral("kept "), inserted);
    pasted->appendAttributedString(pf::AttributedString::create(QStringLiteral("gone"), deleted).get());
    editor->filterMutableAttributedStringForInsertionInTextEditor(pasted.get(), editor->currentEditor());
    // Accepting the changes keeps the inserted words as ordinary text and drops the deleted ones:
    // of the nine characters, the five of "kept " remain.
    EXPECT_EQ(pasted->string(), QStringLiteral("kept "));
    // Checked on every remaining character, as a mark left on just one of them would still bring a
    // comment or a tracked change into the comment's text.
    for (uint64_t i = 0; i < pasted->length(); ++i) {
        EXPECT_FALSE(pasted->attributeAtIndex(kAnnotationsKey, i, nullptr)) << "at " << i;
        EXPECT_FALSE(pasted->attributeAtIndex(kCharacterInsertionKey, i, nullptr)) << "at " << i;
        EXPECT_FALSE(pasted->attributeAtIndex(kCharacterDeletionKey, i, nullptr)) << "at " << i;
    }
}

} // namespace insertionfiltertest
