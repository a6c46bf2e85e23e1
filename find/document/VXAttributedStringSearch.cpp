/*
 * Finds an expression, searched attributes or both in attributed text, forwards or backwards. The
 * search by location walks the text segment by segment, leaves out segments the match location
 * does not select, and hands the rest to the search in a single string. That one sends an
 * expression made of Anything alone to a scan over attribute runs; for other expressions it asks
 * the regex engine again and again until a match is not empty and carries the searched attributes.
 * The caller's location changes only when something is found, and a search that was stopped or
 * failed is passed up instead of being taken for no match.
 */
#include "find/document/VXAttributedStringSearch.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexPositions.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXDeepEquality.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Null.h"
#include "pf/String.h"

namespace {

// The wanted value, or none when any value will do.
const pf::Object* wantedValue(const pf::Object* value)
{
    // A pf::Null lets the dictionary name a key without asking for a particular value.
    if (!value || dynamic_cast<const pf::Null*>(value))
        return nullptr;
    // A null font likewise asks for nothing.
    if (const auto* font = dynamic_cast<const VXCharacterFont*>(value); font && font->isNullFont())
        return nullptr;
    return value;
}

// The run's value of a key it does not hold: variation and marker 0, else
// what the run's character style gives under the run's variation.
const pf::Object* defaultValue(const QString& key, const pf::Dictionary* run)
{
    // With these two defaults a search for variation 0 or marker 0 also finds runs that do not
    // hold the key.
    if (key == kCharacterStyleVariationKey)
        return VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    if (key == kMarkerKey)
        return VXMarkerType::markerTypeWithValue(0);
    const auto* style = run ? dynamic_cast<const VXCharacterStyle*>(run->objectForKey(kCharacterStyleKey)) : nullptr;
    // Without a style there is no value to fall back on. The null returned here never agrees with
    // a wanted value.
    if (!style)
        return nullptr;
    // A run without a variation is looked up under 0, the same default as above.
    const auto* variation = dynamic_cast<const VXCharacterStyleVariation*>(run->objectForKey(kCharacterStyleVariationKey));
    return style->attributeForKeyVariation(key, variation ? variation->value() : 0);
}

// Compares a run's value with a wanted one, which the callers have already made sure is not null.
// The order matters: identity first, then an absent run value, then the special rules for styles
// and fonts, and deep equality last.
bool valuesAgree(const pf::Object* runValue, const pf::Object* wanted, bool compareStyleNames)
{
    if (runValue == wanted)
        return true;
    if (!runValue)
        return false;
    // Styles that share a name agree here even if their contents differ. If the run's value is no
    // style, the general comparison below decides.
    if (compareStyleNames) {
        const auto* a = dynamic_cast<const VXCharacterStyle*>(runValue);
        const auto* b = dynamic_cast<const VXCharacterStyle*>(wanted);
        if (a)
            return b && a->styleName() == b->styleName();
    }
    // The wanted font is a generic one, so the run's font is asked whether it fits it; plain
    // equality would be too strict. The two sides cannot be swapped.
    if (const auto* font = dynamic_cast<const VXCharacterFont*>(wanted)) {
        const auto* runFont = dynamic_cast<const VXCharacterFont*>(runValue);
        return runFont && runFont->isEqualToGenericFont(font);
    }
    return VXObjectsOrNilsDeeplyEqual(runValue, wanted, false);
}

// True only for a group whose single element is Anything. The size is checked first, so front() is
// not called on an empty group.
bool isAnythingAlone(const VXRegex& regex)
{
    const auto* group = dynamic_cast<const VXRegexGroup*>(&regex);
    return group && group->elements().size() == 1 &&
           dynamic_cast<const VXRegexAnything*>(group->elements().front().get()) != nullptr;
}

VXRegexSearchResult foundRange(pf::Range range)
{
    VXRegexSearchResult result;
    result.status = VXRegexSearchResult::Found;
    // Slot 0 holds the whole match. The others are set to NotFound so that no group looks as if it
    // had taken part.
    result.ranges.fill(pf::makeRange(pf::NotFound, 0));
    result.ranges[0] = range;
    return result;
}

// Joins neighbouring runs that match into one found range. With runs 0-4 plain, 4-9 bold, 9-12
// bold italic and 12-20 plain, a search for bold finds 4-12 from either direction.
VXRegexSearchResult attributeOnlySearch(const pf::AttributedString* text, const pf::Dictionary* searched,
                                        pf::Range range, bool backwards)
{
    const uint64_t length = text->length();
    // The length is tested first because length - 1 would wrap around in an empty text. A closing
    // 0x0003 character is not to be part of what is found.
    const bool endsWithEOT = length > 0 && text->characterAtIndex(length - 1).unicode() == 0x0003;
    const uint64_t end = std::min(pf::maxRange(range), length);
    if (!backwards) {
        uint64_t index = range.location;
        uint64_t start = pf::NotFound, stop = pf::NotFound;
        while (index < end) {
            pf::Range run;
            pf::Dictionary* attributes = text->attributesAtIndex(index, &run);
            const bool matches = matchSearchedAttributes(attributes, searched);
            if (matches && start == pf::NotFound)
                start = index;
            // Runs before the first match are passed over, since start is still unset; the first
            // run after it that does not match ends the range.
            if (!matches && start != pf::NotFound) {
                stop = run.location;
                break;
            }
            index = pf::maxRange(run);
            stop = index;
        }
        if (start == pf::NotFound)
            return {};
        // In a text of length 10 that ends with the character, a match from 4 becomes 4-9. A match
        // on that character alone shrinks to nothing and is dropped by the next test.
        if (stop == length && endsWithEOT)
            --stop;
        if (stop <= start)
            return {};
        return foundRange(pf::makeRange(start, stop - start));
    }
    // Going backwards, current is the end of what is still to be looked at, so the run is the one
    // that holds current - 1. The loop condition keeps that from going below 0.
    uint64_t current = end;
    if (current == length && endsWithEOT && current > 0)
        --current;
    uint64_t stop = pf::NotFound, start = pf::NotFound;
    while (current > range.location) {
        pf::Range run;
        pf::Dictionary* attributes = text->attributesAtIndex(current - 1, &run);
        const bool matches = matchSearchedAttributes(attributes, searched);
        if (matches) {
            // The end is fixed by the first matching run met; the start moves down with every
            // further one.
            if (stop == pf::NotFound)
                stop = current;
            start = run.location;
        } else if (stop != pf::NotFound) {
            break;
        }
        current = run.location;
    }
    if (start == pf::NotFound || stop <= start)
        return {};
    return foundRange(pf::makeRange(start, stop - start));
}

// Decides whether a segment the walk came upon is searched. The walk has no switch for the main
// text, so a search in comments alone has to leave it out here.
bool searchedInSegment(VXInlineLocationType type, VXMatchLocation where, bool inTableCell)
{
    switch (type) {
    case kILT_None: return where & VXMatchLocationMainText;
    case kILT_Annotation: return where & VXMatchLocationComments;
    // Auto-titles inside table cells are not searched, even when auto-titles are selected.
    case kILT_Autotitle: return (where & VXMatchLocationAutotitles) && !inTableCell;
    case kILT_Citation: return where & VXMatchLocationCitations;
    case kILT_Hyperlink: return where & VXMatchLocationHyperlinks;
    case kILT_TextBox: return where & VXMatchLocationTextBoxes;
    // Types past the last known one are searched whatever the match location says; the remaining
    // known types are not.
    default: return type > VXInlineLocationTypeLast;
    }
}

// The walk through a text's segments for the texts the match location selects.
VXSegmentWalkOptions searchWalkOptions(VXMatchLocation matchLocation, const VXAutotitleConfiguration* configuration,
                                       bool backwards)
{
    VXSegmentWalkOptions walk;
    walk.backwards = backwards;
    walk.digInCitations = matchLocation & VXMatchLocationCitations;
    walk.digInHyperlinks = matchLocation & VXMatchLocationHyperlinks;
    walk.digInAutotitles = matchLocation & VXMatchLocationAutotitles;
    walk.digInAnnotations = matchLocation & VXMatchLocationComments;
    walk.digInTextBoxes = matchLocation & VXMatchLocationTextBoxes;
    walk.autotitleConfiguration = configuration;
    walk.includeModelSegments = true;
    return walk;
}

} // namespace

// Tells whether the walk of a search with this match location would come upon a comment. It starts
// at the beginning of the text and stops at the first annotation segment.
bool searchMeetsComments(const pf::AttributedString* text, VXMatchLocation matchLocation,
                         const VXAutotitleConfiguration* autotitleConfiguration)
{
    if (!(matchLocation & VXMatchLocationComments))
        return false;
    const VXSegmentWalkOptions walk = searchWalkOptions(matchLocation, autotitleConfiguration, false);
    VXTextLocation current = VXTextLocationMakePlain(0);
    for (;;) {
        pf::Range segmentRange;
        // The call moves current to the segment it returns, so the type read below is that
        // segment's. Null means that the text is used up.
        pf::Ref<pf::AttributedString> segment =
            nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                text, &current, &segmentRange, walk);
        if (!segment)
            return false;
        if (VXTextLocationInlineType(current) == kILT_Annotation)
            return true;
        current = VXTextLocationStepCharacters(int64_t(segmentRange.length), current);
    }
}

// All entries have to agree; the first that does not ends the comparison. Entries without a
// definite value or a text key ask for nothing, and a null dictionary matches any run. Styles are
// compared deeply here, not by name.
bool matchSearchedAttributes(const pf::Dictionary* runAttributes, const pf::Dictionary* searchedAttributes)
{
    if (!searchedAttributes)
        return true;
    for (const pf::Dictionary::Entry& entry : *searchedAttributes) {
        const pf::Object* wanted = wantedValue(entry.value.get());
        const QString* key = entry.key ? entry.key->textIfString() : nullptr;
        if (!wanted || !key)
            continue;
        const pf::Object* value = runAttributes ? runAttributes->objectForKey(*key) : nullptr;
        if (!value)
            value = defaultValue(*key, runAttributes);
        if (!valuesAgree(value, wanted, false))
            return false;
    }
    return true;
}

// Uses the same conditions as the matching functions, so a dictionary whose entries they would all
// skip does not count as narrowing the search.
bool searchedAttributesNarrowSearch(const pf::Dictionary* searchedAttributes)
{
    if (!searchedAttributes)
        return false;
    for (const pf::Dictionary::Entry& entry : *searchedAttributes)
        if (wantedValue(entry.value.get()) && entry.key && entry.key->textIfString())
            return true;
    return false;
}

// Checks a found range key by key. Asking for the longest range of one key means that changes in
// other attributes do not break it into more steps.
bool matchSearchedAttributesAtRange(const pf::AttributedString* text, const pf::Dictionary* searchedAttributes,
                                    pf::Range range)
{
    if (!searchedAttributes || range.length == 0)
        return true;
    for (const pf::Dictionary::Entry& entry : *searchedAttributes) {
        const pf::Object* wanted = wantedValue(entry.value.get());
        const QString* key = entry.key ? entry.key->textIfString() : nullptr;
        if (!wanted || !key)
            continue;
        uint64_t index = range.location;
        while (index < pf::maxRange(range)) {
            pf::Range run;
            const pf::Object* value = text->attributeAtIndexLongestEffectiveRangeInRange(*key, index, &run, range);
            if (!value)
                value = defaultValue(*key, text->attributesAtIndex(index, nullptr));
            // Styles are compared by name here, unlike in matchSearchedAttributes.
            if (!valuesAgree(value, wanted, true))
                return false;
            // Moves on by at least one character, so the loop ends even if a run reports no
            // length.
            index = std::max(pf::maxRange(run), index + 1);
        }
    }
    return true;
}

VXRegexSearchResult searchForRegexOptionsAttributesRangeBackwards(const pf::AttributedString* text,
                                                                  const VXRegex& regex, VXMatchOptions options,
                                                                  const pf::Dictionary* searchedAttributes,
                                                                  pf::Range range, bool backwards,
                                                                  VXRegexWorkBudget budget)
{
    // The location is limited first because the length is worked out from it. In a text of length
    // 10 the range (8, 5) becomes (8, 2), and (12, 5) becomes (10, 0).
    range.location = std::min(range.location, text->length());
    range.length = std::min(range.length, text->length() - range.location);
    // Anything alone leaves the engine nothing to look for, so the attributes decide where the
    // range begins and ends. Options and budget play no part in this.
    if (isAnythingAlone(regex))
        return attributeOnlySearch(text, searchedAttributes, range, backwards);
    const QString plain = text->string();
    const bool checkAttributes = searchedAttributes && !searchedAttributes->isEmpty();
    uint64_t offset = backwards ? pf::maxRange(range) : range.location;
    for (;;) {
        if (backwards ? offset <= range.location : offset >= pf::maxRange(range))
            return {};
        VXRegexSearchResult result = VXRegexSearchInString(regex, plain, text, offset, range, options, backwards, budget);
        // Passes on a stopped or failed search just like one without a match; the status tells the
        // caller which it was.
        if (result.status != VXRegexSearchResult::Found)
            return result;
        const pf::Range whole = result.wholeMatch();
        // An empty match is no match here: try the next start.
        const bool accepted = whole.length > 0 &&
                              (!checkAttributes || matchSearchedAttributesAtRange(text, searchedAttributes, whole));
        if (accepted)
            return result;
        // Going forwards, the next try begins one character after the rejected match's start, not
        // after its end, so overlapping matches get their turn: after 3-8 the search goes on from
        // 4.
        offset = backwards ? whole.location : whole.location + 1;
    }
}

VXRegexSearchResult searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
    const pf::AttributedString* text, const VXRegex& regex, const pf::Dictionary* searchedAttributes,
    VXMatchOptions options, VXTextLocation* location, bool backwards, VXMatchLocation matchLocation,
    const VXAutotitleConfiguration* autotitleConfiguration, VXRegexWorkBudget budget)
{
    const VXSegmentWalkOptions walk = searchWalkOptions(matchLocation, autotitleConfiguration, backwards);
    // Works on a copy, so the caller's location stays as it was when nothing is found.
    VXTextLocation current = *location;
    for (;;) {
        pf::Range segmentRange;
        pf::Ref<pf::AttributedString> segment =
            nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                text, &current, &segmentRange, walk);
        // The walk ends at the edge of the text; it does not start over from the other end.
        if (!segment)
            return {};
        if (searchedInSegment(VXTextLocationInlineType(current), matchLocation, VXTextLocationInTableCell(current))) {
            VXRegexSearchResult result = searchForRegexOptionsAttributesRangeBackwards(
                segment.get(), regex, options, searchedAttributes, segmentRange, backwards, budget);
            if (result.status == VXRegexSearchResult::Found) {
                *location = VXTextLocationMakeByChangingFineOffset(result.wholeMatch().location, current);
                return result;
            }
            if (result.status != VXRegexSearchResult::NotFound)
                return result;   // stopped or failed: the caller says so
        }
        // The length is cast to a signed type before it is negated, since stepping backwards needs
        // a negative count.
        current = VXTextLocationStepCharacters(backwards ? -int64_t(segmentRange.length) : int64_t(segmentRange.length),
                                               current);
    }
}
