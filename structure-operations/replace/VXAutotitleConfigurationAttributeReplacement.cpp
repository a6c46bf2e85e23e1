// The document's autotitle configuration keeps combinations in the formats
// of its stream overrides.

#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "structure-operations/replace/VXAttributeReplaceItem.h"
#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

// Collects with the area fixed to VXAttributeReplaceAreaAutotitleConfiguration and with only
// document styles asked for, so combinations whose style belongs to the style set are left out.
void VXAutotitleConfiguration::addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, VXStyleSet* styleSet,
    VXOperationProgressNotifier*) const
{
    // Without stream overrides there is nothing to collect, and both arrays stay as they were.
    pf::Ref<pf::Dictionary> overrides = rawStreamOverrides();
    if (!overrides)
        return;
    for (const auto& entry : *overrides)
        asAutotitleStreamAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            pf::as<pf::Dictionary>(entry.value), characterItems, paragraphItems, VXAttributeReplaceAreaAutotitleConfiguration,
            styleSet, true);
}

// Takes the area from the caller, while collecting fixes it. The lookup uses this area, so it has
// to be the one the items were collected under.
void VXAutotitleConfiguration::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                                 VXAttributeReplaceItemArray* paragraphItems,
                                                                                 int32_t area)
{
    pf::Ref<pf::Dictionary> overrides = rawStreamOverrides();
    // A null result means that no stream changed. The setter is then skipped and the configuration
    // keeps the overrides it has.
    if (pf::Ref<pf::Dictionary> replaced = autotitleStreamsDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            overrides.get(), characterItems, paragraphItems, area))
        setRawStreamOverrides(replaced.get());
}
