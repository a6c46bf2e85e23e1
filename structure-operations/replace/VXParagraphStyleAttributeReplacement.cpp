// A paragraph style keeps one character combination: its associated
// character style.

#include "attributes/styles/paragraph/VXParagraphStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/values/VXOptional.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

// Collecting and replacing both build the combination here, so the dictionary looked up later has
// the same form as the one offered: a single entry under kCharacterStyleKey.
pf::Ref<pf::Dictionary> associatedCharacterCombination(const VXParagraphStyle* style)
{
    // The attribute wraps its style in a VXOptional, which may be empty. A missing attribute and
    // an empty wrapper both give null.
    auto* optional = pf::as<VXOptional>(style->attributeForKey(xml_x_associated_character_style));
    pf::Object* characterStyle = optional ? optional->object() : nullptr;
    return characterStyle ? pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}}) : nullptr;
}

} // namespace

void VXParagraphStyle::addCharacterAttributeItemsToArrayAreaStyleSetOnlyDocumentStyles(VXAttributeReplaceItemArray* characterItems,
                                                                                       int32_t area, VXStyleSet* styleSet,
                                                                                       bool onlyDocumentStyles) const
{
    VXAddCharacterReplaceCombination(characterItems, associatedCharacterCombination(this).get(), area, styleSet,
                                     onlyDocumentStyles);
}

void VXParagraphStyle::replaceCharacterAttributesArea(VXAttributeReplaceItemArray* characterItems, int32_t area)
{
    // The combination is a temporary that ends with this statement; the code below uses only the
    // chosen replacement.
    pf::Dictionary* chosen = VXChosenReplacement(characterItems, associatedCharacterCombination(this).get(), area);
    // Only the character style is taken from the replacement, and other attributes in it are
    // ignored. A replacement without one leaves the association as it is. The style is wrapped in
    // a VXOptional again, because the reader above would take a bare style for none.
    if (pf::Object* characterStyle = chosen ? chosen->objectForKey(kCharacterStyleKey) : nullptr)
        setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(characterStyle)).get(),
                           xml_x_associated_character_style);
}
