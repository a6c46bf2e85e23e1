// An index style keeps combinations in its index settings; the group and
// cross-reference formats rebuild themselves around replaced elements.

#include "attributes/styles/index/VXIndexStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/styles/index/VXIndexFormats.h"

namespace {

// The elements with the replacements chosen for their character attributes;
// none when no element had one.
template <typename Element, typename Rebuild>
pf::Ref<pf::Array> indexFormatElementsByReplacing(const VXIndexFormat* format, VXAttributeReplaceItemArray* characterItems,
                                                  int32_t area, Rebuild rebuild)
{
    // The new array is filled in step with the old one, so positions never shift. If only the
    // second of three elements has a replacement, the result is the first, the rebuilt second and
    // the third.
    auto elements = pf::MutableArray::create();
    bool changed = false;
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<Element>(member);
        // A member of another type gives a null element. It is not looked up and goes into the new
        // array as it is.
        pf::Dictionary* chosen = element ? VXChosenReplacement(characterItems, element->characterAttributes(), area) : nullptr;
        if (chosen) {
            elements->addObject(rebuild(element, chosen));
            changed = true;
        } else {
            elements->addObject(member);
        }
    }
    // Null tells the caller to keep its format, and the array built so far is dropped.
    return changed ? pf::Ref<pf::Array>(elements) : nullptr;
}

} // namespace

// This format is const and is not edited. The caller gets a new format to store, or null when
// there is nothing to store.
pf::Ref<VXIndexGroupFormat> VXIndexGroupFormat::indexGroupFormatByReplacingCharacterAttributesArea(
    VXAttributeReplaceItemArray* characterItems, int32_t area) const
{
    pf::Ref<pf::Array> elements = indexFormatElementsByReplacing<VXIndexGroupFormatElement>(
        this, characterItems, area, [](const VXIndexGroupFormatElement* element, const pf::Dictionary* attributes) {
            return element->indexGroupFormatElementBySettingCharacterAttributes(attributes);
        });
    // The new format is built from the elements alone, so this works only as long as the elements
    // are what makes up a group format.
    return elements ? initWithElements(elements.get()) : nullptr;
}

// Works like the group format above, with its own element type and its own rebuilding call passed
// to the shared template.
pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormat::indexRecordReferenceFormatByReplacingCharacterAttributesArea(
    VXAttributeReplaceItemArray* characterItems, int32_t area) const
{
    pf::Ref<pf::Array> elements = indexFormatElementsByReplacing<VXIndexRecordReferenceFormatElement>(
        this, characterItems, area, [](const VXIndexRecordReferenceFormatElement* element, const pf::Dictionary* attributes) {
            return element->indexRecordReferenceFormatElementBySettingCharacterAttributes(attributes);
        });
    return elements ? formatWithElements(elements.get()) : nullptr;
}

void VXIndexStyle::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    // The area and the document style limit come from the caller, unlike in a document index,
    // which fixes both itself.
    asIndexAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        attributes(), characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
}

void VXIndexStyle::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                     VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    // The result goes through applyOverrides, and a null result leaves the style untouched.
    if (pf::Ref<pf::Dictionary> replaced = indexAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            attributes(), characterItems, paragraphItems, area))
        applyOverrides(replaced.get());
}
