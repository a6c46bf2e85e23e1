// Attribute, list, section and comment operations of an editable text part:
// each undoes to a deeply equal text, tracked ones record their author, and
// the end-of-text character follows the last paragraph.

#include "structures/testing/ChangesTestSupport.h"

#include "text/testing/TextTestSupport.h"
#include "foundation/testing/LogCapture.h"

#include "structures/objects/VXAnnotation.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/editing/VXString.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Null.h"
#include "pf/Set.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>

using changestest::attrs;
using changestest::author;

namespace {

// The operations under test are free functions that take a VXString. wrap puts a prepared string
// into one, with a shared undo manager and a client that records the changes reported; a test then
// runs an operation, inspects the attributes and undoes it.
class TextPartOperations : public ::testing::Test {
protected:
    pf::Ref<VXString> wrap(pf::Ref<pf::MutableAttributedString> s, bool hasPageAndSection = false)
    {
        // The wrapper works on the given string itself, so a test that needs the earlier state
        // must copy it before the operation.
        auto wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            s.get(), undo_.get(), hasPageAndSection, false);
        // The client belongs to the fixture and the wrappers are local to the test bodies, so it
        // outlives them. It is shared, so a test with two wrappers has to clear the recorded
        // changes in between.
        wrapper->registerClient(&client_);
        return wrapper;
    }
    void undoStep()
    {
        // Undo takes back one closed group. Operations that should be undone one at a time
        // therefore need a close between them, as the comment tests do after adding.
        undo_->closeAllOpenGroups();
        undo_->undo();
    }
    static bool deeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b)
    {
        return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
            a, b, true, false);
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    texttest::RecordingClient client_;
};

// The styles are plain strings instead of style objects, which is enough for tests that compare
// attribute values and makes a mismatch easy to read.
pf::Ref<pf::Dictionary> plainParagraph()
{
    return attrs({{xml_paragraph_style, pf::str("Body")}, {kCharacterStyleKey, pf::str("Plain")}});
}

pf::Ref<pf::Dictionary> textPartListParagraph(int level)
{
    auto d = plainParagraph()->mutableCopy();
    d->setObjectForKey(pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(level)), kListLevel);
    d->setObjectForKey(pf::Ref<pf::Object>(VXListStyle::defaultListStyle()), kListStyleKey);
    return d;
}

// "one\r", "two", end of text (offset 7).
pf::Ref<pf::MutableAttributedString> twoParagraphs(const pf::Ref<pf::Dictionary>& first, const pf::Ref<pf::Dictionary>& second)
{
    // The end-of-text character gets the attributes of the second paragraph because it belongs to
    // it. The offsets are 0 to 3 for "one\r", 4 to 6 for "two" and 7 for the end, 8 characters in
    // all.
    return changestest::text({{"one\r", first}, {"two", second}, {eotString(), second}});
}

} // namespace

// A table of operations goes through the same three steps: change, undo, compare. A new undoable
// operation can be covered by adding one entry.
TEST_F(TextPartOperations, EachOperationUndoesToADeeplyEqualText)
{
    auto dana = author("Dana");
    auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(dana, 1, changestest::text({{"note", nullptr}}).get(), 7);
    struct Case {
        const char* name;
        std::function<void(VXString*)> operation;
    };
    const Case cases[] = {
        {"character attribute", [](VXString* s) {
             // The range {1, 5} runs from "ne" over the return into "tw", so the change starts and
             // ends inside a paragraph and has to split runs in both.
             applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                 s, kCharacterColorKey, pf::str("red"), pf::makeRange(1, 5), nullptr, false, nullptr);
         }},
        {"tracked character attribute", [&](VXString* s) {
             applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
                 s, kCharacterColorKey, pf::str("red"), pf::makeRange(1, 5), nullptr, false, dana.get());
         }},
        {"paragraph style", [](VXString* s) {
             applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
                 s, xml_paragraph_style, pf::str("Heading"), pf::makeRange(0, 4), nullptr, true, false, nullptr);
         }},
        {"raise list level", [](VXString* s) {
             // The range takes in a paragraph without a list and one at level 2, so a single undo
             // has to restore two different starting states.
             changeListLevelInRangeStepDefaultListStyleChangeAuthor(s, pf::makeRange(0, 8), 1, VXListStyle::defaultListStyle(), nullptr);
         }},
        {"list style to the end", [&](VXString* s) {
             setListStyleRangeChangeAuthor(s, VXListStyle::defaultListStyle(), pf::makeRange(0, 8), dana.get());
         }},
        {"end the list", [](VXString* s) {
             // Replacing the list attributes with an empty dictionary leaves none, which ends the
             // list. Here the second paragraph is the one with something to lose.
             replaceListAttributesRangeChangeAuthor(s, pf::Dictionary::create().get(), pf::makeRange(0, 8), nullptr);
         }},
        {"section attribute", [&](VXString* s) {
             applySectionAttributeValueRangeChangeAuthor(s, kColumnCountOverride, pf::num(2), pf::makeRange(0, 4), dana.get());
         }},
        {"comment", [&](VXString* s) { addAnnotationToRange(s, comment.get(), pf::makeRange(1, 2)); }},
        {"empty last paragraph", [](VXString* s) {
             // Offset 7 is the end-of-text character. It takes the attributes here although "two"
             // stands before it in the same paragraph.
             applyCharacterAttributesOnEmptyParagraphAtOffset(s, attrs({{kCharacterColorKey, pf::str("blue")}}).get(), 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = wrap(twoParagraphs(plainParagraph(), textPartListParagraph(2)), true);
        // The operation edits the wrapped string in place, so the comparison needs a copy made
        // beforehand.
        auto before = s->attributedString()->mutableCopy();
        c.operation(s.get());
        // Guards the checks below: an operation that did nothing would pass the undo comparison
        // without proving anything.
        EXPECT_FALSE(s->attributedString()->isEqualToAttributedString(before.get())) << "the operation changed nothing";
        undoStep();
        EXPECT_TRUE(deeplyEqual(s->attributedString(), before.get()));
        EXPECT_TRUE(s->attributedString()->isEqualToAttributedString(before.get()));
    }
}

// A tracked change stores the author and the attributes as they were before. The test rejects two
// such changes by hand, from the records alone, and must arrive at the starting text.
TEST_F(TextPartOperations, TrackedAttributeChangesRecordTheAuthorAndTheirOriginalsRestore)
{
    auto dana = author("Dana");
    auto s = wrap(twoParagraphs(plainParagraph(), textPartListParagraph(2)), true);
    auto before = s->attributedString()->mutableCopy();
    applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
        s.get(), kCharacterColorKey, pf::str("red"), pf::makeRange(0, 3), nullptr, false, dana.get());
    setListStyleRangeChangeAuthor(s.get(), VXListStyle::annotationListStyle(), pf::makeRange(4, 4), dana.get());
    pf::MutableAttributedString* text = s->attributedString();

    pf::Range run;
    auto* characterRecord = pf::as<VXAttributesChange>(text->attributeAtIndex(kCharacterAttributesChangeKey, 0, &run));
    ASSERT_TRUE(characterRecord);
    EXPECT_EQ(characterRecord->author(), dana.get());
    // The record covers exactly the characters that were changed, so rejecting it touches nothing
    // beyond "one".
    EXPECT_EQ(run, pf::makeRange(0, 3));
    auto* listRecord = pf::as<VXListAttributesChange>(text->attributeAtIndex(kListAttributesChangeKey, 4, nullptr));
    ASSERT_TRUE(listRecord);
    EXPECT_EQ(listRecord->author(), dana.get());
    EXPECT_EQ(text->attributeAtIndex(kListStyleKey, 7, nullptr), VXListStyle::annotationListStyle())
        << "the end-of-text character follows the last paragraph";

    // Rejecting puts each record's originals back in place of its kind.
    auto rejected = text->mutableCopy();
    // The new value has to go first. The colour was not set before, so the originals do not
    // contain it, and adding them without this step would leave the text red.
    rejected->removeAttributeRange(kCharacterColorKey, pf::makeRange(0, 3));
    rejected->addAttributesRange(characterRecord->originalAttributes(), pf::makeRange(0, 3));
    rejected->removeAttributeRange(kCharacterAttributesChangeKey, pf::makeRange(0, rejected->length()));
    // The same order for lists: clear every list attribute of the second paragraph, then add the
    // originals, which bring back the default style and level 2. An attribute that the change had
    // introduced would otherwise remain.
    for (const QString& key : allListAttributeKeys(false))
        rejected->removeAttributeRange(key, pf::makeRange(4, 4));
    rejected->addAttributesRange(listRecord->originalAttributes(), pf::makeRange(4, 4));
    rejected->removeAttributeRange(kListAttributesChangeKey, pf::makeRange(0, rejected->length()));
    EXPECT_TRUE(deeplyEqual(rejected.get(), before.get()));
}

// Setting the line type to 0 has to take the stroke's weight and colour with it. The probes at 0
// and 2 are the two ends of the range {0, 3}.
TEST_F(TextPartOperations, LineTypeOffDropsTheStroke)
{
    auto stroked = plainParagraph()->mutableCopy();
    stroked->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), kCharacterLineTypeKey);
    stroked->setObjectForKey(pf::num(2), kCharacterLineStrokeWeightKey);
    stroked->setObjectForKey(pf::str("red"), kCharacterLineStrokeColorKey);
    auto s = wrap(twoParagraphs(stroked, plainParagraph()));
    applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
        s.get(), kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(0)), pf::makeRange(0, 3),
        nullptr, false, nullptr);
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kCharacterLineStrokeWeightKey, 0, nullptr), nullptr);
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kCharacterLineStrokeColorKey, 2, nullptr), nullptr);
}

// In "one\r\r" offset 1 lies inside a word and offset 4 is the return that forms an empty
// paragraph by itself. The first call must be refused and the second accepted.
TEST_F(TextPartOperations, EmptyParagraphsOnly)
{
    auto s = wrap(changestest::text({{"one\r\r", plainParagraph()}, {eotString(), plainParagraph()}}));
    LogCapture log;
    const uint64_t changesBefore = client_.changes.size();
    applyCharacterAttributesOnEmptyParagraphAtOffset(s.get(), attrs({{kCharacterColorKey, pf::str("blue")}}).get(), 1);
    // Stops the test if nothing was logged, because last() must not be called on an empty list.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().contains("paragraph not empty"));
    // The refusal comes before any edit, so the client hears of no change.
    EXPECT_EQ(client_.changes.size(), changesBefore);
    applyCharacterAttributesOnEmptyParagraphAtOffset(s.get(), attrs({{kCharacterColorKey, pf::str("blue")}}).get(), 4);
    EXPECT_EQ(pf::stringValue(s->attributedString()->attributeAtIndex(kCharacterColorKey, 4, nullptr)), "blue");
    // Offset 3 is the return that ends "one". It must stay as it was, since the change is meant
    // for the empty paragraph alone.
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kCharacterColorKey, 3, nullptr), nullptr);
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kCharacterStyleKey, 4, nullptr), nullptr)
        << "the old character attributes give way";
}

// The text has three sections: "a" at 0, "b" at 2 marked as deleted, and "c" at 4, each of the
// first two followed by its break. The range covers all 6 characters, but the deleted section must
// be passed over.
TEST_F(TextPartOperations, TrackedSectionsLeaveDeletedOnesAndNewStylesDropOverrides)
{
    auto dana = author("Dana");
    auto deleted = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeDeletion,
                                                                                      false, dana.get(), 3);
    auto section = attrs({{kSectionStyleKey, pf::str("One")}, {kColumnCountOverride, pf::num(3)}});
    auto gone = section->mutableCopy();
    gone->setObjectForKey(deleted, kCharacterDeletionKey);
    const QString sectionBreak = QString(QChar(VXSectionBreakCharacter));
    auto s = wrap(changestest::text({{"a" + sectionBreak, section}, {"b" + sectionBreak, gone}, {"c", section}, {eotString(), section}}), true);
    applySectionAttributeValueRangeChangeAuthor(s.get(), kSectionStyleKey, pf::str("Two"), pf::makeRange(0, 6), dana.get());
    pf::MutableAttributedString* text = s->attributedString();
    for (uint64_t at : {0u, 4u}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(pf::stringValue(text->attributeAtIndex(kSectionStyleKey, at, nullptr)), "Two");
        auto* override = text->attributeAtIndex(kColumnCountOverride, at, nullptr);
        // An override may be gone altogether or be stored as a null object; both mean that the
        // section takes its column count from the style.
        EXPECT_TRUE(!override || pf::isNull(override));
        auto* record = pf::as<VXSectionAttributesChange>(text->attributeAtIndex(kSectionAttributesChangeKey, at, nullptr));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->author(), dana.get());
    }
    // The deleted section keeps its old style and gets no record, so a later decision about the
    // deletion finds it as it was.
    EXPECT_EQ(pf::stringValue(text->attributeAtIndex(kSectionStyleKey, 2, nullptr)), "One");
    EXPECT_EQ(text->attributeAtIndex(kSectionAttributesChangeKey, 2, nullptr), nullptr);
}

// Both comments have the ID 7 but are different objects. Removal goes by ID, so passing one takes
// out the other, and undo must then restore the object that was in the text, not the one that was
// passed in.
TEST_F(TextPartOperations, UndoingARemovedCommentPutsBackTheOneTheTextHeld)
{
    auto dana = author("Dana");
    auto held = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(dana, 1, changestest::text({{"held", nullptr}}).get(), 7);
    auto passed = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(dana, 2, changestest::text({{"passed", nullptr}}).get(), 7);
    auto s = wrap(twoParagraphs(plainParagraph(), plainParagraph()));
    addAnnotationToRange(s.get(), held.get(), pf::makeRange(0, 3));
    // Keeps the adding and the removing in separate undo steps, which the two calls of undoStep
    // below depend on.
    undo_->closeAllOpenGroups();
    removeAnnotationFromRange(s.get(), passed.get(), pf::makeRange(0, 3));
    // Once the last comment is gone the attribute itself is removed. No empty set stays behind.
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kAnnotationsKey, 1, nullptr), nullptr);
    undoStep();
    auto* annotations = pf::as<pf::Set>(s->attributedString()->attributeAtIndex(kAnnotationsKey, 1, nullptr));
    ASSERT_TRUE(annotations);
    EXPECT_EQ(annotationWithID(annotations, 7), held.get());
    undoStep();
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kAnnotationsKey, 1, nullptr), nullptr);
}

// The count is kept together with its options. The numbers show it: 3 words at first, still 3
// after an unseen insertion, 4 when other options force a count, and 3 again after an edit through
// the wrapper.
TEST_F(TextPartOperations, StatisticsComeFromACacheThatEditsAndOptionsMakeStale)
{
    auto s = wrap(changestest::text({{"one two\rthree", plainParagraph()}, {eotString(), plainParagraph()}}));
    VXDocumentStatistics first;
    collectGeneralStatisticsAutotitleConfigurationOptions(s.get(), &first, nullptr, 0);
    EXPECT_EQ(first.words, 3u);
    // A change behind the text part's back is not seen: the count is cached.
    s->attributedString()->replaceCharactersInRangeWithString(pf::makeRange(0, 0), "zero ");
    VXDocumentStatistics again;
    // The text now has four words, but the options are the same and no edit was reported, so the
    // stored result is returned.
    collectGeneralStatisticsAutotitleConfigurationOptions(s.get(), &again, nullptr, 0);
    EXPECT_EQ(again, first);
    // Other options count afresh, and so does the next count after an edit.
    VXDocumentStatistics blanks;
    collectGeneralStatisticsAutotitleConfigurationOptions(s.get(), &blanks, nullptr, VXStatisticsIncludeBlanks);
    EXPECT_EQ(blanks.words, 4u);
    // Takes "zero " out again through the wrapper. The options of the next count match the last
    // one, so it must be this edit that makes the stored 4 stale.
    s->_removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(0, 5), true, false);
    VXDocumentStatistics edited;
    collectGeneralStatisticsAutotitleConfigurationOptions(s.get(), &edited, nullptr, VXStatisticsIncludeBlanks);
    EXPECT_EQ(edited.words, 3u);
}

// A location names either an offset in the text itself or an offset in a cell of a table. Both
// ways lead to the same deletion by ID, and each must undo.
TEST_F(TextPartOperations, DeletingACommentByLocationReachesCellsAndUndoes)
{
    auto dana = author("Dana");
    auto comment = VXAnnotation::initWithAuthorTimeStampContentAnnotationID(dana, 1, changestest::text({{"c", nullptr}}).get(), 7);
    auto s = wrap(twoParagraphs(plainParagraph(), plainParagraph()));
    addAnnotationToRange(s.get(), comment.get(), pf::makeRange(0, 3));
    undo_->closeAllOpenGroups();
    auto before = pf::dynamicCast<pf::AttributedString>(s->attributedString()->copy());
    deleteAnnotationWithIDAtTextLocationRange(s.get(), 7, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 3));
    EXPECT_EQ(s->attributedString()->attributeAtIndex(kAnnotationsKey, 1, nullptr), nullptr);
    undoStep();
    EXPECT_TRUE(deeplyEqual(s->attributedString(), before.get()));

    // In a cell: the part's row group is replaced, undoably.
    auto rowGroup = pf::make<texttest::TestRowGroup>(pf::str("t"), std::vector<QString>{"x", "yz"});
    // The comment is put straight into the second cell before the text is wrapped, so it is part
    // of the starting state and not an undo step.
    rowGroup->cellAtIndex(1)->contents()->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({comment}),
                                                                 pf::makeRange(0, 2));
    auto table = wrap(changestest::text({{"a", plainParagraph()},
                                         {QString(QChar(VXTableRowGroupCharacter)), attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                         {eotString(), plainParagraph()}}));
    auto tableBefore = pf::dynamicCast<pf::AttributedString>(table->attributedString()->copy());
    // Drops the changes recorded for the first wrapper, so the count below belongs to the table
    // alone.
    client_.changes.clear();
    // The cell location means the row group at offset 1, cell 1, offset 0 in that cell; the length
    // of 2 covers "yz".
    deleteAnnotationWithIDAtTextLocationRange(table.get(), 7, VXTextLocationRangeMake(VXTextLocationMakeTableCell(1, 1, 0), 2));
    auto* changed = dynamic_cast<texttest::TestRowGroup*>(table->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    ASSERT_NE(changed, nullptr);
    // The edit must put a new row group in place of the old one. Changing the old object would
    // also change what undo has to bring back.
    EXPECT_NE(changed, rowGroup.get());
    EXPECT_EQ(changed->cellAtIndex(1)->contents()->attributeAtIndex(kAnnotationsKey, 0, nullptr), nullptr);
    // The cell keeps its characters and its own end-of-text character; the deletion takes
    // attributes only.
    EXPECT_EQ(changed->cellText(1), QStringLiteral("yz") + eotString());
    EXPECT_EQ(client_.changes.size(), 1u);
    undoStep();
    EXPECT_TRUE(deeplyEqual(table->attributedString(), tableBefore.get()));

    // A comment the location does not hold is refused.
    LogCapture log;
    // The undo above has put comment 7 back at this place, so the location is valid and the ID 8
    // is the sole reason for the refusal.
    deleteAnnotationWithIDAtTextLocationRange(s.get(), 8, VXTextLocationRangeMake(VXTextLocationMakePlain(0), 3));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "(E) deleteAnnotationWithID:atTextLocationRange: no comment 8 at the location");
}
