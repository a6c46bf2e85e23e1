// An autotitle style keeps combinations in the formats of its streams; a
// format rebuilds itself around replaced elements.

#include "attributes/styles/autotitle/VXAutotitleStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"

// Each element's character attributes become a combination of their own, while the paragraph
// attributes belong to the format as a whole and are added once, after the elements.
void VXAutotitleFormat::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    for (const auto& member : *formatElements_) {
        auto* element = pf::as<VXAutotitleFormatElement>(member);
        pf::Dictionary* characters = element ? element->characterAttributes() : nullptr;
        // Elements without attributes, or with an empty dictionary, add no item, so a format that
        // sets nothing leaves no trace in the arrays.
        if (characters && !characters->isEmpty())
            VXAddCharacterReplaceCombination(characterItems, characters, area, styleSet, onlyDocumentStyles);
    }
    if (paragraphAttributes_ && !paragraphAttributes_->isEmpty())
        VXAddParagraphReplaceCombination(paragraphItems, paragraphAttributes_.get(), area, styleSet, onlyDocumentStyles);
}

// Leaves this format as it is and returns a new one, or null when neither an element nor the
// paragraph attributes have a replacement. Callers must read null as "keep the old format", not as
// an empty one.
pf::Ref<VXAutotitleFormat> VXAutotitleFormat::autotitleFormatByReplacingCharacterAttributesParagraphAttributesArea(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area) const
{
    // The new array takes over every member, changed or not, so count and order stay the same.
    // With three elements and a replacement for the second, it holds the first, a changed copy of
    // the second, and the third.
    auto elements = pf::MutableArray::create();
    bool changed = false;
    for (const auto& member : *formatElements_) {
        auto* element = pf::as<VXAutotitleFormatElement>(member);
        pf::Dictionary* chosen = element ? VXChosenReplacement(characterItems, element->characterAttributes(), area) : nullptr;
        if (chosen) {
            elements->addObject(element->autotitleFormatElementByChangingCharacterAttributes(chosen));
            changed = true;
        } else {
            elements->addObject(member);
        }
    }
    pf::Dictionary* paragraph = VXChosenReplacement(paragraphItems, paragraphAttributes_.get(), area);
    // Either kind of change is enough for a new format. If just the paragraph attributes are
    // replaced, the elements are carried over unchanged.
    if (!changed && !paragraph)
        return nullptr;
    return autotitleFormatWithElementsParagraphAttributes(elements.get(), paragraph ? paragraph : paragraphAttributes_.get());
}

void VXAutotitleStyle::addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    bool onlyDocumentStyles) const
{
    if (!streams_)
        return;
    for (const auto& entry : *streams_)
        asAutotitleStreamAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            pf::as<pf::Dictionary>(entry.value), characterItems, paragraphItems, area, styleSet, onlyDocumentStyles);
}

// Unlike a format, the style is changed in place: the streams dictionary is rebuilt and set on
// this object. When nothing was replaced the result is null and setStreams is not called.
void VXAutotitleStyle::replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                                         VXAttributeReplaceItemArray* paragraphItems, int32_t area)
{
    if (pf::Ref<pf::Dictionary> replaced = autotitleStreamsDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
            streams_.get(), characterItems, paragraphItems, area))
        setStreams(replaced.get());
}
