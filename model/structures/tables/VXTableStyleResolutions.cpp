/*
 * Gives definitions with the same style, direction and header row count one common store of cell
 * resolutions, and null to a definition that cannot share.
 */
#include "model/structures/tables/VXTableStyleResolutions.h"

#include "model/attributes/styles/table/VXTableStyle.h"
#include "model/structures/tables/VXNewTableDefinition.h"

std::shared_ptr<VXTableCellResolutionCache::Resolutions> VXTableStyleResolutions::resolutionsFor(
    const VXNewTableDefinition* definition)
{
    VXTableStyle* style = definition ? definition->tableStyle() : nullptr;
    // Styling keys of the definition's own would be read before the style's.
    if (!style || definition->rawAttributes()->count() != 1)
        return nullptr;
    const Signature signature{style, definition->direction(), definition->headerRowCount()};
    auto found = kinds_.find(signature);
    if (found == kinds_.end()) {
        // The kind holds the style and the direction, so that their addresses cannot pass to other
        // objects while the signature stands in the map.
        Kind kind{pf::Ref<pf::Object>(style), pf::Ref<pf::Object>(definition->direction()),
                  std::make_shared<VXTableCellResolutionCache::Resolutions>()};
        found = kinds_.emplace(signature, std::move(kind)).first;
    }
    return found->second.resolutions;
}
