// The annotation adapter: the comment's content handed out in the editing
// styles, written back without them as the same comment over the same
// range, immediate and deferred mode, undo, and comments that are gone.

#include "document/tests/AdaptorTestSupport.h"
#include "document/tests/DocumentTestSupport.h"

#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "document/adaptors/VXAnnotationAdapter.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

using adaptortest::AdaptorUndo;
using adaptortest::mainTextsDeeplyEqual;
using adaptortest::typeInto;
using structurestest::paragraphText;

namespace {

// Checks an adapter that hands out a comment's content as an editable text wrapper and stores the
// edited result back into the main text. The fixture builds a main text holding one comment, and
// the tests create an adapter for it, type into its wrapper, then compare the main text with a
// copy taken before the edit. In deferred mode nothing reaches the main text until applyChanges is
// called; in immediate mode the end of the outermost modification writes. Comments are matched by
// annotation ID, but the tests also compare pointers, because a write stores a new comment object
// under the old ID. The wrapper, the main text and the delegate's counter are the state that the
// steps of a test share.
class AnnotationTestDelegate : public VXAnnotationAdapterDelegate {
public:
    void annotationAdapterDidChange(VXAnnotationAdapter*) override { ++notices; }
    // Counts notices so that a test can tell one per outermost modification from one per edit.
    int notices = 0;
};

// "Some commented words": the comment covers "commented" (5 to 14).
constexpr pf::Range kCommentedRange{5, 9};

// A list paragraph and a plain one; "Note" in the second variation.
pf::Ref<pf::AttributedString> annotationContent()
{
    // "Point one" and its paragraph mark take offsets 0 to 9, so the second paragraph starts at
    // 10, and "Note" covers 10 to 13. The ranges below depend on these positions; changing the
    // text means recomputing them.
    pf::Ref<pf::MutableAttributedString> content = paragraphText(QStringLiteral("Point one\rNote text"))->mutableCopy();
    content->addAttributeValueRange(kListLevel, pf::num(1), pf::makeRange(0, 10));
    content->addAttributeValueRange(kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle()), pf::makeRange(0, 10));
    // The variation is the one character attribute that must survive the round trip, while the
    // character style laid over the same letters is removed again on writing.
    content->addAttributeValueRange(kCharacterStyleVariationKey,
                                    pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(1)),
                                    pf::makeRange(10, 4));
    return pf::dynamicCast<pf::AttributedString>(content->copy());
}

// Returns a borrowed pointer, null where no comment with this ID covers the offset. Callers
// compare it by identity to tell the original comment object from a rewritten one.
VXAnnotation* annotationAt(const VXString* text, uint64_t offset, uint64_t annotationID)
{
    return pf::as<VXAnnotation>(annotationWithID(text->attributesAtIndex(offset), annotationID));
}

class AnnotationAdapterTest : public DocumentTest {
protected:
    // The text is built twice. The comment is added to a fixture that has no undo manager, and
    // main_ is then made from a copy of the result with undo_ attached. Adding the comment is
    // therefore no undoable step, and the first undoStep in a test takes back the test's own edit.
    // original_ doubles as the reference for the unchanged text.
    AnnotationAdapterTest()
    {
        auto fixture = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(
            paragraphText(QStringLiteral("Some commented words")).get(), nullptr, true, false);
        addAnnotationToRange(fixture.get(), comment_.get(), kCommentedRange);
        original_ = pf::dynamicCast<pf::AttributedString>(fixture->attributedString()->copy());
        main_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(original_.get(), undo_.get(), true, false);
    }

    // The range is fixed to the commented words, so only the ID decides whether an adapter comes
    // back; with an ID that the range does not hold the result is null.
    pf::Ref<VXAnnotationAdapter> adapterFor(uint64_t annotationID)
    {
        return VXAnnotationAdapter::initWithDocumentPartWrapperAnnotationDocumentTextRangeAnnotationIDUndoManagerDelegate(
            main_.get(), VXDocumentTextRange::plainRange(kCommentedRange), annotationID, undo_.get(), &delegate_);
    }

    // Declared ahead of main_, which receives a pointer to it, so that it is destroyed after
    // main_.
    AdaptorUndo undo_;
    pf::Ref<VXChangeAuthor> author_ = changestest::author(QStringLiteral("Rahel"), 3, 4);
    // Uses author_ in its initializer and therefore has to stay declared after it, as members are
    // initialized in declaration order.
    pf::Ref<VXAnnotation> comment_ = VXAnnotation::initWithAuthorTimeStampContent(author_, 8.0e8, annotationContent().get());
    pf::Ref<pf::AttributedString> original_;
    pf::Ref<VXString> main_;
    AnnotationTestDelegate delegate_;
};

} // namespace

TEST_F(AnnotationAdapterTest, TheEditedContentReplacesTheCommentsWithoutItsEditingStyles)
{
    pf::Ref<VXAnnotationAdapter> adapter = adapterFor(comment_->annotationID());
    ASSERT_TRUE(adapter);
    // Until something is written, the adapter answers with the very object stored in the text, not
    // with an equal copy.
    EXPECT_EQ(adapter->originalAnnotation(), comment_.get());

    // The editor sees the content in the comment styles.
    VXString* wrapper = adapter->textWrapper();
    EXPECT_EQ(wrapper->getString(), QStringLiteral("Point one\rNote text\u0003"));
    // One offset for each kind of place: 0 in the list paragraph, 12 inside "Note" with its
    // variation, and 19 on the end-of-text character, which the content passed in did not have.
    for (uint64_t offset : {0u, 12u, 19u}) {
        pf::Dictionary* shown = wrapper->attributesAtIndex(offset);
        EXPECT_EQ(shown->objectForKey(kCharacterStyleKey), VXCharacterStyle::annotationCharacterStyle()) << offset;
        EXPECT_EQ(shown->objectForKey(xml_paragraph_style), VXParagraphStyle::annotationParagraphStyle()) << offset;
    }
    EXPECT_EQ(wrapper->attributesAtIndex(0)->objectForKey(kListStyleKey), VXListStyle::annotationListStyle());

    // Offset 10 is the start of the second paragraph, so the seven typed characters push "Note"
    // from 10 to 17.
    typeInto(wrapper, QStringLiteral("Edited "), 10);
    EXPECT_EQ(delegate_.notices, 1);
    // Deferred: the text keeps the old comment until the write-back.
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    // The first call has a pending edit and reports true; the second finds nothing left to write
    // and reports false.
    ASSERT_TRUE(adapter->applyChanges());
    EXPECT_FALSE(adapter->applyChanges());

    // Walks the whole text to show that the new comment covers exactly offsets 5 to 13: none leaks
    // to the neighbouring words and no commented character is left with the old object.
    for (uint64_t offset = 0; offset < main_->length(); ++offset) {
        VXAnnotation* stored = annotationAt(main_.get(), offset, comment_->annotationID());
        if (offset < kCommentedRange.location || offset >= pf::maxRange(kCommentedRange)) {
            EXPECT_FALSE(stored) << offset;
            continue;
        }
        ASSERT_TRUE(stored) << offset;
        // A write makes a new object with the same ID, author and time stamp. The old object keeps
        // its content, which is what lets undo bring it back.
        EXPECT_NE(stored, comment_.get());
        EXPECT_EQ(stored->author(), author_.get());
        EXPECT_EQ(stored->timeStamp(), comment_->timeStamp());
        EXPECT_EQ(stored->content()->string(), QStringLiteral("Point one\rEdited Note text\u0003"));
    }
    // No editing style is stored, whatever the content held before; the
    // rest of what was edited stays.
    const pf::AttributedString* stored = annotationAt(main_.get(), 5, comment_->annotationID())->content();
    // Looks at each character, because a style left on a single run, such as the typed text or the
    // end character, would otherwise go unnoticed.
    for (uint64_t offset = 0; offset < stored->length(); ++offset) {
        pf::Dictionary* attributes = stored->attributesAtIndex(offset, nullptr);
        for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, kListStyleKey})
            EXPECT_FALSE(attributes->objectForKey(key)) << key.toStdString() << " at " << offset;
    }
    EXPECT_TRUE(stored->attributesAtIndex(0, nullptr)->objectForKey(kListLevel));
    // 17 is the "N" of "Note": 10 before the edit plus the seven characters of "Edited ".
    EXPECT_EQ(stored->attributesAtIndex(17, nullptr)->objectForKey(kCharacterStyleVariationKey),
              VXCharacterStyleVariation::characterStyleVariationWithValue(1));

    undo_.undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
    // Undo restores the original comment object itself, not a rebuilt one with equal content.
    EXPECT_EQ(annotationAt(main_.get(), 5, comment_->annotationID()), comment_.get());
}

TEST_F(AnnotationAdapterTest, ACommentLocationGivesTheAdapterOfTheWholeComment)
{
    const uint64_t id = comment_->annotationID();
    // Builds a location inside a comment, anchored at rootOffset in the main text. Varying the ID
    // and the anchor separately lets the refusals below fail for one reason at a time.
    auto commentLocation = [](uint64_t annotationID, uint64_t rootOffset) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            VXDocumentPart::mainColumnPart(), VXTextLocationMakeByMakingAnnotation(annotationID, 3, VXTextLocationMakePlain(rootOffset)));
    };
    auto adapterAt = [&](const VXDocumentTextRange* location) {
        return VXAnnotationAdapter::annotationAdapterWithDocumentPartWrapperAnnotationLocationUndoManagerDelegate(
            main_.get(), location, undo_.get(), &delegate_);
    };

    // Anchor 8 lies in the middle of the comment, yet the adapter must cover 5 to 13: it widens
    // the location to the full extent of the comment with that ID.
    pf::Ref<VXAnnotationAdapter> adapter = adapterAt(commentLocation(id, 8).get());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->annotationID(), id);
    EXPECT_TRUE(adapter->annotationDocumentTextRange()->isPlain());
    EXPECT_EQ(adapter->annotationDocumentTextRange()->fineRange(), kCommentedRange);
    EXPECT_EQ(adapter->textWrapper()->getString(), QStringLiteral("Point one\rNote text\u0003"));

    // Beside the comment, another comment, past the text, not a comment location.
    EXPECT_FALSE(adapterAt(commentLocation(id, 2).get()));
    EXPECT_FALSE(adapterAt(commentLocation(id + 1, 8).get()));
    EXPECT_FALSE(adapterAt(commentLocation(id, main_->length() + 5).get()));
    EXPECT_FALSE(adapterAt(VXDocumentTextRange::plainLocation(8).get()));
}

TEST_F(AnnotationAdapterTest, ImmediateModeWritesAtEachOutermostChange)
{
    pf::Ref<VXAnnotationAdapter> adapter = adapterFor(comment_->annotationID());
    ASSERT_TRUE(adapter);
    adapter->setImmediateMode(true);
    VXString* wrapper = adapter->textWrapper();

    // No modification is open around this call, so its own end is the outermost one and the
    // comment is rewritten at once.
    typeInto(wrapper, QStringLiteral("A"), 0);
    EXPECT_EQ(annotationAt(main_.get(), 9, comment_->annotationID())->content()->string(),
              QStringLiteral("APoint one\rNote text\u0003"));
    // With an outer modification open, the end of the inner edit writes nothing: the main text
    // still reads "APoint one" after "B" is typed, and "AB" appears only after endModification.
    wrapper->startModification();
    typeInto(wrapper, QStringLiteral("B"), 1);
    EXPECT_EQ(annotationAt(main_.get(), 9, comment_->annotationID())->content()->string(),
              QStringLiteral("APoint one\rNote text\u0003"));
    wrapper->endModification();
    EXPECT_EQ(annotationAt(main_.get(), 9, comment_->annotationID())->content()->string(),
              QStringLiteral("ABPoint one\rNote text\u0003"));
    // One notice for "A" and one for the bracketed "B"; opening the outer modification adds none
    // of its own.
    EXPECT_EQ(delegate_.notices, 2);
    // Each change has already been written, so an explicit write has nothing to do.
    EXPECT_FALSE(adapter->applyChanges());

    // A single step takes back both immediate writes, "A" as well as "B".
    undo_.undoStep();
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), original_.get()));
}

TEST_F(AnnotationAdapterTest, ACommentThatIsGoneIsNeitherEditedNorWritten)
{
    // The commented range exists, but no comment there has this ID, so no adapter is made.
    EXPECT_FALSE(adapterFor(comment_->annotationID() + 1));

    // The comment is removed while its content is being edited.
    pf::Ref<VXAnnotationAdapter> adapter = adapterFor(comment_->annotationID());
    ASSERT_TRUE(adapter);
    removeAnnotationFromRange(main_.get(), comment_.get(), kCommentedRange);
    // Taken after the removal and before typing, so the later comparisons prove that a refused
    // write leaves the text as it was.
    pf::Ref<pf::AttributedString> withoutComment = pf::dynamicCast<pf::AttributedString>(main_->attributedString()->copy());
    typeInto(adapter->textWrapper(), QStringLiteral("Late "), 0);
    // The lookup follows the current text, so it turns null once the comment is removed, although
    // the adapter itself lives on.
    EXPECT_FALSE(adapter->originalAnnotation());
    EXPECT_FALSE(adapter->applyChanges());
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), withoutComment.get()));
    // A refused write does not discard what was typed; the wrapper still holds it.
    EXPECT_EQ(adapter->textWrapper()->getString(), QStringLiteral("Late Point one\rNote text\u0003"));

    // A range that now lies past the text.
    adapter->setAnnotationDocumentTextRange(VXDocumentTextRange::plainRange({main_->length() + 3, 2}));
    // A fresh edit gives applyChanges something to write, so the false below comes from the range
    // and not from a lack of changes.
    typeInto(adapter->textWrapper(), QStringLiteral("x"), 0);
    EXPECT_FALSE(adapter->applyChanges());
    EXPECT_TRUE(mainTextsDeeplyEqual(main_->attributedString(), withoutComment.get()));
}

TEST_F(AnnotationAdapterTest, ACommentInATableCellIsWrittenIntoTheCell)
{
    // "a", a table whose second cell holds "cell words" with the comment on
    // "cell", "b".
    auto rowGroup = pf::make<texttest::TestRowGroup>(pf::str("table"), std::vector<QString>{"one", "cell words"});
    // The comment is put on the cell's contents before the table enters the text, so it is part of
    // the starting state and not an undoable edit.
    rowGroup->cellAtIndex(1)->contents()->addAttributeValueRange(
        kAnnotationsKey, pf::Set::withObjects({pf::Ref<pf::Object>(comment_)}), pf::makeRange(0, 4));
    auto tableText = texttest::text({{QStringLiteral("a"), nullptr},
                                     {QString(QChar(char16_t(VXTableRowGroupCharacter))), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                     {QStringLiteral("b\u0003"), nullptr}});
    auto table = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(tableText.get(), undo_.get(), true, false);
    // Reads the row group from the text on each call. A write replaces the group at offset 1 with
    // a changed one, so a cell pointer kept from before would go on showing the old contents.
    auto currentCell = [&] {
        auto* group = pf::as<texttest::TestRowGroup>(table->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
        return group->cellAtIndex(1)->contents();
    };

    // Opened from a place inside the comment: the adapter takes the whole
    // comment in the cell.
    pf::Ref<VXAnnotationAdapter> adapter =
        VXAnnotationAdapter::annotationAdapterWithDocumentPartWrapperAnnotationLocationUndoManagerDelegate(
            table.get(),
            VXDocumentTextRange::location(
                VXTextLocationMakeByMakingAnnotation(comment_->annotationID(), 2, VXTextLocationMakeTableCell(1, 1, 2))).get(),
            undo_.get(), &delegate_);
    ASSERT_TRUE(adapter);
    // The location given was offset 2 inside the cell; the adapter moves it back to 0, where the
    // comment starts, with length 4 for "cell".
    EXPECT_TRUE(VXTextLocationsEqual(adapter->annotationDocumentTextRange()->location(), VXTextLocationMakeTableCell(1, 1, 0)));
    EXPECT_EQ(adapter->annotationDocumentTextRange()->length(), 4u);
    typeInto(adapter->textWrapper(), QStringLiteral("In a cell: "), 0);
    ASSERT_TRUE(adapter->applyChanges());

    for (uint64_t offset = 0; offset < 4; ++offset) {
        auto* stored = pf::as<VXAnnotation>(annotationWithID(currentCell()->attributesAtIndex(offset, nullptr), comment_->annotationID()));
        ASSERT_TRUE(stored) << offset;
        EXPECT_EQ(stored->content()->string(), QStringLiteral("In a cell: Point one\rNote text\u0003"));
    }
    // Offset 4 is the space after "cell", the first character beyond the comment.
    EXPECT_FALSE(annotationWithID(currentCell()->attributesAtIndex(4, nullptr), comment_->annotationID()));
    // The table the text held before is untouched, and undo puts it back.
    EXPECT_EQ(annotationWithID(rowGroup->cellAtIndex(1)->contents()->attributesAtIndex(0, nullptr), comment_->annotationID()),
              comment_.get());
    undo_.undoStep();
    // Compared by identity: undo puts back the original row group object.
    EXPECT_EQ(table->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr), rowGroup.get());
}
