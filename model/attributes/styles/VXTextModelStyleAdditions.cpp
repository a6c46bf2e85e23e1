/*
 * Works on attribute dictionaries and attributed strings: collects the styles they refer to,
 * strips groups of attributes, extracts the character or paragraph ones, and compares two texts.
 * The groups come from shared key lists, so a key added to such a list takes effect here as well.
 * Strings are walked run by run, not character by character. Removal changes the caller's
 * dictionary, while extraction fills a new one.
 */
#include "VXTextModelStyleAdditions.h"

#include "VXCharacterEnums.h"
#include "VXDeepEquality.h"
#include "VXLog.h"
#include "VXRelatedStyles.h"
#include "VXStringAdditions.h"
#include "VXTextAttributeKeys.h"

#include "pf/Array.h"

#include <algorithm>

void VXAddRelatedStylesOfDictionaryToStyleSet(const pf::Dictionary* attributes, VXStyleSet* styleSet)
{
    if (!attributes)
        return;
    for (const auto& entry : *attributes) {
        // A value that can name its styles is asked directly. Otherwise an array is searched one
        // level deep, so a collecting object in an array within an array is not reached.
        if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(entry.value.get()))
            collecting->addRelatedStylesToStyleSet(styleSet);
        else if (auto* array = pf::as<pf::Array>(entry.value))
            for (const auto& member : *array)
                if (auto* c = dynamic_cast<const VXRelatedStylesCollecting*>(member.get()))
                    c->addRelatedStylesToStyleSet(styleSet);
    }
}

void VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(const pf::AttributedString* string,
                                                                      VXStyleSet* styleSet, bool doPagesAndSections)
{
    if (doPagesAndSections)
        VXLog_imp(1, "addRelatedStylesToStyleSet: doPagesAndSections not supported yet");
    if (!string)
        return;
    // Only values under these keys are asked, unlike in the dictionary version above, which looks
    // at every entry.
    const QStringList keys = QStringList{kCharacterStyleKey, xml_paragraph_style, kListStyleKey} + allListLevelOverrideKeys();
    uint64_t offset = 0;
    while (offset < string->length()) {
        pf::Range run;
        pf::Dictionary* attributes = string->attributesAtIndex(offset, &run);
        for (const QString& key : keys)
            if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(attributes->objectForKey(key)))
                collecting->addRelatedStylesToStyleSet(styleSet);
        // Jumps to the end of the run, so a text with runs of 5 and 3 characters is looked up at 0
        // and 5, and the loop ends at 8.
        offset = run.location + run.length;
    }
}

pf::Ref<pf::AttributedString> emptyTarsinAttributedStringWithCharacterStyleParagraphStyleDirection(
    pf::Object* characterStyle, pf::Object* paragraphStyle, pf::Object* direction)
{
    auto attributes = pf::MutableDictionary::create();
    if (paragraphStyle)
        attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle), xml_paragraph_style);
    if (direction)
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    if (characterStyle)
        attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
    // A null argument has left its key out altogether. The string receives a copy, not the mutable
    // dictionary filled here.
    return pf::AttributedString::create(eotString(), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

namespace {

void removeKeys(pf::MutableDictionary* attributes, const QStringList& keys)
{
    // The null check here lets all the removers below accept a null dictionary.
    if (attributes)
        for (const QString& key : keys)
            attributes->removeObjectForKey(key);
}

} // namespace

void removeParagraphAttributes(pf::MutableDictionary* attributes)
{
    removeKeys(attributes, allParagraphAttributeKeys());
    removeKeys(attributes, {kParagraphAttributesChangeKey});
}

void removeListAttributes(pf::MutableDictionary* attributes)
{
    removeKeys(attributes, {kListStyleKey, kListLevel});
    removeKeys(attributes, allListLevelOverrideKeys());
    removeKeys(attributes, {kListAttributesChangeKey});
}

void removeSectionAttributes(pf::MutableDictionary* attributes)
{
    removeKeys(attributes, allSectionAttributeKeys());
    removeKeys(attributes, {kSectionAttributesChangeKey});
}

void removePageAttributes(pf::MutableDictionary* attributes)
{
    removeKeys(attributes, allPageAttributeKeys());
    removeKeys(attributes, {kPageAttributesChangeKey});
}

void removeInlineAttributes(pf::MutableDictionary* attributes, bool removeAnnotations)
{
    removeKeys(attributes, allInlineAttributes());
    removeKeys(attributes, {kCharacterInsertionKey, kCharacterDeletionKey});
    // Insertion and deletion marks go in either case; annotations go only on request.
    if (removeAnnotations)
        removeKeys(attributes, {kAnnotationsKey});
}

void removeNonCharacterAttributes(pf::MutableDictionary* attributes, bool removeAnnotations)
{
    // What stays is whatever none of the five groups names, so a key missing from every list
    // survives, character attribute or not.
    removePageAttributes(attributes);
    removeSectionAttributes(attributes);
    removeParagraphAttributes(attributes);
    removeListAttributes(attributes);
    removeInlineAttributes(attributes, removeAnnotations);
}

namespace {

pf::Ref<pf::MutableDictionary> extract(const pf::Dictionary* attributes, const QStringList& keys)
{
    // The loop follows the key list, not the dictionary, so entries are added in list order and
    // absent keys leave no entry.
    auto extracted = pf::MutableDictionary::create();
    if (attributes)
        for (const QString& key : keys)
            if (pf::Object* value = attributes->objectForKey(key))
                extracted->setObjectForKey(pf::Ref<pf::Object>(value), key);
    return extracted;
}

bool keyMatches(const pf::Dictionary* a, const pf::Dictionary* b, const QString& key, bool ignoreStyleIDs)
{
    return VXObjectsOrNilsDeeplyEqual(a->objectForKey(key), b->objectForKey(key), ignoreStyleIDs);
}

// What the text compares at one place: character attributes (an absent
// variation standing for the base one), tracked changes by plain equality,
// paragraph and list attributes. Page and section attributes are left out.
bool runAttributesDeeplyEqual(const pf::Dictionary* a, const pf::Dictionary* b, bool ignoreStyleIDs)
{
    // Two null pointers end here as equal. Below, both dictionaries are dereferenced, so a single
    // null must not get this far.
    if (a == b)
        return true;
    for (const QString& key : allCharacterAttributeKeys()) {
        if (key == kCharacterStyleVariationKey) {
            // The variations are compared by address, which relies on one shared object for each
            // value. No entry against an explicit 0 is equal; no entry against 3 is not.
            pf::Object* base = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
            pf::Object* va = a->objectForKey(key);
            pf::Object* vb = b->objectForKey(key);
            if ((va ? va : base) != (vb ? vb : base))
                return false;
        } else if (!keyMatches(a, b, key, ignoreStyleIDs)) {
            return false;
        }
    }
    for (const QString& key : allTrackChangesAttributes())
        if (!pf::isEqual(a->objectForKey(key), b->objectForKey(key)))
            return false;
    for (const QString& key : allParagraphAttributeKeys())
        if (!keyMatches(a, b, key, ignoreStyleIDs))
            return false;
    for (const QString& key : allListAttributeKeys(true))
        if (!keyMatches(a, b, key, ignoreStyleIDs))
            return false;
    return true;
}

} // namespace

pf::Ref<pf::Dictionary> dictionaryByExtractingCharacterAttributes(const pf::Dictionary* attributes)
{
    auto extracted = extract(attributes, allCharacterAttributeKeys());
    // An empty result becomes null here, whereas the paragraph version below returns an empty
    // dictionary. VXAutotitleFormat's constructor relies on that and calls a method on the
    // paragraph result unchecked.
    return extracted->isEmpty() ? nullptr : extracted;
}

pf::Ref<pf::Dictionary> dictionaryByExtractingParagraphAttributes(const pf::Dictionary* attributes)
{
    return extract(attributes, allParagraphAttributeKeys());
}

bool VXAttributedStringsDeeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b, bool ignoreStyleIDs)
{
    if (a == b)
        return true;
    if (!a || !b || !a->hasSameCharactersAs(b))
        return false;
    uint64_t offset = 0;
    // The characters are known to match, so one length bounds the walk over both strings.
    const uint64_t length = a->length();
    while (offset < length) {
        pf::Range runA, runB;
        pf::Dictionary* attributesA = a->attributesAtIndex(offset, &runA);
        pf::Dictionary* attributesB = b->attributesAtIndex(offset, &runB);
        if (!runAttributesDeeplyEqual(attributesA, attributesB, ignoreStyleIDs))
            return false;
        // Steps to the nearer run end, since the attributes may change there in either string.
        // With runs ending at 4 and 6, the dictionaries are compared at 0, again at 4, and next at
        // 6 or earlier.
        offset = std::min(runA.location + runA.length, runB.location + runB.length);
    }
    return true;
}
