// Hiding tracked insertions and deletions in one placeholder character and
// showing them again; the expansion of packed runs for writing.

#include "structures/testing/ChangesTestSupport.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace changestest;

namespace {

const QString kPackingEOT = QString(QChar(0x0003));
const QString kPackingSectionBreak = QString(QChar(VXSectionBreakCharacter));
const QString kPackingPageStyleBreak = QString(QChar(VXPageStyleBreakCharacter));

// The record starts out visible and is not part of a replacement; hiding it is left to the packing
// functions.
pf::Ref<VXCharacterInsertionDeletion> changeRecord(VXCharacterInsertionDeletionType type, VXChangeAuthor* who,
                                                   double when)
{
    return VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(type, false, who, when);
}

// Adds to a copy, so one base dictionary can serve several runs without the entry leaking into the
// others.
pf::Ref<pf::Dictionary> withEntry(const pf::Dictionary* d, const QString& key, const pf::Ref<pf::Object>& value)
{
    auto copy = d->mutableCopy();
    copy->setObjectForKey(value, key);
    return copy;
}

// The bare pointer holds no reference of its own, so use it before the next edit of the string
// that carries the record.
VXCharacterInsertionDeletion* recordAt(const pf::AttributedString* s, const QString& key, uint64_t index)
{
    return pf::as<VXCharacterInsertionDeletion>(s->attributeAtIndex(key, index, nullptr));
}

pf::Ref<pf::Object> alignment(int value)
{
    return pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(value));
}

pf::Ref<pf::Object> yes()
{
    return pf::Ref<pf::Object>(VXBool::yes());
}

VXTrackChangesDisplayMode* displayMode(int value)
{
    return VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(value);
}

} // namespace

TEST(HiddenChangePacking, TogglingARunKeepsTheFollowingParagraphAndGivesItBack)
{
    auto dana = author("Dana");
    // The keep flag appears in the first paragraph alone. If it turned up in the second after
    // unpacking, attributes had been merged and not restored.
    auto first = attrs({{xml_alignment, alignment(1)}, {xml_keep_lines_together, yes()}});
    auto second = attrs({{xml_alignment, alignment(2)}});
    auto deletion = changeRecord(VXCharacterInsertionDeletionTypeDeletion, dana.get(), 5);
    // The deletion starts in mid-paragraph and includes the return, offsets 2 to 6. Hiding it
    // therefore joins "ab" with "ef", the case in which the second paragraph's attributes must be
    // put aside.
    auto s = text({{"ab", first},
                   {"cdxy\r", withEntry(first.get(), kCharacterDeletionKey, deletion)},
                   {"ef\r", second},
                   {kPackingEOT, second}});
    // Toggling edits the string in place, so the comparison at the end needs a snapshot.
    const auto original = s->mutableCopy();

    int64_t delta = 0;
    // One function both hides and shows. The result is the number of characters the run had before
    // the toggle, 5 here; the delta is the change in length, 1 - 5 = -4.
    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 2, kCharacterDeletionKey, 1, &delta),
              5u);
    EXPECT_EQ(delta, -4);
    ASSERT_EQ(s->string(), QString("ab") + QChar(VXHiddenChangeCharacter) + "ef\r" + kPackingEOT);
    VXCharacterInsertionDeletion* hidden = recordAt(s.get(), kCharacterDeletionKey, 2);
    ASSERT_TRUE(hidden && hidden->isHidden());
    EXPECT_EQ(hidden->contents()->string(), "cdxy\r");
    EXPECT_FALSE(hidden->contents()->attributeAtIndex(kCharacterDeletionKey, 0, nullptr))
        << "the packed text does not carry its own record";
    // The following paragraph's own attributes are kept on the hidden record, since the text
    // itself no longer shows them while packed.
    ASSERT_TRUE(hidden->nextRangingAttributes());
    EXPECT_TRUE(hidden->nextRangingAttributes()->isEqual(second.get()));
    EXPECT_TRUE(s->attributesAtIndex(3, nullptr)->isEqual(first.get()))
        << "while packed, the following paragraph continues the one before the placeholder";

    // The record is now hidden, so the same call unpacks it: one placeholder handled, and 5 - 1 =
    // 4 characters gained.
    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 2, kCharacterDeletionKey, 1, &delta),
              1u);
    EXPECT_EQ(delta, 4);
    EXPECT_TRUE(s->isEqualToAttributedString(original.get()))
        << "the following paragraph has its own alignment again, and not the keep flag of the one before";
}

TEST(HiddenChangePacking, OnlyARunThatEndsAParagraphBeforeMoreTextKeepsNextAttributes)
{
    auto dana = author("Dana");
    auto inserted = attrs({{kCharacterInsertionKey, changeRecord(VXCharacterInsertionDeletionTypeInsertion, dana.get(), 1)}});
    struct Case {
        const char* name;
        pf::Ref<pf::MutableAttributedString> text;
        pf::Range run;
    };
    // In the first case nothing follows the return, so there are no attributes to save. In the
    // second the run "b\rc" contains a return but ends after it, inside the paragraph "cd", so it
    // does not join that paragraph's remainder to a different one.
    const Case cases[] = {
        {"at the end of the text", text({{"ab", attrs({})}, {"cd\r", inserted}}), pf::makeRange(2, 3)},
        {"inside a paragraph", text({{"a", attrs({})}, {"b\rc", inserted}, {"d\r", attrs({})}}), pf::makeRange(1, 3)},
    };
    for (const Case& c : cases) {
        // Called directly, packing answers 1 for these runs of three characters, unlike the
        // toggle, which answers the run's old length.
        EXPECT_EQ(packInsertionDeletionAtRangeKeyPossibleBreakCharacters(c.text.get(), c.run, kCharacterInsertionKey, 7), 1u)
            << c.name;
        // The placeholder takes the position where the run began.
        VXCharacterInsertionDeletion* hidden = recordAt(c.text.get(), kCharacterInsertionKey, c.run.location);
        ASSERT_TRUE(hidden && hidden->isHidden()) << c.name;
        EXPECT_EQ(hidden->nextRangingAttributes(), nullptr) << c.name;
    }
}

TEST(HiddenChangePacking, ADeletionInsideAnInsertionTravelsInTheInsertedText)
{
    auto dana = author("Dana");
    auto omar = author("Omar", 1, 2);
    auto insertion = changeRecord(VXCharacterInsertionDeletionTypeInsertion, omar.get(), 1);
    auto deletion = changeRecord(VXCharacterInsertionDeletionTypeDeletion, dana.get(), 2);
    auto plain = attrs({{kCharacterMainSizeKey, pf::num(12)}});
    // Offsets are a 0, b 1, c 2, d 3 and the return 4. The insertion covers 1 to 4, with the
    // deletion nested at 2.
    auto s = text({{"a", plain},
                   {"b", withEntry(plain.get(), kCharacterInsertionKey, insertion)},
                   {"c", withEntry(withEntry(plain.get(), kCharacterInsertionKey, insertion).get(), kCharacterDeletionKey,
                                   deletion)},
                   {"d\r", withEntry(plain.get(), kCharacterInsertionKey, insertion)}});
    const auto original = s->mutableCopy();

    // The delta pointer may be null when the caller has no use for the change in length.
    handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 2, kCharacterDeletionKey, 1, nullptr);
    EXPECT_FALSE(s->attributeAtIndex(kCharacterInsertionKey, 2, nullptr)) << "the placeholder carries only the deletion";
    // The insertion record moves into the packed text as the same object, so unpacking can give
    // the character back to its insertion.
    EXPECT_TRUE(recordAt(recordAt(s.get(), kCharacterDeletionKey, 2)->contents(), kCharacterInsertionKey, 0) == insertion.get());

    // Hiding the insertion now packs its two runs on either side.
    handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 1, kCharacterInsertionKey, 1, nullptr);
    // Hiding "b" swaps one character for one placeholder, so the second inserted run still begins
    // at 3. Its two characters become one, taking the length from 5 to 4.
    handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 3, kCharacterInsertionKey, 1, nullptr);
    EXPECT_EQ(s->length(), 4u);
    // Offset 3 goes first because it is the one that grows, from one character to two. The
    // placeholders at 1 and 2 each stand for a single character, so their order does not disturb
    // any offset.
    for (uint64_t at : {3, 1, 2})
        handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(
            s.get(), at, at == 2 ? kCharacterDeletionKey : kCharacterInsertionKey, 1, nullptr);
    EXPECT_TRUE(s->isEqualToAttributedString(original.get()));
}

TEST(HiddenChangePacking, AdjacentDeletedParagraphsComeBackWithTheirOwnAttributes)
{
    // Two paragraphs deleted one after the other, by two authors: hiding
    // them packs the second with the attributes the first one's packing gave
    // it; showing them must still give each paragraph its own.
    auto dana = author("Dana");
    auto omar = author("Omar", 1, 2);
    auto p1 = attrs({{xml_alignment, alignment(1)}, {xml_keep_lines_together, yes()}});
    auto p2 = attrs({{xml_alignment, alignment(2)}});
    auto p3 = attrs({{xml_alignment, alignment(3)}});
    auto s = text({{"ab\r", withEntry(p1.get(), kCharacterDeletionKey,
                                      changeRecord(VXCharacterInsertionDeletionTypeDeletion, dana.get(), 1))},
                   {"cd\r", withEntry(p2.get(), kCharacterDeletionKey,
                                      changeRecord(VXCharacterInsertionDeletionTypeDeletion, omar.get(), 2))},
                   {"ef\r", p3},
                   {kPackingEOT, p3}});
    const auto original = s->mutableCopy();

    walkToDisplayMode(s.get(), displayMode(2), 1);
    // Ten characters become six: each deleted paragraph of three shrinks to one placeholder, and
    // "ef", its return and the end character remain.
    ASSERT_EQ(s->length(), 6u);

    // Written crudely, each paragraph starts with its own attributes.
    auto expanded = stringByCrudlyExpandingAllInsertionsDeletion(s.get());
    // The loop below indexes by the original offsets, so the characters must match first.
    ASSERT_TRUE(expanded->hasSameCharactersAs(original.get()));
    // The paragraphs start at 0, 3 and 6. Just the paragraph attributes are compared, because the
    // expanded text still carries hidden records where the original has visible ones.
    for (uint64_t start : {0, 3, 6})
        EXPECT_TRUE(dictionaryByExtractingParagraphRangingAttributes(expanded->attributesAtIndex(start, nullptr))
                        ->isEqual(dictionaryByExtractingParagraphRangingAttributes(original->attributesAtIndex(start, nullptr))
                                      .get()))
            << "paragraph at " << start;

    // Going back to mode 1 must restore everything, including the records, so the whole strings
    // are compared.
    walkToDisplayMode(s.get(), displayMode(1), 1);
    EXPECT_TRUE(s->isEqualToAttributedString(original.get()));
}

TEST(HiddenChangePacking, CrudeExpansionPutsTheTextBackStillMarkedHidden)
{
    auto dana = author("Dana");
    auto plain = text({{"ab\r", attrs({{xml_alignment, alignment(1)}})}});
    // With nothing packed the receiver itself comes back, which the pointer comparison shows. An
    // empty string takes the same way out.
    EXPECT_EQ(stringByCrudlyExpandingAllInsertionsDeletion(plain.get()).get(), plain.get());
    auto empty = pf::AttributedString::create();
    EXPECT_EQ(stringByCrudlyExpandingAllInsertionsDeletion(empty.get()).get(), empty.get());

    auto insertion = changeRecord(VXCharacterInsertionDeletionTypeInsertion, dana.get(), 1);
    auto s = text({{"a", attrs({})}, {"bc", attrs({{kCharacterInsertionKey, insertion}})}, {"d", attrs({})}});
    handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(s.get(), 1, kCharacterInsertionKey, 0, nullptr);
    // Serves twice: to show that expansion leaves its receiver alone, and as the expected result
    // for the string read from a file.
    const auto packed = s->mutableCopy();
    auto expanded = stringByCrudlyExpandingAllInsertionsDeletion(s.get());
    EXPECT_TRUE(s->isEqualToAttributedString(packed.get())) << "the receiver stays as it was";
    ASSERT_EQ(expanded->string(), "abcd");
    pf::Range run;
    // Asks for the longest range so that "bc" counts as one run: a single record must cover
    // offsets 1 and 2, and neither neighbour.
    auto* hidden = pf::as<VXCharacterInsertionDeletion>(
        expanded->attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, 1, &run, pf::makeRange(0, 4)));
    EXPECT_EQ(run, pf::makeRange(1, 2));
    // Expansion does not undo the hiding: the characters are back, while the record stays hidden
    // and keeps its contents.
    ASSERT_TRUE(hidden && hidden->isHidden() && hidden->contents());
    EXPECT_EQ(hidden->contents()->string(), "bc");

    // A hidden record read from a file stands on its characters until the
    // reader packs it; toggling it packs it rather than losing the text.
    auto read = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
        VXCharacterInsertionDeletionTypeInsertion, false, dana.get(), 1, true, nullptr, nullptr);
    // This record says hidden but has no contents, and its two characters are still in the text.
    auto fromFile = text({{"a", attrs({})}, {"bc", attrs({{kCharacterInsertionKey, read}})}, {"d", attrs({})}});
    // Without contents there is nothing to put back, so the string is returned as it is.
    EXPECT_EQ(stringByCrudlyExpandingAllInsertionsDeletion(fromFile.get()).get(), fromFile.get());
    int64_t delta = 0;
    // The hidden flag alone would call for unpacking, which would replace "bc" with nothing.
    // Because the contents are missing, the run is packed instead: 2 characters handled, length
    // changed by 1 - 2 = -1.
    EXPECT_EQ(handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(fromFile.get(), 1, kCharacterInsertionKey, 0,
                                                                              &delta),
              2u);
    EXPECT_EQ(delta, -1);
    // Once packed, the record from the file is equal to one hidden in memory, so later code need
    // not care which way it came.
    EXPECT_TRUE(fromFile->isEqualToAttributedString(packed.get()));
}
