// The bibliography setup keeps its paragraph and character styles and the
// character attributes of its style mappings.

#include "attributes/styles/set/VXBibliographySetup.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// Wraps a bare style in a dictionary with one entry, the form in which items are collected and
// looked up. Collecting and replacing both build it here with the same key, so a style collected
// by the one is found again by the other. No style gives null.
pf::Ref<pf::Dictionary> bibliographyStyleCombination(pf::Object* style, const QString& key)
{
    return style ? pf::Dictionary::withStringKeys({{key, pf::Ref<pf::Object>(style)}}) : nullptr;
}

// Each mapping is itself handed over as the combination, with all its entries, not just its style.
// Mappings that name no character style are passed over, and a missing array adds nothing.
void addBibliographyMappings(const pf::Array* mappings, VXAttributeReplaceItemArray* characterItems, int32_t area,
                             VXStyleSet* styleSet, bool onlyDocumentStyles)
{
    if (!mappings)
        return;
    for (const auto& member : *mappings)
        if (auto* mapping = pf::as<pf::Dictionary>(member); mapping && mapping->objectForKey(kCharacterStyleKey))
            VXAddCharacterReplaceCombination(characterItems, mapping, area, styleSet, onlyDocumentStyles);
}

} // namespace

// Adds up to four sources under one area: the setup's character style, its paragraph style, and
// the bibliography and citation mappings. Citation mappings are collected whether or not
// citationStyleMappingActive_ is set.
void VXBibliographySetup::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    VXAddCharacterReplaceCombination(characterItems, bibliographyStyleCombination(characterStyle_.get(), kCharacterStyleKey).get(),
                                     area, styleSet, onlyDocumentStyles);
    VXAddParagraphReplaceCombination(paragraphItems, bibliographyStyleCombination(paragraphStyle_.get(), xml_paragraph_style).get(),
                                     area, styleSet, onlyDocumentStyles);
    addBibliographyMappings(bibliographyMappings_.get(), characterItems, area, styleSet, onlyDocumentStyles);
    addBibliographyMappings(citationMappings_.get(), characterItems, area, styleSet, onlyDocumentStyles);
}

// Returns a new setup and leaves this one unchanged, or returns null when none of the four parts
// has a replacement, so the caller can go on using the old object.
pf::Ref<VXBibliographySetup> VXBibliographySetup::bibliographySetupByReplacingCharacterAttributesParagraphAttributesArea(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area) const
{
    // The wrapped style serves just for this lookup. The dictionary is a temporary that is
    // released at the end of the statement.
    pf::Dictionary* chosenParagraph = VXChosenReplacement(
        paragraphItems, bibliographyStyleCombination(paragraphStyle_.get(), xml_paragraph_style).get(), area);
    pf::Dictionary* chosenCharacters = VXChosenReplacement(
        characterItems, bibliographyStyleCombination(characterStyle_.get(), kCharacterStyleKey).get(), area);
    // The setup holds bare styles, so only the style is taken from the chosen combination; a
    // variation or overrides in it are not carried over. A combination that names no style counts
    // as no replacement, and the present style stays.
    auto* newParagraphStyle = chosenParagraph ? pf::as<VXParagraphStyle>(chosenParagraph->objectForKey(xml_paragraph_style)) : nullptr;
    auto* newCharacterStyle = chosenCharacters ? pf::as<VXCharacterStyle>(chosenCharacters->objectForKey(kCharacterStyleKey)) : nullptr;
    // Null means that no mapping in the array changed, and the present array is then passed on
    // below.
    pf::Ref<pf::Array> bibliographyMappings =
        arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(bibliographyMappings_.get(), characterItems, area, QString());
    pf::Ref<pf::Array> citationMappings =
        arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(citationMappings_.get(), characterItems, area, QString());
    if (!newParagraphStyle && !newCharacterStyle && !bibliographyMappings && !citationMappings)
        return nullptr;
    // Parts without a replacement are filled in from this setup, and citationStyleMappingActive_
    // is carried over as it is.
    return initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
        newParagraphStyle ? newParagraphStyle : paragraphStyle_.get(), newCharacterStyle ? newCharacterStyle : characterStyle_.get(),
        bibliographyMappings ? bibliographyMappings.get() : bibliographyMappings_.get(), citationStyleMappingActive_,
        citationMappings ? citationMappings.get() : citationMappings_.get());
}
