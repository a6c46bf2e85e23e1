/*
 * Walks attribute dictionaries and attributed text to feed the styles they name into a style set,
 * and splits attribute dictionaries by kind of key. The collecting half goes through one helper
 * that asks a value for its own styles, and the caller's style set is handed along and filled in
 * place. The splitting half builds its fixed key sets on first use, then either removes those keys
 * from the caller's dictionary or extracts their entries.
 */
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "attributes/keys/VXKeySet.h"
#include "foundation/logging/VXLog.h"
#include "attributes/values/VXRelatedStyles.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <algorithm>
#include <vector>

namespace {

// Null and values that do not implement VXRelatedStylesCollecting are passed over in silence, so
// callers can hand in the result of a key lookup unchecked.
void addStylesOf(const pf::Object* value, VXStyleSet* styleSet)
{
    if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(value))
        collecting->addRelatedStylesToStyleSet(styleSet);
}

} // namespace

void VXAddRelatedStylesOfDictionaryToStyleSet(const pf::Dictionary* attributes, VXStyleSet* styleSet)
{
    if (!attributes)
        return;
    // In the keys' case-insensitive order, so a set gains its styles in the
    // same order whatever order the dictionary was built in.
    std::vector<const pf::Dictionary::Entry*> entries;
    // Only pointers to the entries are sorted, so the dictionary must stay unchanged until the
    // loop below is done.
    for (const auto& entry : *attributes)
        entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        return QString::compare(pf::stringValue(a->key), pf::stringValue(b->key), Qt::CaseInsensitive) < 0;
    });
    // An array is opened one level deep and its members are offered singly; an array inside it
    // goes to addStylesOf whole.
    for (const auto* entry : entries) {
        if (auto* array = pf::as<pf::Array>(entry->value))
            for (const auto& member : *array)
                addStylesOf(member.get(), styleSet);
        else
            addStylesOf(entry->value.get(), styleSet);
    }
}

void VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(const pf::AttributedString* string,
                                                                      VXStyleSet* styleSet, bool doPagesAndSections)
{
    if (doPagesAndSections)
        VXLog_imp(1, "addRelatedStylesToStyleSet: doPagesAndSections not supported yet");
    if (!string)
        return;
    // After the styles, the first inline object of the run that uses styles
    // of its own (a citation, hyperlink or autotitle, else a table or note).
    static const QStringList inlineKeys = {kInlineExternalCitationKey, kHyperlinkKey, kInlineAutotitleKey,
                                           kInlineTableRowGroupKey, kInlineNoteKey};
    // Steps from run to run, not character by character: a run at 0 of length 5 moves offset to 5.
    // The loop ends only if the run reported by attributesAtIndex reaches past offset.
    uint64_t offset = 0;
    while (offset < string->length()) {
        pf::Range run;
        pf::Dictionary* attributes = string->attributesAtIndex(offset, &run);
        addStylesOf(attributes->objectForKey(kCharacterStyleKey), styleSet);
        addStylesOf(attributes->objectForKey(xml_paragraph_style), styleSet);
        // A list style counts only in a run that also has a list level; without one, neither it
        // nor the level overrides are collected.
        if (attributes->objectForKey(kListLevel)) {
            addStylesOf(attributes->objectForKey(kListStyleKey), styleSet);
            for (const QString& key : allListLevelOverrideKeys())
                addStylesOf(attributes->objectForKey(key), styleSet);
        }
        for (const QString& key : inlineKeys)
            if (pf::Object* object = attributes->objectForKey(key)) {
                addStylesOf(object, styleSet);
                // One inline object per run: with both a hyperlink and a note, only the hyperlink
                // is asked, even if it adds nothing.
                break;
            }
        offset = run.location + run.length;
    }
}

// A null argument leaves its key out, so three nulls give the text an empty attribute dictionary.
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
    return pf::AttributedString::create(eotString(), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

void removeParagraphAttributes(pf::MutableDictionary* attributes)
{
    static const VXKeySet keys(allParagraphAttributeKeys() + QStringList{kParagraphAttributesChangeKey});
    keys.removeFrom(attributes);
}

void removeListAttributes(pf::MutableDictionary* attributes)
{
    static const VXKeySet keys(QStringList{kListStyleKey, kListLevel} + allListLevelOverrideKeys()
                               + QStringList{kListAttributesChangeKey});
    keys.removeFrom(attributes);
}

void removeSectionAttributes(pf::MutableDictionary* attributes)
{
    static const VXKeySet keys(allSectionAttributeKeys() + QStringList{kSectionAttributesChangeKey});
    keys.removeFrom(attributes);
}

void removePageAttributes(pf::MutableDictionary* attributes)
{
    static const VXKeySet keys(allPageAttributeKeys() + QStringList{kPageAttributesChangeKey});
    keys.removeFrom(attributes);
}

void removeInlineAttributes(pf::MutableDictionary* attributes, bool removeAnnotations)
{
    static const VXKeySet keys(allInlineAttributes() + QStringList{kCharacterInsertionKey, kCharacterDeletionKey});
    static const VXKeySet withAnnotations(allInlineAttributes()
                                          + QStringList{kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey});
    (removeAnnotations ? withAnnotations : keys).removeFrom(attributes);
}

// More than character attributes can stay behind: keys in none of the sets used below survive,
// such as list start numbers and, without the flag, annotations.
void removeNonCharacterAttributes(pf::MutableDictionary* attributes, bool removeAnnotations)
{
    removePageAttributes(attributes);
    removeSectionAttributes(attributes);
    removeParagraphAttributes(attributes);
    removeListAttributes(attributes);
    removeInlineAttributes(attributes, removeAnnotations);
}

pf::Ref<pf::Dictionary> dictionaryByExtractingCharacterAttributes(const pf::Dictionary* attributes)
{
    static const VXKeySet keys(allCharacterAttributeKeys());
    // The format element constructor passes null here when it has no attributes, so extractFrom
    // must take null and still return a dictionary for the isEmpty test.
    auto extracted = keys.extractFrom(attributes);
    return extracted->isEmpty() ? nullptr : extracted;
}

pf::Ref<pf::Dictionary> dictionaryByExtractingParagraphAttributes(const pf::Dictionary* attributes)
{
    static const VXKeySet keys(allParagraphAttributeKeys());
    // An empty result is not turned into none, because the VXAutotitleFormat constructor calls
    // mutableCopy on it without a test.
    return keys.extractFrom(attributes);
}
