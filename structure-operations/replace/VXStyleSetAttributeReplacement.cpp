// The styles of a style set that keep combinations, kind by kind.

#include "attributes/styles/set/VXStyleSet.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "structure-operations/replace/VXAttributeReplaceItem.h"

namespace {

// The kinds whose styles keep combinations, in the order they are visited.
const VXStyleKind kStyleSetReplacementKinds[] = {VXStyleKind::Paragraph, VXStyleKind::List,  VXStyleKind::Page,
                                                 VXStyleKind::Note,      VXStyleKind::Index, VXStyleKind::Table,
                                                 VXStyleKind::Autotitle};

} // namespace

// Passes itself as the style set and always limits the pass to document styles. Each style gets
// the same two arrays, so the combinations of all kinds end up together.
void VXStyleSet::addCharacterAttributeItemsToArrayParagraphAttributesToArray(VXAttributeReplaceItemArray* characterItems,
                                                                             VXAttributeReplaceItemArray* paragraphItems)
{
    // The array of each kind is used without a null test, so styleArrayForKind must return one for
    // every kind in the list.
    for (VXStyleKind kind : kStyleSetReplacementKinds)
        for (const auto& member : *styleArrayForKind(kind)->styles())
            VXAddStyleAttributeReplaceItems(dynamic_cast<VXStyle*>(member.get()), characterItems, paragraphItems,
                                            VXAttributeReplaceAreaStyleSet, this, true);
}

void VXStyleSet::replaceCharacterAttributesParagraphAttributes(VXAttributeReplaceItemArray* characterItems,
                                                               VXAttributeReplaceItemArray* paragraphItems)
{
    // The kinds and the area are the same as when collecting, so every style that could offer a
    // combination is visited again. The styles are changed in place, and the arrays being walked
    // must not gain or lose members meanwhile.
    for (VXStyleKind kind : kStyleSetReplacementKinds)
        for (const auto& member : *styleArrayForKind(kind)->styles())
            VXReplaceStyleAttributes(dynamic_cast<VXStyle*>(member.get()), characterItems, paragraphItems,
                                     VXAttributeReplaceAreaStyleSet);
}
