/*
 * Changes the characters of a text while keeping attributes that hold for whole paragraphs,
 * sections and page ranges consistent, and records tracked changes when an author is given. An
 * insertion is prepared on a copy, which is fitted to the place it lands in before it enters the
 * text. A tracked removal works likewise: the range is copied, marked or packed, and put back in
 * place of the original. Either way the order is edit first, then repair of the attributes that
 * follow, then synchronisation of the text's end, with touching marks of one author merged on the
 * way. Replacement is a removal followed by an insertion where the kept text ends. Offsets are
 * indices of existing characters, since the text is expected to hold at least its last one.
 */
#include "structure-operations/editing/VXStringEditing.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

#include <QDateTime>

namespace {

// Seconds from the Unix epoch to 1 January 2001 UTC.
constexpr double kTrackedEditEpochOffset = 978307200.0;

// Keeps a modification bracket open for a scope, so that every step of one
// edit reaches the clients as one change.
class StringEditingBracket {
public:
    // Brackets nest: a replacement holds one open while the removal and the insertion inside it
    // open their own. Closing in the destructor keeps start and end paired on early returns too.
    explicit StringEditingBracket(VXString* string) : string_(string) { string_->startModification(); }
    ~StringEditingBracket() { string_->endModification(); }
    // A copy would end the same modification a second time.
    StringEditingBracket(const StringEditingBracket&) = delete;
    StringEditingBracket& operator=(const StringEditingBracket&) = delete;

private:
    // Borrowed, so the string has to outlive the scope.
    VXString* string_;
};

// The end is exclusive: for {4, 3} it is 7, and the last character of the range is at 6.
uint64_t editRangeEnd(pf::Range range)
{
    return range.location + range.length;
}

bool editRangeFound(pf::Range range)
{
    return range.location != pf::NotFound;
}

// Null past the end as well as where no record stands, so callers may ask for a neighbour without
// testing the bound first. The pointer is borrowed from the text; a caller that goes on to edit
// has to hold a reference.
VXCharacterInsertionDeletion* editRecordAt(const pf::AttributedString* text, const QString& key, uint64_t index)
{
    return index < text->length() ? pf::as<VXCharacterInsertionDeletion>(text->attributeAtIndex(key, index, nullptr))
                                   : nullptr;
}

// The breaks a hidden deletion of this text records ranging attributes for.
uint16_t editingPossibleBreaks(const VXString* string)
{
    // Sections and page ranges count only in a text that has them; elsewhere the paragraph is the
    // one unit whose attributes can be lost with a break.
    return string->hasPageAndSection() ? uint16_t(VXRangingParagraph | VXRangingSection | VXRangingPageRange)
                                       : uint16_t(VXRangingParagraph);
}

// ---- insertion ----

// At most one "bibliography" section per text and one "sub-bibliography"
// section per page range: an inserted section that would repeat one loses
// its tag.
void dropRepeatedSectionTags(const pf::AttributedString* text, pf::MutableAttributedString* inserted, uint64_t offset,
                             char16_t before)
{
    // Tags are taken off the inserted copy and the text is only read, so a section already in the
    // document keeps its tag.
    const pf::Ref<pf::Object> bibliography = pf::str(QStringLiteral("bibliography"));
    const pf::Ref<pf::Object> subBibliography = pf::str(QStringLiteral("sub-bibliography"));
    const uint64_t n = inserted->length();

    const pf::Range tagged = verifySectionTagUniqueness(inserted, bibliography.get());
    if (editRangeFound(tagged) && editRangeFound(rangeOfSectionWithTag(text, bibliography.get())))
        inserted->removeAttributeRange(kSectionTagKey, tagged);

    // The insertion can split this page range in two. Its first page range then joins the half
    // before the offset and its last one the half after, so these two are checked against the
    // text.
    const pf::Range page = rangeOfPageStyleRangeAtOffset(text, offset);
    // After a page-style break the insertion begins a page range of its own, with nothing before
    // it to clash with. The caller passes that break for offset 0 too.
    if (before != VXPageStyleBreakCharacter) {
        const uint64_t firstEnd = findPageRangeEnd(VXTextView(*inserted), 0);
        const pf::Range sub = rangeOfSectionWithTagInRange(inserted, subBibliography.get(), pf::makeRange(0, firstEnd));
        const pf::Range pageBefore = pf::makeRange(page.location, offset - page.location);
        if (editRangeFound(sub) && editRangeFound(rangeOfSectionWithTagInRange(text, subBibliography.get(), pageBefore)))
            inserted->removeAttributeRange(kSectionTagKey, sub);
    }
    // An insertion ending in a page-style break closes its last page range itself, so the text
    // after it is in another one.
    if (n > 0 && VXTextView(*inserted).last() != VXPageStyleBreakCharacter) {
        // Walks the page ranges until one ends at n, which leaves the start of the last. With n =
        // 10 and a break at 3 the ends are 4 and 10, so lastStart is 4 and the range searched is
        // {4, 6}. With no break it stays 0.
        uint64_t lastStart = 0;
        for (uint64_t end = findPageRangeEnd(VXTextView(*inserted), 0); end < n;
             end = findPageRangeEnd(VXTextView(*inserted), end))
            lastStart = end;
        const pf::Range sub =
            rangeOfSectionWithTagInRange(inserted, subBibliography.get(), pf::makeRange(lastStart, n - lastStart));
        const pf::Range pageAfter = pf::makeRange(offset, editRangeEnd(page) - offset);
        if (editRangeFound(sub) && editRangeFound(rangeOfSectionWithTagInRange(text, subBibliography.get(), pageAfter)))
            inserted->removeAttributeRange(kSectionTagKey, sub);
    }
}

// The first page range continues the one the text lands in; every later one
// keeps the floating elements of its start only when it ends a page range of
// its own. Answers whether the text ends with a page-style break.
bool fitInsertedPageRanges(pf::MutableAttributedString* inserted, const pf::Dictionary* here, char16_t before)
{
    const uint64_t n = inserted->length();
    // With breaks at 2 and 5 and n = 8 the units are {0, 3}, {3, 3} and {6, 2}. Landing inside a
    // page range, the first takes the attributes found there, the second ends with its own break
    // and keeps its floating elements, and the third runs on into the text and loses them.
    for (uint64_t start = 0; start < n;) {
        const uint64_t end = findPageRangeEnd(VXTextView(*inserted), start);
        const pf::Range unit = pf::makeRange(start, end - start);
        if (start == 0 && before != VXPageStyleBreakCharacter)
            matchPageRangingAttributesWithDictRange(inserted, dictionaryByExtractingPageRangingAttributes(here).get(), unit);
        else if (VXTextView(*inserted).at(end - 1) == VXPageStyleBreakCharacter)
            duplicateFloatingElementsOnRange(inserted, unit);
        else
            removeFloatingElementsFromRange(inserted, unit);
        start = end;
    }
    return n > 0 && VXTextView(*inserted).last() == VXPageStyleBreakCharacter;
}

// ---- tracked removal ----

// Marks the copy of a removed range: the author's own insertions go, hidden
// deletions are unpacked, other authors' deletions and replacements stay, and
// everything else is marked with one new deletion record.
void markRemovedText(pf::MutableAttributedString* removed, VXChangeAuthor* author, bool isReplace,
                     uint16_t possibleBreaks)
{
    // Made when the first run needs it and shared by the others, so one removal carries one record
    // and one time stamp. If nothing needs marking, none is made.
    pf::Ref<VXCharacterInsertionDeletion> record;
    // The length is read anew on each turn because runs are deleted and unpacked on the way. After
    // either, i stays: with the author's insertion at {1, 2} of "abcde", deleting it moves "d" to
    // 1, which is where the next turn looks.
    for (uint64_t i = 0; i < removed->length();) {
        pf::Range run;
        const pf::Dictionary* attributes =
            removed->attributesAtIndexLongestEffectiveRangeInRange(i, &run, pf::makeRange(i, removed->length() - i));
        auto* insertion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey));
        auto* deletion = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterDeletionKey));
        // Tested before the deletion mark, so the author's own insertion goes even when someone
        // else has already marked it as deleted. An insertion without an author counts as someone
        // else's.
        if (insertion && insertion->author() && insertion->author()->isEqual(author)) {
            removed->deleteCharactersInRange(run);
            continue;
        }
        if (deletion && deletion->isHidden() && deletion->contents()) {
            // Looked at again once unpacked: it may hold the author's own
            // insertions.
            handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(removed, run.location, kCharacterDeletionKey,
                                                                           possibleBreaks, nullptr);
            continue;
        }
        // An earlier plain deletion by the same author is marked over with the new record and so
        // becomes part of this change. A hidden deletion without contents also comes to this test.
        if (!(deletion && (deletion->isReplace() || !deletion->author() || !deletion->author()->isEqual(author)))) {
            if (!record)
                record = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                    VXCharacterInsertionDeletionTypeDeletion, isReplace, author, VXTrackedEditTimeStampNow());
            removed->addAttributeValueRange(kCharacterDeletionKey, record, run);
        }
        i = editRangeEnd(run);
    }
}

// Packs every visible deletion of the copy into a placeholder. The character
// that follows the range in the text goes along, so that a deletion ending
// the copy with a paragraph break keeps the attributes of the paragraph after
// it. Answers whether anything was packed.
bool packRemovedDeletions(pf::MutableAttributedString* removed, const pf::AttributedString* text, uint64_t followerIndex,
                          uint16_t possibleBreaks)
{
    // Needs a character after the range, so the range must stop before the end of the text.
    removed->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(followerIndex, 1)).get());
    bool packed = false;
    // The bound and the search window both leave out the borrowed last character. A copy of 5
    // characters has 6 here, i runs from 0 to 4, and the first window is {0, 5}.
    for (uint64_t i = 0; i + 1 < removed->length();) {
        pf::Range run;
        auto* deletion = pf::as<VXCharacterInsertionDeletion>(removed->attributeAtIndexLongestEffectiveRangeInRange(
            kCharacterDeletionKey, i, &run, pf::makeRange(i, removed->length() - 1 - i)));
        if (deletion && !deletion->isHidden()) {
            packInsertionDeletionAtRangeKeyPossibleBreakCharacters(removed, run, kCharacterDeletionKey, possibleBreaks);
            packed = true;
            // The run has shrunk to one placeholder, so its old end no longer fits: after packing
            // {2, 4} the next character to look at is 3, not 6.
            i = run.location + 1;
        } else {
            i = editRangeEnd(run);
        }
    }
    // The borrowed character is still in the text itself and would be doubled if it went back with
    // the copy.
    removed->deleteCharactersInRange(pf::makeRange(removed->length() - 1, 1));
    return packed;
}

// ---- merging of marks ----

bool editMarksMerge(const VXCharacterInsertionDeletion* neighbour, const VXCharacterInsertionDeletion* edge, const QString& key)
{
    // Equal records already form one change and need no merging. A missing neighbour or one
    // without an author does not merge either.
    if (!neighbour || !edge || neighbour->isEqual(edge) || !neighbour->author() || !neighbour->author()->isEqual(edge->author()))
        return false;
    // A deletion that belongs to a replacement stays a change of its own. Insertions pass here
    // even when one is a replacement; the merging below then decides which record survives.
    if (key == kCharacterDeletionKey && (neighbour->isReplace() || edge->isReplace()))
        return false;
    // A hidden mark merges only with a hidden one: a placeholder cannot take a
    // visible run into itself without hiding text the display mode shows.
    return neighbour->isHidden() == edge->isHidden();
}

// The run of exactly that record around the index.
pf::Range editRecordRun(const pf::AttributedString* text, const QString& key, uint64_t index)
{
    // Searches the whole text, so the run may reach well beyond the range being patched.
    pf::Range run;
    text->attributeAtIndexLongestEffectiveRangeInRange(key, index, &run, pf::makeRange(0, text->length()));
    return run;
}

// The contents of two touching placeholders as one: the first's text, then
// the second's, whose first character takes the paragraph the first one kept.
pf::Ref<pf::MutableAttributedString> editJoinedContents(const VXCharacterInsertionDeletion* first,
                                                    const VXCharacterInsertionDeletion* second)
{
    // A copy, since the record's own contents must stay as they are for whoever else holds it.
    // Both marks must be hidden ones with contents.
    auto joined = first->contents()->mutableCopy();
    const uint64_t seam = joined->length();
    joined->appendAttributedString(second->contents());
    // With "ab" and "cd" the seam is 2, and the attributes go on {2, 1}, the "c". If the second
    // contents are empty there is no character at the seam to take them.
    if (first->nextRangingAttributes() && seam < joined->length())
        joined->addAttributesRange(first->nextRangingAttributes(), pf::makeRange(seam, 1));
    return joined;
}

} // namespace

double VXTrackedEditTimeStampNow()
{
    // Milliseconds become seconds with a fraction, counted from 2001: 978307201500 ms gives 1.5.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kTrackedEditEpochOffset;
}

// ---- insertion ----

void insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
    VXString* string, const pf::AttributedString* characters, uint64_t offset, bool respectRangingAttributes,
    uint16_t virtualBreakSpec, VXChangeAuthor* author, bool isReplace, const VXAutotitleConfiguration* configuration)
{
    pf::MutableAttributedString* text = string->attributedString();
    // The caller's string is left untouched, as everything below rewrites attributes. Null counts
    // as empty.
    auto inserted = characters ? characters->mutableCopy() : pf::MutableAttributedString::create();
    const uint64_t n = inserted->length();
    // Marks that came with the characters are removed first; done afterwards, this would take away
    // the new record as well. The whole insertion then carries a single record.
    if (author && n > 0) {
        deepRemoveAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            inserted.get(), allTrackChangesAttributes(), pf::makeRange(0, n), false, !string->insideTable(), configuration,
            nullptr, 0);
        inserted->addAttributeValueRange(kCharacterInsertionKey,
                                         VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                             VXCharacterInsertionDeletionTypeInsertion, isReplace, author,
                                             VXTrackedEditTimeStampNow()),
                                         pf::makeRange(0, n));
    }

    bool trailingPageBreak = false;
    if (n > 0) {
        // These are the attributes of the character that the insertion pushes along, so the offset
        // must be that of an existing character; the last place to insert is before the text's
        // final one.
        const pf::Ref<pf::Dictionary> here(text->attributesAtIndex(offset, nullptr));
        // The caller's bits are added to the breaks found, which lets text without a break be
        // treated as if it had one.
        const uint32_t breaks = uint32_t(virtualBreakSpec) | scanForBreaks(VXTextView(*inserted));
        // Without a break the characters become part of one existing paragraph, so they cannot
        // keep paragraph attributes of their own, whatever the caller asked for.
        const bool respect = breaks != 0 && respectRangingAttributes;
        if (!respect)
            matchRangingAttributesWithDict(inserted.get(), here.get());
        // A page-style break leads here even when the attributes are not respected, because the
        // page ranges it creates still have to be fitted.
        if (respect || (breaks & VXBreakPageStyle)) {
            // The start of the text counts as following a page-style break, so the first inserted
            // unit there has nothing to continue.
            const char16_t before = offset == 0 ? VXPageStyleBreakCharacter : VXTextView(*text).at(offset - 1);
            // Compares tags the inserted sections brought along, so it has to run before the
            // matching below writes section attributes over them.
            if (breaks & VXBreakSection)
                dropRepeatedSectionTags(text, inserted.get(), offset, before);
            if (breaks & VXBreakPageStyle)
                trailingPageBreak = fitInsertedPageRanges(inserted.get(), here.get(), before);
            else
                matchPageRangingAttributesWithDictRange(inserted.get(), dictionaryByExtractingPageRangingAttributes(here.get()).get(),
                                                        pf::makeRange(0, n));
            const pf::Ref<pf::Dictionary> section = dictionaryByExtractingSectionRangingAttributes(here.get());
            // With no section break everything joins the section at the offset. With one, only the
            // part up to it does, and only when the insertion lands inside a section: of "A",
            // break, "B" the first two characters are matched and "B" keeps its own.
            if (!(breaks & VXBreakSection))
                matchSectionRangingAttributesWithDictRange(inserted.get(), section.get(), pf::makeRange(0, n));
            else if (!VXUDB_IsSectionBreak(before))
                matchSectionRangingAttributesWithDictRange(inserted.get(), section.get(),
                                                           pf::makeRange(0, findSectionEnd(VXTextView(*inserted), 0)));
            // The first inserted paragraph continues the one it lands in, up to and including its
            // break. After a paragraph break it starts a new one and keeps its own attributes.
            if (!VXUDBCharacterIsParagraphBreak(before))
                matchParagraphRangingAttributesWithDictRange(
                    inserted.get(), dictionaryByExtractingParagraphRangingAttributes(here.get()).get(),
                    pf::makeRange(0, findParagraphEnd(VXTextView(*inserted), 0)));
        }
    }

    StringEditingBracket bracket(string);
    string->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(inserted.get(), offset, true, true);
    pf::Range marked = pf::makeRange(offset, n);
    // Merging with a hidden neighbour can shorten the text and move the range, so the repair below
    // starts from the returned range and not from offset + n.
    if (author)
        marked = _patchCharacterInsertionDeletionAroundRangeChangeKey(string, marked, kCharacterInsertionKey);
    string->_patchRangingAttributesStartingFromRemoveTrailingFloaters(editRangeEnd(marked), trailingPageBreak);
    // Comes last, when the attributes before the text's end are settled.
    string->_synchronizeEOTForceDemage(false, false);
}

void insertCharactersAtOffset(VXString* string, const QString& characters, uint64_t offset)
{
    // The new characters look like the one at the offset. Attributes that do not belong to single
    // characters are dropped here, and the insertion, called without respect for ranging
    // attributes, fills in those of the place.
    auto attributes = string->attributesAtIndex(offset)->mutableCopy();
    removeNonCharacterAttributes(attributes.get(), false);
    insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
        string, pf::AttributedString::create(characters, attributes).get(), offset, false, 0, nullptr, false, nullptr);
}

void rawInsertAttributedCharactersRange(VXString* string, const pf::AttributedString* characters, pf::Range range)
{
    // Neither fits nor repairs attributes and does not synchronise the text's end. The repair is a
    // separate call, fixupRangingAttributesAfterOffset, for when the raw edits are done.
    StringEditingBracket bracket(string);
    if (range.length > 0)
        string->_removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    string->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(characters, range.location, true, false);
}

void fixupRangingAttributesAfterOffset(VXString* string, uint64_t offset)
{
    string->_patchRangingAttributesStartingFromRemoveTrailingFloaters(offset, false);
}

// ---- removal ----

pf::Range removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
    VXString* string, pf::Range range, VXChangeAuthor* author, bool hideDeletions, bool isReplace,
    bool preferRangingAttributesAtStart)
{
    // A tracked removal takes the plain path whatever the preference.
    if (author || !preferRangingAttributesAtStart)
        return _removeCharactersInRangeChangeAuthorHideDeletionsIsReplace(string, range, author, hideDeletions, isReplace);
    const VXTextView text(*string->attributedString());
    // A mask of the units that begin exactly where the range does, read from the break before it.
    // At offset 0 there is no break to read, so the units the text has are set directly.
    uint32_t kept = range.location == 0 ? (string->hasPageAndSection() ? 7u : 1u)
                                        : scanForBreaksInRange(text, pf::makeRange(range.location - 1, 1));
    // If the range holds no break of a unit, the rest of that unit survives and still carries its
    // attributes, so there is nothing to restore.
    if (kept != 0)
        kept &= scanForBreaksInRange(text, range);
    // A range that ends with the unit's break removes whole units, and what follows starts one
    // with attributes of its own. In "ab¶cd¶", {0, 2} and {0, 3} both end with nothing kept, while
    // {0, 4} keeps the paragraph bit, and "d¶" takes the attributes of "ab¶".
    if (kept != 0 && range.length > 0)
        kept &= ~scanForBreaksInRange(text, pf::makeRange(editRangeEnd(range) - 1, 1));
    if (kept == 0)
        return _removeCharactersInRangeChangeAuthorHideDeletionsIsReplace(string, range, nullptr, hideDeletions, isReplace);

    // The removal takes away the start of a unit whose attributes the text
    // after it should keep: a paragraph's first line, say, deleted to its end.
    StringEditingBracket bracket(string);
    // Held by reference because the character that carries them is about to be removed.
    const pf::Ref<pf::Dictionary> first(string->attributesAtIndex(range.location));
    const pf::Range result = _removeCharactersInRangeChangeAuthorHideDeletionsIsReplace(string, range, nullptr,
                                                                                       hideDeletions, isReplace);
    // The units are looked up after the removal, around the place where the two sides have met.
    const pf::Range at = pf::makeRange(result.location, 0);
    const pf::Range page = string->extendRangeToPageStyleRangeBounderies(at);
    const pf::Range section = string->extendRangeToSectionBounderies(at);
    const pf::Range paragraph = string->extendRangeToParagraphBounderies(at);
    // The widest kept unit, so that one copy covers all that changes. Every kept unit begins at
    // the same place, which is why each range within the copy can start at 0.
    const pf::Range outer = (kept & VXBreakPageStyle) ? page : (kept & VXBreakSection) ? section : paragraph;
    auto copy = string->copyEffectedRangeForRange(outer);
    // An empty unit still needs its attributes on one character, hence the minimum of 1.
    auto within = [](pf::Range unit) { return pf::makeRange(0, std::max<uint64_t>(unit.length, 1)); };
    if (kept & VXBreakPageStyle)
        replaceAttributesFromGroupWithAttributesRange(copy.get(), allPageAttributeKeys(),
                                                      dictionaryByExtractingPageAttributes(first.get()).get(), within(page));
    if (kept & VXBreakSection)
        replaceAttributesFromGroupWithAttributesRange(copy.get(), allSectionAttributeKeys(),
                                                      dictionaryByExtractingSectionAttributes(first.get()).get(),
                                                      within(section));
    if (kept & VXBreakParagraph) {
        replaceAttributesFromGroupWithAttributesRange(copy.get(), allParagraphAttributeKeys(),
                                                      dictionaryByExtractingParagraphAttributes(first.get()).get(),
                                                      within(paragraph));
        // List attributes are a group of their own but belong to the paragraph, so they move along
        // with it.
        replaceAttributesFromGroupWithAttributesRange(copy.get(), allListAttributeKeys(true),
                                                      dictionaryByExtractingListAttributes(first.get(), true).get(),
                                                      within(paragraph));
    }
    string->applyEffectedRangeForRangeForceEOTDemage(copy.get(), outer, false);
    return result;
}

pf::Range _removeCharactersInRangeChangeAuthorHideDeletionsIsReplace(VXString* string, pf::Range range,
                                                                    VXChangeAuthor* author, bool hideDeletions,
                                                                    bool isReplace)
{
    pf::MutableAttributedString* text = string->attributedString();
    // Used only before the edits below; the tag test and the end character are read while the text
    // is still whole.
    const VXTextView view(*text);
    const uint64_t n = text->length();
    const bool startsSection = range.location == 0 || VXUDB_IsSectionBreak(view.at(range.location - 1));
    // True when the removal empties the last, tagged section down to the final character, which
    // would otherwise go on carrying the tag. With n = 6 and a section break at 2, removing {3, 2}
    // reaches 5 = n - 1 and qualifies. A range that itself ends in a section break does not, since
    // the final character's section was empty before.
    const bool dropTag = startsSection && n >= 2 && range.length > 0 && editRangeEnd(range) == n - 1
                         && !VXUDB_IsSectionBreak(view.at(editRangeEnd(range) - 1))
                         && text->attributeAtIndex(kSectionTagKey, n - 1, nullptr) != nullptr;

    if (!author) {
        // Any range except the one that takes everything before the final character. The result is
        // empty because nothing of the range stays in the text.
        if (range.location > 0 || range.length != n - 1) {
            StringEditingBracket bracket(string);
            string->_removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
            string->_patchRangingAttributesStartingFromRemoveTrailingFloaters(range.location, false);
            string->_synchronizeEOTForceDemage(dropTag, false);
            return pf::makeRange(range.location, 0);
        }
        // Everything before the end goes: the end takes the first
        // character's attributes, as the last paragraph it now stands for.
        auto attributes = text->attributesAtIndex(0, nullptr)->mutableCopy();
        // Inline attributes describe the first character itself, not its paragraph, and must not
        // pass to the end.
        removeInlineAttributes(attributes.get(), true);
        if (dropTag)
            attributes->removeObjectForKey(kSectionTagKey);
        // The final character stays the same and only its attributes change; it is read before the
        // removal shifts the text.
        auto eot = pf::AttributedString::create(QString(QChar(view.at(n - 1))), attributes);
        StringEditingBracket bracket(string);
        string->_removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
        string->_replaceEOTStringDoDemage(eot.get(), false);
        return pf::makeRange(0, 0);
    }

    const uint16_t possibleBreaks = editingPossibleBreaks(string);
    // Marking and packing happen on the copy, so clients see the finished result as one exchange.
    auto removed = text->attributedSubstringFromRange(range)->mutableCopy();
    markRemovedText(removed.get(), author, isReplace, possibleBreaks);
    const bool pages = string->hasPageAndSection();
    auto fitToText = [&] {
        fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(
            removed.get(), pf::makeRange(0, removed->length()), pages, text, range.location);
    };
    // Marking may have dropped the author's own insertions along with their breaks. Packing
    // changes the characters again, which is why the fitting is repeated after it.
    fitToText();
    // If the whole range was the author's own insertion, the copy is empty and there is nothing to
    // pack.
    if (hideDeletions && removed->length() > 0 && packRemovedDeletions(removed.get(), text, editRangeEnd(range), possibleBreaks))
        fitToText();

    StringEditingBracket bracket(string);
    string->_removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    string->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(removed.get(), range.location, true, false);
    string->_patchRangingAttributesStartingFromRemoveTrailingFloaters(range.location + removed->length(), false);
    // The result covers what stays in the text as marked. For {4, 3} whose middle character the
    // author had inserted, two characters go back and the result is {4, 2}, or {4, 1} once they
    // are packed into one placeholder, unless a neighbour merges.
    const pf::Range result = _patchCharacterInsertionDeletionAroundRangeChangeKey(
        string, pf::makeRange(range.location, removed->length()), kCharacterDeletionKey);
    string->_synchronizeEOTForceDemage(dropTag, false);
    return result;
}

// ---- merging of marks ----

pf::Range _patchCharacterInsertionDeletionAroundRangeChangeKey(VXString* string, pf::Range range, const QString& key)
{
    // Other attributes do not merge, and their range comes back unchanged.
    if (key != kCharacterInsertionKey && key != kCharacterDeletionKey)
        return range;
    pf::MutableAttributedString* text = string->attributedString();
    const uint64_t n = text->length();
    // The records are held by reference, as the edits below may drop them from the text. For an
    // empty range this reads the character after it, so two marks that meet once the text between
    // them is gone can still merge.
    const pf::Ref<VXCharacterInsertionDeletion> start(editRecordAt(text, key, range.location));
    pf::Ref<VXCharacterInsertionDeletion> end(range.length > 0 ? editRecordAt(text, key, editRangeEnd(range) - 1) : nullptr);
    const pf::Ref<VXCharacterInsertionDeletion> before(start && range.location > 0
                                                           ? editRecordAt(text, key, range.location - 1)
                                                           : nullptr);
    // The text's final character is left out as a neighbour.
    const pf::Ref<VXCharacterInsertionDeletion> after(end && editRangeEnd(range) + 1 < n ? editRecordAt(text, key, editRangeEnd(range))
                                                                                     : nullptr);
    const bool mergeBefore = editMarksMerge(before.get(), start.get(), key);
    const bool mergeAfter = editMarksMerge(after.get(), end.get(), key);
    if (!mergeBefore && !mergeAfter)
        return range;

    const bool hiddenBefore = mergeBefore && before->isHidden();
    const bool hiddenAfter = mergeAfter && after->isHidden();
    if (!hiddenBefore && !hiddenAfter) {
        // Only the neighbour's own run is re-marked: a replacement or a
        // hidden mark of the same author beyond it is a change of its own.
        if (mergeBefore && !before->isReplace()) {
            // The neighbour takes the newer record. With an earlier insertion at {2, 3} and a new
            // one at 5, the run {2, 3} gets the new record and {2, 4} becomes one change.
            string->_applyAttributeShallowValueRange(key, start, editRecordRun(text, key, range.location - 1));
        } else if (mergeBefore) {
            // A replacement's insertion keeps its record, and the range takes that one instead, so
            // text typed on after a replacement remains part of it. Deletions do not get here, as
            // they refuse to merge with a replacement.
            string->_applyAttributeShallowValueRange(key, before, range);
            // The range no longer carries start, so the neighbour after it has to be given the
            // record that now stands there.
            if (end && end->isEqual(start.get()))
                end = before;
        }
        if (mergeAfter)
            string->_applyAttributeShallowValueRange(key, end, editRecordRun(text, key, editRangeEnd(range)));
        return range;
    }

    // Hidden: the touching placeholders become one, holding both texts.
    pf::Range span;
    pf::Ref<pf::MutableAttributedString> contents;
    const VXCharacterInsertionDeletion* base = nullptr;
    const VXCharacterInsertionDeletion* last = nullptr;
    if (hiddenBefore) {
        // The placeholder before the range and the range's first character, which is a placeholder
        // too, since marks merge only when both are hidden.
        span = pf::makeRange(range.location - 1, 2);
        contents = editJoinedContents(before.get(), start.get());
        base = start.get();
        last = start.get();
        // A range of one placeholder between two others joins all three at once. With placeholders
        // at 6, 7 and 8 and the range {7, 1}, the span is {6, 3} and the returned range {6, 1}.
        if (hiddenAfter && start->isEqual(end.get()) && range.length == 1) {
            const uint64_t seam = contents->length();
            contents->appendAttributedString(after->contents());
            // The same rule as in editJoinedContents, for the second seam.
            if (start->nextRangingAttributes() && seam < contents->length())
                contents->addAttributesRange(start->nextRangingAttributes(), pf::makeRange(seam, 1));
            span.length = 3;
            last = after.get();
        }
    } else {
        span = pf::makeRange(editRangeEnd(range) - 1, 2);
        contents = editJoinedContents(end.get(), after.get());
        base = end.get();
        last = after.get();
    }
    // The parts were packed separately, so paragraphs that now run across a seam have to agree in
    // their attributes.
    fixRangingAttributesInRangeDoPagesAndSections(contents.get(), pf::makeRange(0, contents->length()),
                                                  string->hasPageAndSection());
    // The new placeholder stands directly before the text that followed the last one, so it takes
    // that one's attributes. They are read before the span is removed.
    auto attributes = text->attributesAtIndex(editRangeEnd(span) - 1, nullptr)->mutableCopy();
    // A new record is made from base and the old ones stay unchanged. The attributes of the
    // following paragraph come from last, because that is the mark the text after the placeholder
    // belonged to.
    attributes->setObjectForKey(base->copyBySettingContentsNextRangingAttributes(contents.get(), last->nextRangingAttributes()),
                                key);
    auto placeholder = pf::AttributedString::create(QString(QChar(VXHiddenChangeCharacter)), attributes);
    StringEditingBracket bracket(string);
    string->_removeCharactersInRangeDoDemageExtendOverParagraph(span, true, false);
    string->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(placeholder.get(), span.location, true, false);
    // What stays of the range: the placeholder before it took the first
    // character's place, one after it joined its last.
    return pf::makeRange(hiddenBefore ? range.location - 1 : range.location, range.length);
}

// ---- replacement ----

namespace {

// An insertion strictly inside an autotitle's run goes to the nearer end of
// the run (the middle to the end), as the caret does: the run's characters
// are its shown number and title, made again from its format; typed among
// them a character would be written with the autotitle and come back from
// the saved document split from it.
pf::Range insertionOutsideAutotitles(const VXString* string, pf::Range range)
{
    // Only an empty range is moved; one that covers characters is a replacement and stays as
    // given.
    if (range.length != 0 || range.location == 0 || range.location >= string->length() ||
        string->getCharacterAtIndex(range.location) != VXAutotitleCharacter)
        return range;
    const pf::Range run = string->getAutotitleRangeAtOffset(range.location);
    // At the run's first character the insertion already goes before the autotitle.
    if (run.length == 0 || range.location <= run.location || range.location >= run.location + run.length)
        return range;
    // In a run {10, 6}, offset 12 has 2 before and 4 after and goes to 10; offset 13 has 3 on each
    // side and goes to 16.
    const uint64_t before = range.location - run.location, after = run.location + run.length - range.location;
    return pf::makeRange(before < after ? run.location : run.location + run.length, 0);
}

} // namespace

pf::Range replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
    const VXTextReplacement& replacing)
{
    VXString* string = replacing.string;
    pf::Range range = replacing.range;
    const pf::AttributedString* replacement = replacing.replacement;
    const VXDocumentTextRange* location = replacing.location;
    VXElementLengthChangeNotificationClient* client = replacing.client;
    VXChangeAuthor* author = replacing.author;
    bool shouldHideDeletion = replacing.shouldHideDeletion;
    bool respectRangingAttributes = replacing.respectRangingAttributes;
    bool preferRangingAttributesAtStart = replacing.preferRangingAttributesAtStart;
    const VXAutotitleConfiguration* configuration = replacing.configuration;
    range = insertionOutsideAutotitles(string, range);
    const uint64_t added = replacement ? replacement->length() : 0;
    // Clients are told a place in the document when the caller knows it, otherwise a plain range
    // of this text.
    auto where = [location](pf::Range fine) {
        return location ? location->locationBySettingFineRange(fine) : VXDocumentTextRange::plainRange(fine);
    };
    auto remove = [&] {
        return range.length > 0 ? removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                                      string, range, author, shouldHideDeletion, true, preferRangingAttributesAtStart)
                                : pf::makeRange(range.location, 0);
    };
    // The insertion counts as part of a replacement only when there was something to remove.
    auto insertAt = [&](uint64_t offset) {
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            string, replacement, offset, respectRangingAttributes, 0, author, range.length > 0, configuration);
    };

    if (!string->noAtomicReplace()) {
        pf::Range kept;
        {
            StringEditingBracket bracket(string);
            kept = remove();
            // Goes after what the removal left, so text marked as deleted stands before its
            // replacement.
            if (added > 0)
                insertAt(editRangeEnd(kept));
        }
        // Told after the bracket has closed, as one change. Replacing {4, 3} with 5 characters
        // untracked gives 0 + 5 - 3 = 2. Tracked, with all 3 staying visible as deleted, it gives
        // 3 + 5 - 3 = 5, and the result is {4, 8}.
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(
                where(range).get(), int64_t(kept.length) + int64_t(added) - int64_t(range.length));
        return pf::makeRange(kept.location, kept.length + added);
    }

    // Two steps, each its own change, each told for its own extent: the
    // removal over the old range, then the insertion where the kept text ends.
    pf::Range kept;
    {
        StringEditingBracket bracket(string);
        kept = remove();
    }
    // Sent for an empty range too, with a delta of 0.
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(where(range).get(),
                                                             int64_t(kept.length) - int64_t(range.length));
    if (added == 0)
        return kept;
    {
        StringEditingBracket bracket(string);
        insertAt(editRangeEnd(kept));
    }
    // The old range no longer describes the text after the first step, so the second is told as an
    // empty range at the end of what was kept.
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(where(pf::makeRange(editRangeEnd(kept), 0)).get(),
                                                             int64_t(added));
    return pf::makeRange(kept.location, kept.length + added);
}

pf::Range replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
    VXString* string, pf::Range range, const QString& replacement, const VXDocumentTextRange* location,
    VXElementLengthChangeNotificationClient* client, VXChangeAuthor* author, bool shouldHideDeletion,
    const VXAutotitleConfiguration* configuration)
{
    // Characters typed before an autotitle do not join it.
    range = insertionOutsideAutotitles(string, range);
    pf::Ref<pf::Dictionary> attributes(string->attributesAtIndex(range.location));
    // The key is removed from a copy, because the dictionary is the one the text itself uses.
    if (attributes && attributes->objectForKey(kInlineAutotitleKey)) {
        auto plain = attributes->mutableCopy();
        plain->removeObjectForKey(kInlineAutotitleKey);
        attributes = plain;
    }
    auto text = pf::AttributedString::create(replacement, attributes);
    return replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
        VXTextReplacement{.string = string,
                          .range = range,
                          .replacement = text.get(),
                          .location = location,
                          .client = client,
                          .author = author,
                          .shouldHideDeletion = shouldHideDeletion,
                          .configuration = configuration});
}
