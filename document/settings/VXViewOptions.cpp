/*
 * Converts view options between bit sets and dictionaries, driven by one table of bits and keys
 * for the window and one for the page view, so that writing and reading use the same pairs. Flags
 * may be stored as VXBool or as boolean numbers, and one helper reads both. The outline part turns
 * the older state dictionary into the present keys and builds the reader for them. Two keys
 * written to the page view dictionary stand outside its table and reach the window options only
 * through the deprecated reader.
 */
#include "document/settings/VXViewOptions.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "foundation/records/VXSmallRecords.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLScalarText.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The position of an entry in its table is free, but bit and key are the stored form: changing
// either alters what existing dictionaries mean.
struct ViewOptionKey {
    uint32_t bit;
    const char* key;
};

constexpr ViewOptionKey kWindowViewOptionKeys[] = {{0, "toolbar"}, {1, "ruler"}, {2, "bottom-bar"}};

// Bits without an entry are lost in storing: 0xFF400000 written and read back is 0xD7400000,
// without bits 27 and 29.
constexpr ViewOptionKey kDocumentViewOptionKeys[] = {
    {0, "space"},
    {1, "tab"},
    {2, "paragraph-break"},
    {3, "line-break"},
    {4, "page-break"},
    {5, "soft-hyphen"},
    {6, "column-break"},
    {7, "section-break"},
    {8, "pageStyle-break"},
    {22, "formula-frame"},
    {23, "hyperlink-frame"},
    {24, "reference-frame"},
    {25, "autotitle-frame"},
    {26, "citation-frames"},
    {28, "header-and-footer-frames"},
    {30, "invisible-table-lines"},
    {31, "page-margins"},
};

// The bits a document view option dictionary without their keys sets.
constexpr uint32_t kDocumentViewOptionsOnWhenMissing = VXDocumentViewFormulaFrame | VXDocumentViewReferenceFrame;

bool viewOptionFlag(const pf::Object* value)
{
    if (auto* flag = pf::as<VXBool>(value))
        return flag->boolValue();
    // getWindowViewOptions passes a missing key's null on to here and counts on false.
    return VXXMLObjectBoolValue(value);
}

pf::Ref<pf::Object> outlineFlag(const pf::Object* value)
{
    // The outline builder reads VXBool, so older boolean numbers are rewrapped.
    return pf::Ref<pf::Object>(VXBool::boolWithValue(viewOptionFlag(value) ? 1 : 0));
}

} // namespace

pf::Ref<pf::Dictionary> dictionaryWithWindowViewOptions(uint32_t options)
{
    auto dictionary = pf::MutableDictionary::create();
    for (const ViewOptionKey& entry : kWindowViewOptionKeys)
        dictionary->setObjectForKey(pf::numBool(options & (1u << entry.bit)), entry.key);
    return dictionary;
}

uint32_t getWindowViewOptions(const pf::Dictionary* dictionary)
{
    uint32_t options = 0;
    for (const ViewOptionKey& entry : kWindowViewOptionKeys)
        if (dictionary && viewOptionFlag(dictionary->objectForKey(entry.key)))
            options |= 1u << entry.bit;
    return options;
}

pf::Ref<pf::MutableDictionary> dictionaryWithDocumentViewOptions(uint32_t options)
{
    auto dictionary = pf::MutableDictionary::create();
    setDocumentViewOptions(dictionary.get(), options);
    return dictionary;
}

void setDocumentViewOptions(pf::MutableDictionary* dictionary, uint32_t options)
{
    // Clear bits are written as false, not left out, since getDocumentViewOptions takes a missing
    // "formula-frame" or "reference-frame" as shown.
    for (const ViewOptionKey& entry : kDocumentViewOptionKeys)
        dictionary->setObjectForKey(pf::numBool(options & (1u << entry.bit)), entry.key);
    // These two do not depend on the options, and getDocumentViewOptions does not look at them.
    dictionary->setObjectForKey(pf::numBool(true), "toolbar");
    dictionary->setObjectForKey(pf::numBool(true), "paragraph-ruler");
}

uint32_t getDocumentViewOptions(const pf::Dictionary* dictionary)
{
    uint32_t options = 0;
    for (const ViewOptionKey& entry : kDocumentViewOptionKeys) {
        // The shift must be unsigned, as the table reaches bit 31.
        const uint32_t bit = 1u << entry.bit;
        pf::Object* value = dictionary ? dictionary->objectForKey(entry.key) : nullptr;
        // A present key decides even when false; only an absent one takes the default, so an empty
        // or null dictionary gives 0x01400000.
        if (value ? viewOptionFlag(value) : (kDocumentViewOptionsOnWhenMissing & bit) != 0)
            options |= bit;
    }
    return options;
}

uint32_t readDeprecatedViewOptionsToWindowViewOptions(const pf::Dictionary* dictionary, uint32_t windowOptions)
{
    const std::pair<const char*, uint32_t> deprecated[] = {{"paragraph-ruler", VXWindowViewRuler}, {"toolbar", VXWindowViewToolbar}};
    for (const auto& [key, bit] : deprecated) {
        pf::Object* value = dictionary ? dictionary->objectForKey(key) : nullptr;
        if (!value)
            continue;
        // With windowOptions 7, "toolbar" false and no "paragraph-ruler" the result is 6; the
        // bottom bar's bit passes through untouched.
        if (viewOptionFlag(value))
            windowOptions |= bit;
        else
            windowOptions &= ~bit;
    }
    return windowOptions;
}

pf::Ref<pf::Dictionary> convertOldOutlineStateDictionary(const pf::Dictionary* old)
{
    auto state = pf::MutableDictionary::create();
    // No old state gives an empty dictionary, while an old state without lists gives empty arrays
    // under their keys.
    if (!old)
        return state;
    auto disclosure = pf::MutableArray::create();
    if (auto* states = pf::as<pf::Array>(old->objectForKey("mainMapDisclosureStates")))
        for (const auto& open : *states)
            disclosure->addObject(outlineFlag(open.get()));
    state->setObjectForKey(disclosure, "disclosure-states");

    auto trees = pf::MutableArray::create();
    if (auto* oldTrees = pf::as<pf::Array>(old->objectForKey("treeDictionaries"))) {
        for (const auto& entry : *oldTrees) {
            auto* tree = pf::as<pf::Dictionary>(entry);
            // Entries that are not dictionaries are dropped, so the new list can be shorter than
            // the old one.
            if (!tree)
                continue;
            // One stored number carries both level and index, which are split here into two keys.
            const VXAutotitleFlowSpecs spec = autotitleFlowSpecValue(pf::as<pf::Number>(tree->objectForKey("treeSpec")));
            trees->addObject(pf::Dictionary::withStringKeys({{"tag-level", pf::numLongLong(spec.level)},
                                                             {"tag-index", pf::numLongLong(spec.index)},
                                                             {"tag-tree-open", outlineFlag(tree->objectForKey("treeOpenState"))}}));
        }
    }
    state->setObjectForKey(trees, "tag-dictionaries");
    state->setObjectForKey(outlineFlag(old->objectForKey("kDisplayTagsSeparately")), "display-tags-separately");
    return state;
}

pf::Ref<VXXMLObjectBuilding> VXOutlineStateDictionaryBuilder()
{
    // The subtree keys, like "show-comments" below, are accepted though the conversion above does
    // not produce them.
    auto tree = VXXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("tag-level"), VXXMLNumberBuilder()},
        {QStringLiteral("tag-index"), VXXMLNumberBuilder()},
        {QStringLiteral("tag-tree-open"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("subtree-identification"), VXXMLStringBuilder()},
        {QStringLiteral("subtree-is-open"), VXXMLBuilderFor<VXBool>()},
    });
    return VXXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("display-tags-separately"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("show-comments"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("disclosure-states"), VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLBuilderFor<VXBool>())},
        {QStringLiteral("tag-dictionaries"), VXXMLNSArrayBuilder::builderWithElementBuilder(tree)},
    });
}
