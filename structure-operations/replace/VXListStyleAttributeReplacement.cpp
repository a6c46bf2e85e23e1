// A list style keeps the symbol attributes of its levels that name a
// character style.

#include "attributes/styles/list/VXListStyle.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/keys/VXTextAttributeKeys.h"

void VXListStyle::addCharacterAttributeItemsToArrayAreaStyleSetOnlyDocumentStyles(VXAttributeReplaceItemArray* characterItems,
                                                                                  int32_t area, VXStyleSet* styleSet,
                                                                                  bool onlyDocumentStyles) const
{
    // Each level is looked at on its own, so two levels with equal symbol attributes are both
    // offered as combinations.
    for (const auto& member : *levelAttributes_) {
        auto* level = pf::as<VXListLevelAttributes>(member);
        pf::Dictionary* symbol = level ? level->symbolCharacterAttributes() : nullptr;
        // Symbol attributes without a character style are passed over, for example when a symbol
        // has only a colour of its own.
        if (symbol && symbol->objectForKey(kCharacterStyleKey))
            VXAddCharacterReplaceCombination(characterItems, symbol, area, styleSet, onlyDocumentStyles);
    }
}

void VXListStyle::replaceCharacterAttributesArea(VXAttributeReplaceItemArray* characterItems, int32_t area)
{
    auto levels = pf::MutableArray::create();
    bool changed = false;
    for (const auto& member : *levelAttributes_) {
        auto* level = pf::as<VXListLevelAttributes>(member);
        // There is no test for a character style here. Whether a level changes depends only on the
        // lookup finding a replacement for its symbol attributes in this area.
        pf::Dictionary* chosen = level ? VXChosenReplacement(characterItems, level->symbolCharacterAttributes(), area) : nullptr;
        if (chosen) {
            levels->addObject(level->listLevelAttributesWithSymbolCharacterAttributes(chosen));
            changed = true;
        } else {
            // Unchanged levels are added too, because the new array takes the place of the whole
            // old one and must keep the level order.
            levels->addObject(member);
        }
    }
    // The array is set after the loop, not inside it, since the loop is still walking
    // levelAttributes_. With no change the style is not touched at all.
    if (changed)
        setLevelAttributes(levels.get());
}
