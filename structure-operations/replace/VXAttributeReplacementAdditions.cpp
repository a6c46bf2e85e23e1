/*
 * Finds attribute combinations inside settings and styles, and later writes the chosen
 * replacements back. Note, index, table and autotitle settings each have a collecting function,
 * which adds replace items, and a replacing function, which visits the same places and asks for
 * the choice made there. The two must build a combination alike and be given the same area, or the
 * choice is not found. The replacers of dictionaries and arrays leave their input as it is and
 * answer none when nothing changed. Styles of any kind are passed on to the methods of their
 * concrete type.
 */
#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

#include "structure-operations/replace/VXAttributedStringStyleReplacement.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/MutableAttributedString.h"

#include <vector>

namespace {

// Takes a plain object because the style comes straight out of a dictionary. A missing entry or an
// object of another type counts as not in the set, so the filter lets its combination through.
bool isReplaceFilterSetStyle(const VXStyleSetStyleArray* styles, const pf::Object* style)
{
    auto* s = dynamic_cast<const VXStyle*>(style);
    return s && styles && styles->containsStyle(s);
}

// The keys of index settings whose values hold combinations, by how they
// hold them.
const QString kIndexReplaceGroupFormatKey = QStringLiteral("index-group-heading-format");
// The value under this key, and under the next two, is itself one whole combination, so it is
// looked up and exchanged as a unit.
const QString kIndexReplaceGroupParagraphKey = QStringLiteral("index-group-heading-paragraph-attributes");
const QString kIndexReplaceCharacterKey = QStringLiteral("index-character-attributes");
const QString kIndexReplaceParagraphKey = QStringLiteral("index-paragraph-attributes");
// Not a key of the index settings themselves: it is looked up inside each dictionary of the level
// and locator type arrays.
const QString kIndexReplaceSubdictCharacterKey = QStringLiteral("character-attributes");
// Attributed texts, whose combinations sit in their runs. They go through the text functions
// instead of the plain dictionary lookup.
const QStringList kIndexReplaceTextKeys = {
    QStringLiteral("index-group-numbers-heading"), QStringLiteral("index-group-symbols-heading"),
    QStringLiteral("index-group-numbers-and-symbols-heading"), QStringLiteral("index-xref-see-prefix"),
    QStringLiteral("index-xref-see-also-prefix")};
// An array of dictionaries, like the value of the locator types key. Elements of another type are
// passed over when collecting and carried along when replacing.
const QString kIndexReplaceLevelsKey = QStringLiteral("index-layout-level-attributes");
const QString kIndexReplaceLocatorTypesKey = QStringLiteral("index-locator-type-attributes");
// Formats made of elements, each with character attributes of its own, as in the group heading
// format.
const QStringList kIndexReplaceReferenceFormatKeys = {
    QStringLiteral("index-xref-from-main-format"), QStringLiteral("index-xref-from-sub-format"),
    QStringLiteral("index-xref-to-main-format"), QStringLiteral("index-xref-to-sub-format"),
    QStringLiteral("index-xref-to-sub-same-name-format")};

// Puts `value` under `key` in the copy, made from `original` at the first
// change.
void putReplacedEntry(pf::Ref<pf::MutableDictionary>* copy, const pf::Dictionary* original, const pf::Ref<pf::Object>& value,
                      const QString& key)
{
    // Later changes go into the same copy, so three changed keys cost one copy. A copy that is
    // still none at the end is how the callers know, and report, that nothing changed.
    if (!*copy)
        *copy = original->mutableCopy();
    (*copy)->setObjectForKey(value, key);
}

// The formats of one autotitle stream, each with whether it is held in an
// optional.
pf::Ref<VXAutotitleFormat> unwrappedAutotitleFormat(pf::Object* value, bool* wrapped)
{
    *wrapped = false;
    if (auto* optional = pf::as<VXOptional>(value)) {
        *wrapped = true;
        // If the optional holds no format, the result is none although wrapped is true; the
        // callers then skip the key.
        value = optional->object();
    }
    return pf::Ref<VXAutotitleFormat>(pf::as<VXAutotitleFormat>(value));
}

} // namespace

// ---- shared pieces ----

void VXAddCharacterReplaceCombination(VXAttributeReplaceItemArray* characterItems, const pf::Dictionary* combination,
                                      int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    // Either argument may be none, so callers can pass on a missing entry, or leave out the list
    // of a kind they do not collect.
    if (!characterItems || !combination)
        return;
    // Drops a combination only when its character style belongs to the style set. One without a
    // character style is kept, and without a style set nothing is filtered.
    if (onlyDocumentStyles && styleSet
        && isReplaceFilterSetStyle(styleSet->characterStylesArray(), combination->objectForKey(kCharacterStyleKey)))
        return;
    // The temporary reference keeps the new item alive until the call is over. The array then
    // holds its own reference, or has refused the item as a duplicate, so this may be called for
    // every occurrence of a combination.
    characterItems->addAttributeReplaceItem(
        VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(combination, area, styleSet).get());
}

void VXAddParagraphReplaceCombination(VXAttributeReplaceItemArray* paragraphItems, const pf::Dictionary* combination,
                                      int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!paragraphItems || !combination)
        return;
    // Looks at the paragraph style alone, among the set's paragraph styles; the other entries of
    // the combination have no say.
    if (onlyDocumentStyles && styleSet
        && isReplaceFilterSetStyle(styleSet->paragraphStylesArray(), combination->objectForKey(xml_paragraph_style)))
        return;
    paragraphItems->addAttributeReplaceItem(
        VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(combination, area, styleSet).get());
}

pf::Dictionary* VXChosenReplacement(VXAttributeReplaceItemArray* items, const pf::Dictionary* combination, int32_t area)
{
    // The area must be the one used when collecting: a choice made for area 0 is not found when
    // asking with area 2.
    pf::Dictionary* found = items && combination ? items->findReplacmentForSourceAttributesArea(combination, area) : nullptr;
    // An empty choice means that the combination stays. Passed on as it is, it would strip the
    // attributes instead, so it becomes none, just like no match. The pointer still belongs to the
    // item, whose dictionary is emptied when the choice changes; copy it before storing it.
    return found && !found->isEmpty() ? found : nullptr;
}

// ---- note settings ----

void asNoteAttributes_addCharacterAttributesParagraphAttributesAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!attributes)
        return;
    // References instead of plain pointers, since the dictionaries extracted below may have no
    // other owner.
    std::vector<pf::Ref<pf::Dictionary>> characterDictionaries;
    std::vector<pf::Ref<pf::Dictionary>> paragraphDictionaries;
    for (const QString* key : {&kNoteReferenceSymbolAttributesOverride, &kNoteSymbolAttributesOverride})
        if (auto* symbol = pf::as<VXNoteSymbolAttributes>(attributes->objectForKey(*key)))
            characterDictionaries.emplace_back(symbol->characterAttributes());
    if (auto* text = pf::as<pf::Dictionary>(attributes->objectForKey(kNoteTextAttributesOverride))) {
        // The note text override mixes both kinds of attributes in one dictionary. It is split so
        // that each half can be compared exactly with the items of its own kind.
        characterDictionaries.push_back(dictionaryByExtractingCharacterAttributes(text));
        paragraphDictionaries.push_back(dictionaryByExtractingParagraphAttributes(text));
    }
    // Character attributes count only if they name a character style. The paragraph half below is
    // added without such a test.
    for (const auto& dictionary : characterDictionaries)
        if (dictionary && dictionary->objectForKey(kCharacterStyleKey))
            VXAddCharacterReplaceCombination(characterItems, dictionary.get(), area, styleSet, onlyDocumentStyles);
    for (const auto& dictionary : paragraphDictionaries)
        VXAddParagraphReplaceCombination(paragraphItems, dictionary.get(), area, styleSet, onlyDocumentStyles);
}

pf::Ref<pf::Dictionary> noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!attributes)
        return nullptr;
    pf::Ref<pf::MutableDictionary> replaced;
    for (const QString* key : {&kNoteReferenceSymbolAttributesOverride, &kNoteSymbolAttributesOverride}) {
        auto* symbol = pf::as<VXNoteSymbolAttributes>(attributes->objectForKey(*key));
        // A missing symbol, an unknown combination and an empty choice all end as none here, and
        // the key keeps its old value.
        if (pf::Dictionary* chosen = symbol ? VXChosenReplacement(characterItems, symbol->characterAttributes(), area) : nullptr)
            putReplacedEntry(&replaced, attributes, symbol->noteSymbolAttributesWithCharacterAttributes(chosen), *key);
    }
    // Splits the override in the same two halves as the collecting function. A missing key needs
    // no test of its own, because none in gives none out.
    if (pf::Ref<pf::Dictionary> text = dictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            pf::as<pf::Dictionary>(attributes->objectForKey(kNoteTextAttributesOverride)), characterItems, paragraphItems, area))
        putReplacedEntry(&replaced, attributes, text, kNoteTextAttributesOverride);
    return replaced;
}

// ---- index settings ----

void asIndexAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!attributes)
        return;
    // Plain pointers are enough because the settings own these dictionaries; the settings must
    // therefore stay unchanged until the loops at the end are done.
    std::vector<pf::Dictionary*> characterDictionaries;
    std::vector<pf::Dictionary*> paragraphDictionaries;
    auto addFormat = [&](pf::Object* value) {
        // Serves the group heading format and the reference formats alike through their common
        // type. A missing key or a value of another type adds nothing.
        if (auto* format = pf::as<VXIndexFormat>(value))
            for (const auto& member : *format->elements())
                if (auto* element = pf::as<VXIndexFormatElement>(member))
                    characterDictionaries.push_back(element->characterAttributes());
    };
    addFormat(attributes->objectForKey(kIndexReplaceGroupFormatKey));
    paragraphDictionaries.push_back(pf::as<pf::Dictionary>(attributes->objectForKey(kIndexReplaceGroupParagraphKey)));
    // Texts add their items at once, while the dictionaries wait for the loops at the end, so
    // combinations from texts come first in an unsorted list. Passing none for the paragraph items
    // and false for the two switches limits this to characters.
    for (const QString& key : kIndexReplaceTextKeys)
        if (auto* text = pf::as<pf::AttributedString>(attributes->objectForKey(key)))
            addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
                text, characterItems, nullptr, area, styleSet, nullptr, false, false, onlyDocumentStyles);
    characterDictionaries.push_back(pf::as<pf::Dictionary>(attributes->objectForKey(kIndexReplaceCharacterKey)));
    paragraphDictionaries.push_back(pf::as<pf::Dictionary>(attributes->objectForKey(kIndexReplaceParagraphKey)));
    // The combination lies one step deeper than elsewhere: array, then dictionary, then the entry
    // under the inner key. A dictionary without that entry pushes none, which the loop below
    // skips.
    auto addSubdicts = [&](const QString& key) {
        if (auto* entries = pf::as<pf::Array>(attributes->objectForKey(key)))
            for (const auto& entry : *entries)
                if (auto* dictionary = pf::as<pf::Dictionary>(entry))
                    characterDictionaries.push_back(pf::as<pf::Dictionary>(dictionary->objectForKey(kIndexReplaceSubdictCharacterKey)));
    };
    addSubdicts(kIndexReplaceLevelsKey);
    for (const QString& key : kIndexReplaceReferenceFormatKeys)
        addFormat(attributes->objectForKey(key));
    addSubdicts(kIndexReplaceLocatorTypesKey);

    // The list may hold none, because missing entries are pushed untested. Attributes without a
    // character style are not offered for replacement, and the next loop treats paragraph
    // attributes without a paragraph style the same way.
    for (pf::Dictionary* dictionary : characterDictionaries)
        if (dictionary && dictionary->objectForKey(kCharacterStyleKey))
            VXAddCharacterReplaceCombination(characterItems, dictionary, area, styleSet, onlyDocumentStyles);
    for (pf::Dictionary* dictionary : paragraphDictionaries)
        if (dictionary && dictionary->objectForKey(xml_paragraph_style))
            VXAddParagraphReplaceCombination(paragraphItems, dictionary, area, styleSet, onlyDocumentStyles);
}

pf::Ref<pf::Dictionary> indexAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!attributes)
        return nullptr;
    pf::Ref<pf::MutableDictionary> replaced;
    // The pieces below report no change as none. This test keeps such a none out of the
    // dictionary, so the old entry stays and no copy is made for it.
    auto put = [&](const pf::Ref<pf::Object>& value, const QString& key) {
        if (value)
            putReplacedEntry(&replaced, attributes, value, key);
    };
    // Copied because the chosen dictionary is the item's own mutable one; stored directly, it
    // would be emptied within the settings the next time the choice is changed or cleared.
    auto chosenCopy = [](pf::Dictionary* chosen) { return chosen ? pf::Ref<pf::Object>(chosen->copy()) : nullptr; };

    // Collecting could treat all formats alike, but each type of format has its own method for
    // making a replaced one, so the concrete type is asked for here and for the reference formats
    // below.
    if (auto* group = pf::as<VXIndexGroupFormat>(attributes->objectForKey(kIndexReplaceGroupFormatKey)))
        put(group->indexGroupFormatByReplacingCharacterAttributesArea(characterItems, area), kIndexReplaceGroupFormatKey);
    for (const QString* key : {&kIndexReplaceGroupParagraphKey, &kIndexReplaceParagraphKey})
        put(chosenCopy(VXChosenReplacement(paragraphItems, pf::as<pf::Dictionary>(attributes->objectForKey(*key)), area)), *key);
    for (const QString& key : kIndexReplaceTextKeys) {
        auto* text = pf::as<pf::AttributedString>(attributes->objectForKey(key));
        if (!text)
            continue;
        // The replacement works in place, so it runs on a copy. The copy is stored only if the
        // call reports a change and is dropped otherwise, which keeps an untouched text from
        // counting as changed.
        pf::Ref<pf::MutableAttributedString> copy = text->mutableCopy();
        if (replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
                copy.get(), characterItems, paragraphItems, area, false, false, nullptr, nullptr, 0))
            put(copy, key);
    }
    put(chosenCopy(VXChosenReplacement(characterItems, pf::as<pf::Dictionary>(attributes->objectForKey(kIndexReplaceCharacterKey)),
                                       area)),
        kIndexReplaceCharacterKey);
    // Each array comes back whole as soon as one of its elements changed, so a single put
    // exchanges the entry.
    for (const QString* key : {&kIndexReplaceLevelsKey, &kIndexReplaceLocatorTypesKey})
        put(arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(pf::as<pf::Array>(attributes->objectForKey(*key)),
                                                                     characterItems, area, kIndexReplaceSubdictCharacterKey),
            *key);
    for (const QString& key : kIndexReplaceReferenceFormatKeys)
        if (auto* format = pf::as<VXIndexRecordReferenceFormat>(attributes->objectForKey(key)))
            put(format->indexRecordReferenceFormatByReplacingCharacterAttributesArea(characterItems, area), key);
    return replaced;
}

// ---- table style attributes ----

void asTableAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!attributes)
        return;
    for (const QString& key : allCellTypeAttributeKeys()) {
        auto* cell = pf::as<pf::Dictionary>(attributes->objectForKey(key));
        if (!cell)
            continue;
        // Only the style goes into the combination, not the cell's other attributes. Two cell
        // types with the same style but different overrides thus give one item, and the user
        // chooses once for both.
        if (pf::Object* style = cell->objectForKey(kCharacterStyleKey))
            VXAddCharacterReplaceCombination(characterItems, pf::Dictionary::withStringKeys({{kCharacterStyleKey, style}}).get(),
                                             area, styleSet, onlyDocumentStyles);
        if (pf::Object* style = cell->objectForKey(xml_paragraph_style))
            VXAddParagraphReplaceCombination(paragraphItems, pf::Dictionary::withStringKeys({{xml_paragraph_style, style}}).get(),
                                             area, styleSet, onlyDocumentStyles);
    }
}

pf::Ref<pf::Dictionary> tableAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!attributes)
        return nullptr;
    pf::Ref<pf::MutableDictionary> replaced;
    for (const QString& key : allCellTypeAttributeKeys()) {
        auto* cell = pf::as<pf::Dictionary>(attributes->objectForKey(key));
        if (!cell)
            continue;
        // Only the cell's styles change; its overrides stay.
        pf::Ref<pf::MutableDictionary> changedCell;
        // Builds the same one-entry combination as the collecting function. Items are compared
        // exactly, so asking with the whole cell would find nothing as soon as the cell held any
        // other attribute.
        auto takeStyle = [&](VXAttributeReplaceItemArray* items, const QString& styleKey) {
            pf::Object* style = cell->objectForKey(styleKey);
            pf::Dictionary* chosen =
                style ? VXChosenReplacement(items, pf::Dictionary::withStringKeys({{styleKey, style}}).get(), area) : nullptr;
            // Just the style is taken from the choice, and a choice without a style entry changes
            // nothing. A cell with style A and override x, where A is to become style B with
            // override y, ends up with style B and override x.
            if (pf::Object* newStyle = chosen ? chosen->objectForKey(styleKey) : nullptr)
                putReplacedEntry(&changedCell, cell, pf::Ref<pf::Object>(newStyle), styleKey);
        };
        takeStyle(characterItems, kCharacterStyleKey);
        takeStyle(paragraphItems, xml_paragraph_style);
        // Copies are made at two levels, first of the cell and then of the table attributes, and a
        // cell without a new style causes neither.
        if (changedCell)
            putReplacedEntry(&replaced, attributes, changedCell, key);
    }
    return replaced;
}

// ---- autotitle streams ----

void asAutotitleStreamAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!attributes)
        return;
    for (const QString& key : allAutotitleFormatKeys()) {
        bool wrapped = false;
        // Whether the format was held in an optional does not matter for collecting; the flag is
        // needed only when a new format is put back.
        if (pf::Ref<VXAutotitleFormat> format = unwrappedAutotitleFormat(attributes->objectForKey(key), &wrapped))
            format->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
                characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
    }
}

pf::Ref<pf::Dictionary> autotitleStreamAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!attributes)
        return nullptr;
    pf::Ref<pf::MutableDictionary> replaced;
    for (const QString& key : allAutotitleFormatKeys()) {
        bool wrapped = false;
        pf::Ref<VXAutotitleFormat> format = unwrappedAutotitleFormat(attributes->objectForKey(key), &wrapped);
        // The format makes its own replaced version and answers none if nothing in it changed,
        // just as a missing format does here.
        pf::Ref<VXAutotitleFormat> newFormat =
            format ? format->autotitleFormatByReplacingCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area)
                   : nullptr;
        if (!newFormat)
            continue;
        // The new format goes back in the form in which the old one was found, in an optional or
        // bare, so the type of the entry stays the same for whoever reads it.
        putReplacedEntry(&replaced, attributes,
                         wrapped ? pf::Ref<pf::Object>(VXOptional::optionalWithObjectOrNil(newFormat)) : pf::Ref<pf::Object>(newFormat),
                         key);
    }
    return replaced;
}

pf::Ref<pf::Dictionary> autotitleStreamsDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* streams, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!streams)
        return nullptr;
    // Filled with every stream, changed or not, so its contents cannot tell whether anything was
    // replaced; the flag does. With two streams of which one changed, the result holds the new one
    // and the old one.
    auto replaced = pf::MutableDictionary::create();
    bool changed = false;
    for (const auto& entry : *streams) {
        pf::Ref<pf::Dictionary> stream = autotitleStreamAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            pf::as<pf::Dictionary>(entry.value), characterItems, paragraphItems, area);
        changed = changed || stream;
        // A value that is not a dictionary gives no new stream either and is carried over
        // untouched.
        replaced->setObjectForKey(stream ? pf::Ref<pf::Object>(stream) : entry.value, entry.key);
    }
    return changed ? pf::Ref<pf::Dictionary>(replaced) : nullptr;
}

// ---- dictionaries and arrays ----

pf::Ref<pf::Dictionary> dictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (!attributes)
        return nullptr;
    const pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(attributes);
    const pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(attributes);
    // The halves are looked up separately, so a choice for the characters takes effect even where
    // the paragraph half has none, and the other way round.
    pf::Dictionary* chosenCharacters = VXChosenReplacement(characterItems, characters.get(), area);
    pf::Dictionary* chosenParagraph = VXChosenReplacement(paragraphItems, paragraph.get(), area);
    if (!chosenCharacters && !chosenParagraph)
        return nullptr;
    auto replaced = pf::MutableDictionary::create();
    // A choice takes the place of its whole half and is not merged into it. Characters with style
    // A and an override, replaced by style B alone, lose the override, while a paragraph half
    // without a choice goes in as it was. The paragraph half is added last and so wins if both
    // hold the same key.
    for (const pf::Dictionary* part : {chosenCharacters ? chosenCharacters : characters.get(),
                                       chosenParagraph ? chosenParagraph : paragraph.get()})
        if (part)
            replaced->addEntriesFromDictionary(part);
    return replaced;
}

pf::Ref<pf::Array> arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(const pf::Array* array,
                                                                           VXAttributeReplaceItemArray* characterItems,
                                                                           int32_t area, const QString& key)
{
    if (!array)
        return nullptr;
    // Every element is added exactly once, changed or not, so the result has the same length and
    // order as the input: of three elements with a choice for the second, the first and third are
    // the old objects.
    auto replaced = pf::MutableArray::create();
    bool changed = false;
    for (const auto& element : *array) {
        auto* dictionary = pf::as<pf::Dictionary>(element);
        if (!dictionary) {
            replaced->addObject(element);
            continue;
        }
        // With an empty key the element itself is the combination and is exchanged as a whole.
        // Otherwise the combination is the entry under the key, and the rest of the element must
        // survive.
        if (key.isEmpty()) {
            pf::Dictionary* chosen = VXChosenReplacement(characterItems, dictionary, area);
            replaced->addObject(chosen ? pf::Ref<pf::Object>(chosen->copy()) : element);
            changed = changed || chosen;
            continue;
        }
        // An element without the entry gives none here and is kept as it is.
        pf::Dictionary* chosen = VXChosenReplacement(characterItems, pf::as<pf::Dictionary>(dictionary->objectForKey(key)), area);
        if (!chosen) {
            replaced->addObject(element);
            continue;
        }
        // The element is copied so that its other entries stay and the input array's own element
        // is not written to. The choice is copied as well, since it still belongs to its item.
        pf::Ref<pf::MutableDictionary> copy = dictionary->mutableCopy();
        copy->setObjectForKey(chosen->copy(), key);
        replaced->addObject(copy);
        changed = true;
    }
    // The new array is given up if nothing was replaced, so the caller can take none as a sign to
    // keep the old one.
    return changed ? pf::Ref<pf::Array>(replaced) : nullptr;
}

// ---- styles of any kind ----

void VXAddStyleAttributeReplaceItems(VXStyle* style, VXAttributeReplaceItemArray* characterItems,
                                     VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
                                     bool onlyDocumentStyles)
{
    // The first type that fits handles the style; none, or a style of a type not listed, adds
    // nothing. Paragraph and list styles are given only the character items, so no paragraph
    // combinations are collected from them.
    if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        paragraph->addCharacterAttributeItemsToArrayAreaStyleSetOnlyDocumentStyles(characterItems, area, styleSet, onlyDocumentStyles);
    else if (auto* list = dynamic_cast<VXListStyle*>(style))
        list->addCharacterAttributeItemsToArrayAreaStyleSetOnlyDocumentStyles(characterItems, area, styleSet, onlyDocumentStyles);
    else if (auto* page = dynamic_cast<VXPageStyle*>(style))
        page->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
    else if (auto* note = dynamic_cast<VXNoteStyle*>(style))
        note->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
    else if (auto* index = dynamic_cast<VXIndexStyle*>(style))
        index->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
    else if (auto* table = dynamic_cast<VXTableStyle*>(style))
        table->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
    else if (auto* autotitle = dynamic_cast<VXAutotitleStyle*>(style))
        autotitle->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
}

// Unlike the dictionary functions above, this gives nothing back: the style is asked to do the
// replacement on itself, and the caller is not told whether anything changed.
void VXReplaceStyleAttributes(VXStyle* style, VXAttributeReplaceItemArray* characterItems,
                              VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    // The types must match those in VXAddStyleAttributeReplaceItems. A style type added only there
    // would have its combinations offered to the user, but the choices would never reach the
    // style.
    if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        paragraph->replaceCharacterAttributesArea(characterItems, area);
    else if (auto* list = dynamic_cast<VXListStyle*>(style))
        list->replaceCharacterAttributesArea(characterItems, area);
    else if (auto* page = dynamic_cast<VXPageStyle*>(style))
        page->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area);
    else if (auto* note = dynamic_cast<VXNoteStyle*>(style))
        note->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area);
    else if (auto* index = dynamic_cast<VXIndexStyle*>(style))
        index->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area);
    else if (auto* table = dynamic_cast<VXTableStyle*>(style))
        table->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area);
    else if (auto* autotitle = dynamic_cast<VXAutotitleStyle*>(style))
        autotitle->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems, area);
}
