// A note stream of the document keeps combinations in its note settings.

#include "structures/notes/VXNoteStream.h"

#include "structure-operations/replace/VXAttributeReplaceItem.h"
#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

void VXNoteStream::addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSet(VXAttributeReplaceItemArray* characterItems,
                                                                                     VXAttributeReplaceItemArray* paragraphItems,
                                                                                     VXStyleSet* styleSet) const
{
    // The stream always collects under the note stream area and with the document style limit on.
    // The replacing method below uses the same area, so that the items collected here can be
    // matched again.
    asNoteAttributes_addCharacterAttributesParagraphAttributesAreaStyleSetOnlyDocumentStyles(
        attributes_.get(), characterItems, paragraphItems, VXAttributeReplaceAreaNoteStreams, styleSet, true);
}

void VXNoteStream::replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                                 VXAttributeReplaceItemArray* paragraphItems)
{
    // The helper works from the current settings and returns a separate dictionary, so nothing in
    // the stream changes until setAttributes is called.
    pf::Ref<pf::Dictionary> replaced = noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
        attributes_.get(), characterItems, paragraphItems, VXAttributeReplaceAreaNoteStreams);
    // An empty dictionary is treated like a null one. Without the second test a stream could lose
    // its settings to an empty result.
    if (replaced && !replaced->isEmpty())
        setAttributes(replaced.get());
}
