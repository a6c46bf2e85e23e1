// A note style keeps combinations in its note settings.

#include "attributes/styles/note/VXNoteStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

void VXNoteStyle::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    // The helper is the one note streams use, so a note style and a note stream yield their
    // combinations by the same rules. Only the area and the document style limit differ, and here
    // the caller gives both.
    asNoteAttributes_addCharacterAttributesParagraphAttributesAreaStyleSetOnlyDocumentStyles(
        attributes().get(), characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
}

void VXNoteStyle::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                    VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    // A non-null result is applied as overrides on this style, where a note stream sets its
    // attributes as a whole. With null nothing is applied.
    if (pf::Ref<pf::Dictionary> replaced = noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            attributes().get(), characterItems, paragraphItems, area))
        applyOverridesFromDictionary(replaced.get());
}
