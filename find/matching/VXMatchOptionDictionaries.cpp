/*
 * Turns option and location bits into dictionaries of named booleans and back, both directions
 * walking the same table of bit and name pairs. A pair added to a table is therefore written and
 * read without further changes, while renaming one makes dictionaries stored under the old name
 * read as unset. The last function filters a dictionary down to the character override keys.
 */
#include "find/matching/VXMatchOptionDictionaries.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"

#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::pair<uint16_t, QString>>;

const Names& optionNames()
{
    static const Names names = {{VXMatchIgnoreCase, QStringLiteral("ignore-case")},
                                {VXMatchIgnoreDiacritics, QStringLiteral("ignore-diacritics")},
                                {4, QStringLiteral("literal")},
                                {VXMatchWholeWords, QStringLiteral("whole-words")},
                                {VXMatchSearchFromTop, QStringLiteral("from-top")}};
    return names;
}

const Names& locationNames()
{
    // The combined value 255 needs no entry: it writes the first eight names as true and
    // `selection` as false, and reading adds the bits up to 255 again.
    static const Names names = {{VXMatchLocationMainText, QStringLiteral("document-text")},
                                {VXMatchLocationNotes, QStringLiteral("notes")},
                                {VXMatchLocationAutotitles, QStringLiteral("auto-titles")},
                                {VXMatchLocationHeadersAndFooters, QStringLiteral("headers-and-footers")},
                                {VXMatchLocationCitations, QStringLiteral("citations")},
                                {VXMatchLocationHyperlinks, QStringLiteral("hyperlinks")},
                                {VXMatchLocationComments, QStringLiteral("annotation")},
                                {VXMatchLocationTextBoxes, QStringLiteral("text-boxes")},
                                {VXMatchLocationSelection, QStringLiteral("selection")}};
    return names;
}

pf::Ref<pf::Dictionary> namedBooleans(const Names& names, uint16_t bits)
{
    auto dictionary = pf::MutableDictionary::create();
    // Options 9 give true for `ignore-case` and `whole-words` and false for the other three.
    // Options 33 give true for `ignore-case` alone, as no pair has bit 32, and read back as 1.
    for (const auto& [bit, name] : names)
        dictionary->setObjectForKey(pf::numBool((bits & bit) != 0), name);
    return pf::dynamicCast<pf::Dictionary>(dictionary->copy());
}

uint16_t bitsOf(const Names& names, const pf::Dictionary* dictionary)
{
    uint16_t bits = 0;
    for (const auto& [bit, name] : names) {
        // A null dictionary, a missing key and a value that is not a number all leave the bit
        // unset.
        const auto* value = dictionary ? dynamic_cast<const pf::Number*>(dictionary->objectForKey(name)) : nullptr;
        if (value && value->boolValue())
            bits |= bit;
    }
    return bits;
}

} // namespace

pf::Ref<pf::Dictionary> dictionaryWithRegexMatchOptions(VXMatchOptions options) { return namedBooleans(optionNames(), options); }

VXMatchOptions regexMatchOptionsFromDictionary(const pf::Dictionary* dictionary)
{
    return VXMatchOptions(bitsOf(optionNames(), dictionary));
}

pf::Ref<pf::Dictionary> dictionaryWithRegexMatchLocation(VXMatchLocation location)
{
    return namedBooleans(locationNames(), location);
}

VXMatchLocation regexMatchLocationFromDictionary(const pf::Dictionary* dictionary)
{
    return VXMatchLocation(bitsOf(locationNames(), dictionary));
}

pf::Ref<pf::Dictionary> dictionaryByExtractingCharacterOverrides(const pf::Dictionary* dictionary)
{
    auto overrides = pf::MutableDictionary::create();
    // Keys without a value are skipped, so a null dictionary gives an empty result.
    for (const QString& key : allCharacterOverrideKeys())
        if (pf::Object* value = dictionary ? dictionary->objectForKey(key) : nullptr)
            overrides->setObjectForKey(pf::Ref<pf::Object>(value), key);
    return pf::dynamicCast<pf::Dictionary>(overrides->copy());
}
