// Recording tracked attribute changes: what the attribute operations of the
// text ask before they change a run, a paragraph or a list stretch.

#include "structures/testing/ChangesTestSupport.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXTrackChangesRecording.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace changestest;

namespace {

// A plain deletion mark (not a replacement) by the given author, for use under
// kCharacterDeletionKey. Its fixed time stamp 3 differs from those the tests pass to the recording
// calls, so the two can't be mistaken for each other.
pf::Ref<pf::Object> deletedBy(VXChangeAuthor* who)
{
    return VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeDeletion,
                                                                              false, who, 3);
}

// Wraps the alignment object as a plain pf::Object reference, so that it can stand in one
// attribute list beside numbers and list levels.
pf::Ref<pf::Object> aligned(int value)
{
    return pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value));
}

// Finds the tracked change under the key at the index, or null when there is none or the value is
// of another kind. The search range is the whole string, so the run is the full stretch sharing
// the value, even where other attributes split it. The returned pointer is raw and holds no
// reference of its own.
VXAttributesChange* changeAt(const pf::AttributedString* s, const QString& key, uint64_t index, pf::Range* run = nullptr)
{
    pf::Range longest;
    auto* record = pf::as<VXAttributesChange>(
        s->attributeAtIndexLongestEffectiveRangeInRange(key, index, &longest, pf::makeRange(0, s->length())));
    // The run is written whether or not a record was found, so callers check the record before
    // they rely on the run.
    if (run)
        *run = longest;
    return record;
}

} // namespace

// A null author is how a caller says that changes aren't being tracked: the answer true lets it go
// ahead, and the text must stay as it was.
TEST(TrackChangesRecording, WithoutAnAuthorEveryFormAllowsTheChangeAndRecordsNothing)
{
    auto s = text({{"ab\r", attrs({{kCharacterMainSizeKey, pf::num(12)}, {xml_alignment, aligned(1)}})}});
    // The copy has to be taken before the calls, because they work on the string itself.
    auto before = s->mutableCopy();
    const pf::Dictionary* a = s->attributesAtIndex(0, nullptr);
    // The character range leaves out the paragraph break at index 2; the paragraph and list ranges
    // include it.
    EXPECT_TRUE(doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(s.get(), pf::makeRange(0, 2), a, nullptr, 1));
    EXPECT_TRUE(doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(s.get(), pf::makeRange(0, 3), a, nullptr, 1));
    EXPECT_TRUE(doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(s.get(), pf::makeRange(0, 3), a, nullptr, 1));
    EXPECT_TRUE(s->isEqualToAttributedString(before.get()));
}

// Two authors change the same run in turn. The later author and time stamp win, while the
// originals stay those from before the first change.
TEST(TrackChangesRecording, ACharacterChangeKeepsTheOriginalsOfTheFirstOne)
{
    auto dana = author("Dana");
    auto omar = author("Omar", 1, 2);
    auto s = text({{"ab", attrs({{kCharacterMainSizeKey, pf::num(12)}, {xml_alignment, aligned(1)}})},
                   {"cd", attrs({{kCharacterMainSizeKey, pf::num(12)}, {kCharacterDeletionKey, deletedBy(dana.get())}})}});

    // The call only records and answers; changing the attributes is left to the caller. It must
    // therefore come first: asked after the change, it would be handed size 14 as the original.
    ASSERT_TRUE(doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(
        s.get(), pf::makeRange(0, 2), s->attributesAtIndex(0, nullptr), dana.get(), 10));
    s->addAttributeValueRange(kCharacterMainSizeKey, pf::num(14), pf::makeRange(0, 2));   // the caller's change
    // The attributes are read again because they now hold size 14 and the first record, which the
    // second call needs to carry the originals over.
    ASSERT_TRUE(doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(
        s.get(), pf::makeRange(0, 2), s->attributesAtIndex(0, nullptr), omar.get(), 20));

    pf::Range run;
    VXAttributesChange* record = changeAt(s.get(), kCharacterAttributesChangeKey, 0, &run);
    ASSERT_TRUE(pf::as<VXCharacterAttributesChange>(record));
    EXPECT_EQ(run, pf::makeRange(0, 2));
    EXPECT_EQ(record->author(), omar.get());
    EXPECT_EQ(record->timeStamp(), 20);
    // The originals hold size 12, not 14, and leave out the alignment, which the run also has: a
    // character record keeps character keys only.
    EXPECT_TRUE(record->originalAttributes()->isEqual(attrs({{kCharacterMainSizeKey, pf::num(12)}}).get()))
        << "rejecting goes back to the attributes before all tracked changes";

    EXPECT_FALSE(doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(
        s.get(), pf::makeRange(2, 2), s->attributesAtIndex(2, nullptr), omar.get(), 30))
        << "deleted text keeps its attributes";
    // A refusal must also leave no record behind, not merely answer false.
    EXPECT_FALSE(changeAt(s.get(), kCharacterAttributesChangeKey, 2));
}

TEST(TrackChangesRecording, RangingChangesSkipOnlyWhollyDeletedParagraphs)
{
    auto dana = author("Dana");
    // The attributes mix paragraph, list and character keys, so that the records further down show
    // which key goes where.
    auto first = attrs({{xml_alignment, aligned(1)},
                        {kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(3))},
                        {kListStartAt(2), pf::num(5)},
                        {kCharacterMainSizeKey, pf::num(12)}});
    // The indexes are 0 to 2 for the first paragraph, 3 and 4 for "cd", and 5 for the second
    // paragraph's break.
    auto s = text({{"ab\r", first}, {"cd", attrs({{xml_alignment, aligned(2)}})}, {"\r", attrs({{xml_alignment, aligned(2)}})}});
    // The deletion covers indexes 0 to 4: all of the first paragraph, but of the second only "cd".
    s->addAttributeValueRange(kCharacterDeletionKey, deletedBy(dana.get()), pf::makeRange(0, 5));

    EXPECT_FALSE(doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(
        s.get(), pf::makeRange(0, 3), s->attributesAtIndex(0, nullptr), dana.get(), 7))
        << "the whole paragraph, its break included, is deleted";
    EXPECT_FALSE(changeAt(s.get(), kParagraphAttributesChangeKey, 0));

    EXPECT_TRUE(doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(
        s.get(), pf::makeRange(3, 3), s->attributesAtIndex(3, nullptr), dana.get(), 7))
        << "the deletion stops before the paragraph break";
    pf::Range run;
    VXAttributesChange* paragraph = changeAt(s.get(), kParagraphAttributesChangeKey, 3, &run);
    ASSERT_TRUE(pf::as<VXParagraphAttributesChange>(paragraph));
    // The record covers the deleted "cd" and the undeleted break alike, as a paragraph change
    // applies to the paragraph as a whole.
    EXPECT_EQ(run, pf::makeRange(3, 3));

    // Undeleted, the first paragraph records its paragraph keys with the list
    // level in a paragraph record, and the other list keys in a list record.
    s->removeAttributeRange(kCharacterDeletionKey, pf::makeRange(0, 3));
    // Read only after the deletion mark is gone, since the mark is one of the attributes the call
    // is given.
    const pf::Dictionary* a = s->attributesAtIndex(0, nullptr);
    ASSERT_TRUE(doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(s.get(), pf::makeRange(0, 3), a,
                                                                              dana.get(), 8));
    // The attributes are fetched anew, as the paragraph call has just added its record to them.
    ASSERT_TRUE(doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(s.get(), pf::makeRange(0, 3),
                                                                         s->attributesAtIndex(0, nullptr), dana.get(), 8));
    EXPECT_TRUE(changeAt(s.get(), kParagraphAttributesChangeKey, 0)
                    ->originalAttributes()
                    ->isEqual(attrs({{xml_alignment, aligned(1)},
                                     {kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(3))}})
                                  .get()));
    VXAttributesChange* list = changeAt(s.get(), kListAttributesChangeKey, 0, &run);
    ASSERT_TRUE(pf::as<VXListAttributesChange>(list));
    // The list record ends with the first paragraph, the only one the list form was asked about.
    EXPECT_EQ(run, pf::makeRange(0, 3));
    // The size 12 appears in neither record, since it is neither a paragraph nor a list key.
    EXPECT_TRUE(list->originalAttributes()->isEqual(attrs({{kListStartAt(2), pf::num(5)}}).get()));
}
