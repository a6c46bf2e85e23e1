// Random texts with random tracked insertions and deletions by two authors,
// hidden and shown as the display modes ask, in random order. In every state
// the crude expansion written for the file must give back exactly the text
// and changes that were recorded; reading that expansion back (packing its
// hidden runs again) and showing every change must give the first text; and
// showing every change in place must give it too.
// The seed is printed with every failure; TARSIN_TEST_SEED replays one.

#include "structures/testing/ChangesTestSupport.h"

#include "platform/testing/TestSeed.h"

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

#include <map>
#include <random>

using namespace changestest;

namespace {

// Walks until every run fits the mode: a deletion shown again may hold an
// insertion the mode hides, which a walk that stepped over it left visible.
void adjustRandomTextToMode(pf::MutableAttributedString* s, const VXTrackChangesDisplayMode* mode)
{
    // The body is empty because each call does the work and its result says whether another walk
    // is needed; the loop ends at the first call that returns false. A walk that kept reporting
    // work would hang the test here.
    while (walkToDisplayMode(s, mode, 7)) {
    }
}

// The attributes of a character without its ranging attributes and without
// its insertion and deletion.
pf::Ref<pf::Dictionary> spanAttributes(const pf::Dictionary* d)
{
    auto copy = d->mutableCopy();
    // The three dictionaries are extracted from d and not from the copy, so removing keys cannot
    // disturb what is being looped over. Ranging attributes have to go because checkExpansion
    // compares them just at the start of a range, not at every character.
    for (const pf::Ref<pf::Dictionary>& ranging : {dictionaryByExtractingParagraphRangingAttributes(d),
                                                   dictionaryByExtractingSectionRangingAttributes(d),
                                                   dictionaryByExtractingPageRangingAttributes(d)})
        for (const auto& entry : *ranging)
            copy->removeObjectForKey(pf::stringValue(entry.key));
    // The change records are checked apart: sameChange compares what was recorded, and
    // checkExpansion holds the hidden state against the mode.
    copy->removeObjectForKey(kCharacterInsertionKey);
    copy->removeObjectForKey(kCharacterDeletionKey);
    return copy;
}

// Two missing records count as the same, one missing record as a difference. The hidden flag and
// the packed contents are left out, since they follow the display mode and not what was recorded.
// Records made by randomText have time stamps of their own, so a mix-up of two records shows even
// when type and author agree.
bool sameChange(const VXCharacterInsertionDeletion* a, const VXCharacterInsertionDeletion* b)
{
    if (!a || !b)
        return !a && !b;
    return a->type() == b->type() && a->isReplace() == b->isReplace() && a->author() == b->author()
           && a->timeStamp() == b->timeStamp();
}

// Gives every paragraph, section and page range the ranging attributes of
// its first character, as a text written and read again has them.
void normalizeRangingAttributes(pf::MutableAttributedString* s)
{
    // Each of the three loops lays the attributes found at the start of a range over the whole
    // range and goes on from its end. They count on the find functions returning an end beyond
    // start; an end equal to start would loop forever.
    for (uint64_t start = 0; start < s->length();) {
        const uint64_t end = findPageRangeEnd(VXTextView(*s), start);
        matchPageRangingAttributesWithDictRange(
            s, dictionaryByExtractingPageRangingAttributes(s->attributesAtIndex(start, nullptr)).get(),
            pf::makeRange(start, end - start));
        start = end;
    }
    for (uint64_t start = 0; start < s->length();) {
        const uint64_t end = findSectionEnd(VXTextView(*s), start);
        matchSectionRangingAttributesWithDictRange(
            s, dictionaryByExtractingSectionRangingAttributes(s->attributesAtIndex(start, nullptr)).get(),
            pf::makeRange(start, end - start));
        start = end;
    }
    for (uint64_t start = 0; start < s->length();) {
        const uint64_t end = findParagraphEnd(VXTextView(*s), start);
        matchParagraphRangingAttributesWithDictRange(
            s, dictionaryByExtractingParagraphRangingAttributes(s->attributesAtIndex(start, nullptr)).get(),
            pf::makeRange(start, end - start));
        start = end;
    }
}

// A copy whose hidden records are as a reader makes them: hidden, without
// the packed text, one record for each record of the copy.
pf::Ref<pf::MutableAttributedString> asReadFromAFile(const pf::AttributedString* expanded)
{
    auto read = expanded->mutableCopy();
    // One record can sit on several runs: an insertion on characters 2 to 9, later overlaid on 4
    // and 5 by another insertion, remains on 2 to 3 and on 6 to 9, and both pieces must get the
    // same new record. The raw pointers used as keys stay valid because expanded still holds the
    // old records while read gives them up.
    std::map<const pf::Object*, pf::Ref<VXCharacterInsertionDeletion>> readRecords;
    for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
        for (uint64_t offset = 0; offset < read->length();) {
            pf::Range run;
            auto* record = pf::as<VXCharacterInsertionDeletion>(read->attributeAtIndexLongestEffectiveRangeInRange(
                key, offset, &run, pf::makeRange(offset, read->length() - offset)));
            // Stretches without a record, and records the mode leaves shown, stay as they are.
            if (record && record->isHidden()) {
                auto& readRecord = readRecords[record];
                if (!readRecord)
                    readRecord = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStampHiddenContentsNextRangingAttributes(
                        record->type(), record->isReplace(), record->author(), record->timeStamp(), true, nullptr, nullptr);
                read->addAttributeValueRange(key, readRecord, run);
            }
            // Only attributes were replaced, not characters, so run still tells where the next
            // stretch begins.
            offset = run.location + run.length;
        }
    }
    return read;
}

// Packs every run whose record is hidden, from the start on, as a reader does.
void packHiddenRuns(pf::MutableAttributedString* s)
{
    for (uint64_t offset = 0; offset < s->length();) {
        pf::Range run;
        // All attributes agree over run, so its first character settles whether anything in it
        // needs packing.
        const pf::Dictionary* attributes =
            s->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, s->length() - offset));
        bool packed = false;
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
            auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(key));
            // A record with contents has been packed already and must not be packed again. The
            // insertion is looked at first; where a character has both records hidden, the
            // insertion is packed and the break skips the deletion at this offset.
            if (record && record->isHidden() && !record->contents()) {
                // The range is taken again for this key alone, because run ends wherever any
                // attribute changes. With a deletion on 3 to 8 and another character size on 5,
                // run covers 3 and 4 while whole covers 3 to 8; packing run would cut the change
                // in pieces.
                pf::Range whole;
                s->attributeAtIndexLongestEffectiveRangeInRange(key, offset, &whole,
                                                                pf::makeRange(offset, s->length() - offset));
                packInsertionDeletionAtRangeKeyPossibleBreakCharacters(s, whole, key, 7);
                packed = true;
                break;
            }
        }
        // After packing, run no longer describes the text, so the walk moves on by the one
        // character the packed run is taken to leave. Otherwise the whole uniform run can be
        // skipped.
        offset = packed ? offset + 1 : run.location + run.length;
    }
}

// Holds the state of one seed. Text, changes and modes all draw from the same engine in call
// order, so adding, dropping or moving a pick changes what a given seed produces.
class RandomHiddenChanges {
public:
    explicit RandomHiddenChanges(uint32_t seed) : random_(seed) {}

    void run(int modeSwitches)
    {
        const pf::Ref<pf::MutableAttributedString> original = randomText();
        // live goes through all the modes without being reset, so anything lost in one switch also
        // shows in later steps. original stays untouched as the measure for every comparison.
        auto live = original->mutableCopy();
        // Both comparisons with the original rest on mode 1 hiding neither insertions nor
        // deletions.
        VXTrackChangesDisplayMode* showChanges = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
        // The ASSERT macros in checkExpansion leave just that function, so the failure has to be
        // asked for here to stop further steps.
        for (int step = 0; step < modeSwitches && !::testing::Test::HasFailure(); ++step) {
            VXTrackChangesDisplayMode* mode = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(int(pick(4)));
            SCOPED_TRACE("step " + std::to_string(step) + ", mode " + mode->vxxmlValue().toStdString());
            adjustRandomTextToMode(live.get(), mode);
            checkExpansion(original.get(), live.get(), mode);

            // The expansion is a temporary that lives until the end of this full expression, long
            // enough for asReadFromAFile to copy it. The order of the next steps matters: ranges
            // are normalized while the hidden breaks still stand in the text, then the runs are
            // packed, and only then is everything shown.
            auto reread = asReadFromAFile(stringByCrudlyExpandingAllInsertionsDeletion(live.get()).get());
            normalizeRangingAttributes(reread.get());
            packHiddenRuns(reread.get());
            adjustRandomTextToMode(reread.get(), showChanges);
            EXPECT_TRUE(reread->isEqualToAttributedString(original.get()))
                << "written, read and shown\n" << describeDifference(original.get(), reread.get());
        }
        adjustRandomTextToMode(live.get(), showChanges);
        EXPECT_TRUE(live->isEqualToAttributedString(original.get()))
            << "shown again\n" << describeDifference(original.get(), live.get());
    }

private:
    // The distribution includes both ends, hence below - 1: pick(4) gives 0 to 3. below must be at
    // least 1, as 0 would wrap round to the largest value.
    uint64_t pick(uint64_t below) { return std::uniform_int_distribution<uint64_t>(0, below - 1)(random_); }
    bool chance(int percent) { return pick(100) < uint64_t(percent); }

    // Page ranges of sections of paragraphs, each unit with attributes of
    // its own (some with keys the others lack), and runs of changes laid over
    // random stretches by two authors, insertions and deletions overlapping.
    pf::Ref<pf::MutableAttributedString> randomText()
    {
        auto s = pf::MutableAttributedString::create();
        const int pages = 1 + int(pick(2));
        for (int page = 0; page < pages; ++page) {
            auto pageAttributes = pf::MutableDictionary::create();
            pageAttributes->setObjectForKey(pf::str(QStringLiteral("page-%1").arg(page)), kPageStyleKey);
            if (chance(50))
                pageAttributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kDifferentFirstPageOverride);
            const int sections = 1 + int(pick(2));
            for (int section = 0; section < sections; ++section) {
                // Attributes are copied downwards, page to section to paragraph to character, so
                // each character carries those of all the units around it.
                auto sectionAttributes = pageAttributes->mutableCopy();
                sectionAttributes->setObjectForKey(pf::str(QStringLiteral("section-%1-%2").arg(page).arg(section)),
                                                   kSectionStyleKey);
                if (chance(50))
                    sectionAttributes->setObjectForKey(pf::num(int(pick(3))), kColumnCountOverride);
                const int paragraphs = 1 + int(pick(3));
                for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
                    auto paragraphAttributes = sectionAttributes->mutableCopy();
                    paragraphAttributes->setObjectForKey(
                        pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(int(pick(4)))), xml_alignment);
                    if (chance(40))
                        paragraphAttributes->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), xml_keep_lines_together);
                    // The three flags nest: last implies lastOfPage, which implies lastOfSection.
                    // With two pages of one section each, the final paragraph of page 0 is
                    // lastOfPage but not last, and so ends in a page style break.
                    const bool lastOfSection = paragraph + 1 == paragraphs;
                    const bool lastOfPage = lastOfSection && section + 1 == sections;
                    const bool last = lastOfPage && page + 1 == pages;
                    QString characters;
                    // Up to four letters; with none, the paragraph consists of its closing
                    // character alone.
                    for (uint64_t n = pick(5); n > 0; --n)
                        characters += QChar(char16_t(u'a' + pick(26)));
                    // The widest unit is tested first, because the final paragraph of the text
                    // also satisfies the narrower tests and would otherwise end in a mere section
                    // break.
                    characters += QChar(last             ? char16_t(0x0003)
                                        : lastOfPage     ? VXPageStyleBreakCharacter
                                        : lastOfSection  ? VXSectionBreakCharacter
                                                         : char16_t(0x000D));
                    // Characters are appended one at a time so that the size, 10 to 12 or absent,
                    // can change inside a paragraph and split the attribute runs.
                    for (const QChar c : characters) {
                        auto attributes = paragraphAttributes->mutableCopy();
                        if (chance(30))
                            attributes->setObjectForKey(pf::num(int(10 + pick(3))), kCharacterMainSizeKey);
                        s->appendAttributedString(pf::AttributedString::create(QString(c), attributes).get());
                    }
                }
            }
        }
        const pf::Ref<VXChangeAuthor> authors[] = {author("Dana"), author("Omar", 1, 2)};
        // The text has at least its end character, so the subtraction cannot wrap. If that is all
        // there is, changeable is 0 and no change is made, which also keeps pick from being called
        // with 0.
        const uint64_t changeable = s->length() - 1;   // never the end of the text
        for (uint64_t n = changeable > 0 ? 1 + pick(6) : 0; n > 0; --n) {
            const uint64_t start = pick(changeable);
            // The length is capped by what is left before the end character. With changeable 10
            // and start 7 it is 1 to 3, so the change covers character 9 at the furthest.
            const uint64_t length = 1 + pick(std::min<uint64_t>(changeable - start, 8));
            const bool isInsertion = chance(50);
            auto record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                isInsertion ? VXCharacterInsertionDeletionTypeInsertion : VXCharacterInsertionDeletionTypeDeletion,
                chance(20), authors[pick(2)].get(), double(++clock_));
            // Insertions and deletions lie under separate keys and can share characters, while a
            // later change of the same kind replaces an earlier one where they overlap.
            s->addAttributeValueRange(isInsertion ? kCharacterInsertionKey : kCharacterDeletionKey, record,
                                      pf::makeRange(start, length));
        }
        return s;
    }

    // The crude expansion holds the recorded text and changes: every
    // character with its own span attributes and changes (hidden where the
    // mode hides them), and every paragraph, section and page range starting
    // with its own ranging attributes.
    void checkExpansion(const pf::AttributedString* original, const pf::AttributedString* live,
                        const VXTrackChangesDisplayMode* mode)
    {
        auto expanded = stringByCrudlyExpandingAllInsertionsDeletion(live);
        // This has to hold before the loop, which reads both strings at the same index.
        ASSERT_TRUE(expanded->hasSameCharactersAs(original)) << "crude expansion\n"
                                                              << describeDifference(original, expanded.get());
        const VXTextView characters(*original);
        for (uint64_t i = 0; i < original->length(); ++i) {
            const pf::Dictionary* want = original->attributesAtIndex(i, nullptr);
            const pf::Dictionary* got = expanded->attributesAtIndex(i, nullptr);
            ASSERT_TRUE(spanAttributes(want)->isEqual(spanAttributes(got).get())) << "span attributes at " << i;
            for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
                auto* recorded = pf::as<VXCharacterInsertionDeletion>(want->objectForKey(key));
                auto* written = pf::as<VXCharacterInsertionDeletion>(got->objectForKey(key));
                ASSERT_TRUE(sameChange(recorded, written)) << key.toStdString() << " at " << i;
                // Each key follows its own setting, so a character with both records may have one
                // hidden and the other shown. A missing record passes, since sameChange has
                // already made sure that none was recorded.
                const bool hides = key == kCharacterInsertionKey ? mode->shouldHideInsertions() : mode->shouldHideDeletions();
                ASSERT_TRUE(!written || written->isHidden() == hides) << key.toStdString() << " hidden at " << i;
            }
            const char16_t before = i > 0 ? characters.at(i - 1) : 0;
            // Ranging attributes are compared just at the start of the text and after a break,
            // because the first character of a range speaks for the whole of it.
            if (i == 0 || VXUDBCharacterIsParagraphBreak(before)) {
                ASSERT_TRUE(dictionaryByExtractingParagraphRangingAttributes(want)->isEqual(
                    dictionaryByExtractingParagraphRangingAttributes(got).get()))
                    << "paragraph at " << i;
            }
            if (i == 0 || VXUDB_IsSectionBreak(before)) {
                ASSERT_TRUE(dictionaryByExtractingSectionRangingAttributes(want)->isEqual(
                    dictionaryByExtractingSectionRangingAttributes(got).get()))
                    << "section at " << i;
            }
            if (i == 0 || VXUDB_IsPageStyleBreak(before)) {
                ASSERT_TRUE(dictionaryByExtractingPageRangingAttributes(want)->isEqual(
                    dictionaryByExtractingPageRangingAttributes(got).get()))
                    << "page range at " << i;
            }
        }
    }

    static std::string describeDifference(const pf::AttributedString* want, const pf::AttributedString* got)
    {
        return "want " + want->description().toStdString() + "\ngot  " + got->description().toStdString();
    }

    std::mt19937 random_;
    // Counts up instead of reading a real clock, which keeps time stamps distinct and repeatable.
    int clock_ = 0;
};

} // namespace

TEST(HiddenChangeRandom, PackedChangesExpandToExactlyTheRecordedChanges)
{
    const uint32_t first = testSeed(20240514);
    const bool replaying = std::getenv("TARSIN_TEST_SEED") != nullptr;
    // A replay runs the given seed alone; otherwise up to 120 consecutive seeds run, ending with
    // the first that fails.
    for (uint32_t n = 0; n < (replaying ? 1u : 120u) && !::testing::Test::HasFailure(); ++n) {
        const uint32_t seed = first + n;
        SCOPED_TRACE(seedNote(seed));
        // A new object for each seed restarts the engine and the clock, so a failing seed does not
        // depend on the ones before it.
        RandomHiddenChanges(seed).run(6);
    }
}
