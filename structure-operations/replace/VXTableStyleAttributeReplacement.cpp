// A table style keeps the character and paragraph style of each cell type.

#include "attributes/styles/table/VXTableStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

void VXTableStyle::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    // The cell types are not visited here; the helper reads them from the attributes dictionary.
    // The caller's area, style set and document style limit are passed on unchanged.
    asTableAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        attributes(), characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
}

void VXTableStyle::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                     VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    // The result is stored with setAttributes, where index and note styles apply theirs as
    // overrides. The call is skipped for a null result, and the style then keeps its present
    // attributes.
    if (pf::Ref<pf::Dictionary> replaced = tableAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            attributes(), characterItems, paragraphItems, area))
        setAttributes(replaced.get());
}
