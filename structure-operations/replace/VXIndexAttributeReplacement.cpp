// A document index keeps combinations in its display attributes.

#include "structures/indexes/VXIndex.h"

#include "structure-operations/replace/VXAttributeReplaceItem.h"
#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

// The progress notifier stays unnamed because this pass reports no progress; an index has just one
// dictionary to look through.
void VXIndex::addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, VXStyleSet* styleSet,
    VXOperationProgressNotifier*) const
{
    // Collecting and replacing have to name the same area, because a replacement is looked up by
    // its attributes together with the area.
    asIndexAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        indexDisplayAttributes().get(), characterItems, paragraphItems, VXAttributeReplaceAreaDocumentIndexes, styleSet, true);
}

void VXIndex::replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                            VXAttributeReplaceItemArray* paragraphItems)
{
    // The display attributes are set only when the helper returns a dictionary. With a null result
    // the index keeps the dictionary it already had.
    if (pf::Ref<pf::Dictionary> replaced = indexAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            indexDisplayAttributes().get(), characterItems, paragraphItems, VXAttributeReplaceAreaDocumentIndexes))
        setDisplayAttributes(replaced.get());
}
