// The document model's access to every text of a document (main text, note,
// table cell, inline and floating text box, header, footer, comment): what
// each range resolves to, replacing text and table rows with undo, damage
// and client notices, the refusal of locations that name nothing, a
// randomized walk of edits over all parts that undo restores exactly, edits
// through one wrapper for any location, and floating elements moving
// between the page and the text.

#include "foundation/services/VXServiceSlot.h"
#include "document/adaptors/VXAnnotationAdapter.h"
#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentModelTestSupport.h"
#include "document/tests/PageRangeTestLayout.h"
#include "document/testing/DocumentPackageBytes.h"
#include "document/tests/UndoableTestNote.h"

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "text/parts/VXDocumentPart.h"
#include "foundation/containers/VXExceptionNames.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/indexes/VXIndexRecordReference.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/soup/VXSoupModelObject.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Error.h"
#include "pf/String.h"

#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using adaptortest::mainTextsDeeplyEqual;
using adaptortest::OverrideHooterResolver;
using adaptortest::typeInto;

namespace {

// A client that records what the model tells it.
class TextAccessEditorClient : public VXDocumentEditorClient {
public:
    void documentEditorChangedInRangeDelta(VXDocumentEditor*, VXDocumentTextRange* range, int64_t delta) override
    {
        // Takes its own reference to the range, so the record can still be read once the model has
        // let go of it.
        changes.emplace_back(pf::Ref<VXDocumentTextRange>(range), delta);
    }
    void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor*, bool) override {}
    std::vector<std::pair<pf::Ref<VXDocumentTextRange>, int64_t>> changes;
};

// An owner with one or two panes that applies the model's transforms.
class TextAccessSelectionOwner : public RecordingDocumentModelOwner {
public:
    // Both panes go through the same transform. An empty result leaves a pane where it is, and a
    // pane that is not set is passed over, so the transform is not called with null.
    void transformSelectionForDocumentModel(const SelectionTransform& transform, VXTarsinDocumentModel*) override
    {
        for (pf::Ref<VXDocumentTextRange>* pane : {&selection, &otherSelection})
            if (*pane)
                if (pf::Ref<VXDocumentTextRange> moved = transform(pane->get()))
                    *pane = moved;
    }
    pf::Ref<VXDocumentTextRange> selection;
    pf::Ref<VXDocumentTextRange> otherSelection;
};

// The comment is found in the text's attributes by this number, and locations inside the comment
// carry it as well.
constexpr uint64_t kTextAccessCommentID = 7001;
// Used as the page type both for the attribute keys that store header and footer texts and for the
// parts that look them up. The two have to agree, or a part would find no text.
constexpr int kTextAccessOddPages = 1;
const QString kTextAccessFloatingID = QStringLiteral("f1");

// Where the objects of the document stand; found afresh after every edit.
struct TextAccessPlaces {
    // Offsets count in the main text. An edit ahead of an object makes its old offset stale, so
    // take a new set after such an edit.
    uint64_t note = pf::NotFound;
    uint64_t box = pf::NotFound;
    uint64_t table = pf::NotFound;
    uint64_t secondPage = pf::NotFound;
    pf::Range comment{pf::NotFound, 0};
};

// Finds the first placeholder of each kind, so the second table row group is at table + 1. In the
// untouched document the note is at 5, the box at 10, the comment covers 15 characters from 12,
// the table starts at 28 and the second page-style range at 36.
TextAccessPlaces textAccessPlaces(const pf::AttributedString* text)
{
    TextAccessPlaces places;
    const QString plain = text->string();
    places.note = plain.indexOf(QChar(VXNoteCharacter));
    places.box = plain.indexOf(QChar(VXInlineElementCharacter));
    places.table = plain.indexOf(QChar(VXTableRowGroupCharacter));
    // The range begins just behind the separator, hence the + 1: separator at 35, range at 36.
    places.secondPage = plain.indexOf(QChar(0xF501)) + 1;
    for (uint64_t offset = 0; offset < text->length(); ++offset)
        if (annotationWithID(text->attributesAtIndex(offset, nullptr), kTextAccessCommentID)) {
            // NotFound is larger than an offset in the text, so the first hit sets the start and
            // later hits merely lengthen the range. Hits from 12 to 26 give location 12 and length
            // 26 + 1 - 12 = 15.
            places.comment.location = std::min(places.comment.location, offset);
            places.comment.length = offset + 1 - places.comment.location;
        }
    return places;
}

pf::Ref<VXDocumentPart> textAccessMainPart() { return VXDocumentPart::mainColumnPart(); }

// The page index stays 0 here; the range start picks the page-style range. An offset inside the
// range will do: 3 finds the same header as 0.
pf::Ref<VXDocumentPart> textAccessHooterPart(bool header, uint64_t rangeStart)
{
    return header ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, kTextAccessOddPages, rangeStart)
                  : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, kTextAccessOddPages, rangeStart);
}

// Names the element by its identification on the page range that starts at 0, so the part resolves
// only as long as that range holds the element.
pf::Ref<VXDocumentPart> textAccessFloatingPart()
{
    return VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, kTextAccessFloatingID);
}

pf::Ref<VXDocumentTextRange> textAccessRange(const pf::Ref<VXDocumentPart>& part, VXTextLocation location, uint64_t length)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(location, length));
}

// The outer location is the placeholder's offset, the inner one counts in the box's own text. A
// floating box has no placeholder, and the tests pass 0 as its outer offset.
VXTextLocation inTextBox(uint64_t boxOffset, uint64_t offset)
{
    return VXTextLocationMakeByMakingInline(kILT_TextBox, offset, VXTextLocationMakePlain(boxOffset));
}

// The outer offset lies on the commented words and the number picks the comment there; the inner
// offset counts in the comment's own text.
VXTextLocation inComment(uint64_t commentOffset, uint64_t offset)
{
    return VXTextLocationMakeByMakingAnnotation(kTextAccessCommentID, offset, VXTextLocationMakePlain(commentOffset));
}

class TextAccessTest : public DocumentModelTest {
protected:
    // Active for this test only; models made in it take it as theirs.
    std::optional<VXServiceScope<VXHooterTextResolver>> resolverScope_;
    void SetUp() override
    {
        DocumentModelTest::SetUp();
        // Opened before newDocument below: a model made ahead of it would not take this resolver
        // as its own.
        resolverScope_.emplace(&resolver_);
        // Kept so that TearDown can put it back; the setting is shared by the whole process and
        // would reach the tests that follow.
        registeredNoteClass_ = VXNote::concreteSubclass();
        // documentText makes its note through VXNote, so the subclass has to be set before the
        // first document is built.
        VXNote::setConcreteSubclass(&UndoableTestNote::make);
        model_ = newDocument();
        // Notes are made before there is a model, so they reach the undo manager through this
        // static. A test that goes on to edit another model has to set it again.
        UndoableTestNote::undoManagerForNotes = model_->undoManager();
        model_->registerDocumentEditorClient(&client_);
    }
    void TearDown() override
    {
        // A test may have put another model in model_ by now. Resigning a client that a model
        // never had changes nothing.
        model_->resignDocumentEditorClient(&client_);
        // Cleared while model_ still lives, so the static does not outlast the undo manager it
        // points to.
        UndoableTestNote::undoManagerForNotes = nullptr;
        VXNote::setConcreteSubclass(registeredNoteClass_);
        // Reset by hand and not left to the destructor: resolverScope_ is declared before
        // resolver_, so it would be destroyed after the resolver it refers to.
        resolverScope_.reset();
        DocumentModelTest::TearDown();
    }

    // "Intro", a note, a text box, "commented words" under a comment, a
    // table of two rows of two cells, a second page-style range; the first
    // range has an odd header and footer and a floating text box, the second
    // an odd header. Built afresh each time, so that a test can compare an
    // edited document with an untouched one.
    pf::Ref<pf::AttributedString> documentText()
    {
        // Each object stands in the string as one placeholder character. The attributes added
        // below at that character carry the object itself, and both are needed for a location to
        // resolve.
        const QString plain = QStringLiteral("Intro") + QChar(VXNoteCharacter) + QStringLiteral(" box") +
                              QChar(VXInlineElementCharacter) + QStringLiteral(" commented words\r") +
                              QChar(VXTableRowGroupCharacter) + QChar(VXTableRowGroupCharacter) +
                              QStringLiteral("After\uF501Page two");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // Taken before the comment is attached, so places.comment is still empty here; what counts
        // are the offsets of the placeholders and of the second range.
        const TextAccessPlaces places = textAccessPlaces(text.get());
        text->addAttributeValueRange(
            kInlineNoteKey, VXNote::initWithTextStreamRuntimeID(structurestest::paragraphText("Note text").get(), nullptr, 0),
            pf::makeRange(places.note, 1));
        text->addAttributeValueRange(
            kInlineElementObjectKey,
            VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Inline box").get(), pf::Size{40, 20}),
            pf::makeRange(places.box, 1));
        // A table keeps the number it was read with, so that saving it again
        // writes the same bytes.
        pf::Ref<VXNewTableDefinition> definition = tabletest::makeDefinition(tableStyle_);
        definition->setStoredIdentification(7);
        const VXTableRowGroupArray table = tabletest::makeTextTable(definition, {{"a1", "b1"}, {"a2", "b2"}});
        // One row group for each row, each on a placeholder of its own: row 0 at places.table and
        // row 1 right behind it. Both share the one definition.
        for (size_t row = 0; row < table.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, table[row], pf::makeRange(places.table + row, 1));

        // The two ranges meet without a gap. The separator character is the last one of the first
        // range, which runs from 0 to 35; the second takes the rest, with the end-of-text
        // character.
        const pf::Range first = pf::makeRange(0, places.secondPage);
        const pf::Range second = pf::makeRange(places.secondPage, text->length() - places.secondPage);
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kTextAccessOddPages, true),
                                     structurestest::paragraphText("Head one"), first);
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kTextAccessOddPages, false),
                                     structurestest::paragraphText("Foot one"), first);
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kTextAccessOddPages, true),
                                     structurestest::paragraphText("Head two"), second);
        auto floatingBox =
            VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Floating box").get(), pf::Size{60, 30});
        // Put on the first range alone. The second has no floating elements container at all until
        // a test adds an element there.
        text->addAttributeValueRange(kFloatingElementsKey,
                                     VXFloatingElementsContainer::initWithAllElements(
                                         {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                             floatingBox, kTextAccessFloatingID, 0, pf::Point{})}),
                                     first);

        // Wraps the string without copying it, so the comment added through the wrapper lands in
        // text, which is what gets returned. With no undo manager, none of the building is
        // recorded.
        auto commented = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            text.get(), nullptr, true, false);
        const auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(
            changestest::author(QStringLiteral("Rahel")), 8.0e8, structurestest::paragraphText("Comment").get(),
            kTextAccessCommentID);
        const uint64_t commentStart = text->string().indexOf(QStringLiteral("commented"));
        // 15 is the length of "commented words": 9 letters, a space and 5 letters.
        addAnnotationToRange(commented.get(), comment.get(), pf::makeRange(commentStart, 15));
        return pf::dynamicCast<pf::AttributedString>(text->copy());
    }

    // Documents made here share selectionOwner_, so its counters and its two selections serve
    // whichever model is being edited.
    pf::Ref<VXTarsinDocumentModel> newDocument()
    {
        auto model = VXTarsinDocumentModel::initWithText(documentText().get());
        model->setOwner(&selectionOwner_);
        return model;
    }

    TextAccessPlaces places() const { return textAccessPlaces(model_->mainTextString()); }

    // Made afresh at each call, because the pointer holds the offset of the note's placeholder as
    // well as the note's runtime ID. The note has to be in the text still.
    pf::Ref<VXDocumentPart> notePart() const
    {
        const uint64_t offset = places().note;
        auto* note = pf::as<VXNote>(model_->mainTextString()->attributeAtIndex(kInlineNoteKey, offset, nullptr));
        return VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(offset)));
    }

    // attributedStringAtRange answers with the whole text that holds the range, not just the
    // range's characters. A range without a text gives "(none)", so a comparison fails readably
    // instead of following a null.
    QString textAt(const pf::Ref<VXDocumentTextRange>& range) const
    {
        pf::Ref<pf::AttributedString> text = model_->attributedStringAtRange(range.get());
        return text ? text->string() : QStringLiteral("(none)");
    }

    // The text of every part, as one string, to tell two states apart.
    QString allTexts() const
    {
        // Texts come in a fixed order, so equal strings mean equal characters in each part.
        // Attributes don't show here; the tests use mainTextsDeeplyEqual for those. The table is
        // expected to have two rows of two cells.
        const TextAccessPlaces at = places();
        QStringList texts{model_->mainTextString()->string()};
        if (at.note != pf::NotFound)
            texts << textAt(textAccessRange(notePart(), VXTextLocationMakePlain(0), 0));
        if (at.box != pf::NotFound)
            texts << textAt(textAccessRange(textAccessMainPart(), inTextBox(at.box, 0), 0));
        if (at.table != pf::NotFound)
            for (uint64_t group = 0; group < 2; ++group)
                for (uint64_t cell = 0; cell < 2; ++cell)
                    texts << textAt(textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + group, cell, 0), 0));
        // The floating box, headers and footer are asked for without a check. When one is gone its
        // entry reads "(none)", so a loss shows as a difference.
        texts << textAt(textAccessRange(textAccessFloatingPart(), inTextBox(0, 0), 0));
        for (bool header : {true, false})
            texts << textAt(textAccessRange(textAccessHooterPart(header, 0), VXTextLocationMakePlain(0), 0));
        texts << textAt(textAccessRange(textAccessHooterPart(true, at.secondPage), VXTextLocationMakePlain(0), 0));
        if (at.comment.location != pf::NotFound)
            if (auto* comment = pf::as<VXAnnotation>(
                    annotationWithID(model_->mainTextString()->attributesAtIndex(at.comment.location, nullptr), kTextAccessCommentID)))
                texts << comment->content()->string();
        return texts.join(QStringLiteral(" | "));
    }

    void undoAll()
    {
        // Closes the open group first, so that the loop starts from a finished step. It then runs
        // until the stack is empty, which is the document as it was made.
        model_->undoManager()->closeAllOpenGroups();
        while (model_->undoManager()->undoManager()->canUndo())
            model_->undoManager()->undo();
    }

    void redoAll()
    {
        // Of use straight after an undo: a new edit in between drops the steps that could be
        // redone.
        while (model_->undoManager()->undoManager()->canRedo())
            model_->undoManager()->redo();
    }

    // Replaces inside one bracket, as the model's callers do.
    void replace(const pf::Ref<VXDocumentTextRange>& range, const QString& characters)
    {
        pf::Ref<pf::AttributedString> text = model_->attributedStringAtRange(range.get());
        // A failed ASSERT returns from this helper alone, before the triggers are disabled; the
        // calling test goes on.
        ASSERT_TRUE(text) << range->description().toStdString();
        // New characters take the attributes found at the start of the range. For an empty range
        // behind the last letter, such as offset 2 in "b1", that is the end-of-text character, so
        // the lookup still has a character to read.
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(range->fineOffset(), nullptr));
        model_->disableTriggers();
        model_->replaceTextInRangeWithAttributedString(range.get(), pf::AttributedString::create(characters, attributes).get());
        model_->enableTriggers();
    }

    VXNote::ConcreteSubclass registeredNoteClass_ = nullptr;
    // One style for every build: styles made apart have identities of their own.
    pf::Ref<VXTableStyle> tableStyle_ = VXTableStyle::defaultTableStyle();
    OverrideHooterResolver resolver_;
    // The client and the owner are handed to the model by address. Standing before model_ in this
    // list, they are destroyed after it.
    TextAccessEditorClient client_;
    TextAccessSelectionOwner selectionOwner_;
    pf::Ref<VXTarsinDocumentModel> model_;
};

} // namespace

TEST_F(TextAccessTest, EveryPartResolvesToItsOwnText)
{
    const TextAccessPlaces at = places();
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> range;
        QString text;
    };
    // A range of length 0 is enough to name a text, and the offset in it does not change the
    // answer: the main text case asks for one character at 2 and gets the full string. The checks
    // after the loop pick cases by index, so new ones belong at the end.
    const Case cases[] = {
        {"main text", textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(2), 1), model_->mainTextString()->string()},
        {"note", textAccessRange(notePart(), VXTextLocationMakePlain(0), 0), QStringLiteral("Note text\u0003")},
        {"inline text box", textAccessRange(textAccessMainPart(), inTextBox(at.box, 1), 0), QStringLiteral("Inline box\u0003")},
        {"cell", textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + 1, 1, 0), 0),
         QStringLiteral("b2\u0003")},
        {"floating text box", textAccessRange(textAccessFloatingPart(), inTextBox(0, 0), 0), QStringLiteral("Floating box\u0003")},
        {"header", textAccessRange(textAccessHooterPart(true, 3), VXTextLocationMakePlain(0), 0), QStringLiteral("Head one\u0003")},
        {"footer", textAccessRange(textAccessHooterPart(false, 0), VXTextLocationMakePlain(0), 0), QStringLiteral("Foot one\u0003")},
        {"second header", textAccessRange(textAccessHooterPart(true, at.secondPage), VXTextLocationMakePlain(0), 0),
         QStringLiteral("Head two\u0003")},
        {"comment", textAccessRange(textAccessMainPart(), inComment(at.comment.location, 0), 0), QStringLiteral("Comment\u0003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textAt(c.range), c.text);
        EXPECT_TRUE(model_->validateLocation(c.range.get()));
    }
    // A cell's text as shown carries what the table style gives it.
    pf::Ref<pf::AttributedString> shown = model_->resolvedAttributedStringAtRange(cases[3].range.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), QStringLiteral("b2\u0003"));
    // Just the number of attributes is compared, so the check does not depend on which ones the
    // table style adds.
    EXPECT_GT(shown->attributesAtIndex(0, nullptr)->count(), model_->attributedStringAtRange(cases[3].range.get())->attributesAtIndex(0, nullptr)->count());

    // The floating box is found through its part and the inline one through its placeholder, yet
    // both come back as the same kind of object.
    EXPECT_TRUE(pf::as<VXTextBox>(model_->inlineAtLocation(cases[4].range.get()).get()));
    EXPECT_TRUE(pf::as<VXTextBox>(model_->inlineAtLocation(cases[2].range.get()).get()));
    EXPECT_TRUE(pf::as<VXNewTableRowGroup>(model_->tableRowGroupAtLocation(cases[3].range.get()).get()));

    // Note symbols and floating elements have no text of their own.
    for (const pf::Ref<VXDocumentPart>& part :
         {VXDocumentPart::documentPartWithNoteSymbolPointer(notePart()->notePointer()), textAccessFloatingPart()}) {
        // The call has to throw; reaching ADD_FAILURE means that it returned. That macro does not
        // leave the test, so the second part is tried even when the first goes wrong.
        try {
            model_->stringForDocumentPart(part.get());
            ADD_FAILURE() << "no exception for part type " << part->type();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "stringForDocumentPart: bad document part type");
        }
    }
}

TEST_F(TextAccessTest, ReplacingTextInEachPartDamagesTellsClientsAndUndoesExactly)
{
    const TextAccessPlaces at = places();
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> range;
        // Compared as a beginning, since the main text goes on behind the edit.
        QString after;
        int64_t mainDelta;   // the change of length of the main text
    };
    // Each edit puts in three letters, so the deltas are 3 minus the length of the range: 0 in the
    // main text, -1 in the note, -3 in the inline box, +3 in the cell and 0 in the floating box.
    // Headers and comments are left out, because replaceTextInRangeWithAttributedString refuses
    // them.
    const Case cases[] = {
        {"main text", textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(1), 3), QStringLiteral("IXYZ"), 0},
        {"note", textAccessRange(notePart(), VXTextLocationMakePlain(5), 4), QStringLiteral("Note XYZ\u0003"), 0},
        {"inline text box", textAccessRange(textAccessMainPart(), inTextBox(at.box, 0), 6),
         QStringLiteral("XYZ box\u0003"), 0},
        {"cell", textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table, 1, 2), 0),
         QStringLiteral("b1XYZ\u0003"), 0},
        {"floating text box", textAccessRange(textAccessFloatingPart(), inTextBox(0, 9), 3),
         QStringLiteral("Floating XYZ\u0003"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = allTexts();
        const uint64_t mainLength = model_->mainTextString()->length();
        client_.changes.clear();
        adaptortest::AdaptorRecordingClient mainDamage;
        // Registered around the one replacement and taken off before the undo, so that the count
        // is of that single edit. The client lives inside the loop body and must be off the
        // wrapper before it goes.
        model_->mainTextWrapper()->registerClient(&mainDamage);
        const int flowsBefore = selectionOwner_.flows;

        replace(c.range, QStringLiteral("XYZ"));
        model_->mainTextWrapper()->unregisterClient(&mainDamage);
        const QString edited = allTexts();
        EXPECT_TRUE(textAt(c.range).startsWith(c.after)) << textAt(c.range).toStdString();
        // An edit inside a note, cell or box leaves the length of the main text alone, as the
        // object keeps its one placeholder. A plain main-text edit changes it by 3 minus the
        // replaced length, here 3 - 3 = 0.
        EXPECT_EQ(int64_t(model_->mainTextString()->length()) - int64_t(mainLength),
                  c.range->documentPart()->isMainColumn() && !c.range->inTableCell() && c.range->inlineType() == kILT_None
                      ? 3 - int64_t(c.range->length())
                      : c.mainDelta);
        // One replacement makes one notice. It carries the range as it was asked for, before the
        // edit, and the change of length in the text of that part.
        ASSERT_EQ(client_.changes.size(), 1u);
        EXPECT_TRUE(client_.changes[0].first->isEqualToDocumentTextRange(c.range.get()));
        EXPECT_EQ(client_.changes[0].second, 3 - int64_t(c.range->length()));
        // The main text hears of every change made in it or in what it
        // holds; a floating box is laid out again instead.
        if (c.range->documentPart()->isMainColumn()) {
            EXPECT_EQ(mainDamage.changes.size(), 1u);
        }
        if (c.range->documentPart()->type() == kDP_FloatingElement) {
            EXPECT_TRUE(mainDamage.changes.empty());
            // More flows than before, with the exact number left open.
            EXPECT_GT(selectionOwner_.flows, flowsBefore);
        }

        undoAll();
        EXPECT_EQ(allTexts(), before);
        // Compared with a newly built document and not with a saved copy, so attributes that the
        // undo left changed would show. Sharing tableStyle_ between builds makes this comparison
        // possible.
        EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), newDocument()->mainTextString()));
        redoAll();
        EXPECT_EQ(allTexts(), edited);
        // Leaves the document as built for the next case, whose range was worked out before the
        // loop began.
        undoAll();
    }
}

TEST_F(TextAccessTest, LocationsThatNameNothingAreRefused)
{
    const TextAccessPlaces at = places();
    // Counts the end-of-text character, which a range may stop in front of but not take in. A
    // plain range from 0 can therefore be at most length - 1 long.
    const uint64_t length = model_->mainTextString()->length();
    auto main = [](VXTextLocation location, uint64_t n) { return textAccessRange(textAccessMainPart(), location, n); };
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> range;
        bool valid;
    };
    // A cell here holds two letters and the end-of-text character, so 2 characters from offset 1
    // would take in that character at 2. Blocks count the table's cells 0 to 3: start 1 with
    // length 2 covers cells 1 and 2 across both rows, while start 3 with length 2 would need a
    // cell 4.
    const Case cases[] = {
        {"up to the end-of-text character", main(VXTextLocationMakePlain(0), length - 1), true},
        {"onto the end-of-text character", main(VXTextLocationMakePlain(0), length), false},
        {"past the text", main(VXTextLocationMakePlain(length + 4), 0), false},
        {"cell past the row group's cells", main(VXTextLocationMakeTableCell(at.table, 2, 0), 0), false},
        {"cell not on a table", main(VXTextLocationMakeTableCell(0, 0, 0), 0), false},
        {"into a cell's end-of-text character", main(VXTextLocationMakeTableCell(at.table, 0, 1), 2), false},
        {"block of both cells", main(VXTextLocationMakeTableInline(at.table, 0), 2), true},
        // A block counts the cells of the whole table (two rows of two).
        {"block into the second row", main(VXTextLocationMakeTableInline(at.table, 1), 2), true},
        {"block past the cells", main(VXTextLocationMakeTableInline(at.table, 3), 2), false},
        {"block starting past the cells", main(VXTextLocationMakeTableInline(at.table, 4), 0), false},
        {"whole table", main(VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(at.table)), 0), true},
        {"text box that is no text box", main(inTextBox(2, 0), 0), false},
        {"comment not there", main(VXTextLocationMakeByMakingAnnotation(99, 0, VXTextLocationMakePlain(at.comment.location)), 0),
         false},
        {"floating element gone",
         textAccessRange(VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, "gone"),
                         inTextBox(0, 0), 0),
         false},
        {"floating element past the text",
         textAccessRange(VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(length, kTextAccessFloatingID),
                         inTextBox(0, 0), 0),
         false},
        {"note not in the text",
         textAccessRange(VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(123456, VXTextLocationMakePlain(0))),
                         VXTextLocationMakePlain(0), 0),
         false},
        {"note symbol part", textAccessRange(VXDocumentPart::documentPartWithNoteSymbolPointer(notePart()->notePointer()),
                                             VXTextLocationMakePlain(0), 0),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model_->validateLocation(c.range.get()), c.valid) << c.what;
    EXPECT_FALSE(model_->validateLocation(nullptr));

    // Saved selections: only main text and notes, out of inlines, valid.
    struct SavedCase {
        const char* what;
        pf::Ref<VXDocumentTextRange> range;
        pf::Ref<VXDocumentTextRange> saved;
    };
    // A range that can't be saved falls back in one of two ways. A header, a floating box or an
    // invalid range becomes the zero range; a caret in the inline box steps out to the box's
    // placeholder, offset 10 here. Two rows reuse cases[0] and cases[2], so the order of the table
    // above counts.
    const SavedCase saves[] = {
        {"header", textAccessRange(textAccessHooterPart(true, 0), VXTextLocationMakePlain(1), 0), VXDocumentTextRange::zeroRange()},
        {"floating box", textAccessRange(textAccessFloatingPart(), inTextBox(0, 1), 0), VXDocumentTextRange::zeroRange()},
        {"invalid", cases[2].range, VXDocumentTextRange::zeroRange()},
        {"in the inline box", main(inTextBox(at.box, 2), 0), main(VXTextLocationMakePlain(at.box), 0)},
        {"plain", cases[0].range, cases[0].range},
    };
    for (const SavedCase& c : saves)
        EXPECT_TRUE(model_->validateSelectionRangeForSaving(c.range.get())->isEqualToDocumentTextRange(c.saved.get())) << c.what;

    // Edits at such places are refused with a reason, and change nothing.
    const QString before = allTexts();
    // No trigger bracket here: an exception would leave it before the enable and the nesting level
    // would stay at 1.
    auto attempt = [this](const pf::Ref<VXDocumentTextRange>& range) {
        model_->replaceTextInRangeWithAttributedString(range.get(), pf::AttributedString::create(QStringLiteral("x")).get());
    };
    // Offsets outside a text are std::out_of_range. The first would replace the end-of-text
    // character itself, a row has no cell 5, and 40 lies behind the 12 letters of "Floating box".
    // The two kinds of place refused after these throw pf::Exception with a reason.
    EXPECT_THROW(attempt(main(VXTextLocationMakePlain(length - 1), 1)), std::out_of_range);
    EXPECT_THROW(attempt(main(VXTextLocationMakePlain(length + 3), 0)), std::out_of_range);
    EXPECT_THROW(attempt(main(VXTextLocationMakeTableCell(at.table, 5, 0), 0)), std::out_of_range);
    EXPECT_THROW(attempt(main(VXTextLocationMakeTableCell(at.table, 0, 1), 2)), std::out_of_range);
    EXPECT_THROW(attempt(textAccessRange(textAccessFloatingPart(), inTextBox(0, 40), 0)), std::out_of_range);
    try {
        attempt(main(inComment(at.comment.location, 0), 0));
        ADD_FAILURE() << "a comment is edited through its adapter only";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), QStringLiteral("unsupported location"));
    }
    try {
        attempt(textAccessRange(textAccessHooterPart(true, 0), VXTextLocationMakePlain(0), 0));
        ADD_FAILURE() << "a header not being edited has no wrapper";
    } catch (const pf::Exception& e) {
        // The reason goes on to name the part, so its beginning alone is compared.
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("no active text wrapper for document part ")));
    }
    EXPECT_EQ(allTexts(), before);
    // Refusals have to come before anything is recorded; a step begun and then abandoned would
    // show here.
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
}

TEST_F(TextAccessTest, TypingATablesFirstFormulaTurnsOnItsFlagAndComputesIt)
{
    const TextAccessPlaces at = places();
    auto* rowGroup = pf::as<VXNewTableRowGroup>(model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, at.table, nullptr));
    // Cells "a1" "b1" / "a2" "b2" become 2, 3 / 4 and a formula.
    for (auto [group, cell, number] : {std::tuple{0, 0, "2"}, {0, 1, "3"}, {1, 0, "4"}})
        replace(textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + group, cell, 0), 2), number);
    // Numbers alone leave the flag off, so it must be the formula that turns it on below.
    EXPECT_FALSE(rowGroup->tableDefinition()->containsFormulas());

    auto formula = VXTableFormula::tableFormulatWithCode(QStringLiteral("SUM(col_all)"));
    // Two characters take in both letters of "b2" and stop in front of the end-of-text character.
    const auto formulaRange = textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + 1, 1, 0), 2);
    model_->disableTriggers();
    model_->replaceTextInRangeWithAttributedString(formulaRange.get(), formula->modelString(nullptr).get());
    model_->enableTriggers();
    // Asked through the first row's group although the formula went into the second: the rows
    // share one definition, and the flag belongs to it.
    EXPECT_TRUE(rowGroup->tableDefinition()->containsFormulas());
    // Read from the text after the edit, so that it is the row group the text holds now.
    auto* stored = pf::as<VXNewTableRowGroup>(model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, at.table + 1, nullptr));
    VXTableFormula* solved = tabletest::formulaOf(stored->cellAtIndex(1));
    ASSERT_TRUE(solved);
    // The formula stands in the second column, whose other cell holds 3. The 2 and the 4 of the
    // first column don't count.
    EXPECT_DOUBLE_EQ(solved->value(), 3);

    // Changing a number the formula reads recomputes it.
    replace(textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table, 1, 0), 1), "10");
    // The edit was in the first row, yet the formula in the second row has a new value, so one
    // edit of a cell recomputes formulas elsewhere in the table.
    EXPECT_DOUBLE_EQ(tabletest::formulaOf(stored->cellAtIndex(1))->value(), 10);
}

TEST_F(TextAccessTest, TableRowsAreReplacedWithUndoAndSelectionsInLostCellsMove)
{
    const TextAccessPlaces at = places();
    // The live main text and not a copy, so it shows each edit and undo below.
    pf::MutableAttributedString* text = model_->mainTextString();
    auto* first = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, at.table, nullptr));
    auto* second = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, at.table + 1, nullptr));

    // Whole-table ranges, and locations re-expressed from the first row group.
    auto inSecond = textAccessRange(textAccessMainPart(), VXTextLocationMakeTableInline(at.table + 1, 1), 0);
    // Asked from a location in the second row, the range still covers the table from its first row
    // group: two placeholders from at.table.
    pf::Ref<VXDocumentTextRange> table = model_->rangeOfTableAtLocation(inSecond.get());
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isPlain());
    EXPECT_EQ(table->fineRange(), pf::makeRange(at.table, 2));
    // Cell 1 of the second row group becomes cell 3 of the table, since the two cells of the first
    // row come before it: 2 + 1 = 3. The table offset moves back by one to the first row group.
    pf::Ref<VXDocumentTextRange> absolute = model_->relativeToAbsoluteTableInlineLocation(inSecond);
    EXPECT_EQ(absolute->tableOffset(), at.table);
    EXPECT_EQ(absolute->cellIndex(), 3u);
    auto inFirst = textAccessRange(textAccessMainPart(), VXTextLocationMakeTableInline(at.table, 1), 0);
    // Already expressed from the first row group, so the same object comes back and no new range
    // is made.
    EXPECT_EQ(model_->relativeToAbsoluteTableInlineLocation(inFirst).get(), inFirst.get());

    // Both rows become one row of one cell; a pane in the lost second row
    // moves to the table's start, one before the table stays.
    const VXTableRowGroupArray replacement = tabletest::makeTextTable(
        pf::Ref<VXNewTableDefinition>(first->tableDefinition()), {{"only"}});
    selectionOwner_.selection = textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + 1, 0, 1), 0);
    const QString before = allTexts();
    client_.changes.clear();
    model_->disableTriggers();
    model_->replaceTableRowsInRangeWithTableRows(table.get(), replacement);
    model_->enableTriggers();
    EXPECT_EQ(text->string().count(QChar(VXTableRowGroupCharacter)), 1);
    EXPECT_EQ(textAt(textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table, 0, 0), 0)),
              QStringLiteral("only\u0003"));
    EXPECT_TRUE(selectionOwner_.selection->isPlain());
    EXPECT_EQ(selectionOwner_.selection->fineOffset(), at.table);
    ASSERT_EQ(client_.changes.size(), 1u);
    // Two row placeholders became one, 1 - 2 = -1. Rows are counted here, not the letters in their
    // cells.
    EXPECT_EQ(client_.changes[0].second, -1);

    undoAll();
    EXPECT_EQ(allTexts(), before);
    // Compared by address: undo puts back the row groups that were taken out, not copies of them.
    EXPECT_EQ(text->attributeAtIndex(kInlineTableRowGroupKey, at.table, nullptr), first);
    EXPECT_EQ(text->attributeAtIndex(kInlineTableRowGroupKey, at.table + 1, nullptr), second);

    // Only a run of row groups can be replaced.
    EXPECT_THROW(model_->replaceTableRowsInRangeWithTableRows(
                     textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(0), 2).get(), replacement),
                 std::out_of_range);
}

TEST_F(TextAccessTest, GhostInlinesAreTheIndexMarksOfTheRange)
{
    auto mark = VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("r"), QString(), nullptr, nullptr, 0, QString(), QString());
    pf::Ref<pf::Dictionary> attributes(model_->mainTextString()->attributesAtIndex(1, nullptr));
    // The placeholder gets the attributes of the text around it plus the mark under its own key.
    // The character alone would carry no mark to find.
    auto marked = attributes->mutableCopy();
    marked->setObjectForKey(mark, kInlineIndexMarkKey);
    // Replaces nothing with nothing. Such an edit is accepted and moves no offset, so the
    // attributes read above still belong to offset 1.
    replace(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(1), 0), QString());
    model_->disableTriggers();
    model_->replaceTextInRangeWithAttributedString(
        textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(1), 0).get(),
        pf::AttributedString::create(QString(QChar(VXIndexMarkCharacter)), pf::dynamicCast<pf::Dictionary>(marked->copy())).get());
    model_->enableTriggers();

    pf::Ref<pf::Array> ghosts =
        model_->ghostInlineLocationsForDocumentTextRange(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(0), 6).get());
    ASSERT_TRUE(ghosts);
    // The range runs over offsets 0 to 5 and the mark stands at 1.
    ASSERT_EQ(ghosts->count(), 1u);
    auto* ghost = pf::as<VXDocumentTextRange>(ghosts->objectAtIndex(0));
    EXPECT_EQ(ghost->inlineType(), kILT_IndexMark);
    EXPECT_EQ(ghost->rootOffset(), 1u);
    // Offsets 2 to 4 lie behind the mark. Without marks in the range the answer is null, not an
    // empty array, so callers have to check it before counting.
    EXPECT_FALSE(model_->ghostInlineLocationsForDocumentTextRange(
        textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(2), 3).get()));
}

// Random edits of random parts, with changes tracked or not, each in its own
// bracket and now and then its own undo step; undoing everything gives back
// the document as it was built and saves the same package byte for byte,
// redoing everything gives back the edited one.
TEST_F(TextAccessTest, RandomEditsOfEveryPartUndoToTheOriginalDocument)
{
    // KindCount has to stay last, as it is the number of kinds that pick draws from. A new kind
    // goes in front of it and needs its own case below, or its steps do nothing.
    enum Kind { Main, Note, Cell, InlineBox, FloatingBox, Header, Footer, Comment, Rows, KindCount };
    const pf::Ref<VXChangeAuthor> author = changestest::author(QStringLiteral("Omar"), 1, 2);
    for (bool tracking : {false, true}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (tracking ? " tracked" : " untracked"));
            model_ = newDocument();
            // The static still names the undo manager of the model before. Without this line, note
            // edits would be recorded there and undoAll on this model would miss them.
            UndoableTestNote::undoManagerForNotes = model_->undoManager();
            const QByteArray savedBefore = documentPackageBytes(model_.get());
            ASSERT_FALSE(savedBefore.isEmpty());
            // The seed alone drives the walk, so a failing seed named in the trace can be run
            // again with the same edits.
            std::mt19937 random(seed);
            // Gives a number from 0 to n - 1, and 0 for an empty choice, which also keeps the
            // remainder from dividing by zero.
            auto pick = [&random](uint64_t n) { return n ? uint64_t(random() % n) : 0; };
            // Rises with each tracked change, so the time stamps differ from one another and are
            // the same in each run.
            double clock = 1.0e8;
            // What replaces a range: new letters, and with tracking the old
            // text kept as a deletion before them.
            auto replacementFor = [&](const pf::AttributedString* in, pf::Range range) {
                pf::Ref<pf::Dictionary> attributes(in->attributesAtIndex(range.location, nullptr));
                QString letters;
                // From 0 to 3 letters, so some untracked steps delete without inserting, and some
                // with an empty range change nothing.
                for (uint64_t n = pick(4); n > 0; --n)
                    letters += QChar(char16_t(u'a' + pick(26)));
                auto result = pf::MutableAttributedString::create();
                if (tracking) {
                    // With tracking the old text stays and is marked as deleted. Replacing "Int"
                    // with "ab" gives "Intab", the first three letters as a deletion and the last
                    // two as an insertion, so tracked texts don't get shorter.
                    pf::Ref<pf::MutableAttributedString> old = in->attributedSubstringFromRange(range)->mutableCopy();
                    // An empty range has no characters that could carry the mark.
                    if (old->length())
                        old->addAttributeValueRange(
                            kCharacterDeletionKey,
                            VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                VXCharacterInsertionDeletionTypeDeletion, true, author.get(), ++clock),
                            pf::makeRange(0, old->length()));
                    result->appendAttributedString(old.get());
                }
                auto inserted = pf::MutableAttributedString::create(letters, attributes);
                if (tracking && inserted->length())
                    inserted->addAttributeValueRange(kCharacterInsertionKey,
                                                     VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                                         VXCharacterInsertionDeletionTypeInsertion, false, author.get(), ++clock),
                                                     pf::makeRange(0, inserted->length()));
                result->appendAttributedString(inserted.get());
                return result;
            };
            // A random range of the text at `where`, never the end-of-text
            // character, within the first `limit` characters when given.
            auto replaceRandomly = [&](const pf::Ref<VXDocumentTextRange>& where, uint64_t limit = pf::NotFound) {
                pf::Ref<pf::AttributedString> in = model_->attributedStringAtRange(where.get());
                ASSERT_TRUE(in);
                // length - 1 is the offset of the end-of-text character, so end is the last place
                // where letters may go in. With end 9 and start 7 the length is drawn from 0 to 2;
                // with start 9 it is 0, a plain insertion.
                const uint64_t end = std::min<uint64_t>(in->length() - 1, limit);
                const uint64_t start = pick(end + 1);
                const pf::Range range = pf::makeRange(start, pick(std::min<uint64_t>(end - start, 4) + 1));
                // Keeps the part and the way into the inline or cell, and sets just the innermost
                // offset and length.
                auto target = where->documentTextRangeBySettingFineRange(range);
                // A start on the end-of-text character goes through whatever validateLocation
                // says. The length is 0 there, so the character itself is not touched.
                ASSERT_TRUE(model_->validateLocation(target.get()) || start == in->length() - 1);
                model_->replaceTextInRangeWithAttributedString(target.get(), replacementFor(in.get(), range).get());
            };

            for (int step = 0; step < 30; ++step) {
                // Found again for each step, because an edit of the words before the note moves
                // everything behind them.
                const TextAccessPlaces at = places();
                // A failed ASSERT in replaceRandomly leaves the lambda and not the test, so the
                // enable at the end of the step still closes this bracket.
                model_->disableTriggers();
                switch (Kind(pick(KindCount))) {
                case Main:
                    // Only the text before the note, so that every object
                    // stays where the other kinds find it.
                    replaceRandomly(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(0), 0), at.note);
                    break;
                case Note:
                    replaceRandomly(textAccessRange(notePart(), VXTextLocationMakePlain(0), 0));
                    break;
                case Cell:
                    replaceRandomly(textAccessRange(textAccessMainPart(),
                                                    VXTextLocationMakeTableCell(at.table + pick(2), pick(2), 0), 0));
                    break;
                case InlineBox:
                    replaceRandomly(textAccessRange(textAccessMainPart(), inTextBox(at.box, 0), 0));
                    break;
                case FloatingBox:
                    replaceRandomly(textAccessRange(textAccessFloatingPart(), inTextBox(0, 0), 0));
                    break;
                case Header:
                case Footer: {
                    const bool header = pick(2) == 0 ? true : false;
                    // The second range has a header but no footer, so a footer edit stays with the
                    // range at 0.
                    const uint64_t rangeStart = header && pick(2) ? at.secondPage : 0;
                    // A header or footer is edited through a wrapper asked for by its part, since
                    // replaceTextInRangeWithAttributedString throws while the part is not being
                    // edited.
                    pf::Ref<VXString> wrapper =
                        model_->textWrapperForDocumentPartUnsafeTemp(textAccessHooterPart(header, rangeStart).get(), true);
                    ASSERT_TRUE(wrapper);
                    // The position is at most length - 1, in front of the end-of-text character.
                    // The step number in the letters tells one edit from another when two states
                    // are compared.
                    typeInto(wrapper.get(), QStringLiteral("h%1").arg(step), pick(wrapper->length()));
                    break;
                }
                case Comment: {
                    // The order counts: the wrapper is there once the override is set, typing goes
                    // into it, and the changes have to be applied before the override is cleared.
                    model_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(
                        textAccessRange(textAccessMainPart(), inComment(at.comment.location, 0), 0).get(), nullptr);
                    ASSERT_TRUE(model_->annotationOverrideTextWrapper());
                    typeInto(model_->annotationOverrideTextWrapper(), QStringLiteral("c%1").arg(step),
                             pick(model_->annotationOverrideTextWrapper()->length()));
                    EXPECT_TRUE(model_->applyAnnotationOverrideChanges());
                    model_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(nullptr, nullptr);
                    break;
                }
                case Rows: {
                    const uint64_t offset = at.table + pick(2);
                    auto* rowGroup = pf::as<VXNewTableRowGroup>(
                        model_->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
                    // Changed as a copy and then put in through the model. Writing into the row
                    // group that the text holds would alter the object that undo has to bring
                    // back.
                    pf::Ref<VXNewTableRowGroup> changed = rowGroup->copyGroup();
                    changed->cellAtIndex(pick(2))->contents()->replaceCharactersInRangeWithString(pf::makeRange(0, 0),
                                                                                                 QStringLiteral("r"));
                    // One row group for one, so the table keeps its two placeholders and the other
                    // kinds still find their cells.
                    model_->replaceTableRowsInRangeWithTableRows(
                        textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(offset), 1).get(), {changed});
                    break;
                }
                default:
                    break;
                }
                model_->enableTriggers();
                // About one step in three ends the undo group, so the undo steps hold varying
                // numbers of edits.
                if (pick(3) == 0)
                    model_->undoManager()->closeAllOpenGroups();
            }
            const QString edited = allTexts();
            // allTexts reads whatever model_ holds, so the untouched document takes its place for
            // a moment. These references keep both models alive during the exchange.
            const pf::Ref<VXTarsinDocumentModel> editedModel = model_;
            const pf::Ref<VXTarsinDocumentModel> untouched = newDocument();
            model_ = untouched;
            const QString originalTexts = allTexts();
            model_ = editedModel;
            // Makes sure that the walk changed something, in the texts and in the saved package;
            // if not, equality after the undo would prove nothing.
            EXPECT_NE(edited, originalTexts);
            EXPECT_NE(documentPackageBytes(model_.get()), savedBefore);

            undoAll();
            // This compares the main text with its attributes, the next check the characters of
            // each part. Together they cover what either would miss.
            EXPECT_TRUE(mainTextsDeeplyEqual(model_->mainTextString(), untouched->mainTextString()));
            EXPECT_EQ(allTexts(), originalTexts);
            // Saved, the undone document is what it saved before the edits
            // byte for byte.
            EXPECT_EQ(documentPackageBytes(model_.get()), savedBefore);
            redoAll();
            EXPECT_EQ(allTexts(), edited);
        }
    }
}

TEST_F(TextAccessTest, OneOffEditsReachEveryPartAndUndoInOneStep)
{
    const TextAccessPlaces at = places();
    struct Case {
        const char* what;
        pf::Ref<VXDocumentTextRange> location;
        // Where the result is read after the edit. It differs from location for the floating box
        // alone, which is edited at a plain location but read through its text box.
        pf::Ref<VXDocumentTextRange> readBack;
        QString after;
    };
    const auto footer = textAccessRange(textAccessHooterPart(false, 0), VXTextLocationMakePlain(0), 0);
    const auto floating = textAccessRange(textAccessFloatingPart(), inTextBox(0, 0), 0);
    const auto cell = textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(at.table + 1, 0, 0), 0);
    const auto box = textAccessRange(textAccessMainPart(), inTextBox(at.box, 0), 0);
    const auto note = textAccessRange(notePart(), VXTextLocationMakePlain(0), 0);
    const Case cases[] = {
        {"main text", textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(0), 0),
         textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(0), 0), QStringLiteral("QIntro")},
        {"note", note, note, QStringLiteral("QNote text\u0003")},
        {"cell, edited as shown", cell, cell, QStringLiteral("Qa2\u0003")},
        {"inline text box", box, box, QStringLiteral("QInline box\u0003")},
        {"floating text box at a plain location", textAccessRange(textAccessFloatingPart(), VXTextLocationMakePlain(0), 0),
         floating, QStringLiteral("QFloating box\u0003")},
        {"footer not being edited", footer, footer, QStringLiteral("QFoot one\u0003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = allTexts();
        model_->disableTriggers();
        int calls = 0;
        // The callback gets a wrapper for the text at the location and writes at offsets of that
        // text, whichever part it belongs to. It has run by the time the call returns, so it can
        // hold the local counter by reference.
        model_->wrapChangesToOneOffVXStringAroundTextLocation(
            [&calls](VXString* text) {
                ++calls;
                typeInto(text, QStringLiteral("Q"), 0);
            },
            c.location.get());
        model_->enableTriggers();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(textAt(c.readBack).startsWith(c.after)) << textAt(c.readBack).toStdString();

        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undo();
        EXPECT_EQ(allTexts(), before);
        // A single undo has to take back the whole edit. A step left over, such as one for writing
        // the text back into its part, would show here.
        EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
    }
    // Several changes of a copy go back together, still as one step.
    const QString before = allTexts();
    model_->wrapChangesToOneOffVXStringAroundTextLocation(
        [](VXString* text) {
            // The second offset counts in the text as the first insertion left it: "a2" becomes
            // "Xa2", and Y at 3 gives "Xa2Y".
            typeInto(text, QStringLiteral("X"), 0);
            typeInto(text, QStringLiteral("Y"), 3);
        },
        cell.get());
    EXPECT_EQ(textAt(cell), QStringLiteral("Xa2Y\u0003"));
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_EQ(allTexts(), before);
}

TEST_F(TextAccessTest, OneOffEditsOfCommentsNeedTheAdapterAndOtherInlinesAreSkipped)
{
    const TextAccessPlaces at = places();
    const auto comment = textAccessRange(textAccessMainPart(), inComment(at.comment.location, 0), 0);
    int calls = 0;
    auto typeQ = [&calls](VXString* text) {
        ++calls;
        typeInto(text, QStringLiteral("Q"), 0);
    };
    // With no override set, a comment is passed over without an exception, and the callback does
    // not run. A caller can't take it for granted that its changes were made.
    model_->wrapChangesToOneOffVXStringAroundTextLocation(typeQ, comment.get());
    EXPECT_EQ(calls, 0);

    model_->setAnnotationOverrideWithDocumentTextRangeCachedAdaptor(comment.get(), nullptr);
    ASSERT_TRUE(model_->annotationOverride());
    // With the override in place the location comes from the override itself and not from the
    // range used to set it.
    model_->wrapChangesToOneOffVXStringAroundTextLocation(
        typeQ, model_->annotationOverride()->locationByMakingAnnotationWithID(kTextAccessCommentID).get());
    EXPECT_EQ(calls, 1);
    auto* stored = pf::as<VXAnnotation>(
        annotationWithID(model_->mainTextString()->attributesAtIndex(at.comment.location, nullptr), kTextAccessCommentID));
    ASSERT_TRUE(stored);
    // The text is already in the annotation that the main text holds; the test did not call
    // applyAnnotationOverrideChanges for it.
    EXPECT_EQ(stored->content()->string(), QStringLiteral("QComment\u0003"));

    // Starts after the comment calls, so the two lines expected below belong to the two calls that
    // follow: an autotitle location, and a note that is not in the text.
    LogCapture log;
    model_->wrapChangesToOneOffVXStringAroundTextLocation(
        typeQ, textAccessRange(textAccessMainPart(), VXTextLocationMakeAutotitle(2, 0), 0).get());
    model_->wrapChangesToOneOffVXStringAroundTextLocation(
        typeQ, textAccessRange(VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(123456, VXTextLocationMakePlain(0))),
                               VXTextLocationMakePlain(0), 0)
                   .get());
    EXPECT_EQ(calls, 1);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    // The beginning is matched letter for letter; the location named after it differs between the
    // two lines.
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral(
            "(E) -[VXTarsinDocumentModel wrapChangesToOneOffVXString:aroundTextLocation:] unable to supply parent wrappter for location ")))
            << line.toStdString();
}

TEST_F(TextAccessTest, FloatingElementsComeAndGoAsTheirPageRangesAttribute)
{
    const uint64_t secondPage = places().secondPage;
    const pf::MutableAttributedString* text = model_->mainTextString();
    // Reads the live text, so it follows each edit. Null means that the page range around the
    // offset holds no floating element.
    auto containerAt = [text](uint64_t offset) {
        return pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, offset, nullptr));
    };
    auto box = VXTextBox::initWithTextFrameSize(structurestest::paragraphText("Added").get(), pf::Size{10, 10});
    auto element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, "f2", 0, pf::Point{});

    model_->doAddFloatingElementPageRangeStartLengthChangeClient(element, 0, nullptr);
    // The first and the last character of the first range: the container is an attribute over the
    // whole range, so both have to show the new element next to the one already there.
    for (uint64_t offset : {uint64_t(0), secondPage - 1}) {
        ASSERT_TRUE(containerAt(offset));
        EXPECT_TRUE(containerAt(offset)->floatingElementWithIdentification("f1"));
        EXPECT_TRUE(containerAt(offset)->floatingElementWithIdentification("f2"));
    }
    EXPECT_FALSE(containerAt(secondPage));
    // The same element goes onto the second range too. Elements are looked up by page range and
    // identification together, which is why the deletions below name both.
    model_->doAddFloatingElementPageRangeStartLengthChangeClient(element, secondPage, nullptr);
    ASSERT_TRUE(containerAt(secondPage));
    EXPECT_TRUE(containerAt(text->length() - 1)->floatingElementWithIdentification("f2"));

    // The last element of a range takes the attribute with it.
    model_->deleteFloatingElementWithIdentificationPageRangeStart("f2", secondPage);
    EXPECT_FALSE(containerAt(secondPage));
    // The first range held two elements, so its attribute goes with the second of these deletions.
    model_->deleteFloatingElementWithIdentificationPageRangeStart("f2", 0);
    model_->deleteFloatingElementWithIdentificationPageRangeStart("f1", 0);
    for (uint64_t offset = 0; offset < text->length(); ++offset)
        EXPECT_FALSE(containerAt(offset)) << offset;
    // The text's length is one past its last character, so no page range starts there and the call
    // has to refuse it.
    EXPECT_THROW(model_->doAddFloatingElementPageRangeStartLengthChangeClient(element, text->length(), nullptr),
                 std::out_of_range);

    undoAll();
    EXPECT_TRUE(mainTextsDeeplyEqual(text, newDocument()->mainTextString()));
}

TEST_F(TextAccessTest, ObjectsMoveBetweenPageAndTextWithTheSelectionsInTheirTexts)
{
    const TextAccessPlaces at = places();
    const pf::MutableAttributedString* text = model_->mainTextString();
    auto* floating = pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, 0, nullptr))
                         ->floatingElementWithIdentification(kTextAccessFloatingID);
    // Holds on to the box while it is off the page and not yet known to be in the text. The check
    // for the same object further down relies on it as well.
    pf::Ref<VXGraphicObject> floatingBox(floating->graphicObject());
    const auto floatingLocation = textAccessRange(textAccessFloatingPart(), VXTextLocationMakePlain(0), 0);

    // A target inside an inline is refused, and nothing changes.
    const QString before = allTexts();
    // Text boxes don't nest here: the answer is empty, and no exception is thrown.
    EXPECT_FALSE(model_->convertFloatingElementInLocationToInlineElementAtLocation(
        floatingLocation.get(), floatingBox, textAccessRange(textAccessMainPart(), inTextBox(at.box, 0), 0).get()));
    EXPECT_EQ(allTexts(), before);

    // The page's only floating box goes into the text at offset 1; the pane
    // editing its text stays at the same place of that text.
    selectionOwner_.selection = textAccessRange(textAccessFloatingPart(), inTextBox(0, 2), 3);
    pf::Ref<VXDocumentTextRange> placed = model_->convertFloatingElementInLocationToInlineElementAtLocation(
        floatingLocation.get(), floatingBox, textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(1), 0).get());
    ASSERT_TRUE(placed);
    // The expected kind follows the box's own wrap setting, so the check holds whichever way the
    // box is set up.
    EXPECT_EQ(placed->inlineType(), floatingBox->wrapAroundType()->value() != 0 ? kILT_WrappableInline : kILT_InlineElement);
    EXPECT_EQ(text->characterAtIndex(1), QChar(VXInlineElementCharacter));
    EXPECT_EQ(text->attributeAtIndex(kInlineElementObjectKey, 1, nullptr), floatingBox.get());
    // The element was the last one of its page range, so the attribute has to be gone from each
    // character.
    for (uint64_t offset = 0; offset < text->length(); ++offset)
        EXPECT_FALSE(text->attributeAtIndex(kFloatingElementsKey, offset, nullptr)) << offset;
    ASSERT_TRUE(selectionOwner_.selection->documentPart()->isMainColumn()) << selectionOwner_.selection->description().toStdString();
    EXPECT_EQ(selectionOwner_.selection->inlineType(), kILT_TextBox);
    // Stepping out of the inline gives the placeholder's offset in the main text, while fineRange
    // stays inside the box's text. The move changes the first and must leave the second alone.
    EXPECT_EQ(selectionOwner_.selection->locationBySteppingOutOfInline()->fineOffset(), 1u);
    EXPECT_EQ(selectionOwner_.selection->fineRange(), pf::makeRange(2, 3));
    EXPECT_EQ(textAt(selectionOwner_.selection), QStringLiteral("Floating box\u0003"));

    // The other inline box (one further on now) leaves the text for the
    // second page range; a pane in the first box's text stays where it is.
    const uint64_t length = text->length();
    // The placeholder put in at offset 1 pushed this box from 10 to 11.
    const uint64_t box = at.box + 1;
    selectionOwner_.otherSelection = selectionOwner_.selection;
    selectionOwner_.selection = textAccessRange(textAccessMainPart(), inTextBox(box, 1), 2);
    // Made around the graphic object that the text holds, so the box itself moves to the page and
    // not a copy of it.
    auto element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        pf::Ref<VXGraphicObject>(pf::as<VXGraphicObject>(text->attributeAtIndex(kInlineElementObjectKey, box, nullptr))),
        "f3", 0, pf::Point{});
    // places() is asked again because the first move pushed the second range from 36 to 37. The
    // part names an element that is not on the page yet.
    const auto target = textAccessRange(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(places().secondPage, "f3"),
        VXTextLocationMakePlain(0), 0);
    pf::Ref<VXDocumentTextRange> lifted = model_->convertInlineElementInLocationToFloatingElementAtLocation(
        textAccessRange(textAccessMainPart(), VXTextLocationMakeByMakingInline(kILT_InlineElement, 0, VXTextLocationMakePlain(box)), 0)
            .get(),
        element, target.get());
    ASSERT_TRUE(lifted);
    EXPECT_EQ(text->length(), length - 1);
    // The placeholder that remains is that of the box which used to float; the lifted box has
    // taken its own with it.
    EXPECT_EQ(text->string().count(QChar(VXInlineElementCharacter)), 1);
    auto* container = pf::as<VXFloatingElementsContainer>(text->attributeAtIndex(kFloatingElementsKey, text->length() - 1, nullptr));
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->floatingElementWithIdentification("f3"));
    // The pane follows the box out of the text: its part is now the floating element, with the
    // same range in the box's text.
    EXPECT_EQ(selectionOwner_.selection->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(selectionOwner_.selection->fineRange(), pf::makeRange(1, 2));
    EXPECT_EQ(textAt(selectionOwner_.selection), QStringLiteral("Inline box\u0003"));
    EXPECT_EQ(textAt(selectionOwner_.otherSelection), QStringLiteral("Floating box\u0003"));
    // This box stands at 1, ahead of the one that left from 11, so its offset does not change.
    EXPECT_EQ(selectionOwner_.otherSelection->locationBySteppingOutOfInline()->fineOffset(), 1u);
    EXPECT_EQ(selectionOwner_.otherSelection->fineRange(), pf::makeRange(2, 3));

    undoAll();
    EXPECT_TRUE(mainTextsDeeplyEqual(text, newDocument()->mainTextString()));
}

// Marks of a record in the main text, a note and a cell are each listed
// under the page that shows them (a note's under its placeholder's page, a
// cell's under its table's); marks of other records are not.
TEST_F(TextAccessTest, IndexRecordReferencesListEveryMarkOfTheRecordWithItsPage)
{
    auto markOf = [](const char* record) {
        return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
            QString::fromLatin1(record), QString(), VXIndexMarkType::indexMarkTypeWithValue(1),
            VXIndexMarkScope::indexMarkScopeWithValue(1), 3, QString(), QString());
    };
    // Puts the mark in as a placeholder with the attributes of its surroundings. The text and the
    // offset come from the range, so the same steps work in the main text, a note and a cell.
    auto insertMark = [&](const pf::Ref<VXDocumentTextRange>& at, const char* record) {
        pf::Ref<pf::AttributedString> text = model_->attributedStringAtRange(at.get());
        ASSERT_TRUE(text) << at->description().toStdString();
        auto attributes = pf::Ref<pf::Dictionary>(text->attributesAtIndex(at->fineOffset(), nullptr))->mutableCopy();
        attributes->setObjectForKey(markOf(record), kInlineIndexMarkKey);
        model_->disableTriggers();
        model_->replaceTextInRangeWithAttributedString(
            at.get(), pf::AttributedString::create(QString(QChar(VXIndexMarkCharacter)), pf::dynamicCast<pf::Dictionary>(attributes->copy())).get());
        model_->enableTriggers();
    };
    // Back to front, so that the places found first stay where they are.
    insertMark(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(places().secondPage + 2), 0), "r");
    insertMark(textAccessRange(textAccessMainPart(), VXTextLocationMakeTableCell(places().table, 1, 1), 0), "r");
    insertMark(textAccessRange(notePart(), VXTextLocationMakePlain(2), 0), "r");
    insertMark(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(3), 0), "other");
    insertMark(textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(1), 0), "r");

    // Taken after the insertions: the two marks in front of the table moved it from 28 to 30 and
    // the second range from 36 to 38. Marks inside the note and the cell leave main-text offsets
    // alone.
    const TextAccessPlaces at = places();
    pf::MutableArray* pages = model_->plannedPages();
    ASSERT_TRUE(pages);
    // No flow makes pages here, so three are added by hand. The first ends in front of the table
    // and holds the note's placeholder, the second runs from the table to the separator, and the
    // third takes the rest. They meet without gaps.
    pages->addObject(pf::make<pagerangetest::TestPlannedPage>(0, 0, at.table, 1));
    pages->addObject(pf::make<pagerangetest::TestPlannedPage>(1, at.table, at.secondPage - at.table, 1));
    pages->addObject(pf::make<pagerangetest::TestPlannedPage>(2, at.secondPage, model_->mainTextString()->length() - at.secondPage, 1));

    pf::Ref<pf::Array> references =
        model_->indexRecordReferencesForIndexRecord(VXSoupModelObject::initWithSoupIDSoupKey(1, QStringLiteral("r")).get());
    ASSERT_EQ(references->count(), 4u);
    // In the order of the text: the mark at 1, the note's, the cell's and the one in the second
    // range. The page index counts from 0 and the page number from 1.
    const std::vector<std::pair<uint64_t, QString>> expected{{0, "1"}, {0, "1"}, {1, "2"}, {2, "3"}};
    for (uint64_t i = 0; i < references->count(); ++i) {
        auto* reference = pf::as<VXIndexRecordReference>(references->objectAtIndex(i));
        SCOPED_TRACE(testing::Message() << "reference " << i);
        EXPECT_EQ(reference->pageIndex(), expected[i].first);
        EXPECT_EQ(reference->pageNumberString(), expected[i].second);
        EXPECT_EQ(reference->type(), VXIndexMarkType::indexMarkTypeWithValue(1));
        EXPECT_EQ(reference->scopeSize(), 3u);
        EXPECT_NE(reference->documentTextLocation()->inlineType(), kILT_IndexMark) << "the location is out of the mark";
    }
    // The note's reference keeps its place in the note, although its page was found through the
    // placeholder in the main text.
    EXPECT_TRUE(pf::as<VXIndexRecordReference>(references->objectAtIndex(1))->documentTextLocation()->documentPart()->isNoteType());
    // A record without marks gives an empty array, not null.
    EXPECT_EQ(model_->indexRecordReferencesForIndexRecord(
                      VXSoupModelObject::initWithSoupIDSoupKey(2, QStringLiteral("none")).get())->count(), 0u);
}

// Replacing over the whole document starts in the main text: a selection in
// a header or footer goes to the start of its page.
TEST_F(TextAccessTest, ReplaceAllMovesAHeaderSelectionToTheStartOfItsPage)
{
    const TextAccessPlaces at = places();
    // One page for each page-style range, so the start of a page and the start of its range are
    // the same offset here.
    model_->plannedPages()->addObject(pf::make<pagerangetest::TestPlannedPage>(0, 0, at.secondPage, 1));
    model_->plannedPages()->addObject(
        pf::make<pagerangetest::TestPlannedPage>(1, at.secondPage, model_->mainTextString()->length() - at.secondPage, 1));
    struct Case {
        pf::Ref<VXDocumentTextRange> selection;
        uint64_t expected;   // NotFound: left alone
    };
    // The header belongs to page 1, which starts at 36, and the footer to page 0, which starts at
    // 0. The last selection is in the main text already.
    const Case cases[] = {
        {textAccessRange(VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, kTextAccessOddPages, at.secondPage),
                         VXTextLocationMakePlain(2), 1),
         at.secondPage},
        {textAccessRange(textAccessHooterPart(false, 0), VXTextLocationMakePlain(1), 0), 0},
        {textAccessRange(textAccessMainPart(), VXTextLocationMakePlain(4), 2), pf::NotFound},
    };
    for (const Case& c : cases) {
        selectionOwner_.selection = c.selection;
        // The fixture's owner changes its selection through transforms from the model, so a moved
        // selection also shows that the model went through the owner.
        model_->ensureSelectionForReplaceAll();
        if (c.expected == pf::NotFound) {
            EXPECT_EQ(selectionOwner_.selection, c.selection);
            continue;
        }
        EXPECT_TRUE(selectionOwner_.selection->documentPart()->isMainColumn());
        // The result is a caret: the header selection held one character, but the length is 0
        // afterwards.
        EXPECT_EQ(selectionOwner_.selection->fineRange(), pf::makeRange(c.expected, 0));
    }
}

// A header's revisions are listed once, for the first page that shows the
// header; on any other page (or before a flow) the header lists nothing.
TEST_F(TextAccessTest, HeaderRevisionsAreListedOnTheFirstPageShowingTheHeader)
{
    // The first range's header, with "Top" inserted by a reviewer.
    auto headerText = structurestest::paragraphText("Top header")->mutableCopy();
    headerText->addAttributeValueRange(kCharacterInsertionKey,
                                       VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                           VXCharacterInsertionDeletionTypeInsertion, false,
                                           changestest::author(QStringLiteral("Omar"), 1, 2).get(), 9.0e8),
                                       pf::makeRange(0, 3));
    // Set on the live text over the whole first range, in place of "Head one". It goes past the
    // model's edit methods, which is enough for a test that undoes nothing.
    model_->mainTextString()->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(kTextAccessOddPages, true),
                                                     pf::dynamicCast<pf::AttributedString>(headerText->copy()),
                                                     pf::makeRange(0, places().secondPage));
    // Seven characters from the start take in the inserted "Top", which is all that there is to
    // list.
    const auto wholeHeader = textAccessRange(textAccessHooterPart(true, 0), VXTextLocationMakePlain(0), 7);
    EXPECT_TRUE(model_->collectAnnotationLocationsForDocumentTextRange(wholeHeader.get()).empty()) << "no pages yet";

    // The local reference stays valid after the page is added, so its flag can be changed while
    // the model already holds the page.
    auto page = pf::make<pagerangetest::TestPlannedPage>(0, 0, places().secondPage, 1);
    model_->plannedPages()->addObject(page);
    EXPECT_TRUE(model_->collectAnnotationLocationsForDocumentTextRange(wholeHeader.get()).empty()) << "not its first page";
    // The flag is the one thing that differs between the two calls; the header, the range and the
    // pages are the same.
    page->firstShowingHooter = true;
    const auto locations = model_->collectAnnotationLocationsForDocumentTextRange(wholeHeader.get());
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0]->revisionType(), 0);
}
