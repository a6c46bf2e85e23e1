// A document index keeps combinations in its display attributes.

#include "model/structures/indexes/VXIndex.h"

#include "model/structures/replace/VXAttributeReplaceItem.h"
#include "model/structures/replace/VXAttributeReplacementAdditions.h"

// Collects into both arrays from the display attributes, under the area for document indexes. The
// final true limits the collecting to document styles, and the progress notifier is not used.
void VXIndex::addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, VXStyleSet* styleSet,
    VXOperationProgressNotifier*) const
{
    asIndexAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        indexDisplayAttributes().get(), characterItems, paragraphItems, VXAttributeReplaceAreaDocumentIndexes, styleSet, true);
}

void VXIndex::replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                            VXAttributeReplaceItemArray* paragraphItems)
{
    // A null answer leaves the display attributes as they are. The area must stay the one the
    // collecting method above passes, since both work on the same attributes and item arrays.
    if (pf::Ref<pf::Dictionary> replaced = indexAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            indexDisplayAttributes().get(), characterItems, paragraphItems, VXAttributeReplaceAreaDocumentIndexes))
        setDisplayAttributes(replaced.get());
}
