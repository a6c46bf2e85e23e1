/*
 * Builds one entry for each level above a list paragraph's own, taking the start number from the
 * paragraph's attributes and the symbol type from its override or else the style.
 */
#include "paragraph/attributes/VXListEnclosingLevels.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "paragraph/attributes/VXAttributeValues.h"

VXListEnclosingLevels VXListEnclosingLevelsOfParagraph(const pf::Dictionary* attributes, const VXListStyle* style,
                                                      int level)
{
    VXListEnclosingLevels enclosing;
    if (!attributes || !style || level < 2 || level > 9)
        return enclosing;
    // Any nonzero count gives all the levels above: a level 4 paragraph that shows one enclosing
    // number still gets three entries.
    const VXListLevelAttributes* own = style->listLevelAttributesForLevel(level);
    if (!own || own->shownEnclosingLevels() == 0)
        return enclosing;
    for (int above = 1; above < level; ++above) {
        VXListEnclosingLevel shown;
        shown.startAt = VXAttributeIntegerValue(attributes->objectForKey(allListStartAtKeys()[above - 1]), 1);
        // The override counts only when its symbol type bit is set; with neither override nor
        // style level, the symbol type stays 0.
        auto* override = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(allListLevelOverrideKeys()[above - 1]));
        if (override && (override->activeOverrides() & VXListOverrideSymbolType))
            shown.symbolType = override->symbolType();
        else if (const VXListLevelAttributes* levelAttributes = style->listLevelAttributesForLevel(above))
            shown.symbolType = levelAttributes->symbolType();
        enclosing.push_back(shown);
    }
    return enclosing;
}
