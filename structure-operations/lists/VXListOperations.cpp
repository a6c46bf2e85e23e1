// List bounds, resolved list levels and the list commands.

#include "structure-operations/lists/VXListOperations.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "text/ranges/VXParagraphRanges.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"
#include "structures/changes/VXTrackChangesRecording.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// Answers false at or past the end of the text, so callers may ask about the offset just behind
// the last character.
bool carriesListLevelAt(const pf::AttributedString* text, uint64_t index)
{
    return index < text->length() && text->attributeAtIndex(kListLevel, index, nullptr);
}

// The run in which all attributes are the same, not only the list ones. A list may consist of many
// such runs, which is why the callers loop. The index must lie inside the text.
pf::Range listRunAt(const pf::AttributedString* text, uint64_t index)
{
    pf::Range run{index, 1};
    text->attributesAtIndex(index, &run);
    return run;
}

// The list attributes (level aside) of the character, when it carries a list
// style; none otherwise.
pf::Ref<pf::Dictionary> neighbourListAttributes(const pf::AttributedString* text, uint64_t index, bool needsLevel)
{
    // An index past the end counts as no neighbour, so callers can pass a paragraph's end without
    // checking it.
    if (index >= text->length())
        return nullptr;
    pf::Dictionary* attributes = text->attributesAtIndex(index, nullptr);
    // With needsLevel false, a character that has a list style but no level still counts as a
    // neighbour.
    if (!attributes->objectForKey(kListStyleKey) || (needsLevel && !attributes->objectForKey(kListLevel)))
        return nullptr;
    return dictionaryByExtractingListAttributes(attributes, false);
}

void removeListKeys(pf::MutableAttributedString* text, const QStringList& keys, pf::Range range)
{
    for (const QString& key : keys)
        text->removeAttributeRange(key, range);
}

} // namespace

// Start and end are moved separately, each outwards when it lies in a list and inwards when it
// does not. With a list at 10 to 20, the range 12 to 15 grows to 10 to 20, and 5 to 25 shrinks to
// the same. When the two ends lie in different lists, the result runs from the first to the last,
// with any plain paragraphs between them included.
pf::Range extendRangeToListBounds(const pf::AttributedString* text, pf::Range range)
{
    const uint64_t length = text->length();
    // Kept apart from start, which moves below: the end must not be drawn back past the place the
    // caller gave.
    const uint64_t givenStart = std::min(range.location, length);
    uint64_t start = givenStart;
    uint64_t end = std::min(pf::maxRange(range), length);
    if (carriesListLevelAt(text, start)) {
        while (start > 0 && carriesListLevelAt(text, start - 1))
            start = listRunAt(text, start - 1).location;
    } else {
        while (start < end && !carriesListLevelAt(text, start))
            start = std::min(end, pf::maxRange(listRunAt(text, start)));
    }
    // Tests the character just behind the range. A range that stops exactly where a list begins
    // therefore takes in that list: with a list at 10 to 20, 5 to 10 gives 10 to 20.
    if (carriesListLevelAt(text, end)) {
        while (carriesListLevelAt(text, end))
            end = pf::maxRange(listRunAt(text, end));
    } else {
        // A run may begin before the range, hence the clamp to givenStart. Without any list, start
        // has gone up to end and end comes down to givenStart, which the next test reports as
        // NotFound.
        while (end > givenStart && !carriesListLevelAt(text, end - 1))
            end = std::max(givenStart, listRunAt(text, end - 1).location);
    }
    if (end <= start)
        return pf::makeRange(pf::NotFound, 0);
    // Attribute runs need not end with paragraphs, so the result is widened to whole ones.
    return extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*text), pf::makeRange(start, end - start), false);
}

VXListLevel* listLevelAt(const pf::AttributedString* text, uint64_t offset)
{
    if (offset >= text->length())
        return nullptr;
    return pf::as<VXListLevel>(text->attributeAtIndex(kListLevel, offset, nullptr));
}

// Finds the level attributes in force at the offset: an override for the level is resolved against
// the list style, otherwise the style's own level is used, and the answer is null when there is
// neither. startAt is set to 1 before any return. isRTL is written only when the offset lies
// inside the text, though also for text without a level.
pf::Ref<VXListLevelAttributes> listLevelAttributesAtIsRTLStartAtIndex(const pf::AttributedString* text,
                                                                      uint64_t offset, bool* isRTL, int* startAt)
{
    if (startAt)
        *startAt = 1;
    if (offset >= text->length())
        return nullptr;
    pf::Dictionary* attributes = text->attributesAtIndex(offset, nullptr);
    if (isRTL) {
        auto* direction = pf::as<VXParagraphDirection>(attributes->objectForKey(xml_direction));
        *isRTL = direction && direction->isRTL();
    }
    auto* level = pf::as<VXListLevel>(attributes->objectForKey(kListLevel));
    if (!level)
        return nullptr;
    const int n = static_cast<int>(level->value());
    // The restart value is stored under a key for each level, so a start number set for another
    // level has no effect here.
    if (startAt)
        if (pf::Object* restart = attributes->objectForKey(kListStartAt(n)))
            *startAt = static_cast<int>(pf::integerValue(restart, 1));
    auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    if (auto* override = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(kListAttributeOverride(n))))
        return override->resolveListLevelAttributesWithStyleListLevel(style, n);
    return pf::Ref<VXListLevelAttributes>(style ? style->listLevelAttributesForLevel(n) : nullptr);
}

// Looks before the range first, then behind it, and takes the first neighbour that has both a
// style and a level. The fallback is a dictionary with the default style, or an empty one, so the
// result is not null.
pf::Ref<pf::Dictionary> listAttributesAroundRangeDefaultListStyle(const pf::AttributedString* text, pf::Range range,
                                                                  VXListStyle* defaultListStyle)
{
    if (range.location > 0)
        if (auto before = neighbourListAttributes(text, range.location - 1, true))
            return before;
    const uint64_t end = pf::maxRange(range);
    // The length is tested first because 0 - 1 would wrap around. The text's last character is not
    // consulted: in a text of 10 characters an end of 8 is looked at, an end of 9 is not.
    if (text->length() > 0 && end < text->length() - 1)
        if (auto after = neighbourListAttributes(text, end, true))
            return after;
    auto defaults = pf::MutableDictionary::create();
    if (defaultListStyle)
        defaults->setObjectForKey(pf::Ref<pf::Object>(defaultListStyle), kListStyleKey);
    return defaults;
}

// Walks paragraph by paragraph and moves each by one level; only the sign of step counts. A
// paragraph with a level gets the next one, a plain paragraph joins a list when step is positive,
// and one whose new level is null loses its list attributes. The first stretch begins at
// range.location as given, so that should be a paragraph's start.
void changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                          pf::Range range, int step,
                                                                          const pf::Dictionary* defaultListAttributes,
                                                                          VXChangeAuthor* author, double timeStamp)
{
    const uint64_t rangeEnd = pf::maxRange(range);
    for (uint64_t offset = range.location; offset < text->length();) {
        const uint64_t paragraphEnd = findParagraphEnd(VXTextView(*text), offset);
        // Guards against an endless loop should the paragraph search not move forward.
        if (paragraphEnd <= offset)
            break;
        const pf::Range paragraph = pf::makeRange(offset, paragraphEnd - offset);
        // The reference keeps the old attributes, and the level taken from them, alive while the
        // text is changed below.
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(offset, nullptr));
        auto* level = pf::as<VXListLevel>(attributes->objectForKey(kListLevel));
        VXListLevel* next = nullptr;
        if (step > 0)
            next = level ? level->incrementListLevel() : VXListLevel::lowestLevel();
        else if (step < 0 && level)
            next = level->decrementListLevel();
        // Levels are compared by pointer, so a step that answers the same level object is no
        // change and records nothing. With an author, the change is recorded before the text is
        // touched, and a false answer from the recording leaves this paragraph as it is.
        const bool changes = next != level
                             && (!author
                                 || doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(
                                     text, paragraph, attributes.get(), author, timeStamp));
        if (changes && level && next) {
            text->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(next), paragraph);
        } else if (changes && next) {
            // The paragraph before is preferred to the one behind. Because the walk goes forward,
            // a paragraph can join the one just changed: if the first of two plain paragraphs took
            // a default list style, the second finds that style at offset - 1.
            pf::Ref<pf::Dictionary> joined = offset > 0 ? neighbourListAttributes(text, offset - 1, false) : nullptr;
            if (!joined)
                joined = neighbourListAttributes(text, paragraphEnd, false);
            if (joined)
                text->addAttributesRange(joined.get(), paragraph);
            else if (defaultListAttributes)
                text->addAttributesRange(defaultListAttributes, paragraph);
            // Set last, so that it wins over any level the default attributes bring along.
            text->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(next), paragraph);
        } else if (changes) {
            removeListKeys(text, allListAttributeKeys(true), paragraph);
        }
        offset = paragraphEnd;
        // Tested after the paragraph is done, so an empty range still changes one paragraph and
        // the last paragraph is changed to its end.
        if (paragraphEnd >= rangeEnd)
            break;
    }
}

// Tells beforehand, without touching the text, whether
// changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp would find something to
// change. The two walks and their conditions have to stay in step. Whether change recording would
// turn a paragraph down is not considered.
bool listLevelChangeAltersRange(const pf::AttributedString* text, pf::Range range, int step)
{
    // The paragraphs the change walks, in the same way.
    const uint64_t rangeEnd = pf::maxRange(range);
    for (uint64_t offset = range.location; offset < text->length();) {
        const uint64_t paragraphEnd = findParagraphEnd(VXTextView(*text), offset);
        if (paragraphEnd <= offset)
            break;
        const VXListLevel* level = listLevelAt(text, offset);
        // Upwards, a plain paragraph or a level that can still rise counts. Otherwise any level
        // counts, since it is either lowered or removed.
        if (step > 0 ? !level || level->incrementListLevel() != level : level != nullptr)
            return true;
        offset = paragraphEnd;
        if (paragraphEnd >= rangeEnd)
            break;
    }
    return false;
}

// The common path of the list setters: it splits the range into list and plain stretches, records
// the change for an author and applies the operation to each stretch. objectA holds the override,
// value, dictionary or style; objectB holds the attribute key for the first two operations and is
// not read for the others.
void listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXListOperation operation, const pf::Ref<pf::Object>& objectA,
    const pf::Ref<pf::Object>& objectB, pf::Range range, VXChangeAuthor* author, double timeStamp)
{
    const uint64_t end = std::min(pf::maxRange(range), text->length());
    for (uint64_t offset = range.location; offset < end;) {
        bool isList = false;
        // A stretch that runs on past the range stops at its end: nothing
        // outside the range changes.
        const uint64_t stretchEnd = std::min(end, findListEndOrStartIsListEnd(text, offset, &isList));
        if (stretchEnd <= offset)
            break;
        const pf::Range stretch = pf::makeRange(offset, stretchEnd - offset);
        // Moved on before the skips below, since a continue would otherwise meet the same stretch
        // again.
        offset = stretchEnd;
        // Plain text is left alone except when a list style is set, which turns it into a list.
        if (!isList && operation != VXListOperationSetListStyle)
            continue;
        // Read at the stretch's first character and used for the whole of it; held by a reference
        // because the text changes while they are in use.
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(stretch.location, nullptr));
        if (author
            && !doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, stretch, attributes.get(), author, timeStamp))
            continue;
        switch (operation) {
        case VXListOperationSetOverride:
            flatSetListOverrideOverrideKeyAttributesRange(text, pf::as<VXListLevelAttributesOverride>(objectA),
                                                          pf::stringValue(objectB), attributes.get(), stretch);
            break;
        case VXListOperationSetAttribute:
            // A null value means the attribute is taken away.
            if (objectA)
                text->addAttributeValueRange(pf::stringValue(objectB), objectA, stretch);
            else
                text->removeAttributeRange(pf::stringValue(objectB), stretch);
            break;
        case VXListOperationReplaceAttributes:
            flatReplaceListAttributesInRangeWithAttributes(text, stretch, pf::as<pf::Dictionary>(objectA));
            break;
        case VXListOperationSetListStyle:
            flatSetListStyleRange(text, pf::as<VXListStyle>(objectA), stretch);
            // Only a stretch that was plain needs a level. Existing list paragraphs keep theirs,
            // so setting a style does not flatten a nested list.
            if (!isList)
                text->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(VXListLevel::lowestLevel()), stretch);
            break;
        default:
            break;
        }
    }
}

void setListOverrideOverrideKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                          VXListLevelAttributesOverride* listOverride,
                                                          const QString& overrideKey, pf::Range range,
                                                          VXChangeAuthor* author, double timeStamp)
{
    listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
        text, VXListOperationSetOverride, pf::Ref<pf::Object>(listOverride), pf::str(overrideKey), range, author,
        timeStamp);
}

void setListAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                   const QString& key, pf::Range range, VXChangeAuthor* author,
                                                   double timeStamp)
{
    listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
        text, VXListOperationSetAttribute, value, pf::str(key), range, author, timeStamp);
}

void replaceListAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                     const pf::Dictionary* listAttributes, pf::Range range,
                                                     VXChangeAuthor* author, double timeStamp)
{
    // The cast only serves to pass the dictionary as an object; the operation reads it and does
    // not change it. A null or empty dictionary takes the range out of its list.
    listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
        text, VXListOperationReplaceAttributes, pf::Ref<pf::Object>(const_cast<pf::Dictionary*>(listAttributes)),
        nullptr, range, author, timeStamp);
}

void setListStyleRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXListStyle* style, pf::Range range,
                                            VXChangeAuthor* author, double timeStamp)
{
    listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
        text, VXListOperationSetListStyle, pf::Ref<pf::Object>(style), nullptr, range, author, timeStamp);
}

// Adds the override to one already stored under the key instead of replacing it. The existing one
// is read from the attributes passed in, not from the text, so these must describe the range. A
// null override changes nothing.
void flatSetListOverrideOverrideKeyAttributesRange(pf::MutableAttributedString* text,
                                                   VXListLevelAttributesOverride* listOverride,
                                                   const QString& overrideKey, const pf::Dictionary* attributes,
                                                   pf::Range range)
{
    if (!listOverride)
        return;
    pf::Ref<pf::Object> value(listOverride);
    if (auto* existing = pf::as<VXListLevelAttributesOverride>(attributes ? attributes->objectForKey(overrideKey) : nullptr))
        value = existing->listLevelAttributeOverrideByAddingOverride(listOverride);
    // An override with no active field adds nothing to the one in place.
    if (value)
        text->addAttributeValueRange(overrideKey, value, range);
}

// The old style and overrides go first, as removing them later would strip what was just added.
// The level stays unless the new attributes bring their own; with none given it is removed as
// well, and the text is no longer a list.
void flatReplaceListAttributesInRangeWithAttributes(pf::MutableAttributedString* text, pf::Range range,
                                                    const pf::Dictionary* listAttributes)
{
    text->removeAttributeRange(kListStyleKey, range);
    removeListKeys(text, allListLevelOverrideKeys(), range);
    if (listAttributes && !listAttributes->isEmpty())
        text->addAttributesRange(listAttributes, range);
    else
        text->removeAttributeRange(kListLevel, range);
}

void flatSetListStyleRange(pf::MutableAttributedString* text, VXListStyle* style, pf::Range range)
{
    // Overrides are preferred to the style when levels are resolved, so any left in place would
    // hide the new style. With a null style only the overrides are cleared and the present style
    // stays.
    removeListKeys(text, allListLevelOverrideKeys(), range);
    if (style)
        text->addAttributeValueRange(kListStyleKey, pf::Ref<pf::Object>(style), range);
}

// Puts the default style on the runs that carry a list level, replacing a style already there.
// Runs without a level are passed over, so plain text does not become a list.
void ensureListStyleInRangeDefaultListStyle(pf::MutableAttributedString* text, pf::Range range,
                                            VXListStyle* defaultListStyle)
{
    if (!defaultListStyle)
        return;
    const uint64_t end = std::min(pf::maxRange(range), text->length());
    for (uint64_t offset = range.location; offset < end;) {
        pf::Range run{offset, 1};
        pf::Dictionary* attributes = text->attributesAtIndex(offset, &run);
        const uint64_t runEnd = std::min(end, pf::maxRange(run));
        if (attributes->objectForKey(kListLevel))
            text->addAttributeValueRange(kListStyleKey, pf::Ref<pf::Object>(defaultListStyle),
                                         pf::makeRange(run.location, runEnd - run.location));
        // Uses the run's end worked out before the attribute was added, and moves on by at least
        // one character.
        offset = std::max(offset + 1, runEnd);
    }
}
