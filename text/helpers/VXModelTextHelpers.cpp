/*
 * Answers questions about model text and repairs its attributes, working on characters and
 * attribute runs and keeping nothing between calls but key sets built on first use. The searches
 * for unit ends return the offset just past the break, and the repair of ranging attributes uses
 * them to decide how far to copy attributes from the left. The lookups for the kinds of inline
 * object all end in one scan that compares object identity, and the resizing of autotitles relies
 * on it to replace a whole run at once. Nearly all attribute removal passes through one helper
 * that rewrites a run only when it carries one of the keys.
 */
#include "text/helpers/VXModelTextHelpers.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "attributes/keys/VXKeySet.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/values/VXTagSet.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "unicode/database/VXUDB.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <algorithm>

// ---- where units end ----

uint64_t findParagraphEndLastCharacter(VXTextView text, uint64_t start, char16_t* lastCharacter)
{
    // A start past the end comes back unchanged, whereas the section and page searches below clamp
    // it: with length 10 and start 12 this gives 12 and they give 10.
    if (start >= text.length()) {
        if (lastCharacter)
            *lastCharacter = VXEndOfTextCharacter;
        return start;
    }
    // The cheap range test comes first so that ordinary characters skip the database lookup. It
    // also lets through the rest of U+F500 to U+F50F, which the lookup then decides. A paragraph
    // break outside these two ranges would not be found.
    const uint64_t found = text.firstBreakWhere(start, text.length(), [](char16_t c) {
        // Every paragraph break is a control character or U+F501 to U+F503.
        return (c < 0x20 || (c & 0xFFF0) == 0xF500) && VXUDBCharacterIsParagraphBreak(c);
    });
    if (found < text.length()) {
        if (lastCharacter)
            *lastCharacter = text.at(found);
        // The break belongs to the paragraph it ends, so a break found at 2 gives 3.
        return found + 1;
    }
    if (lastCharacter)
        *lastCharacter = VXEndOfTextCharacter;
    return text.length();
}

uint64_t findParagraphEnd(VXTextView text, uint64_t start)
{
    return findParagraphEndLastCharacter(text, start, nullptr);
}

uint64_t findSectionEnd(VXTextView text, uint64_t start)
{
    if (start >= text.length())
        return text.length();
    // A page style break ends a section as well, but a section break does not end a page range.
    // With U+F502 at 3 and U+F501 at 7, the section ends at 4 and the page range at 8.
    const uint64_t found = text.firstBreakWhere(
        start, text.length(), [](char16_t c) { return c == VXPageStyleBreakCharacter || c == VXSectionBreakCharacter; });
    return found < text.length() ? found + 1 : text.length();
}

uint64_t findPageRangeEnd(VXTextView text, uint64_t start)
{
    if (start >= text.length())
        return text.length();
    const uint64_t found = text.firstUnitBetween(start, text.length(), VXPageStyleBreakCharacter, VXPageStyleBreakCharacter);
    return found < text.length() ? found + 1 : text.length();
}

bool hasEOT(VXTextView text)
{
    // The test for empty text must come first, as there is no last character to read otherwise.
    return !text.isEmpty() && VXUDB_IsEOT(text.last());
}

// ---- making model strings ----

pf::Ref<pf::AttributedString> tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
    const QString& plain, const VXStyleSet* styleSet, VXParagraphDirection* direction, VXTextLanguage* textLanguage,
    bool pageAndSection, bool paragraph)
{
    return pf::AttributedString::create(
        stringByAppendingEOT(plain), tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(
                                         styleSet, direction, textLanguage, pageAndSection, paragraph));
}

// ---- runs ----

pf::Range rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(const pf::AttributedString* s,
                                                                         uint64_t offset, const QString& key,
                                                                         char16_t character)
{
    const VXTextView text(*s);
    if (offset >= text.length())
        return pf::makeRange(offset, 0);
    // Either the object or the character is enough to start a run. A placeholder without an object
    // therefore gets a range too, joined with neighbours of the same character that also lack one.
    pf::Object* object = s->attributeAtIndex(key, offset, nullptr);
    if (!object && text.at(offset) != character)
        return pf::makeRange(offset, 0);
    // The very same object (identity), so that two neighbouring runs of one
    // kind stay apart.
    auto carries = [&](uint64_t i) { return text.at(i) == character && s->attributeAtIndex(key, i, nullptr) == object; };
    // The unit at the offset is in the run without a further test; both scans start beside it.
    // With object A on 4 to 6 and object B on 7 to 8, offset 5 gives location 4 and length 3.
    uint64_t start = offset;
    while (start > 0 && carries(start - 1))
        --start;
    uint64_t end = offset + 1;
    while (end < text.length() && carries(end))
        ++end;
    return pf::makeRange(start, end - start);
}

pf::Range rangeOfVariableLengthInlineOfTypeAtOffset(const pf::AttributedString* s, VXVariableLengthInlineType type,
                                                    uint64_t offset)
{
    std::optional<QString> key = VXVariableLengthInlineTypeKey(type);
    if (!key)
        return pf::makeRange(offset, 0);
    return rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(s, offset, *key,
                                                                          VXVariableLengthInlineTypeCharacter(type));
}

pf::Range rangeOfVariableLengthInlineAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    // This test must come before the character is read, since the type is chosen from the
    // character at the offset.
    if (offset >= s->length())
        return pf::makeRange(offset, 0);
    const VXVariableLengthInlineType type = VXVariableLengthInlineTypeWithCharacter(VXTextView(*s).at(offset));
    if (type == VXVariableLengthInlineTypeNone)
        return pf::makeRange(offset, 0);
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, type, offset);
}

pf::Range getAutotitleRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeAutotitle, offset);
}

pf::Range getCitationRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeCitation, offset);
}

pf::Range getHyperlinkRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeHyperlink, offset);
}

pf::Range getLiveLocatorRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeLiveLocator, offset);
}

pf::Range rangeOfTableFormulaAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeTableFormula, offset);
}

pf::Range getReferenceRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeReference, offset);
}

pf::Range getStoryPointRangeAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, VXVariableLengthInlineTypeStoryPoint, offset);
}

namespace {

pf::Range rangeOfSameValue(const pf::AttributedString* s, const QString& key, uint64_t offset)
{
    // Searching the whole text for the longest range joins runs that differ only in other
    // attributes, so a tracked change that is partly bold, say, comes back in one piece. The
    // offset is passed on unchecked here and by both callers.
    pf::Range longest;
    s->attributeAtIndexLongestEffectiveRangeInRange(key, offset, &longest, pf::makeRange(0, s->length()));
    return longest;
}

} // namespace

pf::Range rangeOfInsertionAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfSameValue(s, kCharacterInsertionKey, offset);
}

pf::Range rangeOfDeletionAtOffset(const pf::AttributedString* s, uint64_t offset)
{
    return rangeOfSameValue(s, kCharacterDeletionKey, offset);
}

// Walks runs of equal list level; runs with different levels that touch count as one list. With
// levels on 5 to 9 in a text of length 12, start 5 gives 9 with the flag set, and start 0 gives 5
// with the flag clear. At or past the end, start itself comes back with the flag clear.
uint64_t findListEndOrStartIsListEnd(const pf::AttributedString* s, uint64_t start, bool* isListEnd)
{
    bool listEnd = false;
    const uint64_t length = s->length();
    uint64_t offset = start;
    uint64_t answer = start;
    if (offset < length) {
        // This stands when the list reaches the end of the text, because the loop then finishes
        // without meeting a run that has no level.
        answer = length;
        while (offset < length) {
            pf::Range run;
            pf::Object* level = s->attributeAtIndexLongestEffectiveRangeInRange(
                kListLevel, offset, &run, pf::makeRange(offset, length - offset));
            if (!level) {
                // After a list, the run without a level begins where the list ends. With no list
                // seen yet, the end of that run is where the next list starts, or the end of the
                // text when none follows.
                answer = listEnd ? offset : run.location + run.length;
                break;
            }
            listEnd = true;
            offset = run.location + run.length;
        }
    }
    if (isListEnd)
        *isListEnd = listEnd;
    return answer;
}

// ---- autotitles ----

bool adjustAutotitleModelLengths(pf::MutableAttributedString* s, const VXAutotitleConfigurationInterface* configuration)
{
    bool changed = false;
    uint64_t offset = 0;
    while (offset < s->length()) {
        // The view is made again on each pass because the replacement below changes the text it
        // looks at.
        const VXTextView text(*s);
        uint64_t found = offset;
        while (found < text.length() && text.at(found) != VXAutotitleCharacter)
            ++found;
        if (found >= text.length())
            break;
        auto* autotitle = pf::as<VXAutotitleInterface>(s->attributeAtIndex(kInlineAutotitleKey, found, nullptr));
        if (!autotitle) {
            VXLog_imp(1, "adjustAutotitleModelLengths: Autotitle character without attribute");
            // With no object there is no length to ask for, so just this one character is passed
            // over and the search goes on behind it.
            offset = found + 1;
            continue;
        }
        const pf::Range run = getAutotitleRangeAtOffset(s, found);
        std::optional<uint64_t> wanted =
            configuration ? configuration->mainFormatModelStringLengthWithTitle(autotitle->streamIdentification(),
                                                                                 autotitle->attributedTitle().get())
                          : std::nullopt;
        // Without a configuration, or when it gives no length for this title, the run stays as it
        // is. Skipping runs that already have the wanted length keeps the return value false when
        // nothing needs changing.
        if (!wanted || *wanted == autotitle->modelStringLength()) {
            offset = run.location + run.length;
            continue;
        }
        pf::Ref<pf::Object> resized = autotitle->autotitleBySettingStringModelLength(*wanted);
        auto* resizedAutotitle = pf::as<VXAutotitleInterface>(resized);
        if (!resizedAutotitle) {
            offset = run.location + run.length;
            continue;
        }
        // The replacement is built with the attributes of the run's first unit; attributes that
        // differ further along the run are not consulted.
        pf::Ref<pf::AttributedString> model =
            resizedAutotitle->modelString(s->attributesAtIndex(run.location, nullptr));
        s->replaceCharactersInRangeWithAttributedString(run, model.get());
        changed = true;
        // Continue behind the new run, not the old one. If a run at 3 shrinks from 4 units to 2,
        // the following text now starts at 5, and resuming at the old end, 7, would skip two
        // units.
        offset = run.location + model->length();
    }
    return changed;
}

// ---- removing attribute groups ----

namespace {

// Removes the keys from every run over the range, in one pass over the runs.
void removeKeysInRange(pf::MutableAttributedString* s, const VXKeySet& keys, pf::Range range)
{
    // Only attributes change inside the enumeration; the length of the text stays the same, so the
    // offsets of later runs remain valid.
    s->enumerateAttributesInRangeOptionsUsingBlock(range, 0, [&](pf::Dictionary* attributes, pf::Range run, bool*) {
        if (!keys.intersects(attributes))
            return;
        // setAttributesRange replaces the whole dictionary of the run, so the copy has to carry
        // along the attributes that are to stay.
        auto changed = attributes->mutableCopy();
        keys.removeFrom(changed.get());
        s->setAttributesRange(changed, run);
    });
}

pf::Range whole(const pf::AttributedString* s)
{
    return pf::makeRange(0, s->length());
}

} // namespace

void removeCharacterAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    // The set is built on the first call and reused. The change key is added so that the tracked
    // change record goes together with the attributes it belongs to; the override variant below
    // does not add it.
    static const VXKeySet keys(allCharacterAttributeKeys() + QStringList{kCharacterAttributesChangeKey});
    removeKeysInRange(s, keys, range);
}

void removeCharacterOverridesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allCharacterOverrideKeys());
    removeKeysInRange(s, keys, range);
}

void removeCharacterOverrides(pf::MutableAttributedString* s)
{
    removeCharacterOverridesInRange(s, whole(s));
}

void removeParagraphAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allParagraphAttributeKeys() + QStringList{kParagraphAttributesChangeKey});
    removeKeysInRange(s, keys, range);
}

void removeParagraphAttributes(pf::MutableAttributedString* s)
{
    removeParagraphAttributesInRange(s, whole(s));
}

void removeParagraphOverridesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allParagraphOverrideKeys());
    removeKeysInRange(s, keys, range);
}

void removeParagraphOverrides(pf::MutableAttributedString* s)
{
    removeParagraphOverridesInRange(s, whole(s));
}

void removeContinuationAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allContinuationAttributeKeys());
    removeKeysInRange(s, keys, range);
}

void removeContinuationAttributes(pf::MutableAttributedString* s)
{
    removeContinuationAttributesInRange(s, whole(s));
}

void removeListAttributesInRangeRemoveLevel(pf::MutableAttributedString* s, pf::Range range, bool removeLevel)
{
    // Both sets include the change key, so that record goes in either case. List ends are found
    // from kListLevel alone, so text that keeps its level still counts as part of its list.
    static const VXKeySet withLevel(allListAttributeKeys(true) + QStringList{kListAttributesChangeKey});
    static const VXKeySet withoutLevel(allListAttributeKeys(false) + QStringList{kListAttributesChangeKey});
    removeKeysInRange(s, removeLevel ? withLevel : withoutLevel, range);
}

void removePageAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allPageAttributeKeys() + QStringList{kPageAttributesChangeKey});
    removeKeysInRange(s, keys, range);
}

void removePageOverrides(pf::MutableAttributedString* s)
{
    static const VXKeySet keys(allPageOverrideKeys());
    removeKeysInRange(s, keys, whole(s));
}

void removeSectionAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(allSectionAttributeKeys() + QStringList{kSectionAttributesChangeKey});
    removeKeysInRange(s, keys, range);
}

void removeInlineAttributesInRange(pf::MutableAttributedString* s, pf::Range range)
{
    // The placeholder characters stay in the text. Once their objects are gone, neighbouring runs
    // of the same character can no longer be told apart and are found as one.
    static const VXKeySet keys(allInlineAttributes());
    removeKeysInRange(s, keys, range);
}

void removeFloatingElementsFromRange(pf::MutableAttributedString* s, pf::Range range)
{
    static const VXKeySet keys(QStringList{kFloatingElementsKey});
    removeKeysInRange(s, keys, range);
}

void stripAllAttributesExceptVariationsInRange(pf::MutableAttributedString* s, pf::Range range)
{
    s->enumerateAttributesInRangeOptionsUsingBlock(range, 0, [&](pf::Dictionary* attributes, pf::Range run, bool*) {
        // Starting from an empty dictionary, rather than removing known keys, also drops keys that
        // none of the key lists name. A run without a variation ends up with no attributes.
        auto kept = pf::MutableDictionary::create();
        if (pf::Object* variation = attributes->objectForKey(kCharacterStyleVariationKey))
            kept->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
        s->setAttributesRange(kept, run);
    });
}

// ---- ranging attributes ----

void matchParagraphRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range)
{
    // Paragraph, list and continuation keys are cleared together because they range over the same
    // unit and the dictionary may hold all of them.
    static const VXKeySet keys(allParagraphAttributeKeys() + QStringList{kParagraphAttributesChangeKey}
                               + allListAttributeKeys(true) + QStringList{kListAttributesChangeKey}
                               + allContinuationAttributeKeys());
    removeKeysInRange(s, keys, range);
    // Removal comes first so that a key missing from the dictionary does not survive from the old
    // text. A null or empty dictionary therefore just clears the range.
    if (d && !d->isEmpty())
        s->addAttributesRange(d, range);
}

void matchSectionRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range)
{
    removeSectionAttributesInRange(s, range);
    if (d && !d->isEmpty())
        s->addAttributesRange(d, range);
}

void matchPageRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range)
{
    removePageAttributesInRange(s, range);
    if (d && !d->isEmpty())
        s->addAttributesRange(d, range);
}

// Compares the two units on either side of the offset. Where the unit on the left does not end
// there, its attributes win and are copied rightwards to the end of the joined unit. At offset 0
// or at the length there is no such pair and nothing happens.
void fixRangingAttributesAtPossibleBreakCharacters(pf::MutableAttributedString* s, uint64_t offset, uint32_t mask)
{
    if (offset == 0 || offset >= s->length())
        return;
    const char16_t c = VXTextView(*s).at(offset - 1);
    // These read the attributes afresh at each use, because an earlier step may have rewritten the
    // text after the offset; values stored up front would be out of date for the later steps.
    auto before = [&] { return s->attributesAtIndex(offset - 1, nullptr); };
    auto after = [&] { return s->attributesAtIndex(offset, nullptr); };
    if ((mask & VXRangingPageRange) && c != VXPageStyleBreakCharacter) {
        if (!haveSamePageRangingAttributes(before(), after())) {
            pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingPageRangingAttributes(before());
            // The range takes in the closing break, which carries the attributes of the unit it
            // ends. At offset 8 with the next page style break at 20, the end is 21 and the range
            // is 8 with length 13.
            const uint64_t end = findPageRangeEnd(VXTextView(*s), offset);
            matchPageRangingAttributesWithDictRange(s, wanted.get(), pf::makeRange(offset, end - offset));
        }
    }
    if (mask & VXRangingSection) {
        if (VXUDB_IsSectionBreak(c)) {
            // Behind a section break the attributes may differ, but two sections in a row must not
            // carry equal tags, as happens when a break splits a section in two. The earlier
            // section keeps the tag and the later one loses it up to its end.
            pf::Object* tagAfter = after()->objectForKey(kSectionTagKey);
            if (tagAfter && pf::isEqual(tagAfter, before()->objectForKey(kSectionTagKey))) {
                const uint64_t end = findSectionEnd(VXTextView(*s), offset);
                s->removeAttributeRange(kSectionTagKey, pf::makeRange(offset, end - offset));
            }
        } else {
            if (!haveSameSectionRangingAttributes(before(), after())) {
                pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingSectionRangingAttributes(before());
                const uint64_t end = findSectionEnd(VXTextView(*s), offset);
                matchSectionRangingAttributesWithDictRange(s, wanted.get(), pf::makeRange(offset, end - offset));
            }
        }
    }
    // After the break between two paragraphs is deleted, the rest of the second paragraph takes
    // the paragraph, list and continuation attributes of the first.
    if ((mask & VXRangingParagraph) && !VXUDBCharacterIsParagraphBreak(c)) {
        if (!haveSameParagraphRangingAttributes(before(), after())) {
            pf::Ref<pf::Dictionary> wanted = dictionaryByExtractingParagraphRangingAttributes(before());
            const uint64_t end = findParagraphEnd(VXTextView(*s), offset);
            matchParagraphRangingAttributesWithDictRange(s, wanted.get(), pf::makeRange(offset, end - offset));
        }
    }
}

void fixRangingAttributesAt(pf::MutableAttributedString* s, uint64_t offset)
{
    fixRangingAttributesAtPossibleBreakCharacters(s, offset, VXRangingParagraph | VXRangingSection | VXRangingPageRange);
}

// ---- floating elements ----

void duplicateFloatingElementsOnRange(pf::MutableAttributedString* s, pf::Range range)
{
    if (range.location >= s->length())
        return;
    // The container at the first unit decides for the whole range. One copy is set on all of it,
    // replacing other containers found further along; if no copy is made, the text stays
    // unchanged.
    auto* container = pf::as<VXFloatingElementsContainerInterface>(
        s->attributeAtIndex(kFloatingElementsKey, range.location, nullptr));
    if (!container)
        return;
    if (pf::Ref<pf::Object> copy = container->duplicate())
        s->addAttributeValueRange(kFloatingElementsKey, copy, range);
}

// ---- filters ----

bool VXEvaluateTextFilter(const QString& filter, const QString& text)
{
    // An empty filter passes even an empty text, while a filter with content fails on one.
    return filter.isEmpty() || (!text.isEmpty() && text.contains(filter, Qt::CaseInsensitive));
}

bool VXEvaluateFilter(const QString& filter, const VXTagSet* tagFilter, const pf::Set* markerFilter,
                      const QString& first, const QString& second, const QString& third, const VXTagSet* tags,
                      const pf::Object* marker)
{
    // The filter must be found whole within one text: "ab" does not match "xa" followed by "by".
    const bool textPasses = filter.isEmpty() || VXEvaluateTextFilter(filter, first)
                            || VXEvaluateTextFilter(filter, second) || VXEvaluateTextFilter(filter, third);
    // A null or empty tag filter or marker filter restricts nothing. Once one is set, an item
    // without tags or without a marker fails it.
    const bool tagsPass = !tagFilter || tagFilter->tags()->count() == 0 || (tags && tags->intersectsWithSet(tagFilter));
    const bool markerPasses = !markerFilter || markerFilter->count() == 0 || (marker && markerFilter->containsObject(marker));
    return textPasses && tagsPass && markerPasses;
}

// ---- grid records ----

namespace {

// Names as literals: every table cell read looks up four, and none is made
// from bytes at each lookup.
int32_t intAttribute(const pf::Dictionary* attributes, const QString& name)
{
    // A null dictionary reads as 0 for each name, so the records below come out with all their
    // fields 0.
    return attributes ? int32_t(VXLeadingIntegerValue(pf::stringValue(attributes->objectForKey(name)))) : 0;
}

} // namespace

void VXGridRectXMLEncode(VXGridRect rect, VXXMLEncoder* encoder)
{
    // These names must stay the same as those read in VXGridRectFromDictionary, or written records
    // will not read back.
    encoder->addAttributeIntValue(QStringLiteral("x"), rect.origin.x);
    encoder->addAttributeIntValue(QStringLiteral("y"), rect.origin.y);
    encoder->addAttributeIntValue(QStringLiteral("w"), rect.size.width);
    encoder->addAttributeIntValue(QStringLiteral("h"), rect.size.height);
}

VXGridRect VXGridRectFromDictionary(const pf::Dictionary* attributes)
{
    return VXGridRectMake(intAttribute(attributes, QStringLiteral("x")), intAttribute(attributes, QStringLiteral("y")),
                          intAttribute(attributes, QStringLiteral("w")), intAttribute(attributes, QStringLiteral("h")));
}

pf::Ref<VXXMLObjectBuilding> VXGridRectDictionaryBuilder()
{
    // Reading takes two steps: this builder is for the attributes of the tag, and
    // VXGridRectFromDictionary then makes the record from the dictionary.
    return VXXMLTagAttributesRetainer::builder();
}

void VXGridSizeXMLEncode(VXGridSize size, VXXMLEncoder* encoder)
{
    encoder->addAttributeIntValue(QStringLiteral("w"), size.width);
    encoder->addAttributeIntValue(QStringLiteral("h"), size.height);
}

VXGridSize VXGridSizeFromDictionary(const pf::Dictionary* attributes)
{
    // The names are the same as for the size of a rectangle, so the attributes of a rectangle can
    // be read as a size too, leaving out its origin.
    return VXGridSizeMake(intAttribute(attributes, QStringLiteral("w")), intAttribute(attributes, QStringLiteral("h")));
}

pf::Ref<VXXMLObjectBuilding> VXGridSizeDictionaryBuilder()
{
    return VXXMLTagAttributesRetainer::builder();
}
